// The statuses of the run-time grids and their managers. Those without a text mark where a failure happened.
#pragma once

#include "support/Status.h"

namespace zentyr::GridError {

DEFINE_STATUS(gridStream, 29748, "");
DEFINE_STATUS(writingInstances, 29841, "");
DEFINE_STATUS(readingInstances, 29842, "");
DEFINE_STATUS(writingAnalysisGrids, 29843, "");
DEFINE_STATUS(readingAnalysisGrids, 29844, "");
DEFINE_STATUS(tooManyHeadings, 31570,
              "The number of rows or columns is too big. Try limiting the number of unique group values.");

} // namespace zentyr::GridError
