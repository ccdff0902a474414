// The export model of a report: the tree of records that a record-oriented export-format module receives from
// InitExportFormat (interfaces/ExportRecords.h). The report record is the root; below it, for modules of interface
// version 0x0500 and later, one area-pair record for each area that has sections, each with its sections and their
// objects; for older modules the bands of the band layout (export/engine/ExportBandLayout.h). It is built once a job
// from the report definition, before the module's export format is initialised, and freed when the job ends.
//
// The export sink builds it and owns it; the engine's callbacks read the records that the module hands back, and
// refill the engine's own records of the same layouts from the formats evaluated at the current record.
//
// This file builds the report record with its selections, sorts and layout. The records below it are built by
// concern, each in files of its own: ExportAreaRecords.h (area pairs, sections, objects, groups and details),
// ExportSectionFormats.h (section and area formats), ExportObjectFormats.h (object formats and borders),
// ExportXmlTags.h (XML tags), ExportKindRecords.h (the kind record of each kind of object), ExportFieldRecords.h and
// ExportFormatRecords.h (fields, text, fonts and value formats), and ExportBandLayout.h (the bands of early modules).
// This header includes the first three, whose builders and refills the model's readers use beside it.
#pragma once

#include "export/engine/ExportAreaRecords.h"
#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"
#include "export/engine/ExportObjectFormats.h"
#include "export/engine/ExportSectionFormats.h"

#include <string_view>

namespace zentyr {

class DSRecordLayout;
class RDAreaPair;
class RDReportDocument;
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

} // namespace zentyr
