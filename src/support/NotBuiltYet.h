// The one way to say that a feature is still missing.
#pragma once

#include "support/Status.h"

#include <string_view>

namespace zentyr {

/// Traces `what`, records it as the details of a new "Not implemented." error and gives Status::notImplemented.
Status notBuiltYet(std::string_view what);

} // namespace zentyr
