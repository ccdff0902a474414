/*
 * Turns the records of the oldest files into current ones. The constructor pairs each current
 * field with its old slot, and fetch passes this object to the old records' reader, for which
 * convertDatabasePart copies texts and fixed-size values into the block. Memos and blobs take two
 * steps: the conversion only notes their positions in m_memos, from which readMemos or
 * fetchMemoAndBlobFields then loads the values. Those notes belong to the record fetched last.
 */
#include "records/saved/DSLegacyRecordSource.h"

#include "fields/RDFieldDefinition.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSLongValueHolder.h"
#include "records/buffers/DSRecordBuffer.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

/// The most bytes of an old text, as of a text in a current record.
constexpr std::size_t longestOldText = longestTextInRecord;

// Bits count from the lowest of each byte: bit 10 is mask 4 of byte 1. A bit beyond the block
// reads as not set.
bool bitSet(std::span<const std::uint8_t> block, std::uint16_t bit)
{
    return bit / 8u < block.size() && (block[bit / 8u] & (1u << (bit % 8u))) != 0;
}

void setBit(std::span<std::uint8_t> block, std::uint16_t bit)
{
    if (bit / 8u < block.size())
        block[bit / 8u] |= static_cast<std::uint8_t>(1u << (bit % 8u));
}

/// The old NUL-ended text at the offset as UTF-16 with its terminator, cut to `room` bytes; false when it does not fit
/// at all.
bool putText(std::span<const std::uint8_t> record, std::size_t offset, std::span<std::uint8_t> place)
{
    if (place.size() < sizeof(wchar_t))
        return false;
    // The offset must lie inside the record, or the subtraction would wrap. A text without a NUL
    // ends with the record or at longestOldText.
    const std::span<const std::uint8_t> rest = record.subspan(offset, std::min(record.size() - offset, longestOldText));
    const std::size_t length = std::ranges::find(rest, std::uint8_t{0}) - rest.begin();
    const std::wstring text = toWide(std::string_view(reinterpret_cast<const char*>(rest.data()), length));
    // One character is kept back for the terminator: a place of 10 bytes takes at most 4
    // characters of two bytes.
    const std::size_t characters = std::min(text.size(), place.size() / sizeof(wchar_t) - 1);
    std::memcpy(place.data(), text.data(), characters * sizeof(wchar_t));
    std::memset(place.data() + characters * sizeof(wchar_t), 0, sizeof(wchar_t));
    return true;
}

} // namespace

DSLegacyRecordSource::DSLegacyRecordSource(DSLegacySavedRecords& records, std::vector<RecordFieldEntry> entries)
    : m_records(records)
{
    std::uint16_t memos = 0;
    for (const RecordFieldEntry& entry : entries) {
        if (!entry.field)
            continue;
        // The ordinal counts the memos and blobs among all entries, even those that the old file
        // has no slot for. With memo A lacking a slot and memo B after it, B still gets ordinal 1.
        const bool isMemo = entry.field->isMemoType() || entry.field->isBlobType();
        if (const DSFieldSlotItem* slot = records.databaseSlots().find(entry.field))
            m_moves.push_back({.entry = entry,
                               .oldBit = slot->getIndex(),
                               .oldOffset = slot->getByteOffset(),
                               .memoOrdinal = isMemo ? memos : std::uint16_t{0}});
        if (isMemo)
            ++memos;
    }
}

Status DSLegacyRecordSource::rewind()
{
    m_records.releaseCache();
    return Status::ok;
}

Status DSLegacyRecordSource::fetch(DSRecordBuffer& record, bool& taken)
{
    const std::span<const std::uint8_t> constBlock = record.getStoredBlock(StoredBlock::values);
    const std::span block(const_cast<std::uint8_t*>(constBlock.data()), constBlock.size());
    // The conversion appends to this list, so without the clearing the places of the record before
    // would be loaded again.
    m_memos.clear();
    RETURN_IF_ERROR(m_records.readRecord(*this, block, {}, taken, true));
    return taken ? readMemos(block) : Status::ok;
}

