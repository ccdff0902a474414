// The statuses of pictures.
#pragma once

#include "support/Status.h"

namespace zentyr::PictureError {

DEFINE_STATUS(unrecognizedFormat, 14849, "Unrecognized bitmap format.");

} // namespace zentyr::PictureError

namespace zentyr::PictureString {

DEFINE_STRING(failedToLaunchServer, 61830, "Failed to launch server application.");
/// The progress window of bringing a document's links up to date.
DEFINE_STRING(updateLinksTitle, 61831, "Update Links");
DEFINE_STRING(updatingLinks, 61832, "Updating links...");

} // namespace zentyr::PictureString
