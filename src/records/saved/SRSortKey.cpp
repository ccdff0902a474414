#include "records/saved/SRSortKey.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "records/saved/SortKeyComparison.h"
#include "support/buffers/RecordBytes.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace zentyr {

namespace {

constexpr std::uint16_t sortKeyTag = 38;
constexpr std::uint16_t narrowOffsetVersion = 0x0701;
constexpr std::uint16_t wideOffsetVersion = 0x0702;
constexpr std::size_t trailerSize = sizeof(std::uint32_t);
/// The value of a companion key's first field, in hundreds, that lets its second key take part.
constexpr std::int64_t companionValue = 2;

/// What a missing value compares as: zero, false, the empty text.
constexpr std::byte defaultBytes[16] = {};

bool isPresentIn(std::span<const std::byte> record, std::uint16_t bit)
{
    return bit / 8u < record.size() && (std::to_integer<unsigned>(record[bit / 8u]) & (1u << (bit % 8u))) != 0;
}

/// The key's slot in the record, or an empty span when the record holds no value there.
std::span<const std::byte> presentSlot(const SRSortKey& key, const StoredRecordPair& side)
{
    const std::span<const std::byte> record = key.isInFormulaRecord() ? side.formula : side.database;
    if (record.empty() || !isPresentIn(record, key.slotIndex) ||
        std::uint64_t{key.byteOffset} + std::max<std::uint32_t>(key.length, 1) > record.size())
        return {};
    return record.subspan(key.byteOffset, key.length);
}

/// The characters of a text in its slot, up to its terminator or the slot's end.
SortKeyCache::PackedText textInSlot(std::span<const std::byte> slot)
{
    const std::size_t terminator = textTerminatorOffset(slot.data(), slot.size());
    return {slot.data(), terminator < slot.size() ? terminator : slot.size() / 2 * 2};
}

/// A text key's slots in both records, when both hold their texts there: present, and not kept outside the record.
/// Empty for other keys, for a record without the value and for a text kept outside its record.
TextsInSlots textsInSlots(const SRSortKey& key, const StoredRecordPair& a, const StoredRecordPair& b)
{
    if (key.valueType != ValueType::string || key.marked)
        return {};
    const std::span<const std::byte> first = presentSlot(key, a);
    const std::span<const std::byte> second = presentSlot(key, b);
    if (first.empty() || second.empty() || SRRecordStreamFile::holdsLongValueReference(first) ||
        SRRecordStreamFile::holdsLongValueReference(second))
        return {};
    return {first, second};
}

/// Whether both records hold the same text for the key, byte for byte. Such texts are equal under any order of texts,
/// and records that arrive in order mostly repeat the text of their first keys, so that most comparisons of those
/// keys end here, with neither text copied nor its order asked for.
bool holdSameText(const TextsInSlots& texts)
{
    const std::span<const std::byte> first = texts.first;
    const std::span<const std::byte> second = texts.second;
    if (first.size() != second.size() || first.empty())
        return false;
    // One walk over both, four characters a step, to the first difference or the shared terminator. A character of
    // zero sets the top bit of its lane, and the lowest lane so marked is the first such character (the marks above it
    // may be false, as a borrow runs upward); the lowest lane of the two words' difference is their first difference.
    constexpr std::uint64_t ones = 0x0001000100010001;
    constexpr std::uint64_t highs = 0x8000800080008000;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= first.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, first.data() + at, sizeof left);
        std::memcpy(&right, second.data() + at, sizeof right);
        const std::uint64_t zeros = (left - ones) & ~left & highs;
        const std::uint64_t differences = left ^ right;
        // Equal words without a terminator, the most of a walk, are told by one test.
        if ((zeros | differences) == 0)
            continue;
        // The terminator is shared when it comes before the first difference.
        return differences == 0 || (zeros != 0 && std::countr_zero(zeros) / 16 < std::countr_zero(differences) / 16);
    }
    for (; at + 1 < first.size(); at += 2) {
        if (first[at] != second[at] || first[at + 1] != second[at + 1])
            return false;
        if (first[at] == std::byte{0} && first[at + 1] == std::byte{0})
            return true;
    }
    // A slot that the text fills to its end has no terminator.
    return std::ranges::equal(first, second);
}

} // namespace

