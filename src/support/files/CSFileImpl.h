// CSFileImpl is the base of the files that hold data themselves. It gives them their lock, and makes the checks that
// they share, so that each supplies only the transfers.
#pragma once

#include "support/files/CSFileBase.h"

#include <mutex>

namespace zentyr {

class CSFileImpl : public CSFileBase
{
public:
    /// On a file that is not open these give FileError::invalidFile or `unknown`.
    Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) final;
    Status write(const void* bytes, std::size_t count) final;
    Status seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition) final;
    std::uint32_t getPosition() const final;
    std::uint32_t getLength() const final;
    Status setLength(std::uint32_t length) final;

    bool lock() final;
    bool unlock() final;

    virtual bool isOpen() const { return true; }

private:
    // Called only while the file is open, and never with a count of 0.
    virtual Status readData(void* buffer, std::uint32_t count, std::uint32_t& actual) = 0;
    virtual Status writeData(const void* bytes, std::uint32_t count) = 0;
    virtual Status moveTo(std::uint32_t position) = 0;
    virtual Status changeLength(std::uint32_t length) = 0;
    virtual std::uint64_t currentPosition() const = 0;
    virtual std::uint64_t currentLength() const = 0;

    std::recursive_mutex m_lock;
};

} // namespace zentyr
