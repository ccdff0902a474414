// How the groups of one row level of a cross-tab are put in order by their totals and cut to the leading ones: the
// group-sorting settings of the row group's options, as the grid's sorting pass reads them.
#pragma once

#include <cstdint>
#include <vector>

namespace zentyr {

struct CrossTabSortKey
{
    /// An index into the cross-tab's summaries.
    std::uint16_t summaryIndex = 0;
    bool isDescending = false;
};

struct CrossTabGroupSort
{
    /// Compared in turn, the first that differs deciding. Without keys the level is neither sorted nor cut.
    std::vector<CrossTabSortKey> keys;
    /// The number of groups kept in each block; 0 for no such limit.
    std::uint16_t topCount = 0;
    /// Groups beyond those kept are dropped; else they are gathered into one others row.
    bool discardOthers = false;
    /// Groups that tie with the last one kept are kept too.
    bool keepsTies = false;
    /// With no top count: keep the leading groups that make up this share of their block, in per cents; 0 for none.
    double topPercentage = 0.0;
};

} // namespace zentyr
