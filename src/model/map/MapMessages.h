// The texts of maps.
#pragma once

#include "support/Status.h"

namespace zentyr::MapText {

DEFINE_STRING(displayName, 17265, "Map");

} // namespace zentyr::MapText
