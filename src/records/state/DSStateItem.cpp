/*
 * Ties a report's fields to their slots in a record and stores those ties in two forms: tagged
 * records on a CSRecordStream, and an older CSArchive form that is only loaded here. Both go from
 * base to derived: the field, then the slot's index and offset, then what the class adds. Values a
 * form does not hold, such as a formula's compiled code, are taken from the field, so the field
 * has to be set first. createSlotItemForField picks the item class by field kind, loadItemOfKind
 * by a kind word in the archive.
 */
#include "records/state/DSStateItem.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "records/state/StateMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "support/streams/CSRecordStream.h"

#include <utility>

namespace zentyr {

namespace {

constexpr RecordType fieldRecord{
    .tag = StateItemTag::field, .version = stateRecordVersion, .width = LengthWidth::dword};

/// These special fields stand in for newer kinds in older lists, so they are found again by position.
constexpr std::uint16_t firstStandInSpecialField = 18;
constexpr std::uint16_t lastStandInSpecialField = 20;

bool isStandInSpecialField(FieldKind kind, std::uint16_t index)
{
    // Both ends count, so indexes 18, 19 and 20 qualify, and only for specialVar; a formula at
    // index 19 is found by its reference.
    return kind == FieldKind::specialVar && index >= firstStandInSpecialField && index <= lastStandInSpecialField;
}

RecordType ownRecord(std::uint16_t tag)
{
    return {.tag = tag, .version = stateRecordVersion, .width = LengthWidth::dword};
}

/// A failure of an item's older form, in the code of the class whose part failed.
Status loadedAs(Status status, Status classCode)
{
    // Derived loaders call their base's loader, so codes pile up from the inside out: a failure in
    // DSStateItem's part of a formula item is reported as loadingStateItem, then
    // loadingFieldSlotItem, then loadingFormulaItem.
    return failed(status) ? reportError(classCode, status) : status;
}

// Some classes' parts of the older form start with a version word of their own, so one item can
// hold several. Only the exact version is accepted. A loader that leaves this call out where the
// word is present would take the version for its first value.
Status readLegacyItemVersion(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    return version == legacyItemVersion ? Status::ok : reportError(StreamError::badVersion);
}

} // namespace

// DSStateItem

DSStateItem::DSStateItem(RDFieldDefinition* field)
{
    m_field.set(field);
}

DSStateItem::~DSStateItem() = default;

void DSStateItem::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    // Every notice makes the item stale, not just the field's destruction. When the field itself
    // is destroyed the pointer is dropped too, so that later calls find no field instead of a dead
    // one.
    m_isStale = true;
    if (notice == Notice::senderDestroyed && &sender == m_field.get())
        m_field.set(nullptr);
}

Status DSStateItem::writeFieldRecord(CSRecordStream& stream) const
{
    RDFieldDefinition* field = m_field.get();
    RDFieldManager* manager = field ? field->getOwner() : nullptr;
    const FieldKind kind = field ? field->getFieldKind() : FieldKind::none;
    // The position is looked up among the fields of the same kind. A field without a manager has
    // none, and its reference is written as "no field" below, though its kind is still recorded.
    const std::uint16_t index = manager ? manager->getFieldIndexInKind(*field) : noFieldIndex;
    RETURN_IF_ERROR(stream.beginRecord(fieldRecord));
    if (manager)
        RETURN_IF_ERROR(manager->writeFieldDefinition(field, stream));
    else
        RETURN_IF_ERROR(RDFieldManager::writeNoField(stream));
    RETURN_IF_ERROR(stream.write(m_planNumber, asWord(isStandInSpecialField(kind, index)), index,
                                 asCompact(static_cast<std::int16_t>(kind))));
    return stream.endRecord();
}

Status DSStateItem::readFieldRecord(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(stream.openRecord(fieldRecord));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(context.fields.readFieldRefEx(field, stream));
    std::uint16_t standIn = 0;
    std::uint16_t index = 0;
    std::int16_t kind = 0;
    RETURN_IF_ERROR(stream.read(m_planNumber, standIn, index, asCompact(kind)));
    // The position overrides whatever field the reference gave. The reference still has to be read
    // first, because it precedes these values in the record.
    if (standIn)
        field = context.fields.getNthFieldOfKind(static_cast<FieldKind>(kind), index);
    m_field.set(field);
    return stream.closeRecord();
}

Status DSStateItem::writeRecords(CSRecordStream& stream) const
{
    return writeFieldRecord(stream);
}

Status DSStateItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    return readFieldRecord(stream, context);
}

