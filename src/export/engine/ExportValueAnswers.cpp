/*
 * Answers an export module's questions about the current record: raw values, formatted texts,
 * laid-out paragraphs and subreport captions. A record that the module passes in is first turned
 * into an object, element and field, by namedFieldOf or from a kept plan; readValue and
 * readFieldValue then fetch the value, and formatValue turns it into text. The pointers handed out
 * lead into the record's data or into members that later questions reuse, so an answer must be
 * used or copied before the next one is asked for. Plans and kept places only shorten repeated
 * questions, and plans are dropped from use once a host's Format handler has run.
 */
#include "export/engine/ExportValueAnswers.h"

#include "document/RDReportDocument.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportFormatContext.h"
#include "export/engine/ExportFormatRecords.h"
#include "export/engine/ExportSectionTracker.h"
#include "fields/FieldKind.h"
#include "fields/values/TypedValue.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/ObjectRoles.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "support/buffers/RecordBytes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zentyr {
namespace {

/// The report object that a field-object or field-element record of the model stands for, and its element.
struct NamedField
{
    const RDReportObject* object = nullptr;
    const RDFieldElement* element = nullptr;
    // Null when the record stands for a text object as a whole, or when nothing was named; callers
    // decide whether that is an error.
    RDFieldDefinition* field = nullptr;
};

// An unusable record gives an empty NamedField rather than an error, so callers must test object
// and element before they go on.
NamedField namedFieldOf(const FieldObjectRecord* record)
{
    NamedField named;
    if (!record || record->size < sizeof(FieldObjectRecord))
        return named;
    // The object and element lie in the derived FieldObjectRecordData, beyond what the size test
    // covers, so the record must have been built as that type.
    const auto& data = *static_cast<const FieldObjectRecordData*>(record);
    named.object = data.object;
    named.element = data.element;
    // An element wins over its object: with both set, the field is the element's. An object that
    // is no field and comes without an element leaves the field null.
    if (named.object && named.object->isField() && !named.element)
        named.field = named.object->getFieldDefinition();
    else if (named.element)
        named.field = named.element->getField();
    return named;
}

} // namespace

// Finds the lookup hint kept for a field, guessing first that fields are asked for in the same
// order at each record. With A, B and C kept, the first record leaves m_nextPlace at 3; at the
// next record A is searched for and sets it to 1, then B and C are met at 1 and 2 with no search.
// Use the reference before the next call, which may add to the list.
FieldPlaceHint& ExportValueAnswers::placeOf(const RDFieldDefinition& field)
{
    // A report reads some tens of fields a record at most: more are looked up each time, which is no worse than
    // keeping no place.
    constexpr std::size_t maxKeptPlaces = 64;
    if (m_nextPlace < m_places.size() && m_places[m_nextPlace].field == &field)
        return m_places[m_nextPlace++].hint;
    const auto found = std::ranges::find(m_places, &field, &KeptPlace::field);
    if (found != m_places.end()) {
        m_nextPlace = static_cast<std::size_t>(found - m_places.begin()) + 1;
        return found->hint;
    }
    if (m_places.size() == maxKeptPlaces) {
        // All fields beyond the 64 kept share this one hint. It is emptied at each use, or one
        // field would be read with the place found for another.
        m_unkeptPlace = {};
        return m_unkeptPlace;
    }
    m_places.push_back({&field, {}});
    m_nextPlace = m_places.size();
    return m_places.back().hint;
}

