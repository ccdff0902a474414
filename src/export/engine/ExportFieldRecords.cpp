/*
 * Builds, shares and frees the records that describe a report's fields, field objects, line items
 * and texts to an export module. The build functions make a record, attach its sub-records one by
 * one and, on failure, free what is attached so far. Field, field object and line item records
 * then go through share, which keeps one per definition, element or object in the lists of the
 * ExportContext and counts references, so callers give them back through the release functions.
 * Text records and pseudo-fields stay out of these lists. The last functions clear a text record
 * in place and fill a value text record with borrowed pointers.
 */
#include "export/engine/ExportFieldRecords.h"

#include "export/engine/ExportContext.h"
#include "export/engine/ExportFormatRecords.h"
#include "export/engine/ExportKindRecords.h"
#include "export/engine/ExportModel.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/FormattedValueText.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDParagraphElement.h"
#include "pages/text/RDTabStop.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

// Saturates instead of wrapping: -5 gives 0 and 70000 gives 65535. Array counts pass through here
// as well, so the loops that build and free must run to the clamped count, not to the size of the
// source.
constexpr std::uint16_t clamp16(std::int64_t value)
{
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}

/// Alignments and tab kinds 0 to 5 go as they are, any other as 0.
constexpr std::uint16_t code0to5(std::int32_t value)
{
    return value >= 0 && value <= 5 ? static_cast<std::uint16_t>(value) : 0;
}

// The list's hold on a field record: destroying the node gives back the reference that share
// added. Records are told apart by the address of their definition, so a listed record must not
// outlive it; another definition at the same address would be given the old record.
class FieldNode final : public ExportRecordNode
{
public:
    explicit FieldNode(FieldRecordData* record) : ExportRecordNode(record) {}
    ~FieldNode() override { releaseFieldRecord(static_cast<FieldRecord*>(record())); }

    bool matches(const void* other) const override
    {
        // A record without a definition equals nothing, not even another one without. Otherwise
        // two null pointers would compare equal and unrelated fields would share a record.
        const RDFieldDefinition* mine = static_cast<const FieldRecordData*>(record())->definition;
        return mine && mine == static_cast<const FieldRecordData*>(other)->definition;
    }
};

// One list holds the records of field objects and of field elements inside texts. The two builders
// set different keys: buildFieldObjectRecord sets object, buildFieldElementRecord sets element.
class ShortRecordNode final : public ExportRecordNode
{
public:
    explicit ShortRecordNode(FieldObjectRecordData* record) : ExportRecordNode(record) {}
    ~ShortRecordNode() override { releaseFieldObjectRecord(static_cast<FieldObjectRecord*>(record())); }

    bool matches(const void* other) const override
    {
        const auto& mine = *static_cast<const FieldObjectRecordData*>(record());
        const auto& theirs = *static_cast<const FieldObjectRecordData*>(other);
        // The element decides when the sought record has one. Otherwise the listed record must
        // have no element either and must stand for the same object, so a record of an embedded
        // field is not handed out for a whole object.
        return theirs.element ? mine.element == theirs.element : !mine.element && mine.object == theirs.object;
    }
};

// The list's hold on a line item record. The report object's address is the whole key, so a second
// build for the same object gives the record of the first.
class LineItemNode final : public ExportRecordNode
{
public:
    explicit LineItemNode(LineItemRecordData* record) : ExportRecordNode(record) {}
    ~LineItemNode() override { releaseLineItemRecord(static_cast<LineItemRecord*>(record())); }

    bool matches(const void* other) const override
    {
        return static_cast<const LineItemRecordData*>(record())->object ==
               static_cast<const LineItemRecordData*>(other)->object;
    }
};

/// Puts a new shareable record into `list`, or gives the equal one there with one more reference.
template <class Record, class Node, class Free>
Record* share(Record* record, ExportRecordList& list, Free free)
{
    // The new record serves as the search key and is already complete here. When an equal one is
    // listed, the new one is freed outright, whatever its count, and with it go its references to
    // sub-records. The caller gets the contents of the first build, not those just built.
    if (auto* existing = static_cast<Record*>(list.find(record))) {
        free(record);
        ++existing->references;
        return existing;
    }
    // The allocation may fail without failing the build: the record is then returned unlisted, and
    // a later build for the same key makes another one.
    auto node = std::unique_ptr<Node>(new (std::nothrow) Node(record));
    if (node) {
        // This count belongs to the node, whose destructor releases it. Without it the caller's
        // release would free a record that the list still points to.
        ++record->references;
        list.push(std::move(node));
    }
    return record;
}

