// Keeping each batch of saved records in sort order, and sorting a whole batch.
#include "records/saved/SRSavedRecords.h"

#include "records/saved/SavedDataMessages.h"
#include "records/saved/SortKeyComparison.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace zentyr {

namespace {

// An item without memory gives an empty span whatever the size; otherwise the item must hold at
// least that many bytes.
std::span<const std::byte> bytesOf(const ItemMemory& item, std::uint32_t size)
{
    return item ? std::span<const std::byte>(item.get(), size) : std::span<const std::byte>();
}

// The other bits of the trailer are kept. The mark is only set here, never cleared.
void setEqualKeysMark(std::span<std::byte> record)
{
    writeRecordTrailer(record, readRecordTrailer(record) | equalKeysMark);
}

} // namespace

// Fetches a value that the record's slot only refers to. The slot must come from the file chosen
// by inFormulaRecord, and batch must be the batch of that record.
Status SRSavedRecords::readLongValue(bool inFormulaRecord, std::uint32_t batch, std::span<const std::byte> slot,
                                     std::vector<std::byte>& value)
{
    SRRecordStreamFile* file = inFormulaRecord ? m_formulaFile.get() : m_recordsFile.get();
    if (!file)
        return reportError(BufferError::noData);
    return file->readLongValue(batch, slot, value);
}

// Compares by the store's own sort keys, without rank tables or held text keys. Keys before
// startKey are taken as equal, so a caller may pass more than zero only when it knows that they
// are.
Status SRSavedRecords::compareRecords(const StoredRecordPair& a, const StoredRecordPair& b, RecordComparison& result,
                                      std::size_t startKey)
{
    return SortKeyComparison{m_sortKeys, this}.compare(a, b, startKey, result);
}

// Moves the newest record of the current batch to its place by binary insertion. The records
// before it must be in order already, which holds when this is called after each append. A record
// that compares equal goes behind those already there.
Status SRSavedRecords::sortLastRecord()
{
    if (m_unsorted || !m_recordsFile)
        return Status::ok;
    const std::span<ItemMemory> records = m_recordsFile->currentItems();
    const std::span<ItemMemory> formulas = m_formulaFile ? m_formulaFile->currentItems() : std::span<ItemMemory>();
    const std::size_t count = records.size();
    if (count < 2)
        return Status::ok;

    // The current items are not among the counted blocks yet, so they take the next number: after
    // 3 blocks, batch 3.
    const std::uint32_t batch = m_recordsFile->getBlockCount();
    // A database record without a formula record at its position is paired with an empty span.
    const auto pairAt = [&](std::size_t index) {
        return StoredRecordPair{bytesOf(records[index], m_databaseRecordSize),
                                index < formulas.size() ? bytesOf(formulas[index], m_formulaRecordSize)
                                                        : std::span<const std::byte>(),
                                batch};
    };
    const std::size_t last = count - 1;
    const StoredRecordPair added = pairAt(last);
    const SortKeyComparison comparison{m_sortKeys, this};

    // Records that arrive in order cost one comparison, which looks up the keys of the new record's texts alone when
    // the record before it arrived in order too: the keys of its texts are held from its own comparison.
    HeldTextKeys& held = m_heldTextKeys;
    // Held keys count only when memory, batch and position all match. The address alone would not
    // do, since memory can be used again for another record.
    held.secondIsHeld = held.record == records[last - 1].get() && held.batch == batch && held.place == last - 1;
    // Cleared before comparing, so that a failure or a record out of order leaves no keys that the
    // next call would take for its neighbour's.
    held.record = nullptr;
    RecordComparison result;
    RETURN_IF_ERROR(SortKeyComparison{m_sortKeys, this, nullptr, &held}.compare(added, pairAt(last - 1), 0, result));
    if (result.order >= 0) {
        held.record = records[last].get();
        held.batch = batch;
        held.place = last;
        if (result.allKeysEqual)
            setEqualKeysMark({records[last].get(), m_databaseRecordSize});
        return Status::ok;
    }

    // The record at last - 1 is known to sort after the new one, so the search covers the places
    // up to it, and its key reached is the first upper bound.
    std::size_t low = 0;
    std::size_t high = last - 1;
    std::size_t keyAtLow = 0;
    std::size_t keyAtHigh = result.keyReached;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        // Keys on which the new record agrees with both ends are equal for all records between
        // them. If the lower end reached key 2 and the upper end key 1, key 0 is settled and the
        // comparison starts at key 1.
        RETURN_IF_ERROR(comparison.compare(added, pairAt(middle), std::min(keyAtLow, keyAtHigh), result));
        if (result.order < 0) {
            high = middle;
            keyAtHigh = result.keyReached;
        } else {
            low = middle + 1;
            keyAtLow = result.keyReached;
        }
    }
    // With last at 4 and low at 1, the new record moves to 1 and those at 1 to 3 move up by one.
    // Only the items' owners move, not their bytes, so spans taken earlier still point to the same
    // records.
    std::rotate(records.begin() + static_cast<std::ptrdiff_t>(low), records.begin() + static_cast<std::ptrdiff_t>(last),
                records.end());
    // Formula records get the same rotation, or they would end up beside the wrong database
    // records.
    if (formulas.size() == count)
        std::rotate(formulas.begin() + static_cast<std::ptrdiff_t>(low),
                    formulas.begin() + static_cast<std::ptrdiff_t>(last), formulas.end());

    // The marks follow the neighbours that the new record now has.
    const StoredRecordPair placed = pairAt(low);
    if (low > 0) {
        RETURN_IF_ERROR(comparison.compare(placed, pairAt(low - 1), 0, result));
        if (result.allKeysEqual)
            setEqualKeysMark({records[low].get(), m_databaseRecordSize});
    }
    // The search ends at last - 1 at the latest, so there is a record at low + 1.
    RETURN_IF_ERROR(comparison.compare(pairAt(low + 1), placed, 0, result));
    if (result.allKeysEqual)
        setEqualKeysMark({records[low + 1].get(), m_databaseRecordSize});
    return Status::ok;
}