// Returns what is known of a field record from an earlier question, or null when the caller must
// take the whole way; null is not an error. Plans are matched by the record's address alone, so
// one holds only while that record goes on naming the same object, element and field.
auto ExportValueAnswers::planOf(const FieldObjectRecord* record) -> FieldPlan*
{
    // A host's handler may give an object another field, or another format, for a record: from then on every question
    // takes the whole way.
    if (m_sections.formatHandlersRan())
        return nullptr;
    const std::size_t count = m_plans.size();
    if (m_nextPlan < count && m_plans[m_nextPlan].record == record) {
        FieldPlan& plan = m_plans[m_nextPlan++];
        // A plan without a field marks a record already found unfit for one, so it is turned away
        // here without being named again.
        return plan.field ? &plan : nullptr;
    }
    for (std::size_t index = 0; index < count; ++index)
        if (m_plans[index].record == record) {
            m_nextPlan = index + 1;
            return m_plans[index].field ? &m_plans[index] : nullptr;
        }
    // As many as the places kept: more records are named again at each question.
    constexpr std::size_t maxPlans = 64;
    if (count == maxPlans)
        return nullptr;
    // The room for all 64 plans is taken at once and the count never passes it, so emplace_back
    // does not move the plans and pointers returned earlier stay good.
    if (m_plans.capacity() == 0)
        m_plans.reserve(maxPlans);
    const NamedField named = namedFieldOf(record);
    // The plan is added before the tests below so that an unfit record is remembered too, with its
    // field left null.
    FieldPlan& plan = m_plans.emplace_back(FieldPlan{.record = record});
    m_nextPlan = m_plans.size();
    // For an element the object is dropped, so an element inside a text object can have a plan
    // while the text object itself, which has no single field, cannot.
    const RDReportObject* object = named.element ? nullptr : named.object;
    if ((!named.object && !named.element) || !named.field || (object && object->isText()))
        return nullptr;
    plan.object = object;
    plan.field = named.field;
    // The answer depends on the field's kind alone, so it is worked out once and kept with the
    // plan.
    const FieldKind kind = named.field->getFieldKind();
    plan.readsInPlace = kind != FieldKind::parameter && kind != FieldKind::runningTotal;
    return &plan;
}

// Returns the current record's buffer when plans may be read straight from it, otherwise null.
const DSRecordBuffer* ExportValueAnswers::readsPlansNow() const
{
    const DSRecordWindow* records = window();
    // A value object still held in m_currentValue also rules this out: it has to be released
    // before another value is read, which readFieldValue does as its first step.
    if (!records || !records->getDataSource() || m_sections.formatHandlersRan() || m_currentValue)
        return nullptr;
    return records->current();
}

ExportValueAnswers::~ExportValueAnswers()
{
    // Both the value object and the text record made by handOutFormattedText outlive the question
    // that made them, so whatever the last question left is given back here.
    releaseCurrentValue();
    freeTextRecord(m_formattedTextRecord);
}

// Reads the value of a field, or the whole plain text of a text object, for which `field` is
// ignored and may be null. A missing value is a success with a null *value.
CallbackResult ExportValueAnswers::readValue(const RDReportObject* object, RDFieldDefinition* field, const void** value,
                                             std::int32_t* duplicate)
{
    if (!window() || !value)
        return CallbackResult::badArgument;
    // Cleared before anything is read, so a later failure, a text object or a value that is not
    // judged leaves 0 and not what the caller had there.
    if (duplicate)
        *duplicate = 0;
    if (object && object->isText()) {
        // The text goes to m_interpretedText and not to m_plainText, which formatValue overwrites:
        // a value handed out here survives being formatted.
        if (failed(textObjectPlainText(*window(), static_cast<const RDTextObject&>(*object), m_interpretedText)))
            return CallbackResult::failed;
        *value = m_interpretedText.c_str();
        return CallbackResult::ok;
    }
    if (!field)
        return CallbackResult::badArgument;
    return readFieldValue(object, *field, placeOf(*field), value, duplicate);
}

