// The statuses of page files and export modules.
#pragma once

#include "support/Status.h"

namespace zentyr::ExportError {

DEFINE_STATUS(pageStructure, 31555, "The page could not be written for export.");
DEFINE_STATUS(documentPart, 31556, "The page's document part could not be written for export.");
DEFINE_STATUS(pagePictures, 31557, "The pictures of the page could not be written for export.");

} // namespace zentyr::ExportError
