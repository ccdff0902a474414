/*
 * Copies the values of an old saved record into a new record whose text slots are wider. entryOf
 * notes an item's type, length and present offset; layOutAnew then moves the offset held by the
 * item, while the entry keeps the old one. convertRecord reads at the entry's old offset and
 * writes at the item's current offset, so a layout must be filled and laid out before records are
 * converted. Null bits and the database record's closing value are carried over unchanged.
 */
#include "records/state/DSSavedRecordConverter.h"

#include "records/buffers/DSRecordValues.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

constexpr std::uint32_t largestGrowth = 256;
/// A spilled text keeps the rest of its reference after the marker's zero word.
constexpr std::uint32_t spilledReferenceTail = spilledStringReferenceSize - 2;

// Kinds without a case share the fifth layout, summaries and print time among them; convertRecord
// turns those two away before it looks a layout up.
std::size_t slotOf(SavedRecordKind kind)
{
    switch (kind) {
    case SavedRecordKind::database: return 0;
    case SavedRecordKind::recurringFormulas: return 1;
    case SavedRecordKind::constantDatabase: return 2;
    case SavedRecordKind::constantFormulas: return 3;
    default: return 4;
    }
}

bool isSetIn(std::span<const std::uint8_t> record, std::uint32_t bitmapBytes, std::uint32_t bit)
{
    // The range test comes first, so a bit past the bitmap or the record counts as clear and its
    // byte is not read. Bit 10 is looked up in byte 1 with mask 4.
    return bit / 8 < std::min<std::size_t>(bitmapBytes, record.size()) && (record[bit / 8] & (1u << (bit % 8))) != 0;
}

} // namespace

DSSavedRecordConverter::RecordLayout& DSSavedRecordConverter::layoutOf(SavedRecordKind kind)
{
    return m_layouts[slotOf(kind)];
}

const DSSavedRecordConverter::RecordLayout& DSSavedRecordConverter::layoutOf(SavedRecordKind kind) const
{
    return m_layouts[slotOf(kind)];
}

DSSavedRecordConverter::Entry DSSavedRecordConverter::entryOf(DSFieldSlotItem& item, TextWidth width)
{
    const RDFieldDefinition* field = item.getField();
    // Without a field the entry stays a text of length 0: it adds no growth, and convertField
    // finds no room to write in.
    Entry entry{.item = &item, .oldOffset = item.getByteOffset()};
    if (!field)
        return entry;
    entry.type = field->getValueType();
    const auto length = static_cast<std::uint32_t>(std::max(0, field->getLength()));
    if (field->isMemoType() || field->isBlobType())
        entry.length = sizeof(std::uint32_t);
    else
        entry.length = width == TextWidth::capped ? std::min(length, stringSlotLimit) : length;
    return entry;
}

std::uint32_t DSSavedRecordConverter::layOutAnew(RecordLayout& layout)
{
    std::uint32_t growth = 0;
    for (Entry& entry : layout.entries) {
        // Entries must stand in ascending offset order, since each is moved by the growth of the
        // texts before it. With texts of length 20 at offsets 1 and 11, the first stays at 1, the
        // second goes to 21 and the growth returned is 20. oldOffset is left alone, so a second
        // run gives the same offsets.
        const std::uint32_t newOffset = entry.oldOffset + growth;
        if (entry.item)
            entry.item->setByteOffset(newOffset);
        // A text takes twice its 8-bit length, within the cap; the records stay packed.
        if (entry.type == ValueType::string)
            growth += std::min(entry.length / 2, largestGrowth);
    }
    return growth;
}

