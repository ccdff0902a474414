// TLVRecordBuffer holds the data of one tag-length-value record, or a whole record sequence that a reader in memory
// walks (MemoryTLVFile). Its bytes are zeroed when made, and an empty buffer stands for no data.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zentyr {

class TLVRecordBuffer
{
public:
    TLVRecordBuffer() = default;
    explicit TLVRecordBuffer(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    /// Makes `size` zeroed bytes; on failure the buffer is left empty and the answer is false.
    bool allocate(std::uint32_t size);
    /// The text's UTF-16 characters and its terminator.
    void assignText(std::wstring_view text);
    void free() { m_bytes = {}; }

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    bool empty() const { return m_bytes.empty(); }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::uint8_t* data() { return m_bytes.data(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace zentyr
