/*
 * Answers lookups by grid id from a map, and on a miss prepares the cross-tab's totalling
 * definition to take the shape and summaries from it. Only successful lookups are kept, so a
 * failed one is tried again at the next call. The Fields object in each entry copies no fields: it
 * goes back to the cross-tab's group conditions at every call, so the cross-tab has to outlive the
 * entry.
 */
#include "grids/ReportCrossTabGrids.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupOptions.h"

#include <algorithm>

namespace zentyr {

const CrossTabGridDescription* ReportCrossTabGrids::findCrossTab(std::uint16_t objectWord, bool isPosition) const
{
    if (isPosition)
        return nullptr;
    if (const auto known = m_crossTabs.find(objectWord); known != m_crossTabs.end())
        return &known->second->description;

    const GridObjects& grids = m_report.gridObjects();
    CrossTabRole* role = grids.findCrossTabById(static_cast<GridId>(objectWord));
    if (role == nullptr)
        return nullptr;
    RDCrossTabObject* crossTab = &role->asCrossTabObject();
    CrossTabDefinitionTotalling definition(*crossTab, m_report.getStringComparison());
    if (failed(definition.prepare()))
        return nullptr;
    // On the heap because the description points at `fields` in the same entry: the address stays
    // good when the entry moves into the map, and the returned pointer holds until the map is
    // cleared.
    auto entry = std::make_unique<Entry>(*crossTab);
    const auto& all = grids.crossTabs();
    const auto place = std::find(all.begin(), all.end(), role);
    // The key is a position from 0, so the third cross-tab gets 2; it goes stale when the list
    // changes order.
    entry->description = {.shape = definition.getShape(),
                          .summaries = definition.getSummaries(),
                          .fields = &entry->fields,
                          .gridKey = static_cast<std::uint16_t>(place - all.begin())};
    return &m_crossTabs.emplace(objectWord, std::move(entry)).first->second->description;
}

const RDCrossTabGroupCondition* ReportCrossTabGrids::Fields::conditionOf(bool isRow, std::uint16_t level) const
{
    // Levels count from 1: with 2 groups, levels 1 and 2 give groups 0 and 1, while 0 and 3 have
    // no condition.
    if (level == 0)
        return nullptr;
    if (isRow)
        return level <= m_crossTab.getRowGroupCount() ? &m_crossTab.getRowGroup(level - 1u)->crossTabCondition()
                                                      : nullptr;
    return level <= m_crossTab.getColumnGroupCount() ? &m_crossTab.getColumnGroup(level - 1u)->crossTabCondition()
                                                     : nullptr;
}

// The group's value, and its second condition field; a group's name is a text of no field.
RDFieldDefinition* ReportCrossTabGrids::Fields::getHeadingField(bool isRow, std::uint16_t level,
                                                                std::size_t which) const
{
    const RDCrossTabGroupCondition* condition = which < 2 ? conditionOf(isRow, level) : nullptr;
    if (!condition)
        return nullptr;
    if (which == 0)
        return condition->getConditionField();
    // The records of no named group that keep their own groups hold their values second.
    return condition->getGroupOptions().keepsOthersInOwnGroups() ? condition->getConditionField() : nullptr;
}

// A group in a specified order is totalled by its order formula: its headings hold the number of their named group.
RDFieldDefinition* ReportCrossTabGrids::Fields::getValueField(bool isRow, std::uint16_t level, std::size_t which) const
{
    // Only the first field can differ from the heading's; the second one, and a level without a
    // group, are left to getHeadingField.
    const RDCrossTabGroupCondition* condition = which == 0 ? conditionOf(isRow, level) : nullptr;
    if (!condition)
        return getHeadingField(isRow, level, which);
    const RDGroupOptions& options = condition->getGroupOptions();
    if (options.getSortDirection() == SortDirection::specified)
        return options.getOrderFormula();
    return condition->getConditionField();
}

} // namespace zentyr
