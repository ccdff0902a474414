// The texts of the automation objects of charts.
#pragma once

#include "support/Status.h"

namespace zentyr::ChartAutomationText {

DEFINE_STRING(summaryCountNotAppropriate, 31423, "Number of Summary fields is not appropriate for Chart type.");

} // namespace zentyr::ChartAutomationText
