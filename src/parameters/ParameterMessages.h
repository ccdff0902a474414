// The statuses of parameter values. None has a text: each marks where a failure happened.
#pragma once

#include "support/Status.h"

namespace zentyr::ParameterError {

DEFINE_STATUS(loadingValues, 29750, "");
DEFINE_STATUS(makingValues, 29751, "");
DEFINE_STATUS(storedSets, 29754, "");
DEFINE_STATUS(loadingDrillDown, 29755, "");
DEFINE_STATUS(storedIdentity, 29756, "");

} // namespace zentyr::ParameterError
