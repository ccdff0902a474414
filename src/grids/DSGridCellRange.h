// A block of the visible cells of a value grid: which rows and columns, counted over the visible ones, and where among
// all headings (hidden ones included) a walk over the block starts. The formatted grid and the export of grids name the
// cells that they want by it.
//
//     DSGridCellRange range(grid); // the whole grid
//     for (std::uint32_t row = range.firstRow; row <= range.lastRow; ++row) ...
#pragma once

#include "grids/DSValueGrid.h"

#include <cstdint>

namespace zentyr {

struct DSGridCellRange
{
    DSGridCellRange() = default;
    explicit DSGridCellRange(const DSValueGrid& grid) { reset(grid); }

    /// The whole grid. The counts are 16-bit and the last row and column 32-bit, so that a grid without visible rows
    /// (columns) has all bits set in `lastRow` (`lastColumn`).
    void reset(const DSValueGrid& grid)
    {
        const auto rows = static_cast<std::uint16_t>(grid.getVisibleRowCount());
        const auto columns = static_cast<std::uint16_t>(grid.getVisibleColumnCount());
        firstRow = firstColumn = rowHeadingCursor = columnHeadingCursor = 0;
        lastRow = std::uint32_t{rows} - 1;
        lastColumn = std::uint32_t{columns} - 1;
        columnsPerRow = columns;
    }

    std::uint32_t firstRow = 0;
    std::uint32_t firstColumn = 0;
    std::uint32_t lastRow = 0;
    std::uint32_t lastColumn = 0;
    /// Where among all the row (column) headings the block's walk starts.
    std::uint32_t rowHeadingCursor = 0;
    std::uint32_t columnHeadingCursor = 0;
    /// The number of visible columns: the stride of cell numbers.
    std::uint32_t columnsPerRow = 0;
};

} // namespace zentyr
