// The statuses of the run-time grid managers. None has a text: each marks where a failure happened.
#pragma once

#include "support/Status.h"

namespace zentyr::GridError {

DEFINE_STATUS(gridStream, 29748, "");
DEFINE_STATUS(writingInstances, 29841, "");
DEFINE_STATUS(readingInstances, 29842, "");
DEFINE_STATUS(writingAnalysisGrids, 29843, "");
DEFINE_STATUS(readingAnalysisGrids, 29844, "");

} // namespace zentyr::GridError