// Sorts a stored batch by any key list without changing its blocks. order receives the slot
// numbers in sorted sequence, and marks one bit for each sorted position. Both are complete only
// when the status is ok.
Status SRSavedRecords::sortBatch(std::uint32_t batch, const SRSortKeyList& keys, std::vector<std::uint16_t>& order,
                                 std::vector<std::uint8_t>& marks)
{
    const auto fail = [](Status status) { return reportError(SavedDataError::batchNotSorted, status); };
    order.clear();
    marks.clear();
    CSBufferBlock* records = m_recordsFile ? m_recordsFile->getBlock(batch) : nullptr;
    if (!records)
        return fail(reportError(BufferError::pastEnd));
    CSBufferBlock* formulas = m_formulaFile ? m_formulaFile->getBlock(batch) : nullptr;
    const std::uint32_t count = records->count();
    // Records are paired by slot, so differing counts would pair unrelated records.
    if (formulas && formulas->count() != count)
        return fail(reportError(BufferError::damagedBlock));

    std::vector<std::byte> databaseBlock;
    std::vector<std::byte> formulaBlock;
    try {
        // The count is widened first, so that the product is not cut off at 32 bits. The marks
        // take whole bytes: 10 records need 2.
        databaseBlock.resize(std::size_t{count} * records->itemSize());
        if (formulas)
            formulaBlock.resize(std::size_t{count} * formulas->itemSize());
        order.reserve(count);
        marks.assign((count + 7) / 8, 0);
    } catch (const std::bad_alloc&) {
        return fail(reportError(Status::memoryFull));
    }
    if (const Status status = records->loadAllItems(databaseBlock.data()); failed(status))
        return fail(status);
    if (formulas) {
        if (const Status status = formulas->loadAllItems(formulaBlock.data()); failed(status))
            return fail(status);
    }
    // The spans point into the two copies above, which must not be resized from here on.
    const auto pairAt = [&](std::size_t slot) {
        return StoredRecordPair{
            std::span<const std::byte>(databaseBlock).subspan(slot * records->itemSize(), records->itemSize()),
            formulas
                ? std::span<const std::byte>(formulaBlock).subspan(slot * formulas->itemSize(), formulas->itemSize())
                : std::span<const std::byte>(),
            batch};
    };

    // Texts are ranked once for the batch, so the report's text order is not asked for every pair.
    std::vector<StringRanks> rankTables(keys.keys().size(), StringRanks(keys.strings()));
    // An entry left empty leaves its key to the ordinary comparison.
    std::vector<SortKeyComparison::RankOrder> rankOrders(keys.keys().size());
    std::vector<std::vector<std::wstring>> keptCopies;
    keptCopies.reserve(keys.keys().size());
    for (std::size_t index = 0; index < keys.keys().size(); ++index) {
        const SRSortKey& key = keys.keys()[index];
        if (key.valueType != ValueType::string || key.length < 2)
            continue;
        // A text as it stands in its record, or, where its slot lies off a character's boundary (records pack their
        // values), as copied into `copy`.
        const auto textOf = [&key](const StoredRecordPair& pair, std::wstring& copy) -> std::wstring_view {
            const std::span<const std::byte> record = key.isInFormulaRecord() ? pair.formula : pair.database;
            // The record starts with a bit for each slot. Slot index 10 is bit 2 of byte 1, and a
            // clear bit means that there is no value.
            const bool present = !record.empty() && key.slotIndex / 8u < record.size() &&
                                 (std::to_integer<unsigned>(record[key.slotIndex / 8u]) & (1u << (key.slotIndex % 8u)));
            // The sum is taken in 64 bits, so a large offset cannot wrap round and pass the check.
            if (!present || std::uint64_t{key.byteOffset} + key.length > record.size())
                return {};
            const std::byte* at = record.data() + key.byteOffset;
            // Only whole characters count. The loop below reads two bytes for each, as wchar_t has
            // on Windows.
            const std::size_t room = key.length / sizeof(wchar_t);
            std::size_t characters = 0;
            while (characters < room && (at[2 * characters] != std::byte{0} || at[2 * characters + 1] != std::byte{0}))
                ++characters;
            // A text that does not end within its slot counts as empty.
            if (characters == room)
                return {};
            if (reinterpret_cast<std::uintptr_t>(at) % alignof(wchar_t) == 0)
                return {reinterpret_cast<const wchar_t*>(at), characters};
            copy.resize(characters);
            std::memcpy(copy.data(), at, characters * sizeof(wchar_t));
            return copy;
        };
        // One reference to a long value is enough to give up ranking for this key, because that
        // text is not in the record and cannot be ranked from it.
        bool hasLongValue = false;
        // The copies of texts that lie off their boundaries, which the table keeps views of.
        std::vector<std::wstring> copies(count);
        rankTables[index].add(L"");
        for (std::uint32_t slot = 0; slot < count && !hasLongValue; ++slot) {
            const std::span<const std::byte> record =
                key.isInFormulaRecord() ? pairAt(slot).formula : pairAt(slot).database;
            if (std::uint64_t{key.byteOffset} + key.length <= record.size() &&
                SRRecordStreamFile::holdsLongValueReference(record.subspan(key.byteOffset, key.length)))
                hasLongValue = true;
            else
                rankTables[index].add(textOf(pairAt(slot), copies[slot]));
        }
        if (hasLongValue)
            continue;
        // The table is finished after the last text is added and before any rank is asked for.
        rankTables[index].finish();
        // Moving the vector hands over its storage, so even short strings held inside their
        // objects keep their addresses and the table's views stay valid.
        keptCopies.push_back(std::move(copies));
        const bool descending = key.direction == SortDirection::descending;
        // The table is captured by reference, which holds because rankTables got its full size at
        // the start. Both texts share one copy buffer, so the first rank must be taken before the
        // second text is fetched.
        rankOrders[index] = [&table = rankTables[index], textOf, descending,
                             copy = std::wstring()](const StoredRecordPair& a, const StoredRecordPair& b) mutable {
            const std::uint32_t first = table.rank(textOf(a, copy));
            const std::uint32_t second = table.rank(textOf(b, copy));
            const int order = first < second ? -1 : first > second ? 1 : 0;
            // The direction is applied here, since the ranks themselves are ascending.
            return descending ? -order : order;
        };
    }
    const SortKeyComparison comparison{keys, this, &rankOrders};

    // Binary insertion. At most 1,000 records, so moving the slots costs less than comparing them.
    order.clear();
    RecordComparison result;
    // Slots with keys 5, 3, 5 give the order 0, then 1 0, then 1 0 2: equal keys keep their slot
    // sequence. Position 2 then repeats the keys of position 1, so the first byte of marks becomes
    // 0x04.
    for (std::uint32_t next = 0; next < count; ++next) {
        std::size_t low = 0;
        std::size_t high = order.size();
        // Neither end has been compared yet, so both key positions start at zero.
        std::size_t keyAtLow = 0;
        std::size_t keyAtHigh = 0;
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (const Status status =
                    comparison.compare(pairAt(next), pairAt(order[middle]), std::min(keyAtLow, keyAtHigh), result);
                failed(status))
                return fail(status);
            if (result.order < 0) {
                high = middle;
                keyAtHigh = result.keyReached;
            } else {
                low = middle + 1;
                keyAtLow = result.keyReached;
            }
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(low), static_cast<std::uint16_t>(next));
    }

    // A mark for each sorted position whose record has the keys of the one before it.
    for (std::uint32_t position = 1; position < count; ++position) {
        // These comparisons start at the first key, because the keys reached during the search
        // were not kept for each pair.
        if (const Status status = comparison.compare(pairAt(order[position]), pairAt(order[position - 1]), 0, result);
            failed(status))
            return fail(status);
        if (result.allKeysEqual)
            marks[position / 8] |= static_cast<std::uint8_t>(1u << (position % 8));
    }
    return Status::ok;
}

// The copies and rank tables of sortBatch are locals, freed when it returns, on failure too.
void SRSavedRecords::releaseSortWorkAreas()
{
    // The batch sort keeps no work areas between calls.
}

} // namespace zentyr
