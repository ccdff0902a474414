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
#include "export/engine/ExportSectionTracker.h"
#include "fields/FieldPlaceHint.h"
#include "formats/valuetext/FormattedValueText.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/window/DSRecordWindow.h"
#include "support/Status.h"
#include "support/buffers/RecordBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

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

    CallbackResult getFieldValue(const FieldObjectRecord* field, const void** value, std::int32_t* duplicate)
    {
        return answerPlanned(field, value, duplicate) ? CallbackResult::ok
                                                      : getFieldValueAnyWay(field, value, duplicate);
    }
    /// getFieldValue of a value asked for without its duplicate flag, of the record that the module asks about next
    /// in the order of the record before, read where the record keeps it, as it most often is; false where
    /// getFieldValue must answer. It fails nothing and raises nothing.
    [[gnu::always_inline]] bool answerPlanned(const FieldObjectRecord* field, const void** value,
                                              const std::int32_t* duplicate)
    {
        return value && !duplicate && readPlannedInPlace(field, *value);
    }
    /// getFieldValue where answerPlanned has not answered: by the record's plan, or by the whole way.
    CallbackResult getFieldValueAnyWay(const FieldObjectRecord* field, const void** value, std::int32_t* duplicate);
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

    // For the kept run (ExportKeptRun), which hands out the planned values of a record from a table made as its
    // sections are entered.

    /// The current record where the planned values can be read in place now, as answerPlanned checks at each
    /// question: the window has a current record of a source, no host's Format handler has run and no value of the
    /// whole road is held; else null.
    const DSRecordBuffer* readsPlansNow() const;
    /// The value that answerPlanned gives for the record of plan `plan` at `current` (readsPlansNow's), with `aligned`
    /// as its copy on its type's boundary; false where answerPlanned would not answer. `standing` is the record's
    /// standsForFixedReads.
    [[gnu::always_inline]] bool readPlan(std::size_t plan, const DSRecordBuffer& current, bool standing,
                                         const void*& value, std::uint64_t& aligned)
    {
        if (plan >= m_plans.size())
            return false;
        FieldPlan& planned = m_plans[plan];
        const void* bytes = nullptr;
        if (!planned.field || !planned.readsInPlace)
            return false;
        if (!(standing && current.readStandingFixed(*planned.field, planned.place, bytes)) &&
            !current.readHere(*planned.field, planned.place, bytes, true))
            return false;
        if ((reinterpret_cast<std::uintptr_t>(bytes) & planned.place.alignmentMask) != 0) {
            copyRecordBytes(&aligned, bytes, planned.place.fixedSize);
            bytes = &aligned;
        }
        value = bytes;
        return true;
    }
    /// Where the records keep the value of plan `plan` (readPlan's), as its last reading found it.
    const FieldPlaceHint& planPlace(std::size_t plan) const { return m_plans[plan].place; }
    /// The plan that answerPlanned last answered by, and the place in the order that it keeps.
    std::size_t lastPlan() const { return m_nextPlan - 1; }
    std::size_t* planCursor() { return &m_nextPlan; }

private:
    DSRecordWindow* window() const { return m_scope.window(); }
    /// The value of `record` where the current record keeps it, when `record` is the one whose plan comes next (or
    /// the first, at a new record) and the value lies in place; false where the rest of getFieldValue must answer.
    [[gnu::always_inline]] inline bool readPlannedInPlace(const FieldObjectRecord* record, const void*& value);
    CallbackResult readValue(const RDReportObject* object, RDFieldDefinition* field, const void** value,
                             std::int32_t* duplicate);
    /// readValue of a field's value, with the place of the value that the records keep for it.
    CallbackResult readFieldValue(const RDReportObject* object, RDFieldDefinition& field, FieldPlaceHint& place,
                                  const void** value, std::int32_t* duplicate);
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
    /// What the value questions about one field record of the model need, worked out at its first question: what the
    /// record names and the place of its value do not change while no host's Format handler has run.
    struct FieldPlan
    {
        const FieldObjectRecord* record = nullptr;
        /// The object whose format judges duplicates; null for a field element.
        const RDReportObject* object = nullptr;
        /// Null for a record whose questions take the whole way each time: a text object, or one that names no field.
        RDFieldDefinition* field = nullptr;
        /// The field's value may lie in the record, which a parameter's and a running total's never do.
        bool readsInPlace = false;
        FieldPlaceHint place;
    };
    /// The plan of `record`, found in the order in which the module asks, or made; null where its questions take the
    /// whole way.
    FieldPlan* planOf(const FieldObjectRecord* record);
    /// At most maxPlans, in the order the records were first asked about.
    std::vector<FieldPlan> m_plans;
    std::size_t m_nextPlan = 0;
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

bool ExportValueAnswers::readPlannedInPlace(const FieldObjectRecord* record, const void*& value)
{
    const std::size_t count = m_plans.size();
    const std::size_t next = m_nextPlan < count ? m_nextPlan : 0;
    DSRecordWindow* records = window();
    if (next >= count || m_plans[next].record != record || !m_plans[next].field || !records ||
        m_sections.formatHandlersRan())
        return false;
    FieldPlan& plan = m_plans[next];
    releaseCurrentValue();
    // As the window reads its current record's value in place, with the field's kind judged once in the plan.
    const void* bytes = nullptr;
    const DSRecordBuffer* current = records->current();
    if (!plan.readsInPlace || !current || !records->getDataSource() ||
        !current->readHere(*plan.field, plan.place, bytes, true))
        return false;
    m_nextPlan = next + 1;
    // A value off its type's boundary is answered from a copy on it, as the lookup's value would give it.
    if ((reinterpret_cast<std::uintptr_t>(bytes) & plan.place.alignmentMask) != 0) {
        copyRecordBytes(&m_alignedValue, bytes, plan.place.fixedSize);
        bytes = &m_alignedValue;
    }
    value = bytes;
    return true;
}

} // namespace zentyr
