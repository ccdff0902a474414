// The small grid that the "Format Grid Lines" dialog draws to show a set of grid lines: a corner, two levels of
// column labels over two columns and a grand total, two levels of row labels beside two rows and a grand total, and
// the cells. Each kind of line is one or more segments of it; the kind being edited is marked, and a click on a
// segment finds its kind.
//
//     drawGridLinesSample(dc, box, lines, current, grandTotalsOnly);
//     const std::optional<GridLineKind> kind = gridLineAt(box, point);
#pragma once

#include "model/grid/RDGridLines.h"

#include <windows.h>

#include <array>
#include <optional>

namespace zentyr::ui {

/// For the grand-total lines (16 to 19, in order): whether only they are drawn of their listed kind.
using GrandTotalLines = std::array<bool, 4>;

/// Fills the box white and draws the lines that the set draws, in their colours, styles and widths.
void drawGridLinesSample(HDC dc, const RECT& box, const RDGridLines& lines, std::optional<GridLineKind> current,
                         const GrandTotalLines& grandTotalsOnly);
/// The first listed kind with a segment near the point, or none.
std::optional<GridLineKind> gridLineAt(const RECT& box, POINT point);

} // namespace zentyr::ui
