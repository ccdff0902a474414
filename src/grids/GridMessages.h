// The statuses of the run-time grids and their managers. Those without a text mark where a failure happened.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string>

namespace zentyr::GridError {

DEFINE_STATUS(gridStream, 29748, "");
DEFINE_STATUS(writingInstances, 29841, "");
DEFINE_STATUS(readingInstances, 29842, "");
DEFINE_STATUS(writingAnalysisGrids, 29843, "");
DEFINE_STATUS(readingAnalysisGrids, 29844, "");
DEFINE_STATUS(tooManyHeadings, 31570,
              "The number of rows or columns is too big. Try limiting the number of unique group values.");

/// The detail of tooManyHeadings.
inline std::wstring headingLimitText(std::uint32_t limit)
{
    return L"The number of rows or columns exceeds its limit, " + std::to_wstring(limit) + L".";
}

} // namespace zentyr::GridError