std::uint32_t readRecordTrailer(std::span<const std::byte> record)
{
    if (record.size() < trailerSize)
        return 0;
    return littleEndian::get32(record.data() + record.size() - trailerSize);
}

void writeRecordTrailer(std::span<std::byte> record, std::uint32_t trailer)
{
    if (record.size() < trailerSize)
        return;
    littleEndian::put32(record.data() + record.size() - trailerSize, trailer);
}

bool sortKeysEqual(const SRSortKey& a, const SRSortKey& b)
{
    const bool sameRule = a.valueType == b.valueType && a.direction == b.direction && a.condition == b.condition &&
                          a.field == b.field && a.marked == b.marked;
    if (!a.isInFormulaRecord())
        return sameRule && a.recordKind == b.recordKind && a.length == b.length;
    if (!a.field && !b.field && a.slotIndex != b.slotIndex)
        return false;
    return sameRule && b.isInFormulaRecord();
}

bool SRSortKeyList::isEqual(const SRSortKeyList& other) const
{
    return m_strings.function == other.m_strings.function && m_strings.context == other.m_strings.context &&
           std::ranges::equal(keys(), other.keys(), sortKeysEqual);
}

void SRSortKeyList::addUnique(const SRSortKey& key)
{
    if (std::ranges::none_of(keys(), [&](const SRSortKey& existing) { return sortKeysEqual(existing, key); }))
        m_keys.add(key);
}

Status writeSortKeyRecord(CSRecordStream& stream, const SRSortKey& key, RDFieldManager& fields)
{
    const bool narrow = std::in_range<std::uint16_t>(key.byteOffset);
    RETURN_IF_ERROR(
        stream.beginRecord(sortKeyTag, narrow ? narrowOffsetVersion : wideOffsetVersion, LengthWidth::byte));
    RETURN_IF_ERROR(stream.write(asCompactLong(static_cast<std::int32_t>(key.valueType)), asCompactLong(key.recordKind),
                                 key.length));
    if (narrow)
        RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(key.byteOffset)));
    else
        RETURN_IF_ERROR(stream.writeLong(key.byteOffset));
    RETURN_IF_ERROR(stream.write(key.slotIndex, asCompactLong(static_cast<std::int32_t>(key.direction)),
                                 asCompactLong(key.condition)));
    RETURN_IF_ERROR(fields.writeFieldDefinition(key.field, stream));
    RETURN_IF_ERROR(stream.write(asWord(key.marked)));
    return stream.endRecord();
}

Status readSortKeyRecord(CSRecordStream& stream, const RDFieldManager& fields, SRSortKey& key)
{
    RETURN_IF_ERROR(stream.openRecord({.tag = sortKeyTag, .version = wideOffsetVersion}));
    std::int32_t type = 0;
    std::int32_t direction = 0;
    RETURN_IF_ERROR(stream.read(asCompactLong(type), asCompactLong(key.recordKind), key.length));
    if (stream.currentRecord().version <= narrowOffsetVersion) {
        std::uint16_t offset = 0;
        RETURN_IF_ERROR(stream.readWord(offset));
        key.byteOffset = offset;
    } else {
        RETURN_IF_ERROR(stream.readLong(key.byteOffset));
    }
    RETURN_IF_ERROR(stream.read(key.slotIndex, asCompactLong(direction), asCompactLong(key.condition)));
    RETURN_IF_ERROR(fields.readFieldRefEx(key.field, stream));
    key.marked = false;
    RETURN_IF_ERROR(stream.read(ifMore(asWord(key.marked))));
    RETURN_IF_ERROR(stream.closeRecord());

    key.valueType = static_cast<ValueType>(type);
    key.direction = direction != 0 ? SortDirection::descending : SortDirection::ascending;
    // Older files gave a text's length in characters.
    if (key.valueType == ValueType::string && key.field && key.length != 0 &&
        std::uint32_t{key.length} * 2 == static_cast<std::uint32_t>(key.field->getLength()))
        key.length = static_cast<std::uint16_t>(key.length * 2);
    return Status::ok;
}

