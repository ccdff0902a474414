// The statuses of laying out a grid on a page: each failure inside a grid's layout is reported as the one below, with
// the status that failed there as its cause.
#pragma once

#include "support/Status.h"

namespace zentyr::GridPageError {

DEFINE_STATUS(formattingGrid, 31568, "Error formatting Cross-Tab Object.");

} // namespace zentyr::GridPageError
