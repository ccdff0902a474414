/*
 * Fills record buffers with random values for a report's database fields. The constructor turns
 * the slots of the state's database record into a list of entries; fetch walks that list, has
 * makeValue write a value into the record's value block and then sets the field's presence bit. A
 * counter shared by fetch and rewind ends the records after recordCount, until rewind sets it back
 * to 0.
 */
#include "records/source/DSDummyRecordSource.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/state/DSReportState.h"
#include "records/state/DSStateItem.h"
#include "support/dates/Dates.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace zentyr {
namespace {

/// The texts of string fields: runs of the string table, one for each string field in turn.
struct StringGroup
{
    // A text's number runs from base to base + count - 1, so {16990, 14} covers 16990 to 17003.
    std::uint16_t base;
    std::uint16_t count;
};
constexpr std::array<StringGroup, 9> stringGroups{{
    {16990, 14},
    {24159, 7},
    {24352, 9},
    {21137, 11},
    {20555, 7},
    {22180, 11},
    {22285, 10},
    {17356, 7},
    {23283, 5},
}};
constexpr StringGroup memoGroup{22200, 6};

/// The most bytes of a made-up text, as of any text in a record.
constexpr std::size_t longestText = 512;

template <typename Value>
void put(std::byte* place, Value value)
{
    // Copied as bytes because a field's offset in the record need not be aligned for Value.
    std::memcpy(place, &value, sizeof value);
}

std::uint32_t secondsNow()
{
    return static_cast<std::uint32_t>(getNowSecondOfDay());
}

void putText(std::byte* place, std::size_t room, const std::wstring& text)
{
    // Room is counted in bytes and a character takes two, with one character kept back for the
    // zero: 20 bytes hold 9 characters, and 512 or more hold 255.
    const std::size_t characters = std::min(text.size(), (std::min(room, longestText) / 2) - 1);
    std::memcpy(place, text.data(), characters * 2);
    put<wchar_t>(place + characters * 2, L'\0');
}

} // namespace

DSDummyRecordSource::DSDummyRecordSource(const DSReportState& state)
{
    for (const DSFieldSlotItem* slot : state.recordDatabaseView())
        m_entries.push_back(
            {.field = slot->getField(), .presenceBit = slot->getIndex(), .offset = slot->getByteOffset()});
}

bool DSDummyRecordSource::makeValue(const RecordFieldEntry& entry, std::size_t stringFieldIndex, std::byte* place,
                                    std::size_t room)
{
    const int random = std::rand();
    switch (entry.field->getValueType()) {
    // std::rand never gives a negative number, and the masks clear the sign bit for the signed
    // types: 200 becomes 72 here instead of turning negative.
    case ValueType::int8: put<std::uint8_t>(place, static_cast<std::uint8_t>(random & 127)); return true;
    case ValueType::uint8: put<std::uint8_t>(place, static_cast<std::uint8_t>(random)); return true;
    case ValueType::int16: put<std::int16_t>(place, static_cast<std::int16_t>(random & 32767)); return true;
    case ValueType::uint16: put<std::uint16_t>(place, static_cast<std::uint16_t>(random)); return true;
    case ValueType::int32:
    case ValueType::uint32: put<std::int32_t>(place, random); return true;
    case ValueType::number:
    case ValueType::currency: put<double>(place, static_cast<double>(random)); return true;
    case ValueType::boolean: put<std::uint16_t>(place, static_cast<std::uint16_t>(random % 2)); return true;
    case ValueType::date: put<std::int32_t>(place, getTodayDayNumber() - (random & 255)); return true;
    case ValueType::time: put<std::uint32_t>(place, secondsNow() + static_cast<std::uint32_t>(random)); return true;
    case ValueType::dateTime:
        put<std::int32_t>(place, getTodayDayNumber() - (random & 255));
        // The day number fills the first four bytes and the seconds the next four; a second random
        // number keeps the time from following the date.
        put<std::uint32_t>(place + 4, secondsNow() + static_cast<std::uint32_t>(std::rand()));
        return true;
    case ValueType::string: {
        // The field's place among the string fields picks the run, wrapping at the table's end:
        // the tenth string field, index 9, uses the first run again.
        const StringGroup group = stringGroups[stringFieldIndex % stringGroups.size()];
        putText(place, room, loadString(group.base + static_cast<unsigned>(random % group.count)));
        return true;
    }
    case ValueType::transientMemo:
    case ValueType::persistentMemo:
        putText(place, room, loadString(memoGroup.base + static_cast<unsigned>(random % memoGroup.count)));
        return true;
    default: return false;
    }
}

Status DSDummyRecordSource::fetch(DSRecordBuffer& record, bool& taken)
{
    // The tenth call still takes a record; the eleventh leaves the buffer untouched and reports
    // the end.
    taken = m_fetched < recordCount;
    if (!taken)
        return Status::ok;
    ++m_fetched;
    const std::span<const std::uint8_t> constBlock = record.getStoredBlock(StoredBlock::values);
    const std::span block(const_cast<std::uint8_t*>(constBlock.data()), constBlock.size());
    std::size_t stringFields = 0;
    for (const RecordFieldEntry& entry : m_entries) {
        if (entry.field->isMemoType() || entry.field->isBlobType())
            continue;
        const std::size_t length = static_cast<std::size_t>(std::max(entry.field->getLength(), 0));
        // A field that would reach past the block is skipped and stays null.
        if (entry.offset + length > block.size())
            continue;
        const bool isString = entry.field->getValueType() == ValueType::string;
        auto* place = reinterpret_cast<std::byte*>(block.data() + entry.offset);
        // Presence bits lie at the start of the value block, eight to a byte: bit 10 is in byte 1,
        // mask 4. A type without a made-up value leaves its bit clear, which marks the field null.
        if (makeValue(entry, stringFields, place, length) && entry.presenceBit / 8u < block.size())
            block[entry.presenceBit / 8u] |= static_cast<std::uint8_t>(1u << (entry.presenceBit % 8u));
        if (isString)
            ++stringFields;
    }
    return Status::ok;
}

Status DSDummyRecordSource::fetchMemoAndBlobFields(DSRecordBuffer& /*record*/)
{
    // A memo's value lies with its row in this source; BLOBs have none.
    return Status::ok;
}

} // namespace zentyr