// The kind record is an untyped pointer and fieldKind is the only key to its type. buildKindRecord
// therefore sets fieldKind before it attaches anything, and changing the kind of a filled record
// would free it as the wrong type.
void freeKindRecord(FieldRecord& record)
{
    if (!record.kindRecord)
        return;
    switch (static_cast<ExportFieldKind>(record.fieldKind)) {
    case ExportFieldKind::formula: {
        auto* info = static_cast<FormulaInfoRecord*>(record.kindRecord);
        freeText(info->text);
        exportHeap::destroy(info);
        break;
    }
    case ExportFieldKind::summary: {
        auto* info = static_cast<SummaryInfoRecord*>(record.kindRecord);
        // The summarized field is a shared record of its own, so it is released and not freed:
        // another summary or a field object may still hold it.
        releaseFieldRecord(info->summarized);
        exportHeap::destroy(info);
        break;
    }
    case ExportFieldKind::text: {
        auto* info = static_cast<TextInfoRecord*>(record.kindRecord);
        freeText(info->text);
        exportHeap::destroy(info);
        break;
    }
    case ExportFieldKind::special: exportHeap::destroy(static_cast<SpecialFieldInfoRecord*>(record.kindRecord)); break;
    case ExportFieldKind::groupName: exportHeap::destroy(static_cast<GroupNameInfoRecord*>(record.kindRecord)); break;
    case ExportFieldKind::parameter: exportHeap::destroy(static_cast<PlaceholderRecord*>(record.kindRecord)); break;
    // Database fields, and definitions of no known kind that are coded like them, are never given
    // a kind record, so nothing is left to free.
    case ExportFieldKind::database: break;
    }
    record.kindRecord = nullptr;
}

// Frees without looking at the reference count. It is meant for a record whose build failed, one
// that share has found a twin for, or one whose count has reached zero; holders of a reference go
// through releaseFieldRecord.
void freeFieldRecord(FieldRecordData* record)
{
    freeKindRecord(*record);
    freeText(record->name);
    exportHeap::destroy(record);
}

/// The kind code and kind record of a field definition, by its kind predicates in their order.
ExportBuildResult buildKindRecord(FieldRecordData& record, RDFieldDefinition& definition, ExportContext& context)
{
    // The first predicate that holds decides. Each branch attaches its kind record as soon as it
    // is allocated and fills it afterwards, so when a later step fails, buildFieldRecord frees the
    // half-filled one along with the field record.
    if (definition.isDatabaseField()) {
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::database);
    } else if (definition.isFormulaField()) {
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::formula);
        auto* info = exportHeap::make<FormulaInfoRecord>();
        if (!info)
            return ExportBuildResult::memoryFull;
        record.kindRecord = info;
        info->text = copyText(static_cast<const RDFormulaFieldDefinitionBase&>(definition).getText());
        if (!info->text)
            return ExportBuildResult::memoryFull;
        // A formula evaluated before any records are read cannot vary from record to record, which
        // is why it is passed on as constant.
        info->constant = definition.isEvaluatedBeforeReadingRecords() ? 1 : 0;
    } else if (definition.isSummaryField()) {
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::summary);
        auto* info = exportHeap::make<SummaryInfoRecord>();
        if (!info)
            return ExportBuildResult::memoryFull;
        record.kindRecord = info;
        const auto& summary = static_cast<const RDSummaryFieldDefinitionBase&>(definition);
        info->operation = exportSummaryOperationOf(static_cast<std::uint16_t>(summary.getOperation()));
        // Builds the summarized field through buildFieldRecord, which comes back here for its
        // kind, so a summary of a formula carries the formula's record with its text. It is
        // attached only on success; a summary without a summarized field leaves the pointer as it
        // was made.
        if (RDFieldDefinition* summarized = summary.getSummarizedField()) {
            FieldRecordData* summarizedRecord = nullptr;
            RETURN_IF_BUILD_FAILED(buildFieldRecord(summarizedRecord, summarized, context));
            info->summarized = summarizedRecord;
        }
    } else if (definition.isSpecialVarField()) {
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::special);
        auto* info = exportHeap::make<SpecialFieldInfoRecord>();
        if (!info)
            return ExportBuildResult::memoryFull;
        record.kindRecord = info;
        info->type = exportSpecialFieldTypeOf(
            static_cast<std::uint16_t>(static_cast<const RDSpecialVarFieldDefinition&>(definition).getType()));
    } else if (definition.isGroupNameField()) {
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::groupName);
        auto* info = exportHeap::make<GroupNameInfoRecord>();
        if (!info)
            return ExportBuildResult::memoryFull;
        record.kindRecord = info;
        const GroupNameKind kind = static_cast<const RDGroupNameFieldDefinition&>(definition).getGroupKind();
        // The three known group kinds keep their numeric value; any other becomes 0xFFFF, so a
        // module does not take it for one of them.
        info->groupKind =
            kind == GroupNameKind::reportGroup || kind == GroupNameKind::columnGroup || kind == GroupNameKind::rowGroup
                ? static_cast<std::uint16_t>(kind)
                : 0xFFFF;
    } else if (definition.isParameterField()) {
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::parameter);
        PlaceholderRecord* placeholder = nullptr;
        RETURN_IF_BUILD_FAILED(buildPlaceholderRecord(placeholder));
        record.kindRecord = placeholder;
    } else {
        // A definition that fits no predicate is passed on as a database field without a kind
        // record, rather than failing the export.
        record.fieldKind = static_cast<std::uint16_t>(ExportFieldKind::database);
    }
    return ExportBuildResult::ok;
}

