// Once all records are in, the groups of each level are still in group-value order (or arrival order). These steps
// rearrange them: rank them by summaries, keep the top or bottom N or those that make up a percentage of the first
// ranking summary, keep ties with the last one kept, and gather the rest into one Others group or drop them; and
// arrange a hierarchical level's groups by their parent-id and id values.
#pragma once

#include "totals/totallers/DSSubtotaller.h"

namespace zentyr {

/// The values of a group of a hierarchical level: its place in the hierarchy.
struct HierarchyRecord
{
    static constexpr std::uint16_t unplaced = 0xFFFF;

    ValueBytes parentId;
    ValueBytes id;
    std::uint16_t depth = unplaced;
    std::uint32_t index = 0;
    DSGroupSubtotaller* parent = nullptr;
    std::vector<DSGroupSubtotaller*> children;
};

/// Sorts and cuts the groups below `node`'s owner and every deeper level. `dropped` grows by the records whose groups
/// were discarded.
Status sortAndSelectGroups(DSSubgroupNode& node, std::uint32_t& dropped);

/// Arranges the groups of hierarchical levels below `node`.
Status buildHierarchies(DSSubgroupNode& node);

/// Negative, zero or positive as `a` ranks before, with or after `b` at their level.
int compareForSort(const DSGroupSubtotaller& a, const DSGroupSubtotaller& b, bool firstSummaryOnly);

/// Joins the groups of `source` into those of `target` by value; `source` is left empty.
Status mergeChildren(DSSubgroupNode& target, DSSubgroupNode& source);

} // namespace zentyr
