#include "grids/ReportCrossTabGrids.h"

#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"

#include <algorithm>

namespace zentyr {

const CrossTabGridDescription* ReportCrossTabGrids::findCrossTab(std::uint16_t objectWord, bool isPosition) const
{
    if (isPosition)
        return nullptr;
    if (const auto known = m_crossTabs.find(objectWord); known != m_crossTabs.end())
        return &known->second->description;

    const GridObjects& grids = m_report.gridObjects();
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(grids.findCrossTabById(static_cast<GridId>(objectWord)));
    if (crossTab == nullptr)
        return nullptr;
    CrossTabDefinitionTotalling definition(*crossTab, m_report.getStringComparison());
    if (failed(definition.prepare()))
        return nullptr;
    auto entry = std::make_unique<Entry>(*crossTab);
    const auto& all = grids.crossTabs();
    const auto place = std::find(all.begin(), all.end(), static_cast<CrossTabRole*>(crossTab));
    entry->description = {.shape = definition.getShape(),
                          .summaries = definition.getSummaries(),
                          .fields = &entry->fields,
                          .gridKey = static_cast<std::uint16_t>(place - all.begin())};
    return &m_crossTabs.emplace(objectWord, std::move(entry)).first->second->description;
}

// The group's value, and its second condition field; a group's name is a text of no field.
RDFieldDefinition* ReportCrossTabGrids::Fields::getHeadingField(bool isRow, std::uint16_t level,
                                                                std::size_t which) const
{
    if (level == 0 || which != 0)
        return nullptr;
    const RDGridGroupCondition* condition = nullptr;
    if (isRow && level <= m_crossTab.getRowGroupCount())
        condition = &m_crossTab.getRowGroup(level - 1u)->crossTabCondition();
    else if (!isRow && level <= m_crossTab.getColumnGroupCount())
        condition = &m_crossTab.getColumnGroup(level - 1u)->crossTabCondition();
    return condition ? condition->getConditionField() : nullptr;
}

} // namespace zentyr
