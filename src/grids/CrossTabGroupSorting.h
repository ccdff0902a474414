// The pass that puts the row groups of a filled cross-tab grid in the order of their totals, level by level, and cuts
// each block of a level (the groups of one outer group) to its leading groups: the first N, or those that together
// make up a share of the block. Groups left out are dropped, or gathered into one others row that holds their merged
// values. Then every cell is finished and the percentages are computed. Column groups are not sorted.
//
// Rows are in post-order, so a group's detail rows stand before it and a block ends at the total row of its outer
// group. A group is judged by its cell in the last column, its total. The totals of outer groups are not recomputed
// after groups are dropped: they still count what the cross-tab read.
//
//     RETURN_IF_ERROR(CrossTabGroupSorting(grid, filler).apply());
#pragma once

#include "grids/CrossTabGroupSort.h"
#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CrossTabGridFiller;
class DSCrossTabGrid;
class DSGridRowHeading;

class CrossTabGroupSorting
{
public:
    CrossTabGroupSorting(DSCrossTabGrid& grid, const CrossTabGridFiller& filler) : m_grid(grid), m_filler(filler) {}

    Status apply();

private:
    /// Negative, zero or positive as row `a` comes before, with or after row `b` under the keys.
    int compareRows(const DSGridRowHeading& a, const DSGridRowHeading& b, const CrossTabGroupSort& sort) const;
    void sortLevel(std::uint16_t level, const CrossTabGroupSort& sort);
    Status keepTopCount(std::uint16_t level, const CrossTabGroupSort& sort);
    Status keepTopPercentage(std::uint16_t level, const CrossTabGroupSort& sort);
    /// With ties kept, the count grows by the groups that tie with the last one kept.
    std::uint32_t countWithTies(std::uint16_t level, std::uint32_t start, std::uint32_t count,
                                const CrossTabGroupSort& sort) const;
    /// Keeps the first `count` groups of the block that starts at row `start`; answers the row after the block.
    Status cutBlock(std::uint16_t level, std::uint32_t start, std::uint32_t count, bool discards, std::uint32_t& next);
    /// The number of the first key's summary in the row's total; none when it has no value.
    Status totalOf(const DSGridRowHeading& row, const CrossTabGroupSort& sort, bool& hasValue, double& value) const;

    DSCrossTabGrid& m_grid;
    const CrossTabGridFiller& m_filler;
};

} // namespace zentyr
