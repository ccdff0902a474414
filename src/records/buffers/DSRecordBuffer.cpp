#include "records/buffers/DSRecordBuffer.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/valuetext/FormattedValueText.h"
#include "formats/valuetext/PeriodValue.h"
#include "formats/valuetext/PlainValueText.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "support/buffers/RecordBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zentyr {

namespace {

std::uint32_t textSize(const void* bytes)
{
    return static_cast<std::uint32_t>((valueAsText(bytes).size() + 1) * sizeof(wchar_t));
}

bool isConstantFormula(const RDFieldDefinition& field)
{
    return field.isFormulaField() && field.isEvaluatedBeforeReadingRecords();
}

/// Whether the computed value is a text: a group's name is one whatever the type of the field that the group is on.
bool holdsText(const RDFieldDefinition& field)
{
    return field.isGroupNameField() || isTextType(field.getValueType());
}

/// The group level whose run of computed values the field's value belongs to.
std::uint16_t levelOfComputed(const RDFieldDefinition& field)
{
    if (field.isGroupNameField())
        return static_cast<std::uint16_t>(static_cast<const RDGroupNameFieldDefinition&>(field).getGroupIndex() + 1);
    if (field.isSummaryField())
        return static_cast<std::uint16_t>(
            std::max(0, static_cast<const RDSummaryFieldDefinition&>(field).getGroupLevel()));
    return 0;
}

/// Whether the two places hold the same `size` bytes: a value or a text of a few bytes to a few hundred, eight at a
/// step where there are eight, the last step overlapping the one before it; the C library's call costs more.
bool sameValueBytes(const std::uint8_t* block, const std::byte* bytes, std::size_t size)
{
    const auto* other = reinterpret_cast<const std::uint8_t*>(bytes);
    if (size < sizeof(std::uint64_t)) {
        for (std::size_t at = 0; at < size; ++at)
            if (block[at] != other[at])
                return false;
        return true;
    }
    const auto word = [](const std::uint8_t* at) {
        std::uint64_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    for (std::size_t at = 0; at + sizeof(std::uint64_t) < size; at += sizeof(std::uint64_t))
        if (word(block + at) != word(other + at))
            return false;
    return word(block + size - sizeof(std::uint64_t)) == word(other + size - sizeof(std::uint64_t));
}

} // namespace

DSRecordBuffer::DSRecordBuffer(RecordBufferSource* source)
{
    setDataSource(source);
    DSRecordValues::setPartsLoaded(false);
}

DSRecordBuffer::DSRecordBuffer(RecordBufferSource* source, ReadsThroughOthers) : DSRecordBuffer(source)
{
    m_readsOwnBlocks = false;
}

DSRecordBuffer::~DSRecordBuffer() = default;

// Answering fields

Status DSRecordBuffer::getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy,
                                     const RDFieldFormat* format, bool preferStored, const DSFieldSlot* slot,
                                     DSRecordWindow* window)
{
    value = nullptr;
    slot = lookUpSlot(field, slot);
    if (!slot)
        return Status::ok;

    const bool isSummary = field.isSummaryField();
    // Past the last record only the report's own totals stand: a report whose group selection leaves out every
    // group ends there, and its footer shows the totals of all its records, as it does when one group is left in.
    const bool reportTotal = isSummary && static_cast<const RDSummaryFieldDefinitionBase&>(field).getGroupLevel() == 0;
    if (m_isAtEnd && (slot->kind == FieldSlotKind::stored || (isSummary && !reportTotal)))
        return Status::ok;
    if (isSummary) {
        if (slot->isServerSummary && preferStored)
            return getStoredValue(field, *slot, value, wantCopy);
        return getComputedValue(field, *slot, value, wantCopy, format, window);
    }
    switch (slot->kind) {
    case FieldSlotKind::stored: return getStoredValue(field, *slot, value, wantCopy);
    case FieldSlotKind::sourceLevel: {
        DSRecordValues* sourceRecord = getDataSource() ? getDataSource()->getSourceRecord() : nullptr;
        if (!sourceRecord)
            return Status::ok;
        return sourceRecord->getFieldValue(field, value, wantCopy, format, preferStored, slot, window);
    }
    case FieldSlotKind::computed: return getComputedValue(field, *slot, value, wantCopy, format, window);
    }
    return Status::ok;
}

BlocksReading DSRecordBuffer::blocksReadingOf(RDFieldDefinition& field) const
{
    if (field.isSummaryField())
        return BlocksReading::runsSomething;
    const DSFieldSlot* slot = lookUpSlot(field, nullptr);
    if (!slot)
        return BlocksReading::noValue;
    if (slot->kind != FieldSlotKind::stored)
        return BlocksReading::runsSomething;
    // As getStoredValue reads it: the long texts beside the record, and the defaults of nulls, which it writes into
    // the block.
    const ValueType type = field.getValueType();
    if (isMemoType(type) || isBlobType(type) ||
        (type == ValueType::string && field.getLength() >= static_cast<std::int32_t>(longValueLimit)))
        return BlocksReading::storedWithMore;
    const RecordBufferSource* source = getDataSource();
    return getConvertedNull(source ? source->getNullConversion() : NullConversion{}, field).empty()
               ? BlocksReading::storedPlain
               : BlocksReading::storedWithMore;
}

