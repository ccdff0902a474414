// What the first pass over a report tells the totals about its records: the summaries in use at each level, the groups,
// the summaries by which groups are ranked, and how texts compare. The record engine fills it from its record layout;
// a totaller description (DSTotallerInfo) is built from it and keeps nothing of it.
#pragma once

#include "fields/SummaryOperation.h"
#include "fields/values/TypedValue.h"
#include "model/groups/SortDirection.h"

#include <vector>

namespace zentyr {

class CrossTabRole;
class RDGroupAreaPair;
class RDGroupOptions;
class RDSummaryFieldDefinitionBase;

/// Whether a summary of a group can be gathered from the same summary of each of its inner groups, as the server
/// computes them: sums and counts add up, maximums and minimums keep the extreme.
bool gathersInnerGroupValues(SummaryOperation operation);

struct TotallerLayout
{
    /// One summary by which the groups of its level are ranked.
    struct GroupSort
    {
        RDSummaryFieldDefinitionBase* summary = nullptr;
        SortDirection direction = SortDirection::ascending;
    };

    /// Entry 0 is the report's; entry L the group area pair of level L. Its size is the group count plus one.
    std::vector<RDGroupAreaPair*> groups{nullptr};
    /// Entry L, where level L has no area pair: the options that group it (a chart's own conditions). May be shorter.
    std::vector<const RDGroupOptions*> conditions;
    /// Entry L lists the summaries of level L that are in use, in the order of the record layout.
    std::vector<std::vector<RDSummaryFieldDefinitionBase*>> levelSummaries{{}};
    /// In order of priority; each ranks the groups of its summary's level.
    std::vector<GroupSort> groupSorts;
    StringComparison strings;
    /// The report's cross-tabs, in its order of cross-tabs; each is totalled with the level of its section.
    std::vector<CrossTabRole*> crossTabs;
    /// Some summary in use is a percentage, which keeps totals from spilling.
    bool hasPercentageSummary = false;

    std::uint16_t getGroupCount() const { return static_cast<std::uint16_t>(groups.size() - 1); }
    /// The level of a summary's own area pair; 0 when it is none of the layout's groups.
    std::uint16_t levelOf(const RDSummaryFieldDefinitionBase& summary) const;
    /// A summary of `level` that computes the same as `summary`: the same field, second field and operation.
    RDSummaryFieldDefinitionBase* findMatchingSummary(std::uint16_t level, const RDSummaryFieldDefinitionBase& summary,
                                                      std::uint16_t& index) const;
    /// The first level below `level`, down to the innermost, with a summary that computes the same as `summary`, and
    /// that summary's index there; null when none has one.
    RDSummaryFieldDefinitionBase* findDeeperMatchingSummary(std::uint16_t level,
                                                            const RDSummaryFieldDefinitionBase& summary,
                                                            std::uint16_t& deeper, std::uint16_t& index) const;
};

} // namespace zentyr
