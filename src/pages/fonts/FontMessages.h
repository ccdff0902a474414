// The statuses of the font cache.
#pragma once

#include "support/Status.h"

namespace zentyr::FontError {

DEFINE_STATUS(stillInUse, 14404, "Font still in use.");
DEFINE_STATUS(unknownFace, 14405, "Unknown face name.");

} // namespace zentyr::FontError