bool DSRecordBuffer::readsBlocksAlone(BlocksReading reading) const
{
    switch (reading) {
    case BlocksReading::runsSomething: return false;
    case BlocksReading::noValue: return true;
    case BlocksReading::storedWithMore: return m_isAtEnd;
    // The parts that getStoredValue would load.
    case BlocksReading::storedPlain: return m_isAtEnd || (isDatabasePartLoaded() && isFormulaPartLoaded());
    }
    return false;
}

Status DSRecordBuffer::getValueBytes(RDFieldDefinition& field, const void*& bytes)
{
    bytes = nullptr;
    // The totals ask for a few stored values at every record: those are answered from the blocks, with no value object.
    if (!field.isSummaryField())
        return getNonSummaryBytes(field, lookUpSlot(field, nullptr), bytes);
    return getBytesThroughValue(field, bytes);
}

Status DSRecordBuffer::getValueBytesHinted(RDFieldDefinition& field, const void*& bytes, FieldPlaceHint& hint)
{
    bytes = nullptr;
    // A place that the hint holds for a value of a fixed size was never a summary's.
    const bool stands = hint.fixedSize != 0 && placeStandsAsLast(field, hint);
    if (!stands && field.isSummaryField())
        return getBytesThroughValue(field, bytes);
    const DSFieldSlot* slot = stands ? static_cast<const DSFieldSlot*>(hint.place) : hintedSlot(field, hint);
    // The totals take the bytes as their type: a value off its boundary is answered from the record's copy of it on
    // the boundary, one word for each stored slot, good until the field is read again.
    if (readFixedInPlace(hint, bytes)) {
        if ((reinterpret_cast<std::uintptr_t>(bytes) & hint.alignmentMask) != 0) {
            std::vector<std::uint64_t>& words = hint.inFormulaBlock ? m_hintedFormulaWords : m_hintedValueWords;
            // Sized once for every stored slot, so that growing it never moves a copy handed out before.
            if (words.size() <= hint.slotIndex)
                words.resize(std::max<std::size_t>(std::size_t{hint.slotIndex} + 1,
                                                   getDataSource()->getRecordSlotCounts().storedSlotCount));
            std::uint64_t& word = words[hint.slotIndex];
            copyRecordBytes(&word, bytes, hint.fixedSize);
            bytes = &word;
        }
        return Status::ok;
    }
    return getNonSummaryBytes(field, slot, bytes);
}

bool DSRecordBuffer::storedBytesAsTheyLie(RDFieldDefinition& field, FieldPlaceHint& hint,
                                          std::span<const std::byte>& bytes) const
{
    // The places that the hinted reads answer from the block: a value of a fixed size, or a text kept in the block.
    if (!m_readsOwnBlocks || !hintedSlot(field, hint) || (hint.fixedSize == 0 && !hint.storedText) ||
        !storedBlocksReady())
        return false;
    const std::span<const std::uint8_t> block =
        getStoredBlock(hint.inFormulaBlock ? StoredBlock::formulas : StoredBlock::values);
    if (hint.offset >= block.size() || !isPresent(block, hint.presenceBit))
        return false;
    std::size_t size = hint.fixedSize;
    if (hint.storedText) {
        size = textBytesIn(block, hint.offset);
        // The mark of a text kept beside the record begins as the empty text, and says nothing of which text.
        if (size == 0 || (hint.textMayLieBeside && size == sizeof(wchar_t)))
            return false;
    } else if (size > block.size() - hint.offset) {
        return false;
    }
    bytes = std::as_bytes(block.subspan(hint.offset, size));
    return true;
}

bool DSRecordBuffer::holdsStoredBytes(RDFieldDefinition& field, FieldPlaceHint& hint,
                                      std::span<const std::byte> bytes) const
{
    if (!m_readsOwnBlocks || !hintedSlot(field, hint) || (hint.fixedSize == 0 && !hint.storedText) ||
        !storedBlocksReady())
        return false;
    const std::span<const std::uint8_t> block =
        getStoredBlock(hint.inFormulaBlock ? StoredBlock::formulas : StoredBlock::values);
    if (hint.offset >= block.size() || bytes.size() > block.size() - hint.offset || !isPresent(block, hint.presenceBit))
        return false;
    // A text that storedBytesAsTheyLie answered ends at its first character of zero and is not the mark's beginning,
    // so a block that holds its bytes holds that text; a value of a fixed size is its bytes.
    if (hint.storedText ? bytes.size() < sizeof(wchar_t) || (hint.textMayLieBeside && bytes.size() == sizeof(wchar_t))
                        : bytes.size() != hint.fixedSize)
        return false;
    return sameValueBytes(block.data() + hint.offset, bytes.data(), bytes.size());
}

