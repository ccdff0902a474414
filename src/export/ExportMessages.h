// The statuses of page files and export modules.
#pragma once

#include "support/Status.h"

namespace zentyr::ExportError {

DEFINE_STATUS(pageStructure, 31555, "The page could not be written for export.");
DEFINE_STATUS(documentPart, 31556, "The page's document part could not be written for export.");
DEFINE_STATUS(pagePictures, 31557, "The pictures of the page could not be written for export.");

DEFINE_STATUS(registryFailed, 30081, "The installed export modules could not be listed.");
DEFINE_STATUS(noExportModules, 30083, "No export DLLs found.");
DEFINE_STATUS(lookupFailed, 30090, "The export format or destination could not be found.");
DEFINE_STATUS(noRegistry, 30094, "The installed export modules are not known.");
DEFINE_STATUS(formatNotFound, 30112, "The export format is not installed.");
DEFINE_STATUS(missingEntryPoint, 30104, "The export format module %1s lacks an entry point that it must have.");
DEFINE_STATUS(formatInitializeFailed, 30105, "The export format module %1s could not be initialised.");
DEFINE_STATUS(destinationInitializeFailed, 30109, "The export destination module %1s could not be initialised.");
DEFINE_STATUS(unsupportedVersion, 30110, "The export module %1s speaks an interface version that is not supported.");

} // namespace zentyr::ExportError