/// A pseudo-field's name and length from an element of a text, or from none.
void pseudoFieldOf(const RDParagraphElement* element, std::wstring& name, std::uint16_t& length)
{
    name.clear();
    // No element at all gives an empty name with length 1, while an element that yields nothing,
    // such as a field element without a field, gives an empty name with length 0. A text element
    // "Total" gives that name and length 5.
    length = 1;
    if (!element)
        return;
    length = 0;
    if (element->isFieldElement()) {
        if (const RDFieldDefinition* field = static_cast<const RDFieldElement*>(element)->getField()) {
            // A field is named by its formula form and measured by its declared length, not by the
            // length of that name.
            name = field->getFormulaForm();
            length = clamp16(field->getLength());
        }
    } else if (element->isTextElement()) {
        name = element->getText();
        length = clamp16(static_cast<std::int64_t>(name.size()));
    }
}

// Also takes a paragraph whose build stopped halfway. The counts are stored before the arrays are
// allocated, so a count may stand beside a null array; the loop conditions test the array first
// for that reason, and element slots not yet filled are skipped.
void freeParagraph(ParagraphRecord* paragraph)
{
    if (!paragraph)
        return;
    for (std::uint16_t index = 0; paragraph->elements && index < paragraph->elementCount; ++index) {
        TextElementRecord* element = paragraph->elements[index];
        if (!element)
            continue;
        // isField tells what the untyped pointer holds: a shared field object record, to be
        // released, or a text run that this paragraph owns and frees with its text.
        if (element->isField) {
            releaseFieldObjectRecord(static_cast<FieldObjectRecord*>(element->element));
        } else if (auto* run = static_cast<TextRunRecord*>(element->element)) {
            releaseFontRecord(run->font);
            freeText(run->text);
            exportHeap::destroy(run);
        }
        exportHeap::destroy(element);
    }
    exportHeap::destroyArray(paragraph->elements);
    for (std::uint16_t index = 0; paragraph->tabStops && index < paragraph->tabStopCount; ++index)
        exportHeap::destroy(paragraph->tabStops[index]);
    exportHeap::destroyArray(paragraph->tabStops);
    exportHeap::destroy(paragraph);
}

// element is the slot in the paragraph's own array, so whatever has been made when a step fails
// stays reachable and freeParagraph cleans it up. With source null the run holds no text but the
// line end, and fontOf then supplies its look.
ExportBuildResult buildRun(TextElementRecord*& element, const RDReportObject* object, const RDParagraphElement* fontOf,
                           const RDParagraphElement* source, bool endsLine, ExportContext& context)
{
    element = exportHeap::make<TextElementRecord>();
    if (!element)
        return ExportBuildResult::memoryFull;
    auto* run = exportHeap::make<TextRunRecord>();
    if (!run)
        return ExportBuildResult::memoryFull;
    element->element = run;
    std::wstring text = source ? source->getText() : std::wstring();
    // The line break is part of the run's text, so a paragraph that is not the last one ends in
    // its text and not in a flag.
    if (endsLine)
        text += L'\n';
    run->text = copyText(text, endsLine ? 1 : 0);
    if (!run->text)
        return ExportBuildResult::memoryFull;
    // Text laid out for a value has no text object: its runs carry their own font and colour.
    FontRecordData* font = nullptr;
    const RDParagraphElement* look = fontOf ? fontOf : source;
    // Three cases: with a report object the font is built from the object and the element, without
    // one from the element alone, and with neither the run gets no font.
    const ExportBuildResult built = object ? buildObjectFontRecord(font, *object, look, context)
                                    : look ? buildElementFontRecord(font, look, context)
                                           : ExportBuildResult::ok;
    // Only lack of memory stops the run. Any other failure to build a font is passed over, so the
    // text still reaches the module.
    if (built == ExportBuildResult::memoryFull)
        return built;
    run->font = font;
    return ExportBuildResult::ok;
}

