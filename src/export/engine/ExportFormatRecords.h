// The format records of the export model: the font record of each distinct font and colour, shared through the export
// context's font list, and the value-format records that a line item carries for its value family. The sub-records of
// the field-format bundle are ExportFieldFormatRecords.h's, which this header includes.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportFieldFormatRecords.h"
#include "export/engine/ExportModelRecords.h"

namespace zentyr {

class RDFontColourInstance;
struct ExportContext;

// Font records

/// A field object's own font and colour; for a text object those of `element`, or the report's default font for new
/// objects when `element` is null (colour 0xFFFFFF); badArgument for other objects.
ExportBuildResult buildObjectFontRecord(FontRecordData*& record, const RDReportObject& object,
                                        const RDParagraphElement* element, ExportContext& context);
/// An element's own font and colour; badArgument when `element` is null.
ExportBuildResult buildElementFontRecord(FontRecordData*& record, const RDParagraphElement* element,
                                         ExportContext& context);
/// One reference less; the last frees the record, its font handle and its text.
void releaseFontRecord(FontRecord* record);
/// The engine's own font record: an empty one, allocated once a job.
ExportBuildResult makeEmptyFontRecord(FontRecordData*& record);
/// Replaces the font handle (deleting one a module stored) by 0, and the colour, size and LOGFONTW by the evaluated
/// ones; the colour formula stays.
void refillFontRecord(FontRecordData& record, const RDFontColourInstance& evaluated);

// Value-format records of an object

ExportBuildResult buildNumberFormatRecord(NumberFormatRecord*& record, const RDReportObject& object);
ExportBuildResult buildBooleanFormatRecord(BooleanFormatRecord*& record, const RDReportObject& object);
ExportBuildResult buildDateFormatRecord(DateFormatRecord*& record, const RDReportObject& object);
ExportBuildResult buildStringFormatRecord(StringFormatRecord*& record, const RDReportObject& object);
void freeNumberFormatRecord(NumberFormatRecord* record);
void freeDateFormatRecord(DateFormatRecord* record);

} // namespace zentyr
