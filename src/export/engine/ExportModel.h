// The export model of a report: the tree of records that a record-oriented export-format module receives from
// InitExportFormat (interfaces/ExportRecords.h). The report record is the root; below it, for modules of interface
// version 0x0500 and later, one area-pair record for each area that has sections, each with its sections and their
// objects; for older modules the bands of the band layout (export/engine/ExportBandLayout.h). It is built once a job
// from the report definition, before the module's export format is initialised, and freed when the job ends.
//
// The export sink builds it and owns it; the engine's callbacks read the records that the module hands back, and
// refill the engine's own records of the same layouts from the formats evaluated at the current record.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

#include <string_view>

namespace zentyr {

class DSRecordLayout;
class RDAdornmentTypeInstance;
class RDAreaPair;
class RDReportDocument;
class RDReportObjectFormatInstance;
class RDSectionOptionsInstance;
struct ExportContext;

/// Which area pairs a drill-down view shows (may be null: the areas shown without drill-down).
class ExportSectionFilter
{
public:
    virtual ~ExportSectionFilter() = default;
    virtual bool accepts(const RDAreaPair& pair) const = 0;
};

/// The main report. `layout` is the data source's record layout; `filter` may be null.
ExportBuildResult buildReportRecord(ReportRecordData*& record, RDReportDocument& document, std::wstring_view fileTitle,
                                    const ExportSectionFilter* filter, ExportContext& context,
                                    const DSRecordLayout* layout);
/// A subreport that is not on demand: its own document, an empty title, no filter.
ExportBuildResult buildSubreportReportRecord(ReportRecordData*& record, const SubreportRecordData& subreport,
                                             RDReportDocument& document, ExportContext& context);
/// Frees the record and all it owns, releasing the shared records.
void freeReportRecord(ReportRecord* record);

ExportBuildResult buildObjectRecord(ObjectRecordData*& record, RDReportObject& object, ExportContext& context);
void freeObjectRecord(ObjectRecord* record);

ExportBuildResult buildSectionFormatRecord(SectionFormatRecordData*& record, const RDSection& section,
                                           ExportContext& context);
ExportBuildResult buildAreaFormatRecord(SectionFormatRecordData*& record, const RDArea& area, ExportContext& context);
/// Every value 0, every text null.
ExportBuildResult buildEmptySectionFormatRecord(SectionFormatRecordData*& record);
void freeSectionFormatRecord(SectionFormatRecord* record);
ExportBuildResult buildObjectFormatRecord(ObjectFormatRecordData*& record, const RDReportObject& object);
void freeObjectFormatRecord(ObjectFormatRecord* record);
ExportBuildResult buildBorderRecord(BorderRecordData*& record, const RDReportObject& object);
void freeBorderRecord(BorderRecord* record);
ExportBuildResult buildGroupRecord(GroupRecord*& record, const RDAreaPair& pair, ExportContext& context);
void freeGroupRecord(GroupRecord* record);
ExportBuildResult buildDetailRecord(DetailRecord*& record, const RDReportDocument& document, ExportContext& context);
ExportBuildResult buildPlaceholderRecord(PlaceholderRecord*& record);

// Refills of the engine's own records, from formats evaluated at the current record (no formula texts).

void refillBorderRecord(BorderRecord& record, const RDAdornmentTypeInstance& evaluated);
ExportBuildResult refillObjectFormatRecord(ObjectFormatRecord& record, const RDReportObjectFormatInstance& evaluated);
/// Of a section, or of an area when `section` is null; adjusted for the export's group-level limit.
void refillSectionFormatRecord(SectionFormatRecord& record, const RDSectionOptionsInstance& evaluated,
                               const RDSection* section, const RDArea& area, std::uint16_t groupLevelLimit);

/// Line styles 0 to 4 as they are; 5 and 6 as 0; any other leaves `field` as it was.
void setExportLineStyle(std::uint16_t& field, std::uint16_t style);

} // namespace zentyr
