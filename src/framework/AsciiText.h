// The ASCII at the start of a UTF-16 text, narrowed to a byte a character four characters a step: most of what the
// engine converts is ASCII, for which the conversions to UTF-8 need look at nothing else.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zentyr {

/// Writes the ASCII characters that `text` begins with to `out`, a byte each, and gives how many. `out` has room for
/// the whole text.
inline std::size_t narrowLeadingAscii(std::wstring_view text, char* out)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint16_t));
    constexpr std::size_t step = sizeof(std::uint64_t) / sizeof(wchar_t);
    // Four units at once: a unit beyond ASCII has a bit set beyond its lowest seven.
    constexpr std::uint64_t beyondAscii = 0xFF80FF80FF80FF80;
    const wchar_t* from = text.data();
    std::size_t at = 0;
    for (; at + step <= text.size(); at += step) {
        std::uint64_t lanes = 0;
        std::memcpy(&lanes, from + at, sizeof lanes);
        if ((lanes & beyondAscii) != 0)
            break;
        // The low byte of each unit, packed into four bytes in their order.
        lanes = (lanes | lanes >> 8) & 0x0000FFFF0000FFFF;
        lanes = (lanes | lanes >> 16) & 0x00000000FFFFFFFF;
        const auto four = static_cast<std::uint32_t>(lanes);
        std::memcpy(out + at, &four, sizeof four);
    }
    for (; at < text.size() && static_cast<std::uint16_t>(from[at]) < 0x80; ++at)
        out[at] = static_cast<char>(from[at]);
    return at;
}

} // namespace zentyr
