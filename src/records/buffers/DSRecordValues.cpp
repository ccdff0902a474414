#include "records/buffers/DSRecordValues.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "fields/values/DSSpilledDataValue.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "support/buffers/RecordBytes.h"

#include <atomic>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zentyr {

namespace {

constexpr std::uint32_t longValueMarkerWord = 0xFFFFFFFF;

// The defaults of the null-to-default conversion. Dates and times have no zero day, so their default is the missing
// value.
constexpr std::array<std::uint8_t, 8> zeroBytes{};
constexpr std::array<std::uint8_t, 8> missingBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::span<const std::uint8_t> defaultBytesOf(ValueType type)
{
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return std::span(zeroBytes).first(1);
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::boolean: return std::span(zeroBytes).first(2);
    case ValueType::int32:
    case ValueType::uint32: return std::span(zeroBytes).first(4);
    case ValueType::number:
    case ValueType::currency: return std::span(zeroBytes).first(8);
    case ValueType::date:
    case ValueType::time: return std::span(missingBytes).first(4);
    case ValueType::dateTime: return std::span(missingBytes).first(8);
    case ValueType::string:
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return std::span(zeroBytes).first(sizeof(wchar_t)); // the empty text
    default: return {};
    }
}

/// Whether the bytes from `offset` to the end of the block hold a whole value of the type: a fixed size, or a text
/// that ends within the block (`textBytes`, from textBytesIn). A garbled saved record must not make a reader run past
/// its block.
bool valueFitsBlock(std::span<const std::uint8_t> block, std::uint32_t offset, ValueType type, std::size_t textBytes)
{
    if (offset >= block.size())
        return false;
    const std::size_t room = block.size() - offset;
    if (const std::size_t size = fixedValueSize(type))
        return size <= room;
    if (isTextType(type))
        return textBytes != 0;
    return true;
}

} // namespace

std::size_t textBytesIn(std::span<const std::uint8_t> block, std::size_t offset)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint16_t));
    if (offset >= block.size())
        return 0;
    const std::size_t room = block.size() - offset;
    const std::uint8_t* text = block.data() + offset;
    std::size_t at = 0;
    // Four characters a step: a character of zero sets the top bit of its lane, and the lowest lane so marked is the
    // first such character (the marks above it may be false, as a borrow runs upward).
    constexpr std::uint64_t ones = 0x0001000100010001;
    constexpr std::uint64_t tops = 0x8000800080008000;
    for (; at + sizeof(std::uint64_t) <= room; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + at, sizeof word);
        if (const std::uint64_t zeros = (word - ones) & ~word & tops)
            return at + static_cast<std::size_t>(std::countr_zero(zeros)) / 16 * sizeof(wchar_t) + sizeof(wchar_t);
    }
    for (; at + sizeof(wchar_t) <= room; at += sizeof(wchar_t)) {
        if (text[at] == 0 && text[at + 1] == 0)
            return at + sizeof(wchar_t);
    }
    return 0;
}

bool isLongValueMarker(const void* slotBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*>(slotBytes);
    return bytes[0] == 0 && bytes[1] == 0 && valueAs<std::uint32_t>(bytes + 2) == longValueMarkerWord;
}

void writeLongValueMarker(void* slotBytes)
{
    auto* bytes = static_cast<std::uint8_t*>(slotBytes);
    bytes[0] = 0;
    bytes[1] = 0;
    std::memcpy(bytes + 2, &longValueMarkerWord, sizeof longValueMarkerWord);
}

DSRecordValues::~DSRecordValues() = default;

std::uint64_t DSRecordValues::nextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

void DSRecordValues::release()
{
    if (--m_referenceCount == 0)
        delete this;
}

std::span<const std::uint8_t> DSRecordValues::getDefaultValue(NullConversion conversion, ValueType type)
{
    if (!conversion.databaseNullsToDefault && !conversion.otherNullsToDefault)
        return {};
    return defaultBytesOf(type);
}