void DSRecordBuffer::rememberSourceLayout() const
{
    // The epoch is read first: a change made after it moves it on again.
    m_layoutEpoch = slotLayoutsEpoch();
    m_layoutSource = getDataSource();
    m_sourceLayout = m_layoutSource ? m_layoutSource->getRecordSlotCounts().layout : 0;
}

const DSFieldSlot* DSRecordBuffer::findHintedSlot(RDFieldDefinition& field, FieldPlaceHint& hint) const
{
    // The slot that the hint holds is the field's while the layout that it was found in stands: a new layout numbers
    // its counts anew, and a source without a layout (0) is asked every time.
    const RecordBufferSource* source = getDataSource();
    const std::uint32_t layout = sourceLayout();
    const DSFieldSlot* slot = lookUpSlot(field, nullptr);
    hint = {slot, slot ? layout : 0};
    // A stored value of a fixed size is read from its block where the slot places it, as getStoredBytes reads it:
    // not a summary's, which a summary's own reading answers, nor one beyond the record's stored slots.
    const ValueType type = field.getValueType();
    const std::size_t size = fixedValueSize(type);
    if (slot && slot->kind == FieldSlotKind::stored && !field.isSummaryField() && size != 0 &&
        size <= sizeof(std::uint64_t) && slot->index < source->getRecordSlotCounts().storedSlotCount) {
        hint.offset = slot->recordOffset;
        hint.presenceBit = slot->nullBit;
        hint.slotIndex = slot->index;
        hint.fixedSize = static_cast<std::uint8_t>(size);
        hint.alignmentMask = static_cast<std::uint8_t>(valueAlignment(type) - 1);
        hint.inFormulaBlock = field.isFormulaField();
    } else if (slot && slot->kind == FieldSlotKind::stored && !field.isSummaryField() && type == ValueType::string &&
               slot->index < source->getRecordSlotCounts().storedSlotCount) {
        hint.offset = slot->recordOffset;
        hint.presenceBit = slot->nullBit;
        hint.alignmentMask = static_cast<std::uint8_t>(valueAlignment(type) - 1);
        hint.inFormulaBlock = field.isFormulaField();
        hint.storedText = true;
        // As getStoredValue reads the mark: only a field declared long enough can hold it.
        hint.textMayLieBeside = field.getLength() >= static_cast<std::int32_t>(longValueLimit);
    }
    return slot;
}

bool DSRecordBuffer::readHereAfresh(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes,
                                    bool texts) const
{
    if (!m_readsOwnBlocks || !hintedSlot(field, hint))
        return false;
    if (hint.storedText)
        return texts && readStoredTextInPlace(hint, bytes);
    return readFixedInPlace(hint, bytes);
}

bool DSRecordBuffer::readFixedValue(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes) const
{
    return readHere(field, hint, bytes, false);
}

bool DSRecordBuffer::readValueInPlace(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes) const
{
    return readHere(field, hint, bytes, true);
}

bool DSRecordBuffer::readStoredTextInPlace(const FieldPlaceHint& hint, const void*& bytes) const
{
    // As readFixedInPlace, and as getStoredValue answers a text: it ends within its block, and a text off its
    // boundary is answered from a copy, which the whole lookup makes.
    if (!storedBlocksReady())
        return false;
    const std::span<const std::uint8_t> block =
        getStoredBlock(hint.inFormulaBlock ? StoredBlock::formulas : StoredBlock::values);
    if (hint.offset >= block.size() || !isPresent(block, hint.presenceBit))
        return false;
    const std::uint8_t* at = block.data() + hint.offset;
    const std::size_t textBytes = textBytesIn(block, hint.offset);
    if ((reinterpret_cast<std::uintptr_t>(at) & hint.alignmentMask) != 0 || textBytes == 0)
        return false;
    // A text kept beside the record leaves a mark that begins as the empty text: an empty one of such a field is
    // the lookup's to tell from the mark.
    if (hint.textMayLieBeside && textBytes == sizeof(wchar_t))
        return false;
    bytes = at;
    return true;
}

Status DSRecordBuffer::getNonSummaryBytes(RDFieldDefinition& field, const DSFieldSlot* slot, const void*& bytes)
{
    if (!slot)
        return Status::ok;
    if (slot->kind == FieldSlotKind::stored)
        return m_isAtEnd ? Status::ok : getStoredBytes(field, *slot, bytes);
    return getBytesThroughValue(field, bytes);
}

Status DSRecordBuffer::getBytesThroughValue(RDFieldDefinition& field, const void*& bytes)
{
    FieldValueRef value;
    RETURN_IF_ERROR(getFieldValue(field, value, false, nullptr, true));
    // The value stays valid while the record does: it is lent from the buffer's own arrays.
    return value ? value->getValue(bytes) : Status::ok;
}

