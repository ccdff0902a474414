// Once all records are in, the groups of each level are still in group-value order (or arrival order). These steps
// rearrange them: rank them by summaries, keep the top or bottom N or those that make up a percentage of the first
// ranking summary, keep ties with the last one kept, and gather the rest into one Others group or drop them; and
// arrange a hierarchical level's groups by their parent-id and id values. A percentage ranks by the share that it
// shows, which the groups' own totals give once the total that they are shares of is known.
#pragma once

#include "totals/totallers/DSSubtotaller.h"

#include <optional>
#include <vector>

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

/// For each sort summary of the groups below one node, the total that it is a percentage of, which all of them share:
/// that of the group around them at the summary's base level, or the report's. None for a summary that is no
/// percentage, and where the base has no value or is zero, since each group then shows its own total.
using PercentageBases = std::vector<std::optional<double>>;

/// The bases of the sort summaries of the groups below `node`, as the totals stand before the groups are finished.
Status findPercentageBases(const DSSubgroupNode& node, PercentageBases& bases);

/// Negative, zero or positive as `a` ranks before, with or after `b` at their level. A percentage ranks by the share
/// that it shows: a negative base turns the order of the groups' own totals round.
int compareForSort(const DSGroupSubtotaller& a, const DSGroupSubtotaller& b, bool firstSummaryOnly,
                   const PercentageBases& bases);

/// Joins the groups of `source` into those of `target` by value; `source` is left empty.
Status mergeChildren(DSSubgroupNode& target, DSSubgroupNode& source);

} // namespace zentyr