std::span<const std::uint8_t> DSRecordValues::getDefaultValueForField(NullConversion conversion,
                                                                      const RDFieldDefinition& field)
{
    return getDefaultValue(conversion, field.getValueType());
}

std::span<const std::uint8_t> DSRecordValues::getConvertedNull(NullConversion conversion,
                                                               const RDFieldDefinition& field)
{
    const bool converts = (!field.isFormulaField() && conversion.databaseNullsToDefault) ||
                          (!field.isDatabaseField() && conversion.otherNullsToDefault);
    return converts ? defaultBytesOf(field.getValueType()) : std::span<const std::uint8_t>();
}

void DSRecordValues::setStoredBlock(StoredBlock which, std::vector<std::uint8_t> block)
{
    // Short values point into the block that they were read from.
    releaseValueArrays();
    noteBlockChange(which);
    storedBlock(which) = std::move(block);
}

std::span<std::uint8_t> DSRecordValues::allocateStoredBlock(StoredBlock which, std::uint32_t length)
{
    const std::span<std::uint8_t> block = storedBlockToFill(which, length);
    std::ranges::fill(block, 0);
    return block;
}

std::span<std::uint8_t> DSRecordValues::storedBlockToFill(StoredBlock which, std::uint32_t length)
{
    std::vector<std::uint8_t>& block = storedBlock(which);
    std::vector<std::uint8_t>& room = which == StoredBlock::formulas ? m_formulaRoom : m_valueRoom;
    noteBlockChange(which);
    if (block.empty() && !room.empty())
        block.swap(room);
    if (block.size() != length) {
        forgetLentValues();
        block.assign(length, 0);
    } else {
        forgetStates();
    }
    return block;
}

void DSRecordValues::zeroStoredBlockFrom(StoredBlock which, std::size_t offset)
{
    std::vector<std::uint8_t>& block = storedBlock(which);
    noteBlockChange(which);
    if (offset < block.size())
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(offset), block.end(), 0);
}

void DSRecordValues::returnStoredBlocks()
{
    releaseValueArrays();
    noteBlockChange(StoredBlock::values);
    if (!m_source)
        return;
    for (auto* block : {&m_valueBlock, &m_formulaBlock}) {
        if (!block->empty())
            m_source->freeRecordBlock(std::exchange(*block, {}));
    }
}

DSLongValueHolder& DSRecordValues::getMemoHolder(const DSFieldSlot& slot)
{
    if (m_memoHolders.size() <= slot.memoIndex)
        m_memoHolders.resize(slot.memoIndex + 1);
    auto& holder = m_memoHolders[slot.memoIndex];
    if (!holder)
        holder = std::make_unique<DSLongValueHolder>(slot.field, slot.recordOffset, slot.memoIndex);
    return *holder;
}

DSLongValueHolder* DSRecordValues::findMemoHolder(std::uint32_t memoIndex) const
{
    return memoIndex < m_memoHolders.size() ? m_memoHolders[memoIndex].get() : nullptr;
}

void DSRecordValues::getValuePointer(const DSFieldSlot& slot, void*& bytes, bool& isNull)
{
    typedValuePointer(slot, slot.field->getValueType(), bytes, isNull);
}

