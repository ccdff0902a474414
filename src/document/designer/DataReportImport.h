// The import of a data report designed in a visual development environment: its designer file (".dsr") and that of
// the data environment that feeds it become a report. The data environment's command becomes the report's table
// (through the host's objects, or from the data environment's cache file), the designer's sections its areas, groups
// for the group headers, and each control a text object, a field object, a formula with its field object, a line, a
// box or a picture. What cannot be converted goes to a log beside the designer file (DesignImportLog), and the user
// sees one message at the end when anything was logged.
//
//     RETURN_IF_ERROR(importDataReportDesign(document, host, L"c:\\designs\\sales.dsr", 0));
//
// A stop is logged first; the report keeps what was added before it (the table stays when a later step fails).
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace zentyr {

class RDReportDocument;

/// Status::ok when the report was built (problems may have been logged); DesignImportError::stopped when the import
/// stopped early; the status of making a text object otherwise. A working environment of 0 reads the data environment
/// through the host's data object (which may be null), any other from its cache file.
Status importDataReportDesign(RDReportDocument& document, IDispatch* hostData, std::wstring_view designPath,
                              std::int16_t workingEnvironment);

/// Each coordinate of a size in hundredths of a millimetre, in twips (x 567 / 1000, rounded).
SIZE twipsFromHundredthsMM(SIZE size);

} // namespace zentyr