Status DSStateItem::loadArchive(CSArchive& archive, const StateReadContext& context)
{
    const auto load = [&] {
        RETURN_IF_ERROR(readLegacyItemVersion(archive));
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(context.fields.readFieldRefByIndex(field, archive));
        m_field.set(field);
        return archive.read(m_planNumber);
    };
    return loadedAs(load(), StateError::loadingStateItem);
}

// DSFieldSlotItem

EvaluationTime DSFieldSlotItem::getEvaluationTime() const
{
    // Asked of the field on each call, not stored in the slot, so it follows later changes to the
    // field.
    return getField() ? getField()->getEvaluationTime() : EvaluationTime::none;
}

void DSFieldSlotItem::copySlotTo(DSFieldSlotItem& copy) const
{
    // Carries over slot state that the constructors do not take as an argument. Each clone() in
    // these classes calls it after building its copy, so a new member of this sort belongs here.
    copy.m_inDatabaseRecord = m_inDatabaseRecord;
}

std::unique_ptr<DSFieldSlotItem> DSFieldSlotItem::clone() const
{
    auto copy = std::make_unique<DSFieldSlotItem>(getField(), m_byteOffset, m_index);
    copySlotTo(*copy);
    return copy;
}

Status DSFieldSlotItem::writeSlotRecord(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writeFieldRecord(stream));
    // An offset up to 65535 is written in 16 bits under the ordinary version, and one from 65536
    // in 32 bits under the wide version. The version is the reader's only sign of the width, so
    // the two must be chosen together.
    const bool wide = !std::in_range<std::uint16_t>(m_byteOffset);
    RETURN_IF_ERROR(
        stream.beginRecord(StateItemTag::slot, wide ? wideSlotRecordVersion : stateRecordVersion, LengthWidth::dword));
    RETURN_IF_ERROR(stream.write(m_index));
    RETURN_IF_ERROR(wide ? stream.write(m_byteOffset) : stream.write(static_cast<std::uint16_t>(m_byteOffset)));
    RETURN_IF_ERROR(stream.write(asWord(m_inDatabaseRecord)));
    return stream.endRecord();
}

Status DSFieldSlotItem::readSlotRecord(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(readFieldRecord(stream, context));
    RETURN_IF_ERROR(stream.openRecord({.tag = StateItemTag::slot, .version = wideSlotRecordVersion}));
    RETURN_IF_ERROR(stream.read(m_index));
    // The width follows the version found in the record, not the one passed to openRecord. Reading
    // the wrong width would shift the flag that comes after the offset.
    if (stream.currentRecord().version >= wideSlotRecordVersion) {
        RETURN_IF_ERROR(stream.read(m_byteOffset));
    } else {
        std::uint16_t offset = 0;
        RETURN_IF_ERROR(stream.read(offset));
        m_byteOffset = offset;
    }
    RETURN_IF_ERROR(stream.read(ifMore(asWord(m_inDatabaseRecord))));
    return stream.closeRecord();
}

Status DSFieldSlotItem::writeRecords(CSRecordStream& stream) const
{
    return writeSlotRecord(stream);
}

Status DSFieldSlotItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    return readSlotRecord(stream, context);
}

Status DSFieldSlotItem::loadArchive(CSArchive& archive, const StateReadContext& context)
{
    const auto load = [&] {
        RETURN_IF_ERROR(DSStateItem::loadArchive(archive, context));
        RETURN_IF_ERROR(readLegacyItemVersion(archive));
        // The older form has 16 bits for the offset whatever its value, so it is read into a local
        // of that width and then widened.
        std::uint16_t offset = 0;
        RETURN_IF_ERROR(archive.read(m_index, offset));
        m_byteOffset = offset;
        return Status::ok;
    };
    return loadedAs(load(), StateError::loadingFieldSlotItem);
}

// DSDatabaseFieldItem, DSSQLExpressionItem

DSDatabaseFieldItem::DSDatabaseFieldItem(RDFieldDefinition* field, std::uint32_t byteOffset, std::uint16_t index)
    : DSFieldSlotItem(field, byteOffset, index), m_isConstant(field && field->isEvaluatedBeforeReadingRecords())
{}

std::unique_ptr<DSFieldSlotItem> DSDatabaseFieldItem::clone() const
{
    auto copy = std::make_unique<DSDatabaseFieldItem>(getField(), getByteOffset(), getIndex());
    copySlotTo(*copy);
    // The constructor has just worked this out from the field as it is now; the source's value may
    // have come from a saved record and has to win.
    copy->m_isConstant = m_isConstant;
    return copy;
}

