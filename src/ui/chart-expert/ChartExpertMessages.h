// The strings of the chart expert.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::ChartExpertText {

/// The entry of a number format that the list of formats does not hold.
DEFINE_STRING(customNumberFormat, 22179, "Custom");

} // namespace zentyr::ui::ChartExpertText
