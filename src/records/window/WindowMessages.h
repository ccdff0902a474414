// The statuses of the record window: places, each reported on top of the status that failed there.
#pragma once

#include "support/Status.h"

namespace zentyr::WindowError {

DEFINE_STATUS(fieldValue, 29889, "");
DEFINE_STATUS(moving, 29890, "");
DEFINE_STATUS(movingNext, 29891, "");
DEFINE_STATUS(specialField, 29893, "");
DEFINE_STATUS(pageNumber, 29894, "");
DEFINE_STATUS(groupNumber, 29895, "");
DEFINE_STATUS(recordNumber, 29896, "");
DEFINE_STATUS(pageNofM, 29901, "");
DEFINE_STATUS(pendingFormulas, 29902, "");
DEFINE_STATUS(subreportValues, 31639, "");

} // namespace zentyr::WindowError
