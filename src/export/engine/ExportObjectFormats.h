// The object-format and border records of the export model: how each object of a section is shown (visibility,
// alignment, growth, tool tip, hyperlink, rotation) and framed, with the text of each setting's condition formula.
// The engine refills its own records of the same layouts from the formats evaluated at the current record.
//
// The object record that points to them owns them and frees them here.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

#include <cstdint>

namespace zentyr {

class RDAdornmentTypeInstance;
class RDReportObjectFormatInstance;

ExportBuildResult buildObjectFormatRecord(ObjectFormatRecordData*& record, const RDReportObject& object);
void freeObjectFormatRecord(ObjectFormatRecord* record);
ExportBuildResult buildBorderRecord(BorderRecordData*& record, const RDReportObject& object);
void freeBorderRecord(BorderRecord* record);

// Refills of the engine's own records, from formats evaluated at the current record (no formula texts).

void refillBorderRecord(BorderRecord& record, const RDAdornmentTypeInstance& evaluated);
ExportBuildResult refillObjectFormatRecord(ObjectFormatRecord& record, const RDReportObjectFormatInstance& evaluated);

/// Line styles 0 to 4 as they are; 5 and 6 as 0; any other leaves `field` as it was.
void setExportLineStyle(std::uint16_t& field, std::uint16_t style);

} // namespace zentyr
