// The version of the program that wrote a report file.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace zentyr {

struct FileVersion
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint8_t letter = 0;

    std::wstring toText() const
    {
        return std::to_wstring(major) + L'.' + std::to_wstring(minor) + L'.' + std::wstring(letter ? 1 : 0, letter);
    }

    auto operator<=>(const FileVersion&) const = default;
};

inline constexpr FileVersion currentFileVersion{10, 2};
/// The first of the current family.
inline constexpr FileVersion baseFileVersion{10, 0};

} // namespace zentyr
