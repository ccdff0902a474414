// The format records of the export model: the font record of each distinct font and colour, shared through the export
// context's font list; the value-format records that a field or text object carries for its value family; and the
// sub-records of the field-format bundle. Records are filled from the format definitions (with the text of each
// setting's condition formula) or, by the engine, from the formats evaluated at the current record (without).
//
// A module may write a record of an object back through the engine's formatting callbacks; writeBack turns such a
// record into a copy of the evaluated format, which formats the value and is dropped, so the report never changes.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

namespace zentyr {

class RDFieldFormat;
class RDFieldFormatInstance;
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

// The field-format bundle

/// The common sub-record and the one of `definition`'s value family, from the format of `element` when given, else
/// from the field object `object`.
ExportBuildResult buildFieldFormatRecord(FieldFormatRecordData*& record, const RDReportObject* object,
                                         const RDFieldElement* element, RDFieldDefinition* definition);
/// All seven sub-records, empty: the engine's answer record.
ExportBuildResult makeEmptyFieldFormatRecord(FieldFormatRecordData*& record);
void freeFieldFormatRecord(FieldFormatRecord* record);
/// Refills the common sub-record and those of `type`'s family from `evaluated` (values and texts, no formulas).
ExportBuildResult refillFieldFormatRecord(FieldFormatRecord& record, const RDFieldFormatInstance& evaluated,
                                          std::uint16_t systemValueType);

/// Writes the module's records for a value of `systemValueType` into `format`, a copy of the evaluated format: the
/// per-object records of a line item (`item` given), else the sub-records of `bundle`.
Status writeBackFieldFormat(RDFieldFormat& format, std::uint16_t systemValueType, const LineItemRecord* item,
                            const FieldFormatRecord* bundle);

} // namespace zentyr
