// The field and text records of the export model: one shared FieldRecord for each field that the report shows, with
// the record of its kind and the module's codes for its kind, value type, summary operation and special field; the
// kind records of field objects and field elements; the line items of the band layout; the records of a text object's
// paragraphs; and the value-text record through which the engine hands out a formatted value.
//
// Field, field-object, field-element and line-item records are shared through the export context's lists and count
// their references; the others belong to the record that points to them.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class FormattedValueText;
class RDParagraph;
class RDTextObject;
struct ExportContext;

// The module's codes

ExportValueType exportValueTypeOf(std::uint16_t systemValueType);
std::uint16_t exportSummaryOperationOf(std::uint16_t systemOperation);
std::uint16_t exportSpecialFieldTypeOf(std::uint16_t systemType);

// Field records

/// The shared record of `definition`; with no definition, a text pseudo-field made from `element` (a field element
/// gives its field's name and length, a text element its text), or, with neither, an empty name of length 1.
ExportBuildResult buildFieldRecord(FieldRecordData*& record, RDFieldDefinition* definition, ExportContext& context);
ExportBuildResult buildTextFieldRecord(FieldRecordData*& record, const class RDParagraphElement* element,
                                       ExportContext& context);
/// One reference less; the last frees the record with its name and its kind record.
void releaseFieldRecord(FieldRecord* record);

// Kind records of objects and elements

/// Of a field object, shared by report object.
ExportBuildResult buildFieldObjectRecord(FieldObjectRecordData*& record, const RDReportObject& object,
                                         ExportContext& context);
/// Of a field element of a text, shared by element.
ExportBuildResult buildFieldElementRecord(FieldObjectRecordData*& record, const RDReportObject& object,
                                          const RDFieldElement& element, ExportContext& context);
void releaseFieldObjectRecord(FieldObjectRecord* record);

/// A field or text object placed in a line of a band, shared by report object.
ExportBuildResult buildLineItemRecord(LineItemRecordData*& record, const RDReportObject& object,
                                      ExportContext& context);
void releaseLineItemRecord(LineItemRecord* record);

// Text

/// The paragraphs of a text object, with the line feed that ends every paragraph but the last.
ExportBuildResult buildTextRecord(TextRecordData*& record, const RDTextObject& object, ExportContext& context);
/// Paragraphs that the engine laid out for a value, of `object` when there is one.
ExportBuildResult buildTextRecordFromParagraphs(TextRecordData*& record, const std::vector<RDParagraph*>& paragraphs,
                                                const RDTextObject* object, ExportContext& context);
void freeTextRecord(TextRecord* record);
/// Empties the text of every run; field elements stay.
void clearTextRecord(TextRecord& record);

// The value-text record of the engine

/// Points into `formatted`, which the caller keeps until the next fill; with `formatted` null, holds `text` alone.
void fillValueTextRecord(ValueTextRecord& record, const FormattedValueText* formatted, const std::wstring* text);

} // namespace zentyr