Status DSRecordBuffer::ensurePartLoaded(const RDFieldDefinition& field)
{
    RecordBufferSource* source = getDataSource();
    if (!source)
        return Status::ok;
    if (field.isMemoType() || field.isBlobType()) {
        if (areMemosLoaded())
            return Status::ok;
        const bool database = !isDatabasePartLoaded();
        RETURN_IF_ERROR(source->loadRecordParts(*this, database, false, true));
        // A part that came along is not read again.
        setLoadedFlags(database || isDatabasePartLoaded(), isFormulaPartLoaded(), true);
        return Status::ok;
    }
    if (field.isDatabaseField() || field.isSQLExpressionField() || field.isSummaryField()) {
        if (isDatabasePartLoaded())
            return Status::ok;
        RETURN_IF_ERROR(source->loadRecordParts(*this, true, false, false));
        setLoadedFlags(true, isFormulaPartLoaded(), areMemosLoaded());
        return Status::ok;
    }
    if (field.isFormulaField())
        return ensureFormulaPartLoaded();
    return Status::ok;
}

Status DSRecordBuffer::ensureFormulaPartLoaded()
{
    RecordBufferSource* source = getDataSource();
    if (!source || isFormulaPartLoaded())
        return Status::ok;
    RETURN_IF_ERROR(source->loadRecordParts(*this, false, true, false));
    setLoadedFlags(isDatabasePartLoaded(), true, areMemosLoaded());
    return Status::ok;
}

Status DSRecordBuffer::loadLongValue(DSLongValueHolder& holder)
{
    RecordBufferSource* source = getDataSource();
    return source ? source->loadLongValue(*this, holder) : Status::ok;
}

std::uint32_t DSRecordBuffer::getStoredTrailer() const
{
    const std::span<const std::uint8_t> block = getStoredBlock(StoredBlock::values);
    if (block.size() < sizeof(std::uint32_t))
        return 0;
    return valueAs<std::uint32_t>(block.data() + block.size() - sizeof(std::uint32_t));
}

// Computed values

Status DSRecordBuffer::allocateComputedValues()
{
    if (!m_computedStates.empty() || !getDataSource())
        return Status::ok;
    const DSRecordSlotCounts& counts = getDataSource()->getRecordSlotCounts();
    m_computedValues.assign(counts.computedSlotCount, nullptr);
    m_computedStates.assign(counts.computedSlotCount, ValueState::notLookedUp);
    m_computedBlock.assign(counts.computedBlockLength, 0);
    m_declaredComputedLength = counts.computedBlockLength;
    noteComputedChange();
    return Status::ok;
}

void DSRecordBuffer::forgetComputedValues()
{
    // The arrays keep their room for the next record while the counts stand, and a value object that points into the
    // block keeps its slot, as a stored value's does; a null's default, which points elsewhere and would answer for a
    // later value, goes, as does one that someone else still holds. Only a value handed out since the last time can
    // be either. The block keeps its bytes: a slot's are read only once the slot has been stored again, or taken
    // back while the bytes mark stands (restoreForgottenSlots), so the bytes mark does not move here.
    ++m_computedChanges;
    // A buffer that has held no computed value since it was made or they were released has none to forget, and no
    // room to keep: most records of a report without special fields, summaries or formulas computed while printing.
    if (m_computedStates.empty() && m_computedValues.empty() && m_computedBlock.empty() &&
        m_computedLongValues.empty() && m_constantLongValues.empty()) {
        m_declaredComputedLength = 0;
        return;
    }
    const RecordBufferSource* source = getDataSource();
    const DSRecordSlotCounts* counts = source ? &source->getRecordSlotCounts() : nullptr;
    if (m_computedStates.empty() || !counts || counts->computedSlotCount != m_computedStates.size() ||
        counts->computedBlockLength != m_computedBlock.size()) {
        releaseComputedValues();
        return;
    }
    if (m_computedValuesLent) {
        const std::uint8_t* const begin = m_computedBlock.data();
        const std::uint8_t* const end = begin + m_computedBlock.size();
        for (FieldValueRef& value : m_computedValues) {
            const void* bytes = nullptr;
            if (value && (value->getRefCount() > 1 || failed(value->getValue(bytes)) || bytes < begin || bytes >= end))
                value = nullptr;
        }
        m_computedValuesLent = false;
    }
    std::ranges::fill(m_computedStates, ValueState::notLookedUp);
    m_computedLongValues.clear();
    m_constantLongValues.clear();
}

bool DSRecordBuffer::restoreForgottenSlots(const RecordBufferMark& stored, std::span<const std::uint32_t> slots)
{
    if (getComputedBytesMark() != stored)
        return false;
    if (std::ranges::any_of(slots, [&](std::uint32_t slot) { return slot >= m_computedStates.size(); }))
        return false;
    // The value objects that forgetting kept point into the block, at these bytes; those that it dropped are made
    // again when asked for, as after a store.
    for (const std::uint32_t slot : slots)
        m_computedStates[slot] = ValueState::lookedUp;
    ++m_computedChanges;
    return true;
}

void DSRecordBuffer::releaseComputedValues()
{
    noteComputedChange();
    m_computedValues.clear();
    m_computedStates.clear();
    m_computedBlock.clear();
    m_computedLongValues.clear();
    m_constantLongValues.clear();
    m_declaredComputedLength = 0;
}

