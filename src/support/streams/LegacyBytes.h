// Reading the fields of a legacy record's data: little-endian numbers at fixed offsets, and 8-bit texts in the
// system's ANSI code page. A field that the record does not reach keeps the value it had, which is how the shorter
// editions of a record get their defaults.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace zentyr {

class LegacyBytes
{
public:
    explicit LegacyBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t size() const { return m_bytes.size(); }

    /// Reads a little-endian number (or byte) at the offset when the data holds all of it.
    template <typename Value>
    bool read(std::size_t offset, Value& value) const
    {
        if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(Value))
            return false;
        std::make_unsigned_t<Value> bits = 0;
        for (std::size_t index = sizeof(Value); index-- > 0;)
            bits = static_cast<decltype(bits)>((bits << 8) | m_bytes[offset + index]);
        value = static_cast<Value>(bits);
        return true;
    }

    /// The NUL-ended 8-bit text at the offset, cut at the end of the data or after `width` bytes.
    std::wstring text(std::size_t offset, std::size_t width = std::string::npos) const;
    /// The offset just past the NUL of the text at the offset (or the end of the data).
    std::size_t textEnd(std::size_t offset) const;

private:
    std::span<const std::uint8_t> m_bytes;
};

/// The text of a text field of an older report on one line: each carriage return, line feed and tab becomes a space,
/// a carriage return and a line feed in either order counting as one.
std::wstring flattenLegacyText(std::wstring_view text);

} // namespace zentyr
