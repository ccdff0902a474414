// The field-format bundle of the export model: the common sub-record and one sub-record a value family that a field
// object or a field element carries (interfaces/ExportRecordsFieldFormats.h). Sub-records are filled from the format
// definitions (with the text of each setting's condition formula) or, by the engine, from the formats evaluated at the
// current record (without).
//
// A module may write a record of an object back through the engine's formatting callbacks; writeBack turns such a
// record into a copy of the evaluated format, which formats the value and is dropped, so the report never changes.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

#include <cstdint>

namespace zentyr {

class RDFieldFormat;
class RDFieldFormatInstance;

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