void DSRecordValues::typedValuePointer(const DSFieldSlot& slot, ValueType type, void*& bytes, bool& isNull)
{
    bytes = nullptr;
    isNull = true;
    const RDFieldDefinition& field = *slot.field;
    std::vector<std::uint8_t>& block =
        storedBlock(field.isFormulaField() ? StoredBlock::formulas : StoredBlock::values);
    if (block.empty())
        return;

    if (isPresent(block, slot.nullBit)) {
        // Most values have a fixed size of at most eight bytes: those are answered in place or from a copy of their
        // size, without the measures that a text takes.
        if (const std::size_t size = fixedValueSize(type)) {
            const std::uint32_t offset = slot.recordOffset;
            if (offset >= block.size() || size > block.size() - offset)
                return;
            std::uint8_t* at = block.data() + offset;
            isNull = false;
            if ((reinterpret_cast<std::uintptr_t>(at) & (valueAlignment(type) - 1)) == 0) {
                bytes = at;
                return;
            }
            bytes = alignedFixedCopy(slot, field.isFormulaField(), at, size);
            return;
        }
        // A text is measured once, for both the check and the copy.
        const std::size_t textBytes = isTextType(type) ? textBytesIn(block, slot.recordOffset) : 0;
        if (valueFitsBlock(block, slot.recordOffset, type, textBytes)) {
            bytes = alignedValue(slot, type, block, textBytes);
            isNull = false;
        }
        return;
    }

    const std::span<const std::uint8_t> defaultBytes =
        getConvertedNull(m_source ? m_source->getNullConversion() : NullConversion{}, field);
    if (defaultBytes.empty() || slot.recordOffset + defaultBytes.size() > block.size() ||
        slot.nullBit / 8 >= block.size())
        return;
    std::ranges::copy(defaultBytes, block.begin() + slot.recordOffset);
    block[slot.nullBit / 8] |= static_cast<std::uint8_t>(1u << (slot.nullBit % 8));
    bytes = alignedValue(slot, type, block, 0);
    isNull = false;
}

void* DSRecordValues::alignedFixedCopy(const DSFieldSlot& slot, bool formulas, const void* bytes, std::size_t size)
{
    std::vector<std::uint64_t>& copy = alignedCopyOf(slot, formulas);
    if (copy.empty())
        copy.assign(1, 0);
    copyRecordBytes(copy.data(), bytes, size);
    return copy.data();
}

std::vector<std::uint64_t>& DSRecordValues::alignedCopyOf(const DSFieldSlot& slot, bool formulas)
{
    const RDFieldDefinition* field = slot.field;
    const std::size_t index = field->isSummaryField() ? slot.storedIndex : slot.index;
    std::vector<AlignedCopy>& copies = formulas ? m_formulaCopies : m_valueCopies;
    if (copies.size() <= index)
        copies.resize(index + 1);
    AlignedCopy& copy = copies[index];
    if (!copy.field)
        copy.field = field;
    return copy.field == field ? copy.words : m_alignedCopies[field];
}

void* DSRecordValues::alignedValue(const DSFieldSlot& slot, ValueType type, std::span<std::uint8_t> block,
                                   std::size_t textBytes)
{
    const std::uint32_t offset = slot.recordOffset;
    std::uint8_t* bytes = block.data() + offset;
    const std::size_t alignment = valueAlignment(type);
    // Every alignment is a power of two.
    if ((reinterpret_cast<std::uintptr_t>(bytes) & (alignment - 1)) == 0)
        return bytes;
    // A text is copied with its terminator, and with room for the reference that a long one leaves in its slot.
    const std::size_t room = block.size() - offset;
    std::size_t size = fixedValueSize(type);
    if (size == 0) {
        size = std::max(std::min<std::size_t>(room, spilledStringReferenceSize),
                        textBytes != 0 ? textBytes : textBytesIn(block, offset));
    }
    // The copy keeps its place for the field while it is large enough, so a value object made for it stays good.
    std::vector<std::uint64_t>& copy = alignedCopyOf(slot, slot.field->isFormulaField());
    // A text's copy has room for the longest that its slot can hold, so that it need not move for a longer one.
    const std::size_t capacity = isTextType(type) ? std::max(size, room) : size;
    const std::size_t words = (capacity + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
    if (copy.size() * sizeof(std::uint64_t) < size)
        copy.assign(words, 0);
    copyRecordBytes(copy.data(), bytes, size);
    return copy.data();
}

const DSFieldSlot* DSRecordValues::lookUpSlot(RDFieldDefinition& field, const DSFieldSlot* slot) const
{
    if (slot)
        return slot;
    return m_source ? m_source->findFieldSlot(field) : nullptr;
}

Status DSRecordValues::getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy,
                                     const RDFieldFormat* /*format*/, bool /*preferStored*/, const DSFieldSlot* slot,
                                     DSRecordWindow* /*window*/)
{
    value = nullptr;
    slot = lookUpSlot(field, slot);
    if (!slot)
        return Status::ok;
    return getStoredValue(field, *slot, value, wantCopy);
}

