// CSMemFile is a file in a block of memory that grows as it is written.
#pragma once

#include "support/files/CSFileImpl.h"

#include <span>
#include <vector>

namespace zentyr {

class CSMemFile final : public CSFileImpl
{
public:
    CSMemFile() = default;

    /// A file that holds a copy of the bytes, positioned at its beginning.
    explicit CSMemFile(std::span<const std::byte> bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    /// Makes the block the file's contents. Growing a file that may not grow is Status::memoryFull.
    void attach(std::vector<std::byte> block, bool growable = true);

    /// Gives the contents away and leaves the file empty.
    std::vector<std::byte> detach();

    /// The contents, until the next change.
    std::span<const std::byte> bytes() const { return m_bytes; }

    /// Both free the contents.
    Status close() override;
    void abort() override { detach(); }

private:
    Status readData(void* buffer, std::uint32_t count, std::uint32_t& actual) override;
    Status writeData(const void* bytes, std::uint32_t count) override;
    Status moveTo(std::uint32_t position) override;
    Status changeLength(std::uint32_t length) override;
    std::uint64_t currentPosition() const override { return m_position; }
    std::uint64_t currentLength() const override { return m_bytes.size(); }

    std::vector<std::byte> m_bytes;
    std::uint32_t m_position = 0;
    bool m_growable = true;
};

} // namespace zentyr
