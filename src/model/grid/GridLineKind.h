// The twenty lines of a grid that a style formats: inside and around the row labels, the column labels and the cells,
// and four that restrict a cell or label line to the grand total. The numbers are stored in report files.
#pragma once

#include <cstdint>

namespace zentyr {

enum class GridLineKind : std::uint8_t {
    rowLabelVertical = 0,
    rowLabelHorizontal = 1,
    rowLabelTop = 2,
    rowLabelBottom = 3,
    rowLabelLeft = 4,
    rowLabelRight = 5,
    columnLabelVertical = 6,
    columnLabelHorizontal = 7,
    columnLabelTop = 8,
    columnLabelBottom = 9,
    columnLabelLeft = 10,
    columnLabelRight = 11,
    cellVertical = 12,
    cellHorizontal = 13,
    cellBottom = 14,
    cellRight = 15,
    // Whether the line of the kind named is drawn along the grand total only; their formats copy that kind's.
    grandTotalCellVertical = 16,
    grandTotalColumnLabelVertical = 17,
    grandTotalCellHorizontal = 18,
    grandTotalRowLabelHorizontal = 19,
};

inline constexpr std::size_t gridLineKindCount = 20;
/// The kinds that the "Format Grid Lines" dialog lists, and that sets written before the grand-total kinds held.
inline constexpr std::size_t gridLineListedKindCount = 16;

constexpr std::size_t indexOf(GridLineKind kind)
{
    return static_cast<std::size_t>(kind);
}

constexpr GridLineKind gridLineKindAt(std::size_t index)
{
    return static_cast<GridLineKind>(index);
}

} // namespace zentyr
