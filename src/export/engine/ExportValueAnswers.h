// ExportValueAnswers answers a record export's questions about what objects show at the current record: the value
// of a field object, a field element or a text object, with its duplicate flag; that value formatted as the page
// formats it (the module may hand a value of its own and ask for the format's overrides); the laid-out text of a
// string field or of a text object; and the caption of an on-demand subreport. The answers call each other (a text
// is a value formatted), so they are one class.
//
// The export engine owns one over its record scope and its section tracker, which says whether duplicates are
// marked; the callback table calls it. What it hands out (values, texts, records) is its own and stays valid until
// the next answer of the same kind or the end of the record, when the engine calls releaseCurrentValue.
//
//     ExportValueAnswers values(scope, sections);
//     const ValueTextRecord* text = nullptr;
//     RETURN_IF_CALLBACK_FAILED(values.getFieldText(field, &text, &duplicate));
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportModelRecords.h"
#include "export/engine/ExportRecordScope.h"
#include "fields/FieldPlaceHint.h"
#include "formats/valuetext/FormattedValueText.h"
#include "records/window/DSRecordWindow.h"
#include "support/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class ExportSectionTracker;
class RDFieldDefinition;
class RDFieldElement;
class RDParagraphList;
class RDReportObject;
class RDTextObject;

/// A text object's text at the window's record, its fields formatted, paragraphs apart by a line break.
Status textObjectPlainText(DSRecordWindow& window, const RDTextObject& text, std::wstring& plain);

class ExportValueAnswers
{
public:
    ExportValueAnswers(const ExportRecordScope& scope, const ExportSectionTracker& sections)
        : m_scope(scope), m_sections(sections)
    {}
    ExportValueAnswers(const ExportValueAnswers&) = delete;
    ExportValueAnswers& operator=(const ExportValueAnswers&) = delete;
    ~ExportValueAnswers();

    // Of the objects of a line (modules below area pairs).

    CallbackResult getFieldObjectValue(const LineItemRecord* item, const void** value, std::int32_t* duplicate);
    CallbackResult getFieldObjectText(const LineItemRecord* item, const ValueTextRecord** text,
                                      std::int32_t* duplicate);
    CallbackResult formatFieldObjectValue(const LineItemRecord* item, bool applyOverrides, const void* value,
                                          const ValueTextRecord** text);

    // Of field objects and field elements.

    CallbackResult getFieldValue(const FieldObjectRecord* field, const void** value, std::int32_t* duplicate);
    CallbackResult getFieldText(const FieldObjectRecord* field, const ValueTextRecord** text, std::int32_t* duplicate);
    CallbackResult formatFieldValue(const FieldObjectRecord* field, bool applyOverrides, const void* value,
                                    const ValueTextRecord** text);
    /// A string or memo field's value laid out as paragraphs, in the font, colour and alignment at this record.
    CallbackResult getFormattedFieldText(const FieldObjectRecord* field, const TextRecord** text,
                                         std::int32_t* duplicate);
    /// A text object's paragraphs as the page shows them at this record.
    CallbackResult getFormattedTextObject(const TextRecord* textObject, const TextRecord** text);
    /// The subreport's name, or what its caption formula makes of the current record.
    CallbackResult getSubreportCaption(const SubreportRecord* subreport, const wchar_t** caption);

    /// Lets go of the value last read, at the end of each record.
    void releaseCurrentValue() { m_currentValue.reset(); }

private:
    DSRecordWindow* window() const { return m_scope.window(); }
    CallbackResult readValue(const RDReportObject* object, RDFieldDefinition* field, const void** value,
                             std::int32_t* duplicate);
    CallbackResult formatValue(const RDReportObject* object, const RDFieldElement* element, RDFieldDefinition* field,
                               bool applyOverrides, const LineItemRecord* item, const FieldFormatRecord* bundle,
                               const void* value, const ValueTextRecord** text);
    /// The place of the field's value that the records keep for it, kept from one record to the next: each record's
    /// fields are read in the same order, so the field is first looked for where the one before it was found.
    FieldPlaceHint& placeOf(const RDFieldDefinition& field);
    /// The formatted-text record, made again from `laidOut` (of `object`, or of a value without one).
    CallbackResult handOutFormattedText(const RDParagraphList& laidOut, const RDTextObject* object,
                                        const TextRecord** text);

    const ExportRecordScope& m_scope;
    const ExportSectionTracker& m_sections;
    FieldValueRef m_currentValue;
    /// The current answer's value of a fixed size, where its record holds it off its type's boundary.
    std::uint64_t m_alignedValue = 0;
    struct KeptPlace
    {
        const RDFieldDefinition* field = nullptr;
        FieldPlaceHint hint;
    };
    /// At most maxKeptPlaces, in the order the fields were first read; a field beyond them is looked up every time.
    std::vector<KeptPlace> m_places;
    std::size_t m_nextPlace = 0;
    FieldPlaceHint m_unkeptPlace;
    ValueTextRecord m_textRecord;
    FormattedValueText m_formattedText;
    std::wstring m_plainText;
    std::wstring m_interpretedText;
    /// The shared records (fonts, fields) of the formatted-text records: this object's own, freed with it.
    ExportContext m_textContext;
    TextRecordData* m_formattedTextRecord = nullptr;
    /// The last caption handed out; it lives until the next one.
    std::wstring m_subreportCaption;
};

} // namespace zentyr
