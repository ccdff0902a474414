// The statuses of export modules and of the print and export job.
#pragma once

#include "pages/generator/PageMessages.h"
#include "support/Status.h"

namespace zentyr::ExportError {

DEFINE_STATUS(registryFailed, 30081, "The installed export modules could not be listed.");
DEFINE_STATUS(noExportModules, 30083, "No export DLLs found.");
DEFINE_STATUS(lookupFailed, 30090, "The export format or destination could not be found.");
DEFINE_STATUS(noRegistry, 30094, "The installed export modules are not known.");
DEFINE_STATUS(formatNotFound, 30112, "The export format is not installed.");
DEFINE_STATUS(missingEntryPoint, 30104, "The export format module %1s lacks an entry point that it must have.");
DEFINE_STATUS(formatInitializeFailed, 30105, "The export format module %1s could not be initialised.");
DEFINE_STATUS(destinationInitializeFailed, 30109, "The export destination module %1s could not be initialised.");
DEFINE_STATUS(unsupportedVersion, 30110, "The export module %1s speaks an interface version that is not supported.");

DEFINE_STATUS(invalidOptions, 31416, "Invalid export options.");
DEFINE_STATUS(missingExportModule, 30444, "Error in File %1s:\nMissing or out-of-date export DLL.");
DEFINE_STATUS(firstPassNotFinished, 30511, "Error in File %1s:\nFirst pass not finished.");
DEFINE_STATUS(invalidParentWindow, 30466, "Error in File %1s:\nInvalid  parent window.");
DEFINE_STATUS(outputFileFailed, 30085, "The export's output file could not be opened.\n%1s");
DEFINE_STATUS(formatOptionsFailed, 30099, "The export format's options could not be chosen.\n%1s");
DEFINE_STATUS(destinationOptionsFailed, 30100, "The export destination's options could not be chosen.\n%1s");
DEFINE_STATUS(formatDecodeFailed, 30101, "The export format's options could not be read.\n%1s");
DEFINE_STATUS(destinationDecodeFailed, 30102, "The export destination's options could not be read.\n%1s");
DEFINE_STATUS(deliveryFailed, 30103, "The export could not be delivered to its destination.\n%1s");
DEFINE_STATUS(pageNotObtained, 31558, "The page could not be formatted.");
// A page answers these of its points, and the page sink passes them on.
using PageError::invalidPoint;
using PageError::noObjectAtPoint;
using PageError::pointActionFailed;
DEFINE_STATUS(firstPageBeyondReport, 31571, "The first page to print lies beyond the end of the report.");
DEFINE_STATUS(textNotFound, 31409, "The text cannot be found in the report.");
DEFINE_STATUS(
    noDetailData, 31415,
    "Drilled on an area that does not have detail data.\nTo drill down, please click on an area that has data.");
DEFINE_STATUS(searchNotFound, 31428, "Formula search can not be found in the report.");
DEFINE_STATUS(exportTargetNotReplaced, 30088, "The export could not replace the file %1s.");

} // namespace zentyr::ExportError

namespace zentyr::ExportString {

DEFINE_STRING(untitled, 16789, "Untitled");
/// The caption of the window that shows a print's progress, after its dialog template.
DEFINE_STRING(printingRecords, 16497, "Printing Records");

} // namespace zentyr::ExportString