Status DSLegacyRecordSource::readMemos(std::span<std::uint8_t> block)
{
    m_memoBytes.clear();
    m_spilled.clear();
    for (const MemoPlace& memo : m_memos) {
        DSLongValueHolder holder(const_cast<RDFieldDefinition*>(memo.move->entry.field), memo.move->entry.offset);
        RETURN_IF_ERROR(m_records.loadMemoValue(memo.move->entry.field, memo.position, memo.present, holder));
        // The holder gives its value as plain bytes or as a global memory block. Either is copied,
        // since the holder ends with this turn of the loop; with neither, the value counts as
        // empty.
        std::vector<std::byte> bytes;
        if (const std::uint8_t* text = holder.getBytes()) {
            const auto* start = reinterpret_cast<const std::byte*>(text);
            bytes.assign(start, start + holder.getLength());
        } else if (HGLOBAL global = holder.getGlobalHandle()) {
            const LockedGlobal<std::byte> locked(global);
            if (!locked.get())
                return reportError(Status::memoryFull);
            bytes.assign(locked.get(), locked.get() + holder.getLength());
        }
        // The presence bit says whether a value is kept beside the record.
        const std::uint16_t bit = memo.move->entry.presenceBit;
        if (bit / 8u < block.size()) {
            const auto mask = static_cast<std::uint8_t>(1u << (bit % 8u));
            block[bit / 8u] =
                static_cast<std::uint8_t>(bytes.empty() ? block[bit / 8u] & ~mask : block[bit / 8u] | mask);
        }
        // An empty value adds to neither list, so that an index means the same value in
        // m_memoBytes and m_spilled, as the loop below needs.
        if (!bytes.empty())
            m_memoBytes.push_back(std::move(bytes));
        else
            continue;
        m_spilled.push_back({.fieldId = memo.move->memoOrdinal});
    }
    // The spans are made once the bytes no longer move.
    for (std::size_t index = 0; index < m_spilled.size(); ++index)
        m_spilled[index].bytes = m_memoBytes[index];
    return Status::ok;
}

Status DSLegacyRecordSource::convertDatabasePart(std::span<const std::uint8_t> record, std::span<std::uint8_t> block)
{
    for (const Move& move : m_moves) {
        const RDFieldDefinition& field = *move.entry.field;
        const ValueType type = field.getValueType();
        // Testing the offset here keeps the later subtractions from the record's size from
        // wrapping.
        const bool present = bitSet(record, move.oldBit) && move.oldOffset < record.size();
        if (isMemoType(type) || isBlobType(type)) {
            std::uint32_t position = 0;
            const bool whole = present && record.size() - move.oldOffset >= sizeof position;
            if (whole)
                std::memcpy(&position, record.data() + move.oldOffset, sizeof position);
            // An absent memo is noted too, so that readMemos clears its presence bit. The note
            // points into m_moves, which must not change while notes are held.
            m_memos.push_back({.move = &move, .position = position, .present = whole});
            continue;
        }
        if (!present || move.entry.offset >= block.size())
            continue;
        const std::span<std::uint8_t> place = block.subspan(move.entry.offset);
        bool put = false;
        if (type == ValueType::string) {
            // A text has its field's length, up to the most that a record holds: a longer one is cut there and
            // leaves the values after it, and the end of the record, alone.
            const std::size_t room =
                std::min({place.size(), static_cast<std::size_t>(std::max(field.getLength(), 0)), longestTextInRecord});
            // A field length of zero or less leaves no room, so putText writes nothing and the
            // presence bit is not set here.
            put = putText(record, move.oldOffset, place.first(room));
        } else if (const std::size_t size = fixedValueSize(type);
                   size != 0 && record.size() - move.oldOffset >= size && place.size() >= size) {
            // Copied byte for byte, and only when the whole value lies inside both the old record
            // and the block.
            std::memcpy(place.data(), record.data() + move.oldOffset, size);
            put = true;
        }
        if (put)
            setBit(block, move.entry.presenceBit);
    }
    return Status::ok;
}

Status DSLegacyRecordSource::convertFormulaPart(std::span<const std::uint8_t> /*formulas*/,
                                                std::span<std::uint8_t> /*block*/)
{
    // The first pass computes the formulas of the records again: only their database values are taken.
    return Status::ok;
}

// Loads into the record's own holders, and must follow the fetch of the same record, whose
// positions it uses.
Status DSLegacyRecordSource::fetchMemoAndBlobFields(DSRecordBuffer& record)
{
    const RecordBufferSource* source = record.getDataSource();
    for (const MemoPlace& memo : m_memos) {
        const RDFieldDefinition& field = *memo.move->entry.field;
        // The slot comes from the record's source, not from the entries given to the constructor.
        // A field without one is skipped, as is every field when the record has no source.
        const DSFieldSlot* slot = source ? source->findFieldSlot(field) : nullptr;
        if (!slot)
            continue;
        RETURN_IF_ERROR(m_records.loadMemoValue(&field, memo.position, memo.present, record.getMemoHolder(*slot)));
    }
    return Status::ok;
}

} // namespace zentyr
