// The bytes of a property set on their way from and to its stream. A set is small, so it is moved in one piece and
// taken apart in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class PropertyWriter
{
public:
    std::uint32_t position() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

    void writeBytes(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    /// Also makes room for a table that `writeAt` fills in later.
    void writeZeros(std::size_t count) { m_bytes.resize(m_bytes.size() + count); }

    template <class Value>
    void write(const Value& value)
    {
        writeBytes({reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
    }

    template <class Value>
    void writeAt(std::size_t position, const Value& value)
    {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&value), sizeof value, m_bytes.begin() + position);
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

/// Every read is checked against the end of the bytes, and against an allowance for all reads together: in a sound set
/// each byte is read once, whereas offsets that all lead to one large value could fill the memory from a small file.
class PropertyReader
{
public:
    explicit PropertyReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes), m_allowance(std::uint64_t{bytes.size()} * allowedReadsPerByte)
    {}

    std::uint64_t position() const { return m_position; }
    void seek(std::uint64_t position) { m_position = position; }

    std::optional<std::span<const std::uint8_t>> readBytes(std::uint64_t count)
    {
        if (m_position > m_bytes.size() || count > m_bytes.size() - m_position || count > m_allowance)
            return std::nullopt;
        const auto bytes = m_bytes.subspan(static_cast<std::size_t>(m_position), static_cast<std::size_t>(count));
        m_position += count;
        m_allowance -= count;
        return bytes;
    }

    template <class Value>
    bool read(Value& value)
    {
        const auto bytes = readBytes(sizeof value);
        if (bytes)
            std::ranges::copy(*bytes, reinterpret_cast<std::uint8_t*>(&value));
        return bytes.has_value();
    }

private:
    static constexpr int allowedReadsPerByte = 4;

    std::span<const std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
    std::uint64_t m_allowance;
};

} // namespace zentyr