Status DSDatabaseFieldItem::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writeSlotRecord(stream));
    return stream.writeRecord(ownRecord(StateItemTag::databaseField), asWord(m_isConstant));
}

Status DSDatabaseFieldItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(readSlotRecord(stream, context));
    return stream.readRecord(ownRecord(StateItemTag::databaseField), asWord(m_isConstant));
}

Status DSDatabaseFieldItem::loadArchive(CSArchive& archive, const StateReadContext& context)
{
    const Status status = DSFieldSlotItem::loadArchive(archive, context);
    // The older form holds no such flag, so it is derived from the field, which the base loader
    // has to set first. This runs even after a failed load; the failure is still returned below.
    m_isConstant = getField() && getField()->isEvaluatedBeforeReadingRecords();
    return loadedAs(status, StateError::loadingDatabaseFieldItem);
}

DSSQLExpressionItem::DSSQLExpressionItem(RDFieldDefinition* field, std::uint32_t byteOffset, std::uint16_t index,
                                         std::wstring text)
    : DSDatabaseFieldItem(field, byteOffset, index), m_text(std::move(text))
{}

std::unique_ptr<DSFieldSlotItem> DSSQLExpressionItem::clone() const
{
    auto copy = std::make_unique<DSSQLExpressionItem>(getField(), getByteOffset(), getIndex(), m_text);
    copySlotTo(*copy);
    copy->m_isConstant = m_isConstant;
    return copy;
}

Status DSSQLExpressionItem::writeRecords(CSRecordStream& stream) const
{
    // Calls writeSlotRecord and not DSDatabaseFieldItem::writeRecords, so no databaseField record
    // is written: the constant flag travels in this class's own record, ahead of the text.
    // readRecords has to skip the base class in the same way.
    RETURN_IF_ERROR(writeSlotRecord(stream));
    return stream.writeRecord(ownRecord(StateItemTag::sqlExpression), asWord(m_isConstant), m_text);
}

Status DSSQLExpressionItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(readSlotRecord(stream, context));
    return stream.readRecord(ownRecord(StateItemTag::sqlExpression), asWord(m_isConstant), m_text);
}

// DSCustomFunctionItem

DSCustomFunctionItem::DSCustomFunctionItem(RDFieldDefinition* function) : DSFieldSlotItem(function, 0, 0)
{
    copyFromFunction();
}

void DSCustomFunctionItem::copyFromFunction()
{
    // The cast gives null both for a missing field and for one that is not a formula, and the text
    // is then empty.
    const auto* function = dynamic_cast<const RDFormulaFieldDefinitionBase*>(getField());
    m_text = function ? function->getText() : std::wstring();
}

std::unique_ptr<DSFieldSlotItem> DSCustomFunctionItem::clone() const
{
    // The constructor takes the text from the function again, so the copy gets the function's
    // present text rather than this item's.
    auto copy = std::make_unique<DSCustomFunctionItem>(getField());
    copySlotTo(*copy);
    return copy;
}

Status DSCustomFunctionItem::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writeSlotRecord(stream));
    return stream.writeRecord(ownRecord(StateItemTag::customFunction));
}

Status DSCustomFunctionItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(readSlotRecord(stream, context));
    RETURN_IF_ERROR(stream.readRecord(ownRecord(StateItemTag::customFunction)));
    // The record holds no text, so it is fetched from the function, which readSlotRecord has set
    // by now.
    copyFromFunction();
    return Status::ok;
}

// DSFormulaItem

DSFormulaItem::DSFormulaItem(RDFieldDefinition* formula, std::uint32_t byteOffset, std::uint16_t index,
                             EvaluationTime time)
    : DSFieldSlotItem(formula, byteOffset, index), m_time(time)
{
    refreshCompiledCopy();
}

// Holds compiled code in place of text. The flag becomes true even if there was no code to copy:
// it says that a copy was taken, which an empty m_compiled alone cannot tell.
void DSFormulaItem::refreshCompiledCopy()
{
    m_text.clear();
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(getField());
    m_compiled = formula ? formula->copyCompiledCode() : std::nullopt;
    m_holdsCompiledCopy = true;
    m_recordedLength = formula ? formula->getLength() : 0;
}

void DSFormulaItem::keepText(std::wstring text)
{
    // The reverse of refreshCompiledCopy: text is held and no code. From here on differsFrom
    // answers true until a fresh copy is taken.
    m_compiled.reset();
    m_holdsCompiledCopy = false;
    m_text = std::move(text);
}

