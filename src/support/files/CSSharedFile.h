// CSSharedFile is a file in movable global memory, the form that the clipboard and OLE data transfer take. It owns the
// block until `detach`, and keeps it locked only during a transfer.
#pragma once

#include "framework/Handles.h"
#include "support/files/CSFileImpl.h"

namespace zentyr {

class CSSharedFile final : public CSFileImpl
{
public:
    /// Makes the whole block the file's contents. Growing a file that may not grow is Status::memoryFull. To read a
    /// block that belongs to someone else, such as the clipboard's, copy it into a CSMemFile.
    void setHandle(GlobalMemory memory, bool growable = true);

    /// Gives away the block, unlocked, and leaves the file empty. It may be longer than what was written.
    GlobalMemory detach();

    /// Both free the contents.
    Status close() override;
    void abort() override { detach(); }

private:
    Status readData(void* buffer, std::uint32_t count, std::uint32_t& actual) override;
    Status writeData(const void* bytes, std::uint32_t count) override;
    Status moveTo(std::uint32_t position) override;
    Status changeLength(std::uint32_t length) override;
    std::uint64_t currentPosition() const override { return m_position; }
    std::uint64_t currentLength() const override { return m_length; }

    Status reserve(std::uint32_t length);

    GlobalMemory m_memory;
    std::uint32_t m_length = 0;
    std::uint32_t m_position = 0;
    bool m_growable = true;
};

} // namespace zentyr
