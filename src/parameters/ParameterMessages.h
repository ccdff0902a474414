// The statuses of parameter values. Those without a text mark where a failure happened.
#pragma once

#include "support/Status.h"

namespace zentyr::ParameterError {

DEFINE_STATUS(loadingValues, 29750, "");
DEFINE_STATUS(makingValues, 29751, "");
DEFINE_STATUS(storedSets, 29754, "");
DEFINE_STATUS(loadingDrillDown, 29755, "");
DEFINE_STATUS(storedIdentity, 29756, "");
DEFINE_STATUS(valueMissing, 18050, "You must enter a value for this field.");

} // namespace zentyr::ParameterError
