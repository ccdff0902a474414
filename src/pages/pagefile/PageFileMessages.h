// The statuses of the page-file writer (pages/pagefile/EpfPageWriter.h): which part of a page could not be written.
#pragma once

#include "support/Status.h"

namespace zentyr::PageFileError {

DEFINE_STATUS(pageStructure, 31555, "The page could not be written for export.");
DEFINE_STATUS(documentPart, 31556, "The page's document part could not be written for export.");
DEFINE_STATUS(pagePictures, 31557, "The pictures of the page could not be written for export.");

} // namespace zentyr::PageFileError
