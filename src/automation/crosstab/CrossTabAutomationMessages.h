// The texts with which the cross-tab's automation objects refuse a host's request.
#pragma once

#include "support/Status.h"

namespace zentyr::CrossTabAutomationText {

DEFINE_STRING(invalidFieldName, 30411, "Invalid field name.");

} // namespace zentyr::CrossTabAutomationText