std::uint32_t DSRecordBuffer::computedOffsetOf(const RDFieldDefinition& field, const DSFieldSlot& slot) const
{
    return field.isSummaryField() ? slot.computedOffset : slot.recordOffset;
}

std::uint32_t DSRecordBuffer::computedSizeOf(const RDFieldDefinition& field, const void* bytes) const
{
    if (holdsText(field))
        return textSize(bytes);
    if (const std::size_t size = fixedValueSize(field.getValueType()))
        return static_cast<std::uint32_t>(size);
    return static_cast<std::uint32_t>(std::max(0, field.getLength()));
}

namespace {

FieldValueRef* findLongValue(std::vector<FieldValueRef>& values, const RDFieldDefinition& field)
{
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if ((*it)->getField() == &field)
            return &*it;
    }
    return nullptr;
}

} // namespace

void DSRecordBuffer::dropComputedLongValue(const RDFieldDefinition& field, bool isConstant)
{
    std::erase_if(isConstant ? m_constantLongValues : m_computedLongValues,
                  [&](const FieldValueRef& value) { return value->getField() == &field; });
}

void DSRecordBuffer::storeComputedBytes(RDFieldDefinition& field, const DSFieldSlot& slot, const void* bytes,
                                        bool isConstant)
{
    const std::uint32_t size = computedSizeOf(field, bytes);
    const std::uint32_t offset = computedOffsetOf(field, slot);
    const bool fits = offset <= m_computedBlock.size() && size <= m_computedBlock.size() - offset;
    const bool isText = holdsText(field);
    if (isText && (size > longValueLimit || !fits)) {
        // A long text lives beside the block; the slot says so where it has the room.
        auto& list = isConstant ? m_constantLongValues : m_computedLongValues;
        if (FieldValueRef* existing = findLongValue(list, field))
            *existing = makeCopy(&field, bytes, field.isGroupNameField());
        else
            list.push_back(makeCopy(&field, bytes, field.isGroupNameField()));
        if (offset <= m_computedBlock.size() && m_computedBlock.size() - offset >= longValueMarkerSize)
            writeLongValueMarker(m_computedBlock.data() + offset);
        if (slot.index < m_computedValues.size())
            m_computedValues[slot.index] = nullptr;
        return;
    }
    // A long text that the field held before must not answer for the short one that takes its place. Only a text
    // is ever held beside the block.
    if (isText)
        dropComputedLongValue(field, isConstant);
    if (!fits)
        return;
    copyRecordBytes(m_computedBlock.data() + offset, bytes, size);
    // The value object points into the block, and stays good.
    if (slot.index < m_computedValues.size() && m_computedValues[slot.index] &&
        m_computedValues[slot.index]->getField() != &field)
        m_computedValues[slot.index] = nullptr;
}

Status DSRecordBuffer::setComputedValue(RDFieldDefinition& field, const void* bytes)
{
    return setComputedValue(field, bytes, nullptr);
}

Status DSRecordBuffer::setComputedValue(RDFieldDefinition& field, const void* bytes, const DSFieldSlot* slot)
{
    slot = lookUpSlot(field, slot);
    if (!slot)
        return Status::ok;
    RETURN_IF_ERROR(allocateComputedValues());
    if (slot->index >= m_computedStates.size())
        return Status::ok;
    if (!bytes) {
        m_computedStates[slot->index] = ValueState::null;
        noteComputedChange();
        return Status::ok;
    }
    ValueState& state = m_computedStates[slot->index];
    // A value of a fixed size, as the window's page, record and group numbers are, is stored as storeComputedBytes
    // stores it, with the field's type asked once.
    const ValueType type = field.getValueType();
    if (const std::size_t size = field.isGroupNameField() || isTextType(type) ? 0 : fixedValueSize(type)) {
        const std::uint32_t offset = computedOffsetOf(field, *slot);
        if (offset <= m_computedBlock.size() && size <= m_computedBlock.size() - offset) {
            std::uint8_t* at = m_computedBlock.data() + offset;
            FieldValueRef& value = m_computedValues[slot->index];
            const bool ownValue = !value || value->getField() == &field;
            // The page's numbers are set again for each section of a record: a value that the slot holds already
            // is left as storing it again would leave it.
            if (state == ValueState::lookedUp && ownValue && std::memcmp(at, bytes, size) == 0)
                return Status::ok;
            copyRecordBytes(at, bytes, size);
            // The value object points into the block, and stays good.
            if (!ownValue)
                value = nullptr;
        }
        state = ValueState::lookedUp;
        noteComputedChange();
        return Status::ok;
    }
    storeComputedBytes(field, *slot, bytes, isConstantFormula(field));
    state = ValueState::lookedUp;
    noteComputedChange();
    return Status::ok;
}