// Fills result only on success; until then it is null and fail frees the partial paragraph. last
// suppresses the line end, so a text of three paragraphs gets line breaks after the first and the
// second at most.
ExportBuildResult buildParagraph(ParagraphRecord*& result, const RDParagraph& paragraph, bool last,
                                 const RDReportObject* object, ExportContext& context)
{
    result = nullptr;
    auto* record = exportHeap::make<ParagraphRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto fail = [&](ExportBuildResult code) {
        freeParagraph(record);
        return code;
    };
    const ParagraphStyle& style = paragraph.style();
    record->alignment = code0to5(static_cast<std::int32_t>(style.alignment));
    // The indents are narrowed by a plain cast and not by clamp16, so they do not saturate the way
    // the counts do.
    record->firstLineIndent = static_cast<std::uint16_t>(style.firstLineIndent);
    record->leftIndent = static_cast<std::uint16_t>(style.leftIndent);
    record->rightIndent = static_cast<std::uint16_t>(style.rightIndent);

    const auto tabs = paragraph.tabStops();
    // Tab stops beyond 65535 are dropped, because the array and the loop both use the clamped
    // count. An empty list is no error: the null test below applies only when the count is not
    // zero.
    record->tabStopCount = clamp16(static_cast<std::int64_t>(tabs.size()));
    record->tabStops = exportHeap::makeArray<TabStopRecord*>(record->tabStopCount);
    if (record->tabStopCount && !record->tabStops)
        return fail(ExportBuildResult::memoryFull);
    for (std::uint16_t index = 0; index < record->tabStopCount; ++index) {
        auto* tab = exportHeap::make<TabStopRecord>();
        if (!tab)
            return fail(ExportBuildResult::memoryFull);
        record->tabStops[index] = tab;
        tab->position = static_cast<std::uint16_t>(tabs[index].position);
        tab->alignment = code0to5(static_cast<std::int32_t>(tabs[index].kind));
    }

    const auto elements = paragraph.elements();
    // With an object, a field goes out as a record of its own, which has no text to take the line
    // break. A further run is added for it: the text "Total: " and a field, followed by another
    // paragraph, give three elements, the third being "\n" in the field's font.
    const bool fieldAtEnd = !last && !elements.empty() && elements.back()->isFieldElement();
    const std::size_t count = elements.size() + (fieldAtEnd ? 1 : 0);
    record->elementCount = clamp16(static_cast<std::int64_t>(count));
    record->elements = exportHeap::makeArray<TextElementRecord*>(record->elementCount);
    if (record->elementCount && !record->elements)
        return fail(ExportBuildResult::memoryFull);
    for (std::size_t index = 0; index < elements.size() && index < record->elementCount; ++index) {
        const RDParagraphElement& element = *elements[index];
        const bool endsLine = !last && index + 1 == elements.size();
        // A field becomes a field object record only when a report object is there to build it
        // from. In text laid out for a value it goes the other way, as a run with the element's
        // text.
        if (element.isFieldElement() && object) {
            auto* made = exportHeap::make<TextElementRecord>();
            if (!made)
                return fail(ExportBuildResult::memoryFull);
            record->elements[index] = made;
            // Set before the record is built: if that fails, the element's pointer is still null,
            // and freeParagraph passes it to releaseFieldObjectRecord, which accepts null.
            made->isField = 1;
            FieldObjectRecordData* field = nullptr;
            const ExportBuildResult built =
                buildFieldElementRecord(field, *object, static_cast<const RDFieldElement&>(element), context);
            if (failed(built))
                return fail(built);
            made->element = field;
        } else {
            const ExportBuildResult built =
                buildRun(record->elements[index], object, nullptr, &element, endsLine, context);
            if (failed(built))
                return fail(built);
        }
    }
    // If the clamp cut the elements, slot count - 1 lies beyond the array, so the extra run is
    // left out.
    if (fieldAtEnd && count <= record->elementCount) {
        const RDParagraphElement* fontSource = elements.back().get();
        const ExportBuildResult built =
            buildRun(record->elements[count - 1], object, fontSource, nullptr, true, context);
        if (failed(built))
            return fail(built);
    }
    result = record;
    return ExportBuildResult::ok;
}

} // namespace

// Both memo types become one, and a type outside the list, such as that of an unknown value, comes
// out as int8. The result is therefore no proof that the field holds an 8-bit integer.
ExportValueType exportValueTypeOf(std::uint16_t systemValueType)
{
    switch (static_cast<ValueType>(systemValueType)) {
    case ValueType::int8: return ExportValueType::int8;
    case ValueType::uint8: return ExportValueType::uint8;
    case ValueType::int16: return ExportValueType::int16;
    case ValueType::uint16: return ExportValueType::uint16;
    case ValueType::int32: return ExportValueType::int32;
    case ValueType::uint32: return ExportValueType::uint32;
    case ValueType::number: return ExportValueType::number;
    case ValueType::currency: return ExportValueType::currency;
    case ValueType::boolean: return ExportValueType::boolean;
    case ValueType::date: return ExportValueType::date;
    case ValueType::time: return ExportValueType::time;
    case ValueType::string: return ExportValueType::string;
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return ExportValueType::memo;
    case ValueType::dateTime: return ExportValueType::dateTime;
    default: return ExportValueType::int8;
    }
}

// The system code is the index and the entry is the export code: sample variance, 2, becomes 5 and
// maximum, 4, becomes 2. Codes from 19 on give 0, which is also the code of a sum.
std::uint16_t exportSummaryOperationOf(std::uint16_t systemOperation)
{
    // sum, average, sample variance, sample deviation, maximum, minimum, count, then the codes that stay.
    static constexpr std::array<std::uint16_t, 19> codes = {0,  1,  5,  6,  2,  3,  4,  7,  8, 9,
                                                            10, 11, 12, 13, 14, 15, 16, 17, 18};
    return systemOperation < codes.size() ? codes[systemOperation] : 0;
}