// Needs an open window(), which readValue and getFieldValueAnyWay test before they call. `place`
// must belong to `field`, since it steers both the reading in place and the whole lookup. The
// caller has already set *duplicate to 0; it is only ever raised to 1 here.
CallbackResult ExportValueAnswers::readFieldValue(const RDReportObject* object, RDFieldDefinition& field,
                                                  FieldPlaceHint& place, const void** value, std::int32_t* duplicate)
{
    // Ends the life of the previous answer when that answer lay in a value object.
    releaseCurrentValue();
    DSRecordWindow& records = *window();
    // Most values that a record export asks for have a fixed size or are texts kept in the record's block: those are
    // answered where they lie, as the whole lookup would answer them, with no value object. Judging a duplicate
    // compares value objects, and takes the whole lookup.
    const bool judgesDuplicate = duplicate && m_sections.marksDuplicates() && !records.isFirstRecord();
    // The first record has no record before it to compare with, so it can be read in place even
    // when the caller asks about duplicates.
    if (const void* fixed = nullptr; !judgesDuplicate && records.readCurrentValueInPlace(field, place, fixed)) {
        // A value off its type's boundary is answered from a copy on it, as the lookup's value would give it.
        if ((reinterpret_cast<std::uintptr_t>(fixed) & place.alignmentMask) != 0) {
            // With a mask of 7, an address ending in 4 gives 4 and the value is copied, while one
            // ending in 8 gives 0 and is answered where it lies. A mask of 0 never copies.
            copyRecordBytes(&m_alignedValue, fixed, place.fixedSize);
            fixed = &m_alignedValue;
        }
        *value = fixed;
        return CallbackResult::ok;
    }
    if (failed(records.getFieldValue(field, m_currentValue, DSRecordWindow::Which::current, &place)))
        return CallbackResult::failed;
    const void* bytes = nullptr;
    // With no value object the record has no value for the field, and `bytes` stays null.
    if (m_currentValue && failed(m_currentValue->getValue(bytes)))
        return CallbackResult::failed;
    *value = bytes;
    if (judgesDuplicate) {
        // Without an object there is no format to ask, so the value of an element in a text object
        // is never flagged as a duplicate.
        const RDFieldFormat* format = object ? object->getFieldFormatOptions() : nullptr;
        RefPtr<const RDFieldFormatInstance> evaluated;
        // The conditions are evaluated at this record because a condition may switch the duplicate
        // option on or off from one record to the next.
        if (format && failed(format->evaluateConditions(&records, field.getValueType(), evaluated)))
            return CallbackResult::failed;
        if (evaluated && evaluated->common().suppressIfDuplicated) {
            FieldValueRef previous;
            if (failed(records.getPreviousValue(field, previous)))
                return CallbackResult::failed;
            // Two missing values count as equal, one missing value does not: null then null gives
            // 1, null then 5 gives 0, and 5 then 5 gives 1.
            const bool bothMissing = !previous && !m_currentValue;
            *duplicate = bothMissing || (previous && m_currentValue && previous->valueEquals(*m_currentValue)) ? 1 : 0;
        }
    }
    return CallbackResult::ok;
}

// Joins the literal text and the formatted field values of a text object into one string. On an
// error `plain` keeps the part built so far, so callers must not use it then.
Status textObjectPlainText(DSRecordWindow& window, const RDTextObject& text, std::wstring& plain)
{
    plain.clear();
    const RDParagraphList* content = text.getContent();
    if (!content)
        return Status::ok;
    bool firstParagraph = true;
    for (const auto& paragraph : content->paragraphs()) {
        // A flag is used, not a test for empty text, because an empty paragraph still counts: "A",
        // "" and "B" give A, two line breaks and B, and an empty first paragraph still puts a
        // break before the second.
        if (!firstParagraph)
            plain += L"\r\n";
        firstParagraph = false;
        for (const auto& element : paragraph->elements()) {
            if (!element->isFieldElement()) {
                plain += element->getText();
                continue;
            }
            const auto& fieldElement = static_cast<const RDFieldElement&>(*element);
            RDFieldDefinition* field = fieldElement.getField();
            if (!field)
                continue;
            FieldValueRef value;
            RETURN_IF_ERROR(window.getCurrentValue(*field, value));
            // A missing value adds nothing, but the literal text around it stays.
            if (!value)
                continue;
            RefPtr<const RDFieldFormatInstance> format;
            // Each element has its own format, whose conditions may depend on the record, so the
            // same field can look different in two places of one text object.
            RETURN_IF_ERROR(fieldElement.getFieldFormat().evaluateConditions(&window, field->getValueType(), format));
            FormattedValueText formatted;
            RETURN_IF_ERROR(formatted.formatWithFieldFormat(field->getValueType(), *value, *format));
            plain += formatted.buildFullText();
        }
    }
    return Status::ok;
}