bool DSFormulaItem::differsFrom(const RDFieldDefinition& field) const
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&field);
    // Whatever cannot be compared counts as different: a field that is no formula, a formula
    // without code, or an item that holds no copy.
    if (!formula || !formula->getCode() || !m_holdsCompiledCopy)
        return true;
    return formula->isCompiledCodeDifferent(m_compiled);
}

bool DSFormulaItem::selectionDiffersFrom(const RDFieldDefinition& selection) const
{
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&selection);
    // An empty selection has no code, so differsFrom would call it different each time. Here it
    // differs only if the item still holds code or text: empty against empty gives false.
    if (formula && !formula->getCode() && formula->getText().empty())
        return m_compiled.has_value() || !m_text.empty();
    return differsFrom(selection);
}

std::unique_ptr<DSFieldSlotItem> DSFormulaItem::clone() const
{
    auto copy = std::make_unique<DSFormulaItem>(getField(), getByteOffset(), getIndex(), m_time);
    copySlotTo(*copy);
    // The constructor has copied the field's present code; this puts back the code held by the
    // source. Without it, a change made to the formula since the source took its copy would no
    // longer show in differsFrom.
    copy->m_compiled = m_compiled;
    copy->m_holdsCompiledCopy = m_holdsCompiledCopy;
    copy->m_text = m_text;
    copy->m_printTimeCopy = m_printTimeCopy;
    copy->m_recordedLength = m_recordedLength;
    return copy;
}

Status DSFormulaItem::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writeSlotRecord(stream));
    // Only the evaluation time is saved. Code, text and length are taken from the field again when
    // the record is read.
    return stream.writeRecord(ownRecord(StateItemTag::formula), asCompact(static_cast<std::int32_t>(m_time)));
}

Status DSFormulaItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(readSlotRecord(stream, context));
    // Starts from the field's own time, which stands if the record ends before this value.
    std::int32_t time = static_cast<std::int32_t>(getField() ? getField()->getEvaluationTime() : EvaluationTime::none);
    RETURN_IF_ERROR(stream.readRecord(ownRecord(StateItemTag::formula), ifMore(asCompact(time))));
    // Checked before the cast, so that no number outside the enumeration reaches m_time, which
    // keeps its earlier value on failure.
    if (time < static_cast<std::int32_t>(EvaluationTime::none) ||
        time > static_cast<std::int32_t>(EvaluationTime::whilePrintingRecords))
        return StreamError::invalidData;
    m_time = static_cast<EvaluationTime>(time);
    // The record selection's copy is taken when it is next checked; every other formula's now. The selection's text
    // is kept meanwhile, so that the check sees a new text given before it.
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(getField());
    if (formula && formula->getKind() != FormulaKind::recordSelection) {
        refreshCompiledCopy();
    } else {
        m_holdsCompiledCopy = false;
        m_text = formula ? formula->getText() : std::wstring();
    }
    // Needed for the record selection, whose branch does not set the length; refreshCompiledCopy
    // has already done so for the others.
    m_recordedLength = formula ? formula->getLength() : 0;
    return Status::ok;
}

Status DSFormulaItem::loadArchive(CSArchive& archive, const StateReadContext& context)
{
    const auto load = [&] {
        RETURN_IF_ERROR(DSFieldSlotItem::loadArchive(archive, context));
        RETURN_IF_ERROR(archive.read(m_text));
        // The saved text is kept without code, so differsFrom reports a difference until
        // refreshCompiledCopy runs.
        m_holdsCompiledCopy = false;
        // The time is not part of the older form. It can be asked for only after the base loader
        // has set the field.
        m_time = getField() ? getField()->getEvaluationTime() : EvaluationTime::none;
        const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(getField());
        m_recordedLength = formula ? formula->getLength() : 0;
        return Status::ok;
    };
    return loadedAs(load(), StateError::loadingFormulaItem);
}

// DSSpecialFieldItem

std::unique_ptr<DSFieldSlotItem> DSSpecialFieldItem::clone() const
{
    auto copy = std::make_unique<DSSpecialFieldItem>(getField(), getByteOffset(), getIndex());
    copySlotTo(*copy);
    return copy;
}

Status DSSpecialFieldItem::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writeSlotRecord(stream));
    // The record carries no values, only its tag, yet readRecords expects it, so it cannot be left
    // out.
    return stream.writeRecord(ownRecord(StateItemTag::specialField));
}

Status DSSpecialFieldItem::readRecords(CSRecordStream& stream, const StateReadContext& context)
{
    RETURN_IF_ERROR(readSlotRecord(stream, context));
    return stream.readRecord(ownRecord(StateItemTag::specialField));
}

