// How the lines of a paragraph, or of a string field, follow one another. The values are stored in report files.
#pragma once

#include <cstdint>

namespace zentyr {

enum class LineSpacingType : std::int32_t {
    multiple = 0, ///< The spacing is a 16.16 fixed-point multiple of the font's own.
    exact = 1,    ///< The spacing is the pitch of the lines in twips.
};

inline constexpr std::int32_t singleLineSpacing = 0x10000;

enum class ReadingOrder : std::int32_t { leftToRight = 0, rightToLeft = 1 };

} // namespace zentyr
