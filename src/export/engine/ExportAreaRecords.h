// The area-pair records of the export model, for modules of interface version 0x0500 and later: one for each area
// of the report that has sections, with its group or details record, its area format and its sections; each section
// with its format and the object records of its objects, in the section's object order. The report record owns its
// area pairs and frees them here; the band layout of early modules builds its group and details records here too.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

namespace zentyr {

class RDAreaPair;
class RDReportDocument;
struct ExportContext;

/// The area-pair record of `area`, the header (`header`) or footer area of `pair`, or the details area.
ExportBuildResult buildAreaPairRecord(AreaPairRecordData*& record, const RDReportDocument& document,
                                      const RDAreaPair& pair, const RDArea& area, bool header, ExportContext& context);
void freeAreaPairRecord(AreaPairRecord* record);

ExportBuildResult buildObjectRecord(ObjectRecordData*& record, RDReportObject& object, ExportContext& context);
void freeObjectRecord(ObjectRecord* record);

ExportBuildResult buildGroupRecord(GroupRecord*& record, const RDAreaPair& pair, ExportContext& context);
void freeGroupRecord(GroupRecord* record);
/// With the record of the export context's first grid object, for a module below area pairs.
ExportBuildResult buildDetailRecord(DetailRecord*& record, const RDReportDocument& document, ExportContext& context);
void freeDetailRecord(DetailRecord* record);

} // namespace zentyr
