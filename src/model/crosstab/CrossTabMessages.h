// The texts of cross-tabs.
#pragma once

#include "support/Status.h"

namespace zentyr::CrossTabText {

DEFINE_STRING(displayName, 17073, "Cross-Tab");

} // namespace zentyr::CrossTabText