Status DSRecordBuffer::setOriginalOrderNumber(std::uint16_t offset, std::uint16_t slot, std::uint32_t number)
{
    RETURN_IF_ERROR(ensureFormulaPartLoaded());
    std::vector<std::uint8_t>& block = storedBlock(StoredBlock::formulas);
    if (offset + sizeof number > block.size() || slot / 8u >= block.size())
        return Status::notSupported;
    std::memcpy(block.data() + offset, &number, sizeof number);
    block[slot / 8u] |= static_cast<std::uint8_t>(1u << (slot % 8u));
    return Status::ok;
}

Status DSRecordBuffer::computeValue(RDFieldDefinition& field, const DSFieldSlot& slot, const RDFieldFormat* format,
                                    DSRecordWindow* window)
{
    RecordBufferSource* source = getDataSource();
    if (field.isGroupNameField())
        return computeGroupName(field, slot, format);
    if (isConstantFormula(field) && source) {
        FieldValueRef result;
        RETURN_IF_ERROR(
            source->evaluateConstantFormula(static_cast<RDFormulaFieldDefinition&>(field), *this, window, result));
        const void* bytes = nullptr;
        if (result)
            RETURN_IF_ERROR(result->getValue(bytes));
        return setComputedValue(field, bytes, &slot);
    }
    if (field.isSummaryField() && source)
        return source->storeSummaryValue(static_cast<RDSummaryFieldDefinition&>(field), m_recordNumber, *this);
    // Any other value is stored by whoever computes it.
    return Status::ok;
}

Status DSRecordBuffer::getComputedValue(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value,
                                        bool wantCopy, const RDFieldFormat* format, DSRecordWindow* window)
{
    value = nullptr;
    RETURN_IF_ERROR(allocateComputedValues());
    if (slot.index >= m_computedStates.size())
        return Status::ok;

    if (m_computedStates[slot.index] == ValueState::notLookedUp) {
        RETURN_IF_ERROR(computeValue(field, slot, format, window));
        if (m_computedStates[slot.index] == ValueState::notLookedUp) {
            m_computedStates[slot.index] = ValueState::null;
            noteComputedChange();
        }
    }
    if (m_computedStates[slot.index] == ValueState::null) {
        const NullConversion conversion = getDataSource() ? getDataSource()->getNullConversion() : NullConversion{};
        const std::span<const std::uint8_t> defaultBytes = conversion.otherNullsToDefault
                                                               ? getDefaultValueForField(conversion, field)
                                                               : std::span<const std::uint8_t>();
        if (defaultBytes.empty())
            return Status::ok;
        m_computedValues[slot.index] = FieldValueRef(new DSCachedDataValue(&field, defaultBytes.data()));
        m_computedStates[slot.index] = ValueState::lookedUp;
        noteComputedChange();
        m_computedValuesLent = true;
        value = m_computedValues[slot.index];
        return Status::ok;
    }

    if (holdsText(field)) {
        auto& list = isConstantFormula(field) ? m_constantLongValues : m_computedLongValues;
        if (FieldValueRef* longValue = findLongValue(list, field)) {
            value = *longValue;
            return wantCopy ? copyValue(FieldValueRef(value), value) : Status::ok;
        }
    }
    FieldValueRef& cached = m_computedValues[slot.index];
    if (!cached) {
        const std::uint32_t offset = computedOffsetOf(field, slot);
        if (offset >= m_computedBlock.size())
            return Status::ok;
        cached = FieldValueRef(new DSFieldDataValue(&field, m_computedBlock.data() + offset));
        if (field.isGroupNameField())
            cached->setCompareAsString(true);
    }
    value = cached;
    m_computedValuesLent = true;
    return wantCopy ? copyValue(FieldValueRef(value), value) : Status::ok;
}

// Groups

void DSRecordBuffer::invalidateFromSlot(std::uint32_t firstSlot)
{
    noteComputedChange();
    for (std::size_t slot = firstSlot; slot < m_computedStates.size(); ++slot)
        m_computedStates[slot] = ValueState::notLookedUp;
}

void DSRecordBuffer::invalidateGroupValues(std::uint16_t level)
{
    noteComputedChange();
    if (getDataSource()) {
        const auto& levels = getDataSource()->getRecordSlotCounts().levels;
        if (level < levels.size() && levels[level].firstSlot != DSRecordSlotCounts::LevelRun::none) {
            // The runs of the inner levels follow; the innermost one ends the run of group values.
            std::size_t end = m_computedStates.size();
            const auto& innermost = levels.back();
            if (innermost.firstSlot != DSRecordSlotCounts::LevelRun::none)
                end = std::min<std::size_t>(end, std::size_t{innermost.firstSlot} + innermost.slotCount);
            for (std::size_t slot = levels[level].firstSlot; slot < end; ++slot)
                m_computedStates[slot] = ValueState::notLookedUp;
        }
    }
    std::erase_if(m_computedLongValues, [&](const FieldValueRef& value) {
        const RDFieldDefinition* field = value->getField();
        return field && (field->isGroupNameField() || field->isSummaryField()) && levelOfComputed(*field) >= level;
    });
}

