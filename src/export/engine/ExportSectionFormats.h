// The section-format records of the export model: the format of each section and of each area, with the text of each
// value's condition formula, as the model carries it; the engine refills its own record of the same layout from the
// options evaluated at the current record. Both hide, or show without drill-down, what the export's group-level limit
// leaves out or puts at its top.
//
// The section, area-pair or band record that points to a format record owns it and frees it here.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

#include <cstdint>

namespace zentyr {

class RDSectionOptionsInstance;
struct ExportContext;

ExportBuildResult buildSectionFormatRecord(SectionFormatRecordData*& record, const RDSection& section,
                                           ExportContext& context);
ExportBuildResult buildAreaFormatRecord(SectionFormatRecordData*& record, const RDArea& area, ExportContext& context);
/// Every value 0, every text null.
ExportBuildResult buildEmptySectionFormatRecord(SectionFormatRecordData*& record);
void freeSectionFormatRecord(SectionFormatRecord* record);

/// Of a section, or of an area when `section` is null, from the options evaluated at the current record (no formula
/// texts); adjusted for the export's group-level limit.
void refillSectionFormatRecord(SectionFormatRecord& record, const RDSectionOptionsInstance& evaluated,
                               const RDSection* section, const RDArea& area, std::uint16_t groupLevelLimit);

} // namespace zentyr
