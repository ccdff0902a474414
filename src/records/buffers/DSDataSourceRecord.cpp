/*
 * Holds the source-level values in two independent sides and answers field requests from them.
 * getFieldValue swaps the caller's slot for one with the side's own offset, and typedValuePointer
 * then supplies bytes from the value blocks or leaves the work to the base class when the side is
 * packed. computeLayout serves resetSide, packSide and unpackSide alike and works from the
 * analysed fields, so setFields has to come before them. setValueBlock, clearSide and unpackSide
 * call releaseValueArrays before they touch the blocks, because lent values point into them.
 */
#include "records/buffers/DSDataSourceRecord.h"

#include "fields/RDFieldDefinition.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

bool isSet(std::span<const std::uint8_t> block, std::uint32_t bit)
{
    return isPresent(block, bit);
}

void setBit(std::span<std::uint8_t> block, std::uint32_t bit, bool on)
{
    // A bit beyond the block is ignored, which lets packSide clear bits without first checking the
    // block's length.
    if (bit / 8 >= block.size())
        return;
    // Bit 10, for example, is mask 4 in byte 1.
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    block[bit / 8] = on ? block[bit / 8] | mask : block[bit / 8] & ~mask;
}

/// Only values that stay the same for the whole run are kept here, and never a memo or BLOB.
bool takesPart(const DSFieldSlot& slot)
{
    const RDFieldDefinition* field = slot.field;
    return field && field->isEvaluatedBeforeReadingRecords() && !field->isMemoType() && !field->isBlobType();
}

} // namespace

DSDataSourceRecord::~DSDataSourceRecord() = default;

DSDataSourceRecord::Side DSDataSourceRecord::sideOf(const RDFieldDefinition& field)
{
    // Special fields count as others, together with the database fields.
    return field.isFormulaField() ? Side::formulas : Side::others;
}

Status DSDataSourceRecord::getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy,
                                         const RDFieldFormat* format, bool preferStored, const DSFieldSlot* slot,
                                         DSRecordWindow* window)
{
    value = nullptr;
    slot = lookUpSlot(field, slot);
    // A field without a slot is no error: the caller gets Status::ok and a null value.
    if (!slot)
        return Status::ok;
    SideState& side = state(sideOf(field));
    if (const auto local = side.localSlots.find(&field); local != side.localSlots.end()) {
        slot = &local->second;
    } else if (side.offsets && slot->nullBit < side.offsets->size() && (*side.offsets)[slot->nullBit] >= 0) {
        // The side's offsets may differ from the analysed slot's. If the slot says 12 and the
        // side's entry for its null bit says 20, the copy reads at 20. The field's shared slot
        // stays untouched.
        DSFieldSlot made = *slot;
        made.recordOffset = static_cast<std::uint32_t>((*side.offsets)[slot->nullBit]);
        // The map keeps its elements in place when it grows, so this pointer holds until the
        // side's slots are cleared.
        slot = &side.localSlots.emplace(&field, made).first->second;
    }
    return DSRecordValues::getFieldValue(field, value, wantCopy, format, preferStored, slot, window);
}

void DSDataSourceRecord::clear()
{
    DSRecordValues::clear();
    // The cached slots are made again on the next request, from whatever offsets the side has
    // then.
    m_formulaSide.localSlots.clear();
    m_otherSide.localSlots.clear();
}

std::uint16_t DSDataSourceRecord::getStoredSlotCount() const
{
    return getDataSource() ? getDataSource()->getRecordSlotCounts().sourceLevelSlotCount : 0;
}

const std::vector<std::int32_t>* DSDataSourceRecord::getOffsets(Side side) const
{
    const SideState& own = state(side);
    return own.offsets ? &*own.offsets : nullptr;
}

void DSDataSourceRecord::setOffsets(Side side, std::vector<std::int32_t> offsets)
{
    SideState& own = state(side);
    // A cached slot carries the old offset and would go on reading there.
    own.localSlots.clear();
    own.offsets = std::move(offsets);
}

void DSDataSourceRecord::setValueBlock(Side side, std::uint16_t index, std::optional<std::vector<std::uint8_t>> block)
{
    SideState& own = state(side);
    // Values lent out point into the blocks.
    releaseValueArrays();
    // Storing at index 5 in a side of three blocks grows it to six; the entries between hold no
    // value.
    if (own.values.size() <= index)
        own.values.resize(index + 1u);
    own.values[index] = std::move(block);
}

const std::vector<std::uint8_t>* DSDataSourceRecord::getValueBlock(Side side, std::uint16_t index) const
{
    const SideState& own = state(side);
    return index < own.values.size() && own.values[index] ? &*own.values[index] : nullptr;
}