// Turns a value already read into text, in this order: the design format, its conditions at this
// record, the caller's overrides, the text interpretation, zero suppression, then formatting and
// the length limit. Overrides come before the later steps because those read their options from
// the merged copy.
CallbackResult ExportValueAnswers::formatValue(const RDReportObject* object, const RDFieldElement* element,
                                               RDFieldDefinition* field, bool applyOverrides,
                                               const LineItemRecord* item, const FieldFormatRecord* bundle,
                                               const void* value, const ValueTextRecord** text)
{
    if (!window() || !text)
        return CallbackResult::badArgument;
    *text = nullptr;
    // A text object without an element is built afresh from its paragraphs; `value`, `field` and
    // the overrides play no part.
    if (object && object->isText() && !element) {
        if (failed(textObjectPlainText(*window(), static_cast<const RDTextObject&>(*object), m_plainText)))
            return CallbackResult::failed;
        fillValueTextRecord(m_textRecord, nullptr, &m_plainText);
        *text = &m_textRecord;
        return CallbackResult::ok;
    }
    if (!field)
        return CallbackResult::badArgument;
    // An element is formatted by its own format, even if its text object is passed too. With
    // neither, a default RDFieldFormat is used.
    const RDFieldFormat* design = element  ? &element->getFieldFormat()
                                  : object ? object->getFieldFormatOptions()
                                           : nullptr;
    const ValueType type = field->getValueType();
    RefPtr<const RDFieldFormatInstance> evaluated;
    if (design && failed(design->evaluateConditions(window(), type, evaluated)))
        return CallbackResult::failed;
    // The options are copied because the evaluated instance is read-only and the overrides must
    // hold for this one answer only.
    RDFieldFormat copy;
    if (evaluated) {
        copy.common().assignOptions(evaluated->common());
        copy.numeric(type).assignOptions(evaluated->numeric(type));
        copy.boolean().assignOptions(evaluated->boolean());
        copy.date().assignOptions(evaluated->date());
        copy.time().assignOptions(evaluated->time());
        copy.dateTime().assignOptions(evaluated->dateTime());
        copy.string().assignOptions(evaluated->string());
    }
    // The overrides of a line item take precedence: the bundle is passed on only when there is no
    // item.
    if (applyOverrides &&
        failed(writeBackFieldFormat(copy, static_cast<std::uint16_t>(type), item, item ? nullptr : bundle)))
        return CallbackResult::failed;
    // A rich text or HTML value shows the text of its paragraphs; one that cannot be read in its format is shown as
    // the text it is, as on the page.
    std::wstring interpreted;
    if (value && (type == ValueType::string || isMemoType(type))) {
        LogicalFont* font = element ? element->getFont() : object ? object->getFont() : nullptr;
        if (const RefPtr<RDParagraphList> paragraphs =
                convertInterpretedText(m_scope.document().getReportDefinition(), copy.string().textInterpretation,
                                       static_cast<const wchar_t*>(value), font)) {
            // The value now points into `interpreted`, which is declared outside this block so
            // that it lives until the formatting below is done.
            interpreted = paragraphs->getText(true);
            value = interpreted.c_str();
        }
    }
    // A zero that the format suppresses has no text, as it has none on the page.
    if (value && isNumericType(type) && copy.numeric(type).suppressIfZero && valueToNumber(type, value) == 0)
        value = nullptr;
    const DSFieldDataValue shown(field, value);
    // A null value, whether missing or a suppressed zero, is not formatted; without this reset the
    // text of the previous value would be handed out for it.
    m_formattedText.reset();
    if (value && failed(m_formattedText.formatWithFieldFormat(type, shown, copy)))
        return CallbackResult::failed;
    m_plainText = m_formattedText.buildFullText();
    constexpr std::size_t longestText = 32767;
    // Only the plain text is cut: 40000 characters become 32767, while m_formattedText keeps all
    // that it holds.
    if (m_plainText.size() > longestText)
        m_plainText.resize(longestText);
    fillValueTextRecord(m_textRecord, &m_formattedText, &m_plainText);
    *text = &m_textRecord;
    return CallbackResult::ok;
}

CallbackResult ExportValueAnswers::getFieldObjectValue(const LineItemRecord* item, const void** value,
                                                       std::int32_t* duplicate)
{
    if (!window() || !item || item->size < sizeof(LineItemRecord))
        return CallbackResult::badArgument;
    // The object is a member of the derived LineItemRecordData, so the item must have been built
    // as one.
    const RDReportObject* object = static_cast<const LineItemRecordData*>(item)->object;
    if (!object)
        return CallbackResult::badArgument;
    return readValue(object, object->getFieldDefinition(), value, duplicate);
}

CallbackResult ExportValueAnswers::getFieldObjectText(const LineItemRecord* item, const ValueTextRecord** text,
                                                      std::int32_t* duplicate)
{
    // Starts as null so that the formatting never sees an unset pointer; the overrides of the item
    // are left out, since the caller gave no say on them.
    const void* value = nullptr;
    RETURN_IF_CALLBACK_FAILED(getFieldObjectValue(item, &value, duplicate));
    return formatFieldObjectValue(item, false, value, text);
}

