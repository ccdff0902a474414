// The statuses and strings of the export engine. "Reading Records" and "Page %1l" are the record engine's
// (records/source/SourceMessages.h).
#pragma once

#include "support/Status.h"

namespace zentyr::ExportEngineError {

DEFINE_STATUS(exportFailed, 30084, "Failed to export the report.\n%1s");
DEFINE_STATUS(recordWindowFailed, 30086, "");
DEFINE_STATUS(noPagesExported, 30113, "No pages have been exported!");
DEFINE_STATUS(pagesBeyondEnd, 30116, "The pages asked for lie past the end of the report.");

} // namespace zentyr::ExportEngineError

namespace zentyr::ExportEngineString {

DEFINE_STRING(exportingRecords, 17558, "Exporting Records");
DEFINE_STRING(gridsNotSupported, 17553, "Crosstabs and OLAP grids are not supported in this export format.");

} // namespace zentyr::ExportEngineString