Status DSSpecialFieldItem::loadArchive(CSArchive& archive, const StateReadContext& context)
{
    // This class adds neither a version word nor data to the older form, only its error code.
    return loadedAs(DSFieldSlotItem::loadArchive(archive, context), StateError::loadingSpecialFieldItem);
}

// DSSummaryItem

std::unique_ptr<DSFieldSlotItem> DSSummaryItem::clone() const
{
    auto copy = std::make_unique<DSSummaryItem>(getField(), getByteOffset(), getIndex());
    copySlotTo(*copy);
    // The constructor takes just the field and the slot, so group level and key have to be copied
    // by hand.
    copy->m_groupLevel = m_groupLevel;
    copy->m_key = m_key;
    return copy;
}

Status DSSummaryItem::loadArchive(CSArchive& archive, const StateReadContext& context)
{
    const auto load = [&] {
        RETURN_IF_ERROR(DSFieldSlotItem::loadArchive(archive, context));
        RETURN_IF_ERROR(readLegacyItemVersion(archive));
        std::uint16_t operation = 0;
        RETURN_IF_ERROR(archive.read(m_groupLevel));
        RETURN_IF_ERROR(context.fields.readFieldRefByIndex(m_key.field, archive));
        // The operation lies between the two field references and must be read there, though it is
        // checked only after the last value.
        RETURN_IF_ERROR(archive.read(operation));
        RETURN_IF_ERROR(context.fields.readFieldRefByIndex(m_key.secondField, archive));
        RETURN_IF_ERROR(archive.read(m_key.parameter));
        // The number is unsigned, so the upper bound is enough. On failure the level, both fields
        // and the parameter have already been replaced, but the operation has not.
        if (operation > static_cast<std::uint16_t>(SummaryOperation::nthMostFrequent))
            return reportError(StreamError::invalidData);
        m_key.operation = static_cast<SummaryOperation>(operation);
        return Status::ok;
    };
    return loadedAs(load(), StateError::loadingSummaryItem);
}

// Factories

std::unique_ptr<DSFieldSlotItem> createSlotItemForField(RDFieldDefinition& field, std::uint32_t byteOffset,
                                                        std::uint16_t index)
{
    // A formula item also copies the formula's compiled code as it is built, so it reflects the
    // field at this moment. Kinds without a case get a plain slot item.
    switch (field.getFieldKind()) {
    case FieldKind::database: return std::make_unique<DSDatabaseFieldItem>(&field, byteOffset, index);
    case FieldKind::formula:
        return std::make_unique<DSFormulaItem>(&field, byteOffset, index, field.getEvaluationTime());
    case FieldKind::specialVar: return std::make_unique<DSSpecialFieldItem>(&field, byteOffset, index);
    case FieldKind::sqlExpression: return std::make_unique<DSSQLExpressionItem>(&field, byteOffset, index);
    default: return std::make_unique<DSFieldSlotItem>(&field, byteOffset, index);
    }
}

Status loadItemOfKind(CSArchive& archive, const StateReadContext& context, std::unique_ptr<DSStateItem>& item)
{
    // Cleared first and filled only after a complete load, so after a failure the caller holds
    // null and never a half-read item.
    item.reset();
    std::uint16_t kind = 0;
    RETURN_IF_ERROR(archive.read(kind));
    std::unique_ptr<DSStateItem> made;
    // The items start with no field and a zero slot, which loadArchive then fills in. A kind
    // without a case ends the load before any of the item's data is read.
    switch (static_cast<StateItemKind>(kind)) {
    case StateItemKind::state: made = std::make_unique<DSStateItem>(nullptr); break;
    case StateItemKind::fieldSlot: made = std::make_unique<DSFieldSlotItem>(nullptr, 0, 0); break;
    case StateItemKind::databaseField: made = std::make_unique<DSDatabaseFieldItem>(nullptr, 0, 0); break;
    case StateItemKind::specialField: made = std::make_unique<DSSpecialFieldItem>(nullptr, 0, 0); break;
    case StateItemKind::formula: made = std::make_unique<DSFormulaItem>(nullptr, 0, 0, EvaluationTime::none); break;
    case StateItemKind::summary: made = std::make_unique<DSSummaryItem>(nullptr, 0, 0); break;
    default: return reportError(Status::memoryFull);
    }
    RETURN_IF_ERROR(made->loadArchive(archive, context));
    item = std::move(made);
    return Status::ok;
}

} // namespace zentyr