Status DSRecordValues::getStoredValue(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value,
                                      bool wantCopy)
{
    value = nullptr;
    // The type is read once for the whole lookup: it is a virtual call, and this runs for every value of every record.
    const ValueType type = field.getValueType();
    const bool isLong = isMemoType(type) || isBlobType(type);
    // With every part loaded that the field could need, there is nothing to load.
    if (!m_databaseLoaded || !m_formulasLoaded || (isLong && !m_memosLoaded))
        RETURN_IF_ERROR(ensurePartLoaded(field));
    if (isLong) {
        RETURN_IF_ERROR(getMemoValue(field, slot, value));
    } else {
        if (m_values.empty()) {
            m_values.resize(getStoredSlotCount());
            m_states.assign(m_values.size(), ValueState::notLookedUp);
        }
        const std::size_t index = field.isSummaryField() ? slot.storedIndex : slot.index;
        if (index >= m_values.size())
            return Status::ok;

        ValueState& state = m_states[index];
        m_statesTouched = true;
        const bool isText = type == ValueType::string;
        // A slot's value object is the field's own; another field at the same index (a table that numbers two
        // blocks alike) is looked up afresh rather than answered with the wrong value. A short text is answered
        // again as any other value; a long one is not kept here, and is looked up each time.
        if (state == ValueState::lookedUp && m_values[index] && m_values[index]->getField() == &field) {
            value = m_values[index];
            m_valuesLent = true;
        } else if (state == ValueState::lookedUp) {
            state = ValueState::notLookedUp;
            return getStoredValue(field, slot, value, wantCopy);
        } else if (state == ValueState::notLookedUp) {
            void* bytes = nullptr;
            bool isNull = true;
            typedValuePointer(slot, type, bytes, isNull);
            if (isNull) {
                state = ValueState::null;
                return Status::ok;
            }
            // Only a field declared long enough to hold a long text can hold its marker.
            if (isText && field.getLength() >= static_cast<std::int32_t>(longValueLimit) && isLongValueMarker(bytes)) {
                RETURN_IF_ERROR(getLongString(field, slot, value));
                // The long text lives in m_longValues: m_values may hold an earlier record's short one.
                return wantCopy && value ? copyValue(FieldValueRef(value), value) : Status::ok;
            }
            FieldValueRef& cached = m_values[index];
            const void* cachedBytes = nullptr;
            // A value object is kept across records only while it points at the same place in the same block.
            if (!cached || cached->getField() != &field || failed(cached->getValue(cachedBytes)) ||
                cachedBytes != bytes)
                cached = FieldValueRef(new DSFieldDataValue(&field, bytes));
            value = cached;
            m_valuesLent = true;
            state = ValueState::lookedUp;
        } else {
            state = ValueState::null;
            return Status::ok;
        }
    }
    if (wantCopy && value)
        return copyValue(FieldValueRef(value), value);
    return Status::ok;
}