// Works like the table above: print date, 0, becomes 3 and page number, 7, becomes 0. Codes from
// 19 on also give 0 and so read as a page number.
std::uint16_t exportSpecialFieldTypeOf(std::uint16_t systemType)
{
    // print date and time, modification date and time, data date and time, record number, page number, group number,
    // total page count; from the report title on the codes stay.
    static constexpr std::array<std::uint16_t, 19> codes = {3,  4,  8,  9,  5,  6,  1,  0,  2, 7,
                                                            10, 11, 12, 13, 14, 15, 16, 17, 18};
    return systemType < codes.size() ? codes[systemType] : 0;
}

// On success the caller holds a reference and must give it back with releaseFieldRecord. The
// record may be one built earlier for the same definition, so callers should not write to it.
ExportBuildResult buildFieldRecord(FieldRecordData*& record, RDFieldDefinition* definition, ExportContext& context)
{
    record = nullptr;
    // A missing definition is no error: the caller gets a text pseudo-field with an empty name and
    // length 1, so a successful build always yields a record.
    if (!definition)
        return buildTextFieldRecord(record, nullptr, context);
    FieldRecordData* made = exportHeap::make<FieldRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    made->definition = definition;
    made->name = copyText(definition->getFormulaForm());
    if (!made->name) {
        freeFieldRecord(made);
        return ExportBuildResult::memoryFull;
    }
    if (const ExportBuildResult built = buildKindRecord(*made, *definition, context); failed(built)) {
        freeFieldRecord(made);
        return built;
    }
    const std::int32_t length = definition->getLength();
    // The length is kept twice: 70000 is stored as 65535 in length16 and in full in length. A
    // negative length becomes 0 in both.
    made->length16 = clamp16(length);
    made->length = static_cast<std::uint32_t>(std::max(length, 0));
    made->valueType =
        static_cast<std::uint16_t>(exportValueTypeOf(static_cast<std::uint16_t>(definition->getDataValueType())));
    record = share<FieldRecordData, FieldNode>(made, context.fields, freeFieldRecord);
    return ExportBuildResult::ok;
}

// Sets only the 16-bit length here; buildTextObjectField, which measures a whole text, overwrites
// both lengths afterwards. The caller releases the record like any other field record.
ExportBuildResult buildTextFieldRecord(FieldRecordData*& record, const RDParagraphElement* element,
                                       ExportContext& /*context*/)
{
    record = nullptr;
    FieldRecordData* made = exportHeap::make<FieldRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    std::wstring name;
    pseudoFieldOf(element, name, made->length16);
    made->fieldKind = static_cast<std::uint16_t>(ExportFieldKind::text);
    made->valueType = static_cast<std::uint16_t>(ExportValueType::string);
    made->name = copyText(name);
    auto* info = exportHeap::make<TextInfoRecord>();
    // Attached even when the allocation failed, since freeKindRecord accepts null. All three
    // allocations can then be checked in one place, with a single way to free them.
    made->kindRecord = info;
    if (info)
        info->text = copyText(name);
    if (!made->name || !info || !info->text) {
        freeFieldRecord(made);
        return ExportBuildResult::memoryFull;
    }
    // A pseudo-field matches nothing, so it stays out of the list.
    record = made;
    return ExportBuildResult::ok;
}

// Accepts null. The last release also frees the kind record, which for a summary releases the
// summarized field in turn.
void releaseFieldRecord(FieldRecord* record)
{
    if (!record)
        return;
    auto* data = static_cast<FieldRecordData*>(record);
    if (--data->references == 0)
        freeFieldRecord(data);
}

namespace {

// The field format belongs to this record alone and is freed, while font and field are counted and
// may live on in other records.
void freeFieldObjectRecord(FieldObjectRecordData* record)
{
    releaseFontRecord(record->font);
    freeFieldFormatRecord(record->fieldFormat);
    releaseFieldRecord(record->field);
    exportHeap::destroy(record);
}

// Shared by the object and the element builder. Each sub-record is attached once it is built, so
// on failure the caller frees the record with exactly what it has. A font failure other than lack
// of memory is tolerated; a failed format or field ends the build.
ExportBuildResult fillFieldObjectRecord(FieldObjectRecordData& record, const RDReportObject& object,
                                        const RDFieldElement* element, RDFieldDefinition* definition,
                                        ExportContext& context)
{
    FontRecordData* font = nullptr;
    const ExportBuildResult fontBuilt = buildObjectFontRecord(font, object, element, context);
    if (fontBuilt == ExportBuildResult::memoryFull)
        return fontBuilt;
    record.font = font;
    FieldFormatRecordData* format = nullptr;
    // For an element the object is withheld, so the format comes from the embedded field and not
    // from the text object around it.
    RETURN_IF_BUILD_FAILED(buildFieldFormatRecord(format, element ? nullptr : &object, element, definition));
    record.fieldFormat = format;
    FieldRecordData* field = nullptr;
    RETURN_IF_BUILD_FAILED(buildFieldRecord(field, definition, context));
    record.field = field;
    return ExportBuildResult::ok;
}

} // namespace