Status compareStoredRecords(const SRSortKeyList& keys, const StoredRecordPair& a, const StoredRecordPair& b,
                            std::size_t startKey, LongKeyReader* longValues, RecordComparison& result)
{
    return SortKeyComparison{keys, longValues}.compare(a, b, startKey, result);
}

Status SortKeyComparison::valueOf(const SRSortKey& key, const StoredRecordPair& side, ValueHold& hold) const
{
    const std::span<const std::byte> record = key.isInFormulaRecord() ? side.formula : side.database;
    hold.present = !record.empty() && isPresentIn(record, key.slotIndex) &&
                   std::uint64_t{key.byteOffset} + std::max<std::uint32_t>(key.length, 1) <= record.size();
    hold.bytes = defaultBytes;
    hold.longValue.clear();
    if (!hold.present)
        return Status::ok;

    const std::span<const std::byte> slot = record.subspan(key.byteOffset, key.length);
    hold.bytes = slot.data();
    if (key.valueType == ValueType::string && longValues && SRRecordStreamFile::holdsLongValueReference(slot)) {
        RETURN_IF_ERROR(longValues->readLongValue(key.isInFormulaRecord(), side.batch, slot, hold.longValue));
        hold.longValue.resize(hold.longValue.size() + 2); // the terminator
        hold.bytes = hold.longValue.data();
    } else if (key.valueType == ValueType::string &&
               reinterpret_cast<std::uintptr_t>(slot.data()) % alignof(wchar_t) != 0) {
        // Records pack their values: a text off its characters' boundary is compared from a copy, which ends with a
        // terminator even where the slot is full.
        std::size_t size = slot.size();
        for (std::size_t at = 0; at + 1 < slot.size(); at += 2) {
            if (slot[at] == std::byte{0} && slot[at + 1] == std::byte{0}) {
                size = at;
                break;
            }
        }
        if (size + 2 <= hold.shortCopy.size()) {
            std::memcpy(hold.shortCopy.data(), slot.data(), size);
            hold.shortCopy[size] = hold.shortCopy[size + 1] = std::byte{0};
            hold.bytes = hold.shortCopy.data();
        } else {
            hold.longValue.assign(slot.begin(), slot.end());
            hold.longValue.resize(hold.longValue.size() + 2);
            hold.bytes = hold.longValue.data();
        }
    }
    return Status::ok;
}

template <typename TextOfSecond>
int SortKeyComparison::orderOfKeys(SortKeyCache& cache, std::size_t index, SortKeyCache::PackedText first,
                                   TextOfSecond&& textOfSecond, std::uint32_t previous) const
{
    HeldTextKeys::Entry& entry = held->entries[index];
    const SortKeyCache::HeldKey kept =
        previous != 0 && entry.comparison == previous ? entry.key : SortKeyCache::HeldKey{};
    const int order = cache.compare(first, std::forward<TextOfSecond>(textOfSecond), kept, entry.key);
    entry.comparison = entry.key.key ? held->comparison : 0;
    return order == 0 ? 0 : order - CSTR_EQUAL;
}

int SortKeyComparison::orderOfHeldTexts(std::size_t index, const ValueHold& first, const ValueHold& second,
                                        std::uint32_t previous) const
{
    // The report orders texts as compareStringsEx does under these flags, and the cache holds its keys.
    SortKeyCache* cache = SortKeyCache::ofThisThread(*keys.localeFlags());
    if (!cache)
        return 0;
    const auto packed = [](const ValueHold& hold) {
        const std::wstring_view text = valueAsText(hold.bytes);
        return SortKeyCache::PackedText{reinterpret_cast<const std::byte*>(text.data()), text.size() * sizeof(wchar_t)};
    };
    return orderOfKeys(*cache, index, packed(first), [&] { return packed(second); }, previous);
}