Status DSRecordValues::getStoredBytes(RDFieldDefinition& field, const DSFieldSlot& slot, const void*& bytes)
{
    bytes = nullptr;
    const ValueType type = field.getValueType();
    // A text may lie outside the record, and a memo or BLOB always does: those take the whole lookup.
    if (fixedValueSize(type) == 0) {
        FieldValueRef value;
        RETURN_IF_ERROR(getStoredValue(field, slot, value, false));
        return value ? value->getValue(bytes) : Status::ok;
    }
    if (!m_databaseLoaded || !m_formulasLoaded)
        RETURN_IF_ERROR(ensurePartLoaded(field));
    // A slot beyond the record's stored slots has no value, as getStoredValue answers.
    const std::size_t index = field.isSummaryField() ? slot.storedIndex : slot.index;
    if (index >= (m_values.empty() ? getStoredSlotCount() : m_values.size()))
        return Status::ok;
    // A present value that lies whole in its block on its type's boundary is answered in place, with no further
    // call: most of the values read. A null, a value off its boundary and a record without the block take the lookup.
    const std::vector<std::uint8_t>& block =
        storedBlock(field.isFormulaField() ? StoredBlock::formulas : StoredBlock::values);
    const std::uint32_t offset = slot.recordOffset;
    if (isPresent(block, slot.nullBit) && offset < block.size() && fixedValueSize(type) <= block.size() - offset) {
        const std::uint8_t* at = block.data() + offset;
        if ((reinterpret_cast<std::uintptr_t>(at) & (valueAlignment(type) - 1)) == 0) {
            bytes = at;
            return Status::ok;
        }
    }
    void* found = nullptr;
    bool isNull = true;
    typedValuePointer(slot, type, found, isNull);
    if (!isNull)
        bytes = found;
    return Status::ok;
}

Status DSRecordValues::copyValue(const FieldValueRef& value, FieldValueRef& copy)
{
    const void* bytes = nullptr;
    RETURN_IF_ERROR(value->getValue(bytes));
    copy = makeCopy(value->getField(), bytes, value->comparesAsString());
    return Status::ok;
}

FieldValueRef DSRecordValues::makeCopy(RDFieldDefinition* field, const void* bytes, bool asText)
{
    if (!asText || !bytes)
        return FieldValueRef(new DSCachedDataValue(field, bytes));
    auto* text = new DSCachedDataValue(field, ValueBytes(ValueType::string, bytes));
    text->setCompareAsString(true);
    return FieldValueRef(text);
}

std::vector<std::unique_ptr<DSLongValueHolder>>& DSRecordValues::longHolders(const RDFieldDefinition& field)
{
    return field.isFormulaField() ? m_formulaLongHolders : m_valueLongHolders;
}

Status DSRecordValues::getLongString(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value)
{
    if (m_longValues.empty())
        m_longValues.resize(getStoredSlotCount());
    auto& holders = longHolders(field);
    // A holder is found by its field: no name is compared for a record.
    auto found = std::ranges::find_if(holders, [&](const auto& holder) { return holder->getField() == &field; });
    DSLongValueHolder* holder = found == holders.end() ? nullptr : found->get();
    if (!holder) {
        auto made = std::make_unique<DSLongValueHolder>(&field, slot.recordOffset);
        RETURN_IF_ERROR(loadLongValue(*made));
        holder = holders.emplace_back(std::move(made)).get();
    }
    if (holder->getLength() == 0)
        return Status::ok;

    if (holder->getBytes())
        value = FieldValueRef(new DSFieldDataValue(&field, holder->getBytes()));
    else
        value = FieldValueRef(new DSSpilledDataValue(
            SRSpilledField{&field, holder->getSource(), holder->getLength(), holder->getPosition()}));
    if (slot.index < m_longValues.size())
        m_longValues[slot.index] = value;
    return Status::ok;
}

