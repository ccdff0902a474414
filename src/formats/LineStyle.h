// How one side of a border, or a line, is drawn.
#pragma once

#include <cstdint>

namespace zentyr {

/// The values are stored in report files. Users and formulas choose among those up to dottedLine.
enum class LineStyle : std::int32_t {
    noLine = 0,
    singleLine = 1,
    doubleLine = 2,
    dashedLine = 3,
    dottedLine = 4,
    blankLine = 5, ///< Nothing is drawn, but the gap is kept.
    openEdge = 6,  ///< Where a page break cuts the object.
};

} // namespace zentyr