void DSRecordBuffer::setGroupBeginLevel(std::uint16_t level)
{
    m_beginLevel = level;
    if (m_groupsBegin)
        invalidateGroupValues(level);
}

void DSRecordBuffer::setGroupEndLevel(std::uint16_t level)
{
    m_endLevel = level;
    if (m_groupsEnd && m_isLookAhead)
        invalidateGroupValues(level);
}

void DSRecordBuffer::setGroupInfo(const RecordGroupInfo& info)
{
    m_isAtEnd = info.atEnd;
    m_groupsBegin = info.groupsBegin();
    m_groupsEnd = info.groupsEnd();
    m_subtotalLevel = info.subtotalLevel;
    if (m_groupsBegin)
        setGroupBeginLevel(info.beginLevel);
    if (m_groupsEnd)
        setGroupEndLevel(info.endLevel);
}

void DSRecordBuffer::markOthersRecord(const RecordGroupInfo& info)
{
    if (!info.isOthers || !info.othersOrderField)
        return;
    RDFieldDefinition& orderField = *info.othersOrderField;
    const double othersNumber = GroupOrderValue::topNOthers * numberScale;
    const DSFieldSlot* slot = lookUpSlot(orderField, nullptr);
    if (!slot)
        return;
    if (slot->kind != FieldSlotKind::stored) {
        ignoreStatus(setComputedValue(orderField, &othersNumber, slot)); // computed values cannot fail but for memory
        return;
    }
    // The number goes where the saved record keeps the formula's value, so that sorting puts the record there.
    if (failed(ensureFormulaPartLoaded()))
        return;
    std::vector<std::uint8_t>& block = storedBlock(StoredBlock::formulas);
    if (slot->recordOffset + sizeof othersNumber > block.size() || slot->nullBit / 8u >= block.size())
        return;
    std::memcpy(block.data() + slot->recordOffset, &othersNumber, sizeof othersNumber);
    block[slot->nullBit / 8u] |= static_cast<std::uint8_t>(1u << (slot->nullBit % 8u));
    forgetStoredValue(*slot);
}

Status DSRecordBuffer::copyComputedValues(const DSRecordBuffer& previous, bool carry)
{
    RETURN_IF_ERROR(allocateComputedValues());
    noteComputedChange();
    std::ranges::fill(m_computedStates, ValueState::notLookedUp);
    const std::size_t length = std::min(m_computedBlock.size(), previous.m_computedBlock.size());
    std::copy_n(previous.m_computedBlock.begin(), length, m_computedBlock.begin());
    m_computedLongValues.clear();
    // The value objects point into this buffer's own block, whose bytes just changed; they are made again.
    std::ranges::fill(m_computedValues, nullptr);

    const DSRecordSlotCounts* counts = getDataSource() ? &getDataSource()->getRecordSlotCounts() : nullptr;
    const std::size_t first = counts ? (carry ? counts->carryStart : counts->formulaComputedCount) : 0;
    const std::size_t end = std::min(m_computedStates.size(), previous.m_computedStates.size());
    for (std::size_t slot = first; slot < end; ++slot)
        m_computedStates[slot] = previous.m_computedStates[slot];
    if (carry)
        m_computedLongValues = previous.m_computedLongValues;

    if (m_groupsBegin)
        invalidateGroupValues(m_beginLevel);
    else if (m_groupsEnd && m_isLookAhead)
        invalidateGroupValues(m_endLevel);
    return Status::ok;
}

void DSRecordBuffer::clearRecordLevelStates()
{
    noteComputedChange();
    const std::size_t carryStart = getDataSource() ? getDataSource()->getRecordSlotCounts().carryStart : 0;
    for (std::size_t slot = 0; slot < std::min(carryStart, m_computedStates.size()); ++slot)
        m_computedStates[slot] = ValueState::notLookedUp;
}

void DSRecordBuffer::saveComputedValues(DSComputedValuesSnapshot& snapshot) const
{
    snapshot.states = m_computedStates;
    snapshot.block = m_computedBlock;
    snapshot.longValues = m_computedLongValues;
}

void DSRecordBuffer::restoreComputedValues(const DSComputedValuesSnapshot& snapshot)
{
    noteComputedChange();
    m_computedStates = snapshot.states;
    m_computedBlock = snapshot.block;
    m_computedLongValues = snapshot.longValues;
    m_computedValues.assign(m_computedStates.size(), nullptr);
}

// Group names