void DSSavedRecordConverter::convertField(const Entry& entry, std::span<std::uint8_t> newRecord,
                                          std::span<const std::uint8_t> oldRecord, bool eightBit)
{
    const std::uint32_t newOffset = entry.item ? entry.item->getByteOffset() : entry.oldOffset;
    if (entry.oldOffset >= oldRecord.size() || newOffset >= newRecord.size())
        return;
    const std::span<const std::uint8_t> from = oldRecord.subspan(entry.oldOffset);
    const std::span<std::uint8_t> to = newRecord.subspan(newOffset);
    if (entry.type != ValueType::string) {
        const std::size_t size = std::min<std::size_t>({entry.length, from.size(), to.size()});
        std::memcpy(to.data(), from.data(), size);
        return;
    }

    // Rounded down to whole characters: with 2-byte characters, 21 bytes give a room of 20. At
    // least one character must fit, or `characters - 1` below would wrap around.
    const std::size_t room = std::min<std::size_t>(entry.length, to.size()) / sizeof(wchar_t) * sizeof(wchar_t);
    if (room < sizeof(wchar_t))
        return;
    // A spilled text's reference is kept as it is, where both places have the room.
    if (entry.length >= longValueLimit && from.size() >= longValueMarkerSize && isLongValueMarker(from.data())) {
        if (from.size() >= spilledStringReferenceSize && to.size() >= spilledStringReferenceSize) {
            std::memset(to.data(), 0, 2);
            std::memcpy(to.data() + 2, from.data() + 2, spilledReferenceTail);
        }
        return;
    }
    const std::size_t characters = room / sizeof(wchar_t);
    std::size_t written = 0;
    if (eightBit) {
        // The old text had half the new length, so for a length of 20 at most 10 bytes are read. A
        // text that filled its slot has no zero to stop at.
        const std::size_t oldRoom = std::min<std::size_t>(from.size(), entry.length / 2);
        const auto* narrow = reinterpret_cast<const char*>(from.data());
        const std::size_t length = std::find(narrow, narrow + oldRoom, '\0') - narrow;
        // Converted whole, then cut to the room: the system refuses a buffer too small for all of it.
        if (length > 0) {
            const std::wstring wide = toWide(std::string_view(narrow, length), CP_ACP);
            written = std::min(wide.size(), characters);
            // The slot may lie off a character's boundary: records pack their values.
            std::memcpy(to.data(), wide.data(), written * sizeof(wchar_t));
        }
    } else {
        const std::size_t oldCharacters = std::min<std::size_t>(from.size(), room) / sizeof(wchar_t);
        for (; written < oldCharacters; ++written) {
            wchar_t character = 0;
            std::memcpy(&character, from.data() + written * sizeof(wchar_t), sizeof character);
            if (character == 0)
                break;
            std::memcpy(to.data() + written * sizeof(wchar_t), &character, sizeof character);
        }
    }
    // A text that fills its slot ends in its last character.
    const std::size_t end = std::min(written, characters - 1);
    std::memset(to.data() + end * sizeof(wchar_t), 0, sizeof(wchar_t));
}

void DSSavedRecordConverter::convertRecord(SavedRecordKind kind, std::span<std::uint8_t> newRecord,
                                           std::span<const std::uint8_t> oldRecord, bool eightBit) const
{
    // Summaries are laid out, not converted: no saved record holds them apart from the database record.
    if (kind == SavedRecordKind::summaries || kind == SavedRecordKind::printTime)
        return;
    const RecordLayout& layout = layoutOf(kind);
    const std::size_t bitmap = std::min<std::size_t>({layout.bitmapBytes, newRecord.size(), oldRecord.size()});
    std::memcpy(newRecord.data(), oldRecord.data(), bitmap);
    for (const Entry& entry : layout.entries) {
        // A clear bit skips the value, and the new slot keeps what the caller put there.
        if (entry.item && isSetIn(oldRecord, layout.bitmapBytes, entry.item->getIndex()))
            convertField(entry, newRecord, oldRecord, eightBit);
    }
    // The database record ends with the reader's 32-bit value.
    constexpr std::size_t trailer = sizeof(std::uint32_t);
    // Both places are counted from the end, as the two records can differ in length: from an old
    // record of 40 bytes to a new one of 50, bytes 36 to 39 go to 46 to 49.
    if (kind == SavedRecordKind::database && oldRecord.size() >= trailer && newRecord.size() >= trailer)
        std::memcpy(newRecord.data() + newRecord.size() - trailer, oldRecord.data() + oldRecord.size() - trailer,
                    trailer);
}

} // namespace zentyr