ExportBuildResult buildFieldObjectRecord(FieldObjectRecordData*& record, const RDReportObject& object,
                                         ExportContext& context)
{
    record = nullptr;
    FieldObjectRecordData* made = exportHeap::make<FieldObjectRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    // Set before the build, because ShortRecordNode compares by it. The element stays unset, which
    // marks the record as that of a whole object.
    made->object = &object;
    if (const ExportBuildResult built =
            fillFieldObjectRecord(*made, object, nullptr, object.getFieldDefinition(), context);
        failed(built)) {
        freeFieldObjectRecord(made);
        return built;
    }
    record = share<FieldObjectRecordData, ShortRecordNode>(made, context.shortRecords, freeFieldObjectRecord);
    return ExportBuildResult::ok;
}

ExportBuildResult buildFieldElementRecord(FieldObjectRecordData*& record, const RDReportObject& object,
                                          const RDFieldElement& element, ExportContext& context)
{
    record = nullptr;
    FieldObjectRecordData* made = exportHeap::make<FieldObjectRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    // The element is the key here and the object is not stored, so two fields within one text
    // object get separate records.
    made->element = &element;
    if (const ExportBuildResult built = fillFieldObjectRecord(*made, object, &element, element.getField(), context);
        failed(built)) {
        freeFieldObjectRecord(made);
        return built;
    }
    record = share<FieldObjectRecordData, ShortRecordNode>(made, context.shortRecords, freeFieldObjectRecord);
    return ExportBuildResult::ok;
}

void releaseFieldObjectRecord(FieldObjectRecord* record)
{
    if (!record)
        return;
    auto* data = static_cast<FieldObjectRecordData*>(record);
    if (--data->references == 0)
        freeFieldObjectRecord(data);
}

namespace {

// valueFormatKind is the type tag of the untyped valueFormat pointer, so both must be set
// together. Font and field are released because they may be shared; the value format and the
// border are this record's own.
void freeLineItem(LineItemRecordData* record)
{
    releaseFontRecord(record->font);
    switch (record->valueFormatKind) {
    case LineItemRecordData::ValueFormat::number:
        freeNumberFormatRecord(static_cast<NumberFormatRecord*>(record->valueFormat));
        break;
    case LineItemRecordData::ValueFormat::date:
        freeDateFormatRecord(static_cast<DateFormatRecord*>(record->valueFormat));
        break;
    case LineItemRecordData::ValueFormat::boolean:
        exportHeap::destroy(static_cast<BooleanFormatRecord*>(record->valueFormat));
        break;
    case LineItemRecordData::ValueFormat::string:
        exportHeap::destroy(static_cast<StringFormatRecord*>(record->valueFormat));
        break;
    case LineItemRecordData::ValueFormat::none: break;
    }
    releaseFieldRecord(record->field);
    freeBorderRecord(record->border);
    exportHeap::destroy(record);
}

/// The pseudo-field of a text object: named after its last element, as long as all its elements together.
ExportBuildResult buildTextObjectField(FieldRecordData*& record, const RDTextObject& text, ExportContext& context)
{
    // For "Total: " followed by a field of length 12 the length is 7 + 12 = 19, and the name is
    // the field's formula form. If the last paragraph is empty, last stays null and the name is
    // empty, even when earlier paragraphs hold text.
    const RDParagraphList* content = text.getContent();
    const RDParagraphElement* last = nullptr;
    std::int64_t length = 0;
    if (content) {
        for (const auto& paragraph : content->paragraphs())
            for (const auto& element : paragraph->elements()) {
                if (element->isFieldElement()) {
                    const RDFieldDefinition* field = static_cast<const RDFieldElement&>(*element).getField();
                    // A negative field length counts as 0, so it cannot shorten the sum of the
                    // other elements.
                    length += field ? std::max(field->getLength(), 0) : 0;
                } else if (element->isTextElement()) {
                    length += static_cast<std::int64_t>(element->getText().size());
                }
            }
        if (content->getParagraphCount() > 0) {
            const auto elements = content->paragraphs().back()->elements();
            if (!elements.empty())
                last = elements.back().get();
        }
    }
    RETURN_IF_BUILD_FAILED(buildTextFieldRecord(record, last, context));
    // Replaces the length of the last element by that of the whole text; a text without elements
    // so gets 0 instead of the pseudo-field's 1. Writing to the record is allowed because
    // pseudo-fields are not shared through the list.
    record->length = static_cast<std::uint32_t>(std::min<std::int64_t>(length, 0xFFFFFFFF));
    record->length16 = clamp16(length);
    return ExportBuildResult::ok;
}

} // namespace