// Formats a value that the caller supplies, which need not be the current record's; the formats'
// conditions are still evaluated at the current record.
CallbackResult ExportValueAnswers::formatFieldObjectValue(const LineItemRecord* item, bool applyOverrides,
                                                          const void* value, const ValueTextRecord** text)
{
    if (!window() || !item || item->size < sizeof(LineItemRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const LineItemRecordData*>(item)->object;
    if (!object)
        return CallbackResult::badArgument;
    return formatValue(object, nullptr, object->getFieldDefinition(), applyOverrides, item, nullptr, value, text);
}

CallbackResult ExportValueAnswers::getFieldValueAnyWay(const FieldObjectRecord* field, const void** value,
                                                       std::int32_t* duplicate)
{
    // With a plan the record is not named again and no place is searched for, because the plan
    // keeps its own. The argument tests and the clearing of the duplicate flag are repeated here
    // since this way goes around readValue.
    if (FieldPlan* plan = planOf(field)) {
        if (!window() || !value)
            return CallbackResult::badArgument;
        if (duplicate)
            *duplicate = 0;
        return readFieldValue(plan->object, *plan->field, plan->place, value, duplicate);
    }
    const NamedField named = namedFieldOf(field);
    // Only a record that names nothing is refused here. One with an object but no field may be a
    // text object, which readValue can answer.
    if (!named.object && !named.element)
        return CallbackResult::badArgument;
    return readValue(named.element ? nullptr : named.object, named.field, value, duplicate);
}

CallbackResult ExportValueAnswers::getFieldText(const FieldObjectRecord* field, const ValueTextRecord** text,
                                                std::int32_t* duplicate)
{
    const void* value = nullptr;
    RETURN_IF_CALLBACK_FAILED(getFieldValue(field, &value, duplicate));
    return formatFieldValue(field, false, value, text);
}

CallbackResult ExportValueAnswers::formatFieldValue(const FieldObjectRecord* field, bool applyOverrides,
                                                    const void* value, const ValueTextRecord** text)
{
    const NamedField named = namedFieldOf(field);
    // This also catches a null `field`, for which namedFieldOf names nothing, before its
    // fieldFormat is read below.
    if (!named.object && !named.element)
        return CallbackResult::badArgument;
    return formatValue(named.element ? nullptr : named.object, named.element, named.field, applyOverrides, nullptr,
                       field->fieldFormat, value, text);
}

// Gives a string or memo value as paragraphs with font, colour and alignment, where getFieldText
// gives text alone. Other value types are refused.
CallbackResult ExportValueAnswers::getFormattedFieldText(const FieldObjectRecord* field, const TextRecord** text,
                                                         std::int32_t* duplicate)
{
    const NamedField named = namedFieldOf(field);
    if (!window() || !text || !named.field)
        return CallbackResult::badArgument;
    const ValueType type = named.field->getValueType();
    if (type != ValueType::string && !isMemoType(type))
        return CallbackResult::badArgument;
    const void* value = nullptr;
    RETURN_IF_CALLBACK_FAILED(getFieldValue(field, &value, duplicate));
    *text = nullptr;

    // The field format, the font and colour and the alignment at this record, for this value.
    const RDReportObject* object = named.element ? nullptr : named.object;
    // Wraps the value so that the conditions of the font and of the object's format can be
    // evaluated for this very value; it must live until both are done.
    const DSFieldDataValue wrapped(named.field, value);
    const RDFieldFormat* design = named.element ? &named.element->getFieldFormat()
                                  : object      ? object->getFieldFormatOptions()
                                                : nullptr;
    RefPtr<const RDFieldFormatInstance> format;
    if (design && failed(design->evaluateConditions(window(), type, format)))
        return CallbackResult::failed;
    const RDFontColour* fontColour = named.element ? &named.element->getFontColour()
                                     : object      ? object->getFontColour()
                                                   : nullptr;
    RefPtr<const RDFontColourInstance> look;
    if (fontColour && failed(fontColour->evaluateConditions(window(), look, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    RefPtr<const RDReportObjectFormatInstance> objectFormat;
    if (object &&
        failed(object->getObjectFormat().evaluateConditions(window(), objectFormat, formatContextFor(value, wrapped))))
        return CallbackResult::failed;

    // The look at this record comes first, then the design look when no conditions were evaluated,
    // then the default.
    const RDFontColour run = look         ? RDFontColour(look->getFont(), look->colour)
                             : fontColour ? *fontColour
                                          : RDFontColour();
    // A missing value is laid out as empty text, so the module still gets a text record and not a
    // null one.
    const std::wstring_view shown = value ? std::wstring_view(static_cast<const wchar_t*>(value)) : std::wstring_view();
    RefPtr<RDParagraphList> laidOut;
    if (format && value)
        laidOut = convertInterpretedText(m_scope.document().getReportDefinition(), format->string().textInterpretation,
                                         shown, run.getFont());
    // Reached when there is no value or no format, or when the value was not converted. Only this
    // way is given the object's alignment; converted text is laid out without it.
    if (!laidOut && failed(paragraphsOfValueText(
                        m_scope.document().getReportDefinition(), shown, format ? &format->string() : nullptr,
                        objectFormat ? objectFormat->horizontalAlignment : HorizontalAlignment::left, run, laidOut)))
        return CallbackResult::failed;
    return handOutFormattedText(*laidOut, nullptr, text);
}

CallbackResult ExportValueAnswers::getFormattedTextObject(const TextRecord* textObject, const TextRecord** text)
{
    if (!window() || !textObject || !text || textObject->size < sizeof(TextRecord))
        return CallbackResult::badArgument;
    // The cast gives null for an object of another kind, which is then refused as a bad argument.
    const auto* definition = objectCast<RDTextObject>(static_cast<const TextRecordData*>(textObject)->object);
    if (!definition)
        return CallbackResult::badArgument;
    const RDTextObject& textObjectDefinition = *definition;
    RDParagraphList* source = textObjectDefinition.getContent();
    if (!source)
        return CallbackResult::badArgument;
    // The paragraphs as the page shows them at this record: fields hold their values, blank lines go where asked.
    RefPtr<RDParagraphList> built;
    if (failed(PFFormattedTextObject::buildParagraphs(textObjectDefinition.getReportDefinition(), *window(), nullptr,
                                                      *source,
                                                      textObjectDefinition.getOptions().suppressEmbeddedFieldBlankLines,
                                                      textObjectDefinition.getOverrides(), built)) ||
        !built)
        return CallbackResult::failed;
    return handOutFormattedText(*built, &textObjectDefinition, text);
}

// Makes the text record for the module and keeps it in m_formattedTextRecord. `object` is null for
// a field's value, which has no text object behind it.
CallbackResult ExportValueAnswers::handOutFormattedText(const RDParagraphList& laidOut, const RDTextObject* object,
                                                        const TextRecord** text)
{
    std::vector<RDParagraph*> paragraphs;
    // These are borrowed pointers: `laidOut` owns the paragraphs and must stay alive until the
    // record is built.
    for (const auto& paragraph : laidOut.paragraphs())
        paragraphs.push_back(paragraph.get());
    TextRecordData* made = nullptr;
    if (failed(buildTextRecordFromParagraphs(made, paragraphs, object, m_textContext)))
        return CallbackResult::failed;
    // The old record is freed only once the new one is made, so a failed build leaves
    // m_formattedTextRecord pointing at a record that still exists.
    freeTextRecord(m_formattedTextRecord);
    m_formattedTextRecord = made;
    *text = m_formattedTextRecord;
    return CallbackResult::ok;
}

CallbackResult ExportValueAnswers::getSubreportCaption(const SubreportRecord* subreport, const wchar_t** caption)
{
    if (!window() || !subreport || !caption || subreport->size < sizeof(SubreportRecord))
        return CallbackResult::badArgument;
    if (!static_cast<const SubreportRecordData*>(subreport)->object)
        return CallbackResult::badArgument;
    *caption = nullptr;
    // The subreport's name, or what its caption formula makes of the current record.
    const RDReportObject& object = *static_cast<const SubreportRecordData*>(subreport)->object;
    // An object without the subreport role, or a subreport without a document, starts with an
    // empty caption.
    const auto* role = dynamic_cast<const SubreportRole*>(&object);
    const RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    std::wstring text = document ? document->getReportName() : std::wstring();
    // A formula replaces the report's name, but only when it has code; one without code leaves the
    // name in place.
    if (RDFormulaFieldDefinition* formula = object.getConditionFormula(FormatPropertyId::onDemandSubreport);
        formula && formula->getCode())
        if (failed(formula->evaluateString(window(), text)))
            return CallbackResult::failed;
    // Kept in a member because the module receives a bare pointer to the characters. It is set
    // only on success, so a failing formula leaves the previous caption as it was.
    m_subreportCaption = std::move(text);
    *caption = m_subreportCaption.c_str();
    return CallbackResult::ok;
}

} // namespace zentyr