namespace {

/// The text of a value as a group names it: a text as it is, anything else formatted.
Status valueText(const DSFieldDataValue& value, const RDGroupOptions& options, const RDFieldFormat* format,
                 std::wstring& text)
{
    const void* bytes = nullptr;
    RETURN_IF_ERROR(value.getValue(bytes));
    if (!bytes)
        return Status::ok;
    ValueType type = value.getValueType();
    if (type == ValueType::string) {
        text = valueAsText(bytes);
        return Status::ok;
    }
    // The condition's value stands for its period. Daily is the condition 0, which a date-time group has as much as
    // any other: the name of a period of days is a date, without the time that the period leaves out.
    ValueBytes adjusted;
    if (isDateOrTimeType(type) && value.getField() == options.getConditionField()) {
        adjusted = periodValue(bytes, type, static_cast<Period>(options.getGroupCondition()));
        if (!adjusted.isNull())
            bytes = adjusted.get();
        if (type == ValueType::dateTime && valueAs<DateTime>(bytes).second == invalidTime)
            type = ValueType::date;
    }
    if (!format) {
        formatValueAsText(type, bytes, text);
        return Status::ok;
    }
    const DSFieldDataValue shown(value.getField(), bytes);
    FormattedValueText formatted;
    RETURN_IF_ERROR(formatted.formatWithFieldFormat(type, shown, *format));
    text = formatted.buildFullText();
    return Status::ok;
}

} // namespace

Status DSRecordBuffer::getGroupNameText(RDFieldDefinition& /*field*/, const RDGroupOptions& options, std::wstring& text,
                                        const RDFieldFormat* format)
{
    text.clear();
    const auto read = [&](RDFieldDefinition* source, FieldValueRef& value) -> Status {
        value = nullptr;
        return source ? getFieldValue(*source, value) : Status::ok;
    };
    FieldValueRef condition;
    FieldValueRef naming;
    FieldValueRef numbering;
    const GroupNameSource kind = options.getGroupNameSource();
    const bool readsCondition = kind == GroupNameSource::conditionText || kind == GroupNameSource::nameFormula ||
                                kind == GroupNameSource::formattedCondition ||
                                kind == GroupNameSource::orderAndCondition;
    const bool readsNaming = kind == GroupNameSource::nameFormula || kind == GroupNameSource::orderAndNameFormula;
    const bool readsNumbering = kind == GroupNameSource::order || kind == GroupNameSource::orderAndCondition ||
                                kind == GroupNameSource::orderAndNameFormula;
    if (readsCondition)
        RETURN_IF_ERROR(read(options.getConditionField(), condition));
    if (readsNaming)
        RETURN_IF_ERROR(read(options.getGroupNameFormula(), naming));
    if (readsNumbering)
        RETURN_IF_ERROR(read(options.getOrderFormula(), numbering));

    const auto conditionText = [&]() -> Status {
        if (readsNaming)
            return naming ? valueText(*naming, options, nullptr, text) : Status::ok;
        return condition ? valueText(*condition, options, format, text) : Status::ok;
    };
    if (kind == GroupNameSource::conditionText || kind == GroupNameSource::formattedCondition ||
        kind == GroupNameSource::nameFormula)
        return conditionText();

    int number = GroupOrderValue::ownGroup;
    if (numbering) {
        const void* bytes = nullptr;
        RETURN_IF_ERROR(numbering->getValue(bytes));
        if (bytes)
            number = static_cast<int>(std::trunc(valueToNumber(numbering->getValueType(), bytes) / numberScale));
    }
    const std::optional<std::wstring> name = options.nameOfOrderValue(number);
    if (!name)
        return conditionText();
    text = *name;
    return Status::ok;
}

Status DSRecordBuffer::computeGroupName(RDFieldDefinition& field, const DSFieldSlot& slot, const RDFieldFormat* format)
{
    const auto& name = static_cast<const RDGroupNameFieldDefinition&>(field);
    RDReportDefinition* report = getDataSource() ? getDataSource()->getReportDefinition() : nullptr;
    RDGroupAreaPair* group = report && name.getGroupIndex() < report->getGroupCount()
                                 ? report->getGroupAreaPair(name.getGroupIndex())
                                 : nullptr;
    if (!group)
        return Status::ok;
    std::wstring text;
    RETURN_IF_ERROR(getGroupNameText(field, group->getGroupOptions(), text, format));
    if (text.empty())
        return setComputedValue(field, nullptr, &slot);
    return setComputedValue(field, text.c_str(), &slot);
}

// Parts and clearing

void DSRecordBuffer::setPartsLoaded(bool loaded)
{
    DSRecordValues::setPartsLoaded(loaded);
    if (!loaded) {
        std::ranges::fill(m_computedStates, ValueState::notLookedUp);
        noteComputedChange();
    }
}

void DSRecordBuffer::clear()
{
    DSRecordValues::clear();
    releaseComputedValues();
    returnStoredBlocks();
    clearPosition();
}

void DSRecordBuffer::clearForNextRecord()
{
    DSRecordValues::clearForNextRecord();
    forgetComputedValues();
    clearPosition();
}

void DSRecordBuffer::clearKeepingRoom()
{
    DSRecordValues::clearKeepingRoom();
    forgetComputedValues();
    clearPosition();
}

void DSRecordBuffer::clearPosition()
{
    m_recordNumber = 0;
    m_savedRecordIndex = 0;
    m_batchReference = 0;
    m_isAtEnd = false;
    m_groupsEnd = false;
    m_groupsBegin = false;
    m_beginLevel = 0;
    m_endLevel = 0;
    m_isLookAhead = false;
}

} // namespace zentyr
