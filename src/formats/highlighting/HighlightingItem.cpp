/*
 * Carries a highlighting item's condition and attributes through its stored forms, and answers
 * changes of the fields it depends on. readItem picks the class by record tag and
 * readItemFromArchive by kind word; the new item then reads the common part first and afterwards
 * what its class adds, a name or a compared field. The writers keep the same order. Both readers
 * hand an item over only when all of it was read. When a field's value type changes,
 * followValueType has the two values converted or made anew, and asks for the item's removal if
 * neither works.
 */
#include "formats/highlighting/HighlightingItem.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/highlighting/HighlightingMessages.h"
#include "formats/highlighting/HighlightingRecords.h"
#include "framework/ResourceStrings.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/NumberText.h"

#include <new>

namespace zentyr {
namespace {

// The kind words of the archive form, which are also the tags of the items' records.
constexpr std::uint16_t currentValueKindWord = currentValueItemRecord.tag;
constexpr std::uint16_t gridValueKindWord = gridValueItemRecord.tag;
constexpr std::uint16_t fieldValueKindWord = fieldValueItemRecord.tag;

// A body record standing alone is an item too, in the oldest form. The range test relies on the
// item tags lying together: within it, readItem takes whatever is neither a current value nor a
// grid value tag for a field value item.
bool isItemTag(std::uint16_t tag)
{
    return tag == highlightingBodyRecord.tag || (tag >= currentValueItemRecord.tag && tag <= fieldValueItemRecord.tag);
}

// An unknown word gives null, which readItemFromArchive turns into notSupported. A new kind needs
// a case here and a branch in that reader's dispatch.
std::unique_ptr<HighlightingItem> createOfKindWord(std::uint16_t word)
{
    switch (word) {
    case currentValueKindWord: return std::make_unique<CurrentValueHighlightingItem>();
    case gridValueKindWord: return std::make_unique<GridValueHighlightingItem>();
    case fieldValueKindWord: return std::make_unique<FieldValueHighlightingItem>();
    default: return nullptr;
    }
}

/// A value of the oldest form: a number written with "." as its decimal separator.
Status oldestFormValue(const std::wstring& text, ValueType ownerType, std::unique_ptr<HighlightingValue>& value)
{
    // Text that does not parse as a number becomes 0 and is not an error, so the function reports
    // ok for any text. A parsed number is scaled to hundredths, so "12.5" becomes 1250.
    bool ok = false;
    const double number = parseNumber(text, ok);
    const double hundredths = (ok ? number : 0) * numberScale;
    if (ownerType == ValueType::currency)
        value = std::make_unique<HighlightingCurrencyValue>(hundredths);
    else
        value = std::make_unique<HighlightingNumberValue>(hundredths, ownerType != ValueType::number);
    return Status::ok;
}

LRESULT findExact(HWND comboBox, const std::wstring& text, LPARAM& data)
{
    // The -1 makes the search cover the list from its start. The message compares whole entries
    // without regard to case, and only finds the entry: the combo box's selection stays as it was.
    // Without a match, data is 0.
    const LRESULT index =
        SendMessageW(comboBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    data = index == CB_ERR ? 0 : SendMessageW(comboBox, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return index;
}

} // namespace

// The values are cloned, so the copy and the original can change theirs independently; a missing
// value stays missing. The derived classes' clones rely on this constructor, and a new member has
// to be added to the list by hand or copies will lose it.
HighlightingItem::HighlightingItem(const HighlightingItem& other)
    : CSObject(other),
      m_operator(other.m_operator),
      m_lower(other.m_lower ? other.m_lower->clone() : nullptr),
      m_upper(other.m_upper ? other.m_upper->clone() : nullptr),
      m_border(other.m_border),
      m_fontColour(other.m_fontColour),
      m_backColour(other.m_backColour),
      m_fontStyle(other.m_fontStyle)
{}

// The condition

bool HighlightingItem::changeValueType(ValueType type)
{
    // Both values are asked before either is converted, so that the pair does not end up with two
    // types. If one is missing or cannot convert, or a conversion fails after all, both are
    // replaced by fresh values of the new type and the old contents are lost. False means that the
    // type has no value to offer.
    const bool bothConvert = m_lower && m_upper && m_lower->canConvertTo(type) && m_upper->canConvertTo(type);
    if (bothConvert && HighlightingValue::convertValue(type, m_lower) && HighlightingValue::convertValue(type, m_upper))
        return true;
    m_lower = HighlightingValue::createValue(type);
    m_upper = HighlightingValue::createValue(type);
    return m_lower && m_upper;
}

HighlightingRule HighlightingItem::getRule() const
{
    // A missing value enters the condition as empty text instead of being dereferenced.
    const auto literal = [](const HighlightingValue* value) {
        return value ? value->formulaLiteralText() : std::wstring();
    };
    return {.condition =
                buildConditionText(leftOperandText(), m_operator, literal(m_lower.get()), literal(m_upper.get())),
            .border = m_border,
            .backColour = m_backColour,
            .fontColour = m_fontColour,
            .fontStyle = m_fontStyle};
}

LRESULT HighlightingItem::selectInList(HWND comboBox, LPARAM& data) const
{
    return findExact(comboBox, displayName(), data);
}

HighlightingReaction HighlightingItem::followValueType(const RDFieldDefinition& field)
{
    // The answer is none even when the old values could not be kept and new ones took their place.
    // Removal is asked for only when no values of the new type could be made.
    return changeValueType(field.getValueType()) ? HighlightingReaction::none : HighlightingReaction::remove;
}

// Records

Status HighlightingItem::writeItemBody(CSRecordStream& stream, bool valuesAsText) const
{
    // Both values are required whatever the operator, and they are tested before the record begins
    // so that nothing is half written.
    if (!m_lower || !m_upper)
        return Status::notSupported;
    RETURN_IF_ERROR(stream.beginRecord(highlightingBodyRecord));
    RETURN_IF_ERROR(stream.write(asCompact(m_operator)));
    // The place of the values depends on the form. As text they stand between the operator and the
    // attributes, where readOldestBody expects them; as value records they follow the attributes,
    // where readItemBody expects them.
    if (valuesAsText)
        RETURN_IF_ERROR(stream.write(m_lower->formulaLiteralText(), m_upper->formulaLiteralText()));
    RETURN_IF_ERROR(stream.write(asCompact(m_border), m_fontColour, m_backColour, asCompact(m_fontStyle)));
    if (!valuesAsText) {
        RETURN_IF_ERROR(m_lower->writeValueRecords(stream));
        RETURN_IF_ERROR(m_upper->writeValueRecords(stream));
    }
    return stream.endRecord();
}

Status HighlightingItem::readItemBody(CSRecordStream& stream)
{
    // The body is a record of its own inside the kind's record, so it is opened and closed here.
    // What the kind adds lies after it in the outer record.
    RETURN_IF_ERROR(stream.openRecord(highlightingBodyRecord));
    RETURN_IF_ERROR(
        stream.read(asCompact(m_operator), asCompact(m_border), m_fontColour, m_backColour, asCompact(m_fontStyle)));
    RETURN_IF_ERROR(HighlightingValue::readValue(stream, m_lower));
    RETURN_IF_ERROR(HighlightingValue::readValue(stream, m_upper));
    return stream.closeRecord();
}

Status HighlightingItem::readOldestBody(CSRecordStream& stream, ValueType ownerType)
{
    // No record is opened here, since readItem has already read the body's header while searching
    // and closes the record itself. The two texts need the owner's value type, because the record
    // does not say what kind of value they stand for.
    std::wstring lower, upper;
    RETURN_IF_ERROR(stream.read(asCompact(m_operator), lower, upper));
    RETURN_IF_ERROR(oldestFormValue(lower, ownerType, m_lower));
    RETURN_IF_ERROR(oldestFormValue(upper, ownerType, m_upper));
    RETURN_IF_ERROR(stream.read(asCompact(m_border), m_fontColour, m_backColour));
    // The font style came later.
    m_fontStyle = HighlightFontStyle::unchanged;
    return stream.read(ifMore(asCompact(m_fontStyle)));
}

Status HighlightingItem::readItem(CSRecordStream& stream, std::unique_ptr<HighlightingItem>& item,
                                  RDReportObject& owner)
{
    item.reset();
    RecordHeader header;
    RETURN_IF_ERROR(findHighlightingRecord(stream, isItemTag, header));

    std::unique_ptr<HighlightingItem> made;
    Status status = Status::ok;
    if (header.tag == highlightingBodyRecord.tag) {
        // The type of the owner's field decides what the stored texts become; an owner without a
        // field has them read as plain numbers.
        const RDFieldDefinition* field = owner.getFieldDefinition();
        auto current = std::make_unique<CurrentValueHighlightingItem>();
        status = current->readOldestForm(stream, field ? field->getValueType() : ValueType::number);
        made = std::move(current);
    } else if (header.tag == currentValueItemRecord.tag) {
        auto current = std::make_unique<CurrentValueHighlightingItem>();
        status = current->readItemRecords(stream);
        made = std::move(current);
    } else if (header.tag == gridValueItemRecord.tag) {
        auto grid = std::make_unique<GridValueHighlightingItem>();
        status = grid->readItemRecords(stream);
        made = std::move(grid);
    } else {
        auto compared = std::make_unique<FieldValueHighlightingItem>();
        status = compared->readItemRecords(stream, owner);
        made = std::move(compared);
    }
    RETURN_IF_ERROR(status);
    // Closes the record that the search left open: the body itself for the oldest form, the kind's
    // outer record for the others. The item is handed over only after this.
    RETURN_IF_ERROR(stream.closeRecord());
    item = std::move(made);
    return Status::ok;
}

Status CurrentValueHighlightingItem::writeItemRecords(CSRecordStream& stream, const RDReportObject&) const
{
    // Two numeric values are written in the oldest form, as a bare body record with the values as
    // text. A current value record is therefore written only when at least one value is not
    // numeric.
    if (hasNumericValues())
        return writeItemBody(stream, true);
    return stream.writeRecord(currentValueItemRecord, [&] { return writeItemBody(stream, false); });
}

Status GridValueHighlightingItem::writeItemRecords(CSRecordStream& stream, const RDReportObject&) const
{
    return stream.writeRecord(gridValueItemRecord, [&] { return writeItemBody(stream, false); }, m_name);
}

Status GridValueHighlightingItem::readItemRecords(CSRecordStream& stream)
{
    // The name comes after the nested body, as writeItemRecords puts it.
    RETURN_IF_ERROR(readItemBody(stream));
    return stream.read(m_name);
}

Status FieldValueHighlightingItem::writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const
{
    RDFieldManager* fields = owner.getFieldManager();
    // Both are tested before the record begins, because the field is written last and a failure
    // there would come after the body.
    if (!fields || !m_field)
        return Status::notSupported;
    return stream.writeRecord(
        fieldValueItemRecord, [&] { return writeItemBody(stream, false); },
        [&] { return fields->writeFieldDefinition(m_field.get(), stream); });
}

Status FieldValueHighlightingItem::readItemRecords(CSRecordStream& stream, RDReportObject& owner)
{
    const RDFieldManager* fields = owner.getFieldManager();
    if (!fields)
        return Status::notSupported;
    RETURN_IF_ERROR(readItemBody(stream));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(fields->readFieldRefEx(field, stream));
    // An item of this kind compares with its field and cannot do without one, so a null field
    // rejects the record.
    if (!field)
        return StreamError::badVersion;
    m_field.reset(field);
    return Status::ok;
}

Status findHighlightingRecord(CSRecordStream& stream, const std::function<bool(std::uint16_t)>& isWanted,
                              RecordHeader& header)
{
    constexpr std::uint16_t endOfDocumentTag = 101;
    for (;;) {
        // The header is only peeked at first, so that a failed search leaves the end-of-document
        // record unread for the caller. A wanted header is then read for good and its record stays
        // open, which obliges the caller to close it. Unwanted records are closed and passed over.
        // A version equal to highlightingRecordVersion is accepted, a higher one gives badVersion.
        RETURN_IF_ERROR(stream.peekRecordHeader(header));
        if (header.tag == endOfDocumentTag && !isWanted(header.tag))
            return reportError(StreamError::recordNotFound);
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        if (isWanted(header.tag))
            return header.version <= highlightingRecordVersion ? Status::ok : StreamError::badVersion;
        RETURN_IF_ERROR(stream.closeRecord());
    }
}

// The archive form

Status HighlightingItem::storeCommon(CSArchive& archive, std::uint16_t kindWord) const
{
    if (!m_lower || !m_upper)
        return Status::notSupported;
    // The kind word must come first: readItemFromArchive reads it to choose the class, and
    // loadCommon starts with the operator after it.
    RETURN_IF_ERROR(archive.writeWord(kindWord));
    RETURN_IF_ERROR(archive.writeInt(static_cast<int>(m_operator)));
    RETURN_IF_ERROR(m_lower->storeToArchive(archive));
    RETURN_IF_ERROR(m_upper->storeToArchive(archive));
    RETURN_IF_ERROR(archive.writeInt(static_cast<int>(m_border)));
    RETURN_IF_ERROR(archive.writeDWord(m_fontColour));
    RETURN_IF_ERROR(archive.writeDWord(m_backColour));
    return archive.writeInt(static_cast<int>(m_fontStyle));
}

Status HighlightingItem::loadCommon(CSArchive& archive)
{
    // The numbers go into locals because the archive holds plain integers while the members are
    // enumerations and colours. The two values are read straight into the item, so after a failure
    // it is partly changed and has to be discarded, as readItemFromArchive does.
    int comparison = 0, border = 0, style = 0;
    std::uint32_t fontColour = 0, backColour = 0;
    RETURN_IF_ERROR(archive.readInt(comparison));
    RETURN_IF_ERROR(HighlightingValue::readValueFromArchive(archive, m_lower));
    RETURN_IF_ERROR(HighlightingValue::readValueFromArchive(archive, m_upper));
    RETURN_IF_ERROR(archive.readInt(border));
    RETURN_IF_ERROR(archive.readDWord(fontColour));
    RETURN_IF_ERROR(archive.readDWord(backColour));
    // A copy made before there were font styles ends here.
    if (failed(archive.readInt(style)))
        style = 0;
    m_operator = static_cast<HighlightOperator>(comparison);
    m_border = static_cast<HighlightBorder>(border);
    m_fontColour = fontColour;
    m_backColour = backColour;
    m_fontStyle = static_cast<HighlightFontStyle>(style);
    return Status::ok;
}

Status HighlightingItem::readItemFromArchive(CSArchive& archive, RDReportObject& owner,
                                             std::unique_ptr<HighlightingItem>& item)
{
    item.reset();
    std::uint16_t word = 0;
    RETURN_IF_ERROR(archive.readWord(word));
    std::unique_ptr<HighlightingItem> made = createOfKindWord(word);
    if (!made)
        return Status::notSupported;
    Status status = Status::ok;
    // The casts find the class that createOfKindWord has made. The unchecked cast in the last
    // branch is valid only because that function makes no fourth class.
    if (auto* current = dynamic_cast<CurrentValueHighlightingItem*>(made.get()))
        status = current->loadFromArchive(archive);
    else if (auto* grid = dynamic_cast<GridValueHighlightingItem*>(made.get()))
        status = grid->loadFromArchive(archive);
    else
        status = static_cast<FieldValueHighlightingItem&>(*made).loadFromArchive(archive, owner);
    RETURN_IF_ERROR(status);
    item = std::move(made);
    return Status::ok;
}

Status CurrentValueHighlightingItem::storeToArchive(CSArchive& archive) const
{
    return storeCommon(archive, currentValueKindWord);
}

Status GridValueHighlightingItem::storeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(storeCommon(archive, gridValueKindWord));
    return archive.writeString(m_name);
}

Status GridValueHighlightingItem::loadFromArchive(CSArchive& archive)
{
    RETURN_IF_ERROR(loadCommon(archive));
    return archive.readString(m_name);
}

Status FieldValueHighlightingItem::storeToArchive(CSArchive& archive) const
{
    // Tested before storeCommon, so that an item without a field adds nothing to the archive.
    if (!m_field)
        return Status::notSupported;
    RETURN_IF_ERROR(storeCommon(archive, fieldValueKindWord));
    return m_field->store(archive);
}

Status FieldValueHighlightingItem::loadFromArchive(CSArchive& archive, RDReportObject& owner)
{
    RDFieldManager* fields = owner.getFieldManager();
    if (!fields)
        return Status::notSupported;
    RETURN_IF_ERROR(loadCommon(archive));
    RDFieldDefinition* field = nullptr;
    // The field is read for the section that holds the owner, and it follows the common part just
    // as storeToArchive wrote it.
    RETURN_IF_ERROR(fields->readFieldDefinition(archive, field, owner.getSection()));
    if (!field)
        return StreamError::badVersion;
    m_field.reset(field);
    return Status::ok;
}

// The kinds

std::wstring CurrentValueHighlightingItem::displayName() const
{
    return loadString(HighlightingText::shownValue);
}

LRESULT CurrentValueHighlightingItem::selectInList(HWND, LPARAM& data) const
{
    // The shown value is always the list's first entry.
    data = 0;
    return 0;
}

bool CurrentValueHighlightingItem::hasNumericValues() const
{
    return getLowerValue() && getUpperValue() && getLowerValue()->isNumeric() && getUpperValue()->isNumeric();
}

HighlightingReaction CurrentValueHighlightingItem::onFieldEvent(CSObject& sender, Notice notice,
                                                                RDFieldDefinition* shownField)
{
    // Only notices from the shown field itself count. The pointer is converted to CSObject first
    // so that both sides are addresses of the same base. With no shown field there is nothing to
    // follow.
    if (!shownField || &sender != static_cast<CSObject*>(shownField))
        return HighlightingReaction::none;
    switch (notice) {
    case Notice::senderDestroyed:
    case Notice::fieldRemoved: return HighlightingReaction::remove;
    case Notice::valueTypeChanged: return followValueType(*shownField);
    default: return HighlightingReaction::none;
    }
}

std::wstring GridValueHighlightingItem::leftOperandText() const
{
    // A quote in the name is doubled, as in any quoted text of a formula, so that the name cannot end the text.
    std::wstring quoted;
    // A name such as a"b gives GridRowColumnValue ("a""b").
    for (const wchar_t c : m_name)
        quoted += c == L'"' ? L"\"\"" : std::wstring(1, c);
    return L"GridRowColumnValue (\"" + quoted + L"\")";
}

LRESULT GridValueHighlightingItem::selectInList(HWND comboBox, LPARAM& data) const
{
    return findExact(comboBox, m_name, data);
}

std::wstring FieldValueHighlightingItem::leftOperandText() const
{
    if (!m_field)
        return {};
    const std::wstring field = m_field->getFormulaForm();
    // The field appears twice: for a field F the text is "not isNull(F) and F". It ends with the
    // field, so that the operator that follows applies to F, while the first half keeps a null
    // from meeting the condition.
    return L"not isNull(" + field + L") and " + field;
}

std::wstring FieldValueHighlightingItem::displayName() const
{
    return m_field ? m_field->getPlainDisplayName() : std::wstring();
}

LRESULT FieldValueHighlightingItem::selectInList(HWND comboBox, LPARAM& data) const
{
    const LRESULT index = findExact(comboBox, displayName(), data);
    // The entry's data is the field itself.
    if (index != CB_ERR)
        data = reinterpret_cast<LPARAM>(m_field.get());
    return index;
}

HighlightingReaction FieldValueHighlightingItem::onFieldEvent(CSObject& sender, Notice notice, RDFieldDefinition*)
{
    // The item follows the field it compares with and ignores the shown field that it is passed.
    if (!m_field || &sender != static_cast<CSObject*>(m_field.get()))
        return HighlightingReaction::none;
    if (notice == Notice::senderDestroyed || notice == Notice::fieldRemoved ||
        notice == FieldNotice::parameterOptionsChanged)
        return HighlightingReaction::remove;
    // The item keeps its values here but reports a change, unlike after a new value type, where
    // followValueType answers with none or remove.
    if (notice == Notice::groupOptionsChanged)
        return HighlightingReaction::changed;
    if (notice == Notice::valueTypeChanged)
        return followValueType(*m_field);
    return HighlightingReaction::none;
}

} // namespace zentyr
