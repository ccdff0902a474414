// ExportFormatAnswers answers a record export's questions about formats at the current record: an object's or a
// field element's font and colour, an object's border and its object format, a field's format, and a section's or
// an area's options, each with its conditions evaluated. A module may hand a value of its own with the question;
// the conditions then see it as the field's current value.
//
// The export engine owns one over its record scope and prepares it before the job starts; the callback table calls
// it. The records it hands out are its own, made once and filled again on each answer, so each stays valid until
// the next answer of its kind.
//
//     ExportFormatAnswers formats(scope);
//     RETURN_IF_ERROR(formats.prepare());
//     FontRecord* font = nullptr;
//     RETURN_IF_CALLBACK_FAILED(formats.getFontRecord(design, &font, nullptr));
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportModelRecords.h"
#include "export/engine/ExportRecordScope.h"
#include "support/Status.h"

namespace zentyr {

class ExportFormatAnswers
{
public:
    explicit ExportFormatAnswers(const ExportRecordScope& scope) : m_scope(scope) {}
    ExportFormatAnswers(const ExportFormatAnswers&) = delete;
    ExportFormatAnswers& operator=(const ExportFormatAnswers&) = delete;
    ~ExportFormatAnswers();

    /// Makes the font and field-format records that the answers fill.
    Status prepare();

    /// `value` (may be null) is the value that the module asks about.
    CallbackResult getFontRecord(const FontRecord* font, FontRecord** evaluated, const void* value);
    CallbackResult getBorderRecord(const BorderRecord* border, const BorderRecord** evaluated, const void* value);
    CallbackResult getFieldFormatRecord(const FieldFormatRecord* format, const FieldFormatRecord** evaluated,
                                        const void* value);
    CallbackResult getObjectFormatRecord(const ObjectFormatRecord* format, const ObjectFormatRecord** evaluated,
                                         const void* value);
    /// A section's options, or an area's when the record names no section; shown from the scope's group level.
    CallbackResult getSectionFormatRecord(const SectionFormatRecord* format, const SectionFormatRecord** evaluated);

private:
    DSRecordWindow* window() const { return m_scope.window(); }

    const ExportRecordScope& m_scope;
    FontRecordData* m_fontRecord = nullptr;
    ObjectFormatRecordData m_objectFormatRecord;
    FieldFormatRecordData* m_fieldFormatRecord = nullptr;
    BorderRecordData m_borderRecord;
    SectionFormatRecordData m_sectionFormatRecord;
};

} // namespace zentyr
