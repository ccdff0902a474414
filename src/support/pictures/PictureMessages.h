// The statuses of pictures.
#pragma once

#include "support/Status.h"

namespace zentyr::PictureError {

DEFINE_STATUS(unrecognizedFormat, 14849, "Unrecognized bitmap format.");

} // namespace zentyr::PictureError

namespace zentyr::PictureString {

DEFINE_STRING(failedToLaunchServer, 61830, "Failed to launch server application.");

} // namespace zentyr::PictureString