bool DSDataSourceRecord::isUnpacked(Side side) const
{
    // Entries count even when they hold no value, so a side fresh from resetSide is unpacked as
    // soon as it has an index.
    return getStoredBlock(blockOf(side)).empty() && !state(side).values.empty();
}

void DSDataSourceRecord::clearSide(Side side)
{
    SideState& own = state(side);
    releaseValueArrays();
    own.values.clear();
    own.offsets.reset();
    own.localSlots.clear();
    own.blockLength = 0;
    setStoredBlock(blockOf(side), {});
}

Status DSDataSourceRecord::resetSide(Side side)
{
    // Dropping the offsets first matters: computeLayout returns at once when a side has offsets
    // and no lengths are asked for.
    clearSide(side);
    computeLayout(side, nullptr, {});
    SideState& own = state(side);
    own.values.resize(own.offsets ? own.offsets->size() : 0);
    own.blockLength = side == Side::formulas ? m_fields.formulaBlockLength : m_fields.otherBlockLength;
    return Status::ok;
}

// Works on a local copy of the offsets, indexed by null bit, and stores it only if the side had
// none. Lengths are filled in the same pass because measuring a text in a packed block needs its
// offset.
void DSDataSourceRecord::computeLayout(Side side, std::vector<std::int32_t>* lengths,
                                       std::span<const std::uint8_t> block)
{
    SideState& own = state(side);
    const bool hadOffsets = own.offsets.has_value();
    if (hadOffsets && !lengths)
        return;
    const std::uint16_t slotCount = side == Side::formulas ? m_fields.formulaSlotCount : m_fields.otherSlotCount;
    // Covers both the analysed slots and the offsets already held, so that neither kind of index
    // falls outside.
    const std::size_t count = std::max<std::size_t>(slotCount, hadOffsets ? own.offsets->size() : 0);
    std::vector<std::int32_t> offsets = hadOffsets ? *own.offsets : std::vector<std::int32_t>();
    offsets.resize(count, noOffset);
    if (lengths)
        lengths->assign(count, noOffset);

    const auto place = [&](const DSFieldSlot& slot, bool keepsEarlierOffset) {
        const std::uint16_t index = slot.nullBit;
        if (offsets.size() <= index) {
            offsets.resize(index + 1u, noOffset);
            if (lengths)
                lengths->resize(index + 1u, noOffset);
        }
        const std::int32_t earlier = offsets[index];
        // Formulas keep the offsets the side already has. A special field keeps its earlier one
        // only if it is above 0; with 0 or -1 the slot's own offset is used.
        const bool keeps = hadOffsets && (side == Side::formulas || (keepsEarlierOffset && earlier > 0));
        if (!keeps)
            offsets[index] = static_cast<std::int32_t>(slot.recordOffset);
        if (!lengths)
            return;
        const RDFieldDefinition& field = *slot.field;
        std::size_t length = fixedValueSize(field.getValueType());
        // A size of 0 from fixedValueSize means the length depends on the value.
        if (length == 0) {
            // A text takes what its value takes, or else what the field declares.
            length = static_cast<std::size_t>(std::max(0, field.getLength()));
            if (isSet(block, index) && offsets[index] >= 0) {
                // A text that does not end within the block is no value: 0 says so.
                length = textBytesIn(block, static_cast<std::size_t>(offsets[index]));
            } else if (index < own.values.size() && own.values[index]) {
                // While packing there is no block to measure, so the unpacked value is measured
                // instead. If no text is found there, the declared length stands.
                const std::vector<std::uint8_t>& value = *own.values[index];
                if (const std::size_t text = textBytesIn(value, 0))
                    length = text;
            }
        }
        (*lengths)[index] = static_cast<std::int32_t>(length);
    };
    if (side == Side::formulas) {
        for (const DSFieldSlot& slot : m_fields.formulas)
            if (slot.field)
                place(slot, false);
    } else {
        for (const DSFieldSlot& slot : m_fields.constants)
            if (takesPart(slot))
                place(slot, false);
        for (const DSFieldSlot& slot : m_fields.specials)
            if (takesPart(slot))
                place(slot, true);
    }
    if (!hadOffsets)
        own.offsets = std::move(offsets);
}

