// What the members that edit a chart's data definition share: finding the conditions of a chart of the details, one
// condition by a host's position, and whether the chart summarizes its values. Each gives the automation result with
// which a member refuses: E_INVALIDARG for a chart of another kind, "Invalid group number." for a position that is
// no condition's.
#pragma once

#include "support/com/AutomationCall.h"

namespace zentyr {

class ChartConditions;
class RDChartObject;
class RDGroupOptions;

namespace ChartDataEditing {

/// The conditions of a chart of the details; E_INVALIDARG for any other kind.
HRESULT detailConditions(RDChartObject& chart, ChartConditions*& conditions);
/// The condition at a host's position, from 1, of a chart of the details.
HRESULT detailCondition(RDChartObject& chart, int position, RDGroupOptions*& condition);
/// True without per-summary flags, or while the first is 0.
bool summarizesValues(const ChartConditions& conditions);

} // namespace ChartDataEditing
} // namespace zentyr