// Builds the whole record before share looks for one of the same object. fail frees the record
// with what is attached so far, so each sub-record must be attached before the next step that can
// fail.
ExportBuildResult buildLineItemRecord(LineItemRecordData*& record, const RDReportObject& object, ExportContext& context)
{
    record = nullptr;
    LineItemRecordData* made = exportHeap::make<LineItemRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    const auto fail = [&](ExportBuildResult code) {
        freeLineItem(made);
        return code;
    };
    made->object = &object;
    const TwipsPoint position = object.getPosition();
    // The left edge is stored in two widths, and a position that needs more than 16 bits is
    // complete only in left.
    made->left16 = static_cast<std::uint16_t>(position.x);
    made->left = static_cast<std::uint32_t>(position.x);
    made->width = static_cast<std::uint16_t>(object.getWidth());
    made->hidden = object.getObjectFormat().visible ? 0 : 1;

    FontRecordData* font = nullptr;
    const ExportBuildResult fontBuilt = buildObjectFontRecord(font, object, nullptr, context);
    if (fontBuilt == ExportBuildResult::memoryFull)
        return fail(fontBuilt);
    made->font = font;

    FieldRecordData* field = nullptr;
    // A text object is treated as a string value: it has no field definition, so its field is a
    // pseudo-field made from its content and its duplicate setting comes from the text object
    // itself.
    if (object.isText()) {
        const auto& text = static_cast<const RDTextObject&>(object);
        made->suppressIfDuplicated = text.getSuppressIfDuplicated() ? 1 : 0;
        made->systemValueType = static_cast<std::uint16_t>(ValueType::string);
        StringFormatRecord* format = nullptr;
        if (const ExportBuildResult built = buildStringFormatRecord(format, object); failed(built))
            return fail(built);
        made->valueFormat = format;
        made->valueFormatKind = LineItemRecordData::ValueFormat::string;
        if (const ExportBuildResult built = buildTextObjectField(field, text, context); failed(built))
            return fail(built);
    } else {
        RDFieldDefinition* definition = object.getFieldDefinition();
        if (const RDFieldFormat* format = object.getFieldFormatOptions()) {
            made->suppressIfDuplicated = format->common().suppressIfDuplicated ? 1 : 0;
            made->useSystemDefaults = format->common().useSystemDefaults ? 1 : 0;
        }
        // Without a definition the type is unknown. A type that fits no branch below gets no value
        // format and still goes on to buildFieldRecord, which makes an empty text pseudo-field for
        // a null definition.
        const ValueType type = definition ? definition->getDataValueType() : ValueType::unknown;
        made->systemValueType = static_cast<std::uint16_t>(type);
        ExportBuildResult built = ExportBuildResult::ok;
        if (isNumericType(type)) {
            NumberFormatRecord* format = nullptr;
            built = buildNumberFormatRecord(format, object);
            // Pointer and tag are set before the result is checked, here and in the other
            // branches, so that whatever the builder handed back is freed by fail as the right
            // type.
            made->valueFormat = format;
            made->valueFormatKind = LineItemRecordData::ValueFormat::number;
        } else if (type == ValueType::boolean) {
            BooleanFormatRecord* format = nullptr;
            built = buildBooleanFormatRecord(format, object);
            made->valueFormat = format;
            made->valueFormatKind = LineItemRecordData::ValueFormat::boolean;
        } else if (type == ValueType::date || type == ValueType::time || type == ValueType::dateTime) {
            DateFormatRecord* format = nullptr;
            built = buildDateFormatRecord(format, object);
            made->valueFormat = format;
            made->valueFormatKind = LineItemRecordData::ValueFormat::date;
        } else if (type == ValueType::string || isMemoType(type)) {
            StringFormatRecord* format = nullptr;
            built = buildStringFormatRecord(format, object);
            made->valueFormat = format;
            made->valueFormatKind = LineItemRecordData::ValueFormat::string;
        }
        if (failed(built))
            return fail(built);
        if (const ExportBuildResult fieldBuilt = buildFieldRecord(field, definition, context); failed(fieldBuilt))
            return fail(fieldBuilt);
    }
    // Attached before the border is built, so that a failing border also releases the field.
    made->field = field;
    BorderRecordData* border = nullptr;
    if (const ExportBuildResult built = buildBorderRecord(border, object); failed(built))
        return fail(built);
    made->border = border;
    record = share<LineItemRecordData, LineItemNode>(made, context.lineItems, freeLineItem);
    return ExportBuildResult::ok;
}

void releaseLineItemRecord(LineItemRecord* record)
{
    if (!record)
        return;
    auto* data = static_cast<LineItemRecordData*>(record);
    if (--data->references == 0)
        freeLineItem(data);
}

