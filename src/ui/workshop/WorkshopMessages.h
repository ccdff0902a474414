// The strings of the formula workshop.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::WorkshopText {

DEFINE_STRING(reportCustomFunctions, 18128, "Report Custom Functions");

} // namespace zentyr::ui::WorkshopText
