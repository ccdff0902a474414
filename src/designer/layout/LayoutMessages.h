// The texts that the layouts of a report put into it.
#pragma once

#include "support/Status.h"

namespace zentyr::LayoutText {

DEFINE_STRING(grandTotal, 16946, "Grand Total:");

} // namespace zentyr::LayoutText