// Gathers plain pointers to the paragraphs, which the text object goes on owning. A text without
// content gives a record with no paragraphs.
ExportBuildResult buildTextRecord(TextRecordData*& record, const RDTextObject& object, ExportContext& context)
{
    std::vector<RDParagraph*> paragraphs;
    if (const RDParagraphList* content = object.getContent())
        for (const auto& paragraph : content->paragraphs())
            paragraphs.push_back(paragraph.get());
    return buildTextRecordFromParagraphs(record, paragraphs, &object, context);
}

// object may be null for text laid out for a value; the duplicate setting and the line limit are
// then left alone, and fields go out as plain runs. The record is not counted: its one owner frees
// it with freeTextRecord.
ExportBuildResult buildTextRecordFromParagraphs(TextRecordData*& record, const std::vector<RDParagraph*>& paragraphs,
                                                const RDTextObject* object, ExportContext& context)
{
    record = nullptr;
    TextRecordData* made = exportHeap::make<TextRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    made->object = object;
    if (object) {
        made->suppressIfDuplicated = object->getSuppressIfDuplicated() ? 1 : 0;
        made->option = static_cast<std::int16_t>(object->getMaxNumberOfLines());
    }
    made->paragraphCount = clamp16(static_cast<std::int64_t>(paragraphs.size()));
    made->paragraphs = exportHeap::makeArray<ParagraphRecord*>(made->paragraphCount);
    // The count is already set while the array is null, a state that freeTextRecord copes with by
    // testing the array before each slot.
    if (made->paragraphCount && !made->paragraphs) {
        freeTextRecord(made);
        return ExportBuildResult::memoryFull;
    }
    for (std::uint16_t index = 0; index < made->paragraphCount; ++index) {
        // The last paragraph is judged by the clamped count, so the last one kept gets no line end
        // even if more were cut off. A failed paragraph has freed itself and left its slot null.
        const ExportBuildResult built = buildParagraph(made->paragraphs[index], *paragraphs[index],
                                                       index + 1 == made->paragraphCount, object, context);
        if (failed(built)) {
            freeTextRecord(made);
            return built;
        }
    }
    record = made;
    return ExportBuildResult::ok;
}

void freeTextRecord(TextRecord* record)
{
    if (!record)
        return;
    for (std::uint16_t index = 0; record->paragraphs && index < record->paragraphCount; ++index)
        freeParagraph(record->paragraphs[index]);
    exportHeap::destroyArray(record->paragraphs);
    // The record was allocated as TextRecordData, so it is cast back to that type before it is
    // destroyed.
    exportHeap::destroy(static_cast<TextRecordData*>(record));
}

// Empties the text of the runs and keeps paragraphs, elements, fonts and field records, so
// pointers into the record stay valid. Fields are passed over because their records may be shared.
void clearTextRecord(TextRecord& record)
{
    for (std::uint16_t index = 0; record.paragraphs && index < record.paragraphCount; ++index) {
        const ParagraphRecord* paragraph = record.paragraphs[index];
        for (std::uint16_t each = 0; paragraph && paragraph->elements && each < paragraph->elementCount; ++each) {
            const TextElementRecord* element = paragraph->elements[each];
            if (!element || element->isField)
                continue;
            if (auto* run = static_cast<TextRunRecord*>(element->element); run && run->text)
                const_cast<wchar_t*>(run->text)[0] = 0;
        }
    }
}

// Copies no text: the record points into formatted and text, so it is valid only while both live
// unchanged, and its strings must not be freed. The static empty string stands in where there is
// nothing to point to.
void fillValueTextRecord(ValueTextRecord& record, const FormattedValueText* formatted, const std::wstring* text)
{
    static const wchar_t empty[] = L"";
    // The reset keeps parts of a previous value from showing through. Without formatted, text is
    // the only field set after it.
    record = ValueTextRecord{};
    if (!formatted) {
        record.text = text ? text->c_str() : empty;
        return;
    }
    record.fixedLeading = formatted->fixedLeading.text.c_str();
    record.fixedLeadingMeasure = formatted->fixedLeading.measure.c_str();
    record.empty14 = empty;
    record.floatingLeading = formatted->floatingLeading.text.c_str();
    record.floatingLeadingMeasure = formatted->floatingLeading.measure.c_str();
    record.text = text ? text->c_str() : empty;
    const auto alignment = static_cast<std::int32_t>(formatted->alignment);
    // Here only 0 to 3 pass and 4 and 5 become 0, a narrower range than the one code0to5 lets
    // through for paragraphs.
    record.alignment = alignment >= 0 && alignment <= 3 ? static_cast<std::uint16_t>(alignment) : 0;
    record.floatingTrailing = formatted->floatingTrailing.text.c_str();
    record.floatingTrailingMeasure = formatted->floatingTrailing.measure.c_str();
    record.empty40 = empty;
    record.fixedTrailing = formatted->fixedTrailing.text.c_str();
    record.fixedTrailingMeasure = formatted->fixedTrailing.measure.c_str();
    record.option10 = formatted->showCurrencySymbol ? 1 : 0;
    record.option52 = formatted->allowClipping ? 1 : 0;
}

} // namespace zentyr