Status DSRecordValues::getMemoValue(RDFieldDefinition& field, const DSFieldSlot& slot, FieldValueRef& value)
{
    if (m_memoValues.empty() && m_source)
        m_memoValues.resize(m_source->getRecordSlotCounts().memoSlotCount);
    if (slot.memoIndex >= m_memoValues.size())
        return Status::ok;

    FieldValueRef& memo = m_memoValues[slot.memoIndex];
    if (!memo) {
        DSLongValueHolder* holder = findMemoHolder(slot.memoIndex);
        if (holder && holder->getLength() != 0) {
            holder->setMemoIndex(slot.memoIndex);
            if (holder->getBytes())
                memo = FieldValueRef(new DSFieldDataValue(&field, holder->getBytes()));
            else
                memo = FieldValueRef(new DSSpilledDataValue(
                    SRSpilledField{&field, holder->getSource(), holder->getLength(), holder->getPosition()}));
        } else if (m_source && m_source->getNullConversion().databaseNullsToDefault) {
            const std::span<const std::uint8_t> defaultBytes = defaultBytesOf(field.getValueType());
            if (!defaultBytes.empty())
                memo = FieldValueRef(new DSFieldDataValue(&field, defaultBytes.data()));
        }
    }
    value = memo;
    if (slot.index < m_states.size()) {
        m_states[slot.index] = ValueState::lookedUp;
        m_statesTouched = true;
    }
    return Status::ok;
}

Status DSRecordValues::ensurePartLoaded(const RDFieldDefinition& /*field*/)
{
    return Status::ok;
}

Status DSRecordValues::loadLongValue(DSLongValueHolder& /*holder*/)
{
    return Status::ok;
}

std::uint16_t DSRecordValues::getStoredSlotCount() const
{
    return m_source ? m_source->getRecordSlotCounts().storedSlotCount : 0;
}

void DSRecordValues::setPartsLoaded(bool loaded)
{
    m_databaseLoaded = loaded;
    m_formulasLoaded = loaded;
    m_memosLoaded = loaded;
    if (loaded)
        return;
    forgetStates();
    releaseLongValues();
    m_valueLongHolders.clear();
    m_formulaLongHolders.clear();
    std::ranges::fill(m_formulaBlock, 0);
}

void DSRecordValues::forgetStoredValue(const DSFieldSlot& slot)
{
    const std::size_t index = slot.field && slot.field->isSummaryField() ? slot.storedIndex : slot.index;
    if (index < m_states.size())
        m_states[index] = ValueState::notLookedUp;
}

void DSRecordValues::releaseValueArrays()
{
    m_values.clear();
    m_states.clear();
}

void DSRecordValues::forgetStates()
{
    if (!m_statesTouched)
        return;
    std::ranges::fill(m_states, ValueState::notLookedUp);
    m_statesTouched = false;
}

void DSRecordValues::forgetLentValues()
{
    // A value that a caller still holds keeps what it had; the buffer makes a new one for the next record. None is
    // held where none has been handed out since the last look.
    if (m_valuesLent) {
        for (FieldValueRef& value : m_values)
            if (value && value->getRefCount() > 1)
                value = nullptr;
        m_valuesLent = false;
    }
    forgetStates();
}

void DSRecordValues::releaseLongValues()
{
    m_longValues.clear();
}

void DSRecordValues::clear()
{
    clearForNextRecord();
    releaseValueArrays();
    m_valueCopies.clear();
    m_formulaCopies.clear();
    m_alignedCopies.clear();
}

void DSRecordValues::clearForNextRecord()
{
    m_databaseLoaded = false;
    m_formulasLoaded = false;
    m_memosLoaded = false;
    m_memoValues.clear();
    m_memoHolders.clear();
    releaseLongValues();
    forgetLentValues();
    m_valueLongHolders.clear();
    m_formulaLongHolders.clear();
}

void DSRecordValues::clearKeepingRoom()
{
    clearForNextRecord();
    // The blocks are empty, as clear leaves them; their room waits for the next record's.
    m_valueRoom.clear();
    m_formulaRoom.clear();
    // The value block's bytes go aside whole, and the next hand-out takes them back as they are.
    const bool expansionHeld = m_savedExpansion.changes == m_valueFills;
    noteBlockChange(StoredBlock::values);
    if (expansionHeld)
        m_savedExpansion.changes = m_valueFills;
    m_valueBlock.swap(m_valueRoom);
    m_formulaBlock.swap(m_formulaRoom);
}

} // namespace zentyr
