/*
 * Finds the conditions of a chart through its analysis definition and value grid, for the members
 * that edit chart data. detailCondition builds on detailConditions, so both refuse a chart of
 * another kind alike.
 */
#include "automation/chart/ChartDataEditing.h"

#include "automation/AutomationMessages.h"
#include "interfaces/ZentyrReports.h"
#include "model/chart/ChartConditions.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/chart/RDChartObject.h"
#include "support/NotBuiltYet.h"
#include "support/com/ComErrors.h"

namespace zentyr::ChartDataEditing {

HRESULT detailConditions(RDChartObject& chart, ChartConditions*& conditions)
{
    const RDAnalysisObjectDefinition* definition = chart.getAnalysisDefinition();
    RDValueGridDefinitionBase* valueGrid = definition ? definition->getValueGridDefinition() : nullptr;
    if (!valueGrid || valueGrid->getKind() != ValueGridKind::detail)
        return E_INVALIDARG;
    conditions = valueGrid->getChartConditions();
    if (!conditions)
        return AutomationResult(notBuiltYet("the conditions of charts of details and groups"))
            .toHResult(__uuidof(IGraphObject));
    return S_OK;
}

HRESULT detailCondition(RDChartObject& chart, int position, RDGroupOptions*& condition)
{
    ChartConditions* conditions = nullptr;
    RETURN_IF_FAILED(detailConditions(chart, conditions));
    // Position 1 is index 0; with two conditions, 0 and 3 are both refused. The pointer given back
    // refers to the chart's own condition, so a change through it changes the chart.
    if (position < 1 || static_cast<std::size_t>(position) > conditions->getConditionCount())
        return comErrorFromStringId(__uuidof(IGraphObject), AutomationText::invalidGroupNumber);
    condition = &conditions->getCondition(static_cast<std::size_t>(position) - 1);
    return S_OK;
}

// Only the first flag decides. The count is tested first so that flag 0 is not read from an empty
// list.
bool summarizesValues(const ChartConditions& conditions)
{
    return conditions.getSummaryFlagCount() == 0 || conditions.getSummaryFlag(0) == 0;
}

} // namespace zentyr::ChartDataEditing