Status DSDataSourceRecord::packSide(Side side, std::vector<std::uint8_t>& block)
{
    block.clear();
    SideState& own = state(side);
    const std::span<const std::uint8_t> packed = getStoredBlock(blockOf(side));
    // A packed block takes precedence and is copied unchanged.
    if (!packed.empty()) {
        block.assign(packed.begin(), packed.end());
        return Status::ok;
    }
    const bool hasValues = std::ranges::any_of(own.values, [](const auto& value) { return value.has_value(); });
    if (!own.offsets || !hasValues)
        return Status::ok;
    std::vector<std::int32_t> lengths;
    computeLayout(side, &lengths, {});
    // Starts from zeros, so gaps between values have fixed contents and indexes beyond the value
    // blocks read as absent.
    block.assign(own.blockLength, 0);
    for (std::size_t index = 0; index < own.values.size(); ++index) {
        const auto bit = static_cast<std::uint32_t>(index);
        const std::int32_t offset = index < own.offsets->size() ? (*own.offsets)[index] : noOffset;
        const auto& value = own.values[index];
        // A value without an offset inside the block cannot be stored and is marked absent.
        if (!value || offset < 0 || static_cast<std::size_t>(offset) >= block.size()) {
            setBit(block, bit, false);
            continue;
        }
        const std::size_t wanted =
            index < lengths.size() && lengths[index] >= 0 ? static_cast<std::size_t>(lengths[index]) : value->size();
        // The smallest of the three keeps the copy within both buffers. With 10 bytes wanted, 6 in
        // the value and 4 left in the block, 4 are copied.
        const std::size_t count = std::min({wanted, value->size(), block.size() - static_cast<std::size_t>(offset)});
        std::memcpy(block.data() + offset, value->data(), count);
        setBit(block, bit, true);
    }
    return Status::ok;
}

Status DSDataSourceRecord::unpackSide(Side side, const std::vector<std::uint8_t>* block, bool keepAll)
{
    SideState& own = state(side);
    const std::span<const std::uint8_t> ownBlock = getStoredBlock(blockOf(side));
    // A copy is needed because the side's own packed block is emptied below, before the values are
    // taken from it.
    const std::vector<std::uint8_t> source =
        block ? *block : std::vector<std::uint8_t>(ownBlock.begin(), ownBlock.end());
    releaseValueArrays();
    own.values.clear();
    std::vector<std::int32_t> lengths;
    // Has to run before the values are sized, since it may be what creates the offsets. The old
    // values are gone by now, so text lengths come from the block or the declaration.
    computeLayout(side, &lengths, source);
    own.values.resize(own.offsets ? own.offsets->size() : 0);
    own.blockLength = static_cast<std::uint32_t>(source.size());
    // The packed form wins wherever both exist, so leaving it would hide the new value blocks.
    setStoredBlock(blockOf(side), {});

    std::size_t limit = own.values.size();
    if (side == Side::others && !keepAll) {
        // The special fields are filled afresh for each run; only the database fields are taken.
        if (std::ranges::none_of(m_fields.constants, takesPart))
            return Status::ok;
        // Stops at the first special field's null bit. If that is 4, indexes 0 to 3 are taken and
        // the rest keep their empty entries.
        if (!m_fields.specials.empty())
            limit = std::min<std::size_t>(limit, m_fields.specials.front().nullBit);
    }
    for (std::size_t index = 0; index < limit; ++index) {
        const std::int32_t offset = (*own.offsets)[index];
        if (offset < 0 || !isSet(source, static_cast<std::uint32_t>(index)))
            continue;
        // The block comes from the file: a value must lie whole within it.
        const std::size_t length = index < lengths.size() && lengths[index] >= 0 ? lengths[index] : 0;
        // Length 0 also stands for a text that does not end within the block. An offset of 90 with
        // length 12 fails in a block of 100 bytes, since it would end at 102.
        if (length == 0 || static_cast<std::size_t>(offset) + length > source.size()) {
            // Values already taken from this block go too, so no half-filled side remains.
            clearSide(side);
            return reportError(StreamError::invalidData);
        }
        own.values[index].emplace(source.begin() + offset,
                                  source.begin() + offset + static_cast<std::ptrdiff_t>(length));
    }
    return Status::ok;
}

void DSDataSourceRecord::typedValuePointer(const DSFieldSlot& slot, ValueType type, void*& bytes, bool& isNull)
{
    const Side side = sideOf(*slot.field);
    SideState& own = state(side);
    // Only an unpacked side is answered here; the base class reads the packed block.
    if (!getStoredBlock(blockOf(side)).empty() || own.values.empty())
        return DSRecordValues::typedValuePointer(slot, type, bytes, isNull);
    bytes = nullptr;
    isNull = true;
    const std::uint16_t index = slot.nullBit;
    if (index < own.values.size() && own.values[index]) {
        bytes = own.values[index]->data();
        isNull = false;
        return;
    }
    // A missing value may still have a replacement under the data source's null conversion.
    // Without a data source the default conversion applies.
    const std::span<const std::uint8_t> converted =
        getConvertedNull(getDataSource() ? getDataSource()->getNullConversion() : NullConversion{}, *slot.field);
    if (converted.empty())
        return;
    if (own.values.size() <= index)
        own.values.resize(index + 1u);
    // The replacement is kept as the field's value, so the pointer given out refers to bytes this
    // record owns and the next request finds them above.
    own.values[index].emplace(converted.begin(), converted.end());
    bytes = own.values[index]->data();
    isNull = false;
}

} // namespace zentyr
