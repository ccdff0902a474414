// The texts of maps.
#pragma once

#include "support/Status.h"

namespace zentyr::MapText {

DEFINE_STRING(displayName, 17265, "Map");
/// Before the name of the first condition of a map of two levels: the layer of the regions that it combines.
DEFINE_STRING(combined, 17397, "Combined ");

} // namespace zentyr::MapText

namespace zentyr::MapError {

/// The map control failed while it built or drew a map; the control's own words follow.
DEFINE_STATUS(drawingFailed, 61900, "The map could not be drawn.");

} // namespace zentyr::MapError