int SortKeyComparison::orderOfTextsInPlace(std::size_t index, const TextsInSlots& texts, std::uint32_t previous,
                                           bool& asked) const
{
    asked = false;
    if (texts.first.empty())
        return 0;
    SortKeyCache* cache = SortKeyCache::ofThisThread(*keys.localeFlags());
    if (!cache)
        return 0;
    asked = true;
    return orderOfKeys(*cache, index, textInSlot(texts.first), [&] { return textInSlot(texts.second); }, previous);
}

Status SortKeyComparison::compare(const StoredRecordPair& a, const StoredRecordPair& b, std::size_t startKey,
                                  RecordComparison& result) const
{
    result = {};
    const std::vector<SRSortKey>& list = keys.keys();
    if (startKey > 0 && startKey <= list.size() && list[startKey - 1].marked)
        --startKey;

    // The keys held of the comparison before are those of the second record now, and this one holds the first's.
    std::uint32_t previous = 0;
    if (held) {
        previous = held->secondIsHeld ? held->comparison : 0;
        held->comparison = held->comparison == std::numeric_limits<std::uint32_t>::max() ? 1 : held->comparison + 1;
        if (held->entries.size() < list.size())
            held->entries.resize(list.size());
    }

    for (std::size_t index = startKey; index < list.size(); ++index) {
        const SRSortKey& key = list[index];
        result.keyReached = index;
        int order = 0;
        // Each of a text key's slots is found once, for the walk over both and for their keys.
        TextsInSlots texts;
        const bool ranked = ranks && index < ranks->size() && (*ranks)[index];
        if (!ranked)
            texts = textsInSlots(key, a, b);
        if (ranked) {
            order = (*ranks)[index](a, b);
        } else if (holdSameText(texts)) {
            // The same text has the same key.
            if (held && previous != 0 && held->entries[index].comparison == previous)
                held->entries[index].comparison = held->comparison;
            order = 0;
        } else {
            const bool descending = key.direction == SortDirection::descending;
            const bool byLocale = held && key.valueType == ValueType::string && !key.marked && keys.localeFlags();
            // Texts that both records hold are ordered by their keys where they lie, without copies.
            bool asked = false;
            if (byLocale)
                order = orderOfTextsInPlace(index, texts, previous, asked);
            if (order != 0) {
                result.order = (descending ? -order : order) < 0 ? -1 : 1;
                return Status::ok;
            }
            ValueHold first;
            ValueHold second;
            RETURN_IF_ERROR(valueOf(key, a, first));
            RETURN_IF_ERROR(valueOf(key, b, second));
            // A text kept outside its record is read first.
            if (byLocale && !asked && first.present && second.present)
                order = orderOfHeldTexts(index, first, second, previous);
            if (order != 0) {
                order = descending ? -order : order;
            } else {
                const ValueOrder valueOrder{
                    .condition = key.condition, .descending = descending, .strings = keys.strings()};
                order = compareTypedValues(first.bytes, second.bytes, key.valueType, valueOrder);
            }
            if (order == 0 && key.marked && first.present && index + 1 < list.size()) {
                double value = 0;
                std::memcpy(&value, first.bytes, sizeof value);
                if (static_cast<std::int64_t>(value / 100.0) != companionValue)
                    ++index;
            }
        }
        if (order != 0) {
            result.order = order < 0 ? -1 : 1;
            return Status::ok;
        }
    }

    const bool haveDatabase = !a.database.empty() && !b.database.empty();
    const bool haveFormula = !a.formula.empty() && !b.formula.empty();
    if (!haveDatabase && !haveFormula)
        return Status::ok;
    result.allKeysEqual = true;
    const std::uint32_t ordinalA = readRecordTrailer(haveDatabase ? a.database : a.formula) & ~equalKeysMark;
    const std::uint32_t ordinalB = readRecordTrailer(haveDatabase ? b.database : b.formula) & ~equalKeysMark;
    result.order = ordinalA > ordinalB ? 1 : ordinalA < ordinalB ? -1 : 0;
    return Status::ok;
}

} // namespace zentyr
