// The texts of the automation objects of charts.
#pragma once

#include "support/Status.h"

namespace zentyr::ChartAutomationText {

DEFINE_STRING(summaryCountNotAppropriate, 31423, "Number of Summary fields is not appropriate for Chart type.");
DEFINE_STRING(invalidGraphDataType, 30480, "Error in File %1s:\nInvalid graph data type.");
DEFINE_STRING(invalidCrossTabField, 30450, "Error in File %1s:\nInvalid row or column field in cross-tab.");

} // namespace zentyr::ChartAutomationText
