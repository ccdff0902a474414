/*
 * Builds a field's sorted index of distinct values and answers lookups in it. Records enter
 * through addValue, which finds or inserts the value in a sorted vector in memory and marks the
 * record in that value's batch list. When checkSpill finds the vector too large, it is written out
 * as a sorted run, and finish merges the runs into a single final one. After that the index takes
 * no more records: findInFinalRun turns a value into a position, and batchesAt turns the position
 * into batch entries. The scratch streams belong to the set and are shared with the side's other
 * indexes, so writes go to their end and stored offsets count from a base.
 */
#include "records/bursting/SRFieldBurstingIndex.h"

#include "records/bursting/SRBurstingIndexSet.h"
#include "records/saved/SRRecordStreamFile.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBuffer.h"
#include "support/streams/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zentyr {

// The bit map has room for exactly batchRecords records and addRecord ignores higher numbers, so
// larger batches in the record file would silently lose records from the index.
static_assert(SRBatchBurstingIndex::batchRecords == SRRecordStreamFile::recordsPerBatch);

namespace {

/// What a distinct value costs beyond its batch lists, for the spill thresholds.
constexpr std::size_t valueOverhead = 60;
// Divided among the fields, with a floor for each index: 4 fields give 131,072 bytes each, while
// 10 fields would give 52,428 and so get 65,536.
constexpr std::size_t indexBudget = 524'288;
constexpr std::size_t smallestIndexBudget = 65'536;
// Divided among the values in memory in the same way: 2 values may hold 131,072 bytes of batch
// lists each, and from 8 values on the floor of 32,768 applies. At 149 bytes for a bit map, that
// floor is reached with 220 batches.
constexpr std::size_t valueBudget = 262'144;
constexpr std::size_t smallestValueBudget = 32'768;
// Each run has a buffer of this size during the merge, so 10 runs take 81,920 bytes.
constexpr std::uint32_t runReadBuffer = 8192;
// Both form numbers are written into the batch lists, which are saved with the document; changing
// them would make stored lists unreadable.
constexpr std::uint16_t rangeForm = 1;
constexpr std::uint16_t bitmapForm = 0;
/// The widths of the stored fields.
constexpr std::size_t width16 = sizeof(std::uint16_t);
constexpr std::size_t width32 = sizeof(std::uint32_t);

/// The bytes of a value of a fixed-size type; 0 for a text, and for the types that an index cannot hold.
std::uint32_t fixedSize(ValueType type)
{
    // The sizes are part of the stored form too: loadEntry refuses a value of a fixed-size type
    // whose stored length differs from the one given here.
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return 1;
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::boolean: return 2;
    case ValueType::int32:
    case ValueType::uint32:
    case ValueType::date:
    case ValueType::time: return 4;
    case ValueType::number:
    case ValueType::currency:
    case ValueType::dateTime: return 8;
    default: return 0;
    }
}

/// Writes the `width` low bytes of `value`: a 16-bit or a 32-bit field.
Status writeLittle(CSFileBase& file, std::uint32_t value, std::size_t width)
{
    // put32 stores the low byte first, so the first `width` bytes are the low ones. A value too
    // large for the width loses its high bytes without an error, which is why the callers check
    // their 16-bit counts beforehand.
    std::byte bytes[sizeof value];
    littleEndian::put32(bytes, value);
    return file.write(bytes, width);
}

// The buffer starts as zeros, so after a 16-bit read the two high bytes are 0 and get32 still
// yields the right number.
Status readLittle(CSFileBase& file, std::uint32_t& value, std::size_t width)
{
    std::byte bytes[sizeof value] = {};
    RETURN_IF_ERROR(file.readExactly(bytes, width));
    value = littleEndian::get32(bytes);
    return Status::ok;
}

// A range takes 8 bytes (four 16-bit fields) and a bit map 129 (two fields and 125 bytes of bits).
// The entry is written at the stream's current position, so the caller must seek first and note
// the offset.
Status writeBatchEntry(CSFileBase& file, const SRBatchBurstingIndex& entry)
{
    RETURN_IF_ERROR(writeLittle(file, entry.batch, width16));
    RETURN_IF_ERROR(writeLittle(file, entry.isRange ? rangeForm : bitmapForm, width16));
    if (entry.isRange) {
        RETURN_IF_ERROR(writeLittle(file, entry.first, width16));
        return writeLittle(file, entry.last, width16);
    }
    return file.write(entry.bits.data(), entry.bits.size());
}

Status readBatchEntry(CSFileBase& file, SRBatchBurstingIndex& entry)
{
    std::uint32_t batch = 0;
    std::uint32_t form = 0;
    RETURN_IF_ERROR(readLittle(file, batch, width16));
    RETURN_IF_ERROR(readLittle(file, form, width16));
    // The reset gives the members that the stored form lacks their defaults: a range has no bits
    // set, and a bit map has first and last empty.
    entry = {};
    entry.batch = static_cast<std::uint16_t>(batch);
    entry.isRange = form != bitmapForm;
    if (!entry.isRange)
        return file.readExactly(entry.bits.data(), entry.bits.size());
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    RETURN_IF_ERROR(readLittle(file, first, width16));
    RETURN_IF_ERROR(readLittle(file, last, width16));
    entry.first = static_cast<std::uint16_t>(first);
    entry.last = static_cast<std::uint16_t>(last);
    return Status::ok;
}

} // namespace

// An entry stays a range while records arrive in unbroken ascending order, and otherwise turns
// into a bit map for good. Records 3, 4, 5 make the range 3 to 5; record 9 then sets bits 3 to 5
// of byte 0 and, as 9 / 8 = 1 and 9 % 8 = 1, bit 1 of byte 1. A repeated record also forces the
// bit map, where setting its bit again changes nothing.
void SRBatchBurstingIndex::addRecord(std::uint16_t record)
{
    if (record >= batchRecords)
        return;
    if (isRange) {
        if (first == empty) {
            first = last = record;
            return;
        }
        if (record == last + 1) {
            last = record;
            return;
        }
        // From here on only the bits count; first and last keep the old range's ends and must not
        // be read while isRange is false.
        isRange = false;
        bits.fill(0);
        for (std::uint32_t each = first; each <= last; ++each)
            bits[each / 8] |= static_cast<std::uint8_t>(1u << (each % 8));
    }
    bits[record / 8] |= static_cast<std::uint8_t>(1u << (record % 8));
}

// A value's batches can be in two places at once: the older ones in the batch stream, known here
// by offset only, and the newer ones in memory. batchesSize counts just those in memory, so
// spilling the lists lowers the size that checkSpill measures.
struct SRFieldBurstingIndex::DistinctValue
{
    bool isNull = false;
    /// The value's bytes; a text without its trailing blanks, with its terminator.
    std::vector<std::byte> bytes;
    std::vector<SRBatchBurstingIndex> batches;
    /// Offsets, from the batch stream's base, of batch entries already written there.
    std::vector<std::uint32_t> spilledEntries;

    std::size_t batchesSize() const
    {
        std::size_t size = 0;
        for (const SRBatchBurstingIndex& batch : batches)
            size += batch.memorySize();
        return size;
    }
};

/// A sorted run of values in a value stream, read one entry at a time.
struct SRFieldBurstingIndex::Run
{
    // The streams are borrowed from the set; the run itself owns its offsets and, during a merge,
    // its reader. They stay null in a run made by setFinalRun until bindFinalRun supplies them.
    CSFileBuffer* valueStream = nullptr;
    std::uint32_t valueBase = 0;
    CSFileBuffer* batchStream = nullptr;
    std::uint32_t batchBase = 0;
    std::vector<std::uint32_t> entryOffsets;
    /// Its own reading buffer while runs are merged.
    std::unique_ptr<CSFileBuffer> reader;

    // The last entry read is kept here. It may be used only while loaded is true, and whoever
    // changes the streams must clear that flag.
    std::uint32_t current = 0;
    bool loaded = false;
    bool currentIsNull = false;
    std::vector<std::byte> currentValue;
    std::vector<std::uint32_t> currentBatches;

    CSFileBase& valueFile() { return reader ? static_cast<CSFileBase&>(*reader) : *valueStream; }
};

SRFieldBurstingIndex::SRFieldBurstingIndex(SRBurstingIndexSet& set, BurstingSide side, RDFieldDefinition* field,
                                           ValueType type, std::int32_t compareOption)
    : m_set(set), m_side(side), m_field(field), m_type(type), m_compareOption(compareOption)
{}

// Defined here because destroying the vectors of unique_ptr needs the complete DistinctValue and
// Run, which the header only declares.
SRFieldBurstingIndex::~SRFieldBurstingIndex() = default;

// Gives the form in which values are compared and stored. The text "AB  " becomes three
// characters, A, B and the terminator, so 6 bytes. A text of blanks only still keeps its
// terminator and has 2 bytes, which sets it apart from the null value with its length of 0.
std::vector<std::byte> SRFieldBurstingIndex::encode(const std::byte* bytes) const
{
    if (const std::uint32_t size = fixedSize(m_type); size != 0)
        return {bytes, bytes + size};
    if (m_type != ValueType::string)
        return {};
    // Texts are compared without their trailing blanks, so they are kept without them. Records pack their values, so
    // a text may lie off its characters' boundary: it is read a byte at a time.
    const auto characterAt = [bytes](std::size_t at) {
        return static_cast<wchar_t>(std::to_integer<unsigned>(bytes[2 * at]) |
                                    std::to_integer<unsigned>(bytes[2 * at + 1]) << 8);
    };
    std::size_t characters = 0;
    while (characterAt(characters) != L'\0')
        ++characters;
    while (characters > 0 && characterAt(characters - 1) == L' ')
        --characters;
    // The vector starts as zeros and has one character more than is copied, which supplies the
    // terminator.
    std::vector<std::byte> encoded((characters + 1) * sizeof(wchar_t));
    std::memcpy(encoded.data(), bytes, characters * sizeof(wchar_t));
    return encoded;
}

// Both values must be non-null and encoded. The order is always ascending, and since runs are
// sorted, merged and searched by it, the compare option and the host's string comparison must stay
// the same for as long as the index is used.
int SRFieldBurstingIndex::compare(std::span<const std::byte> a, std::span<const std::byte> b) const
{
    const ValueOrder order{
        .condition = m_compareOption, .descending = false, .strings = m_set.host().stringComparison()};
    return compareTypedValues(a.data(), b.data(), m_type, order);
}

// When the value is missing, position is where it must be inserted to keep the order. A null goes
// to 0 in either case, since it sorts before every other value.
Status SRFieldBurstingIndex::findInMemory(std::span<const std::byte> value, bool isNull, std::size_t& position,
                                          bool& found)
{
    found = false;
    position = 0;
    if (m_values.empty())
        return Status::ok;
    const bool startsWithNull = m_values.front()->isNull;
    if (isNull) {
        found = startsWithNull;
        return Status::ok;
    }
    // Binary search, first probing where the last value went: records often repeat their neighbour's value.
    std::ptrdiff_t lower = startsWithNull ? 1 : 0;
    std::ptrdiff_t upper = static_cast<std::ptrdiff_t>(m_values.size()) - 1;
    // With the null as the only value, lower is 1 and upper 0. std::clamp requires bounds in
    // order, hence the std::max; the loop is then skipped and the new value goes to position 1.
    std::ptrdiff_t probe =
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(m_lastPosition), lower, std::max(lower, upper));
    while (lower <= upper) {
        const int order = compare(value, m_values[static_cast<std::size_t>(probe)]->bytes);
        if (order == 0) {
            position = static_cast<std::size_t>(probe);
            found = true;
            return Status::ok;
        }
        if (order < 0)
            upper = probe - 1;
        else
            lower = probe + 1;
        probe = lower + (upper - lower) / 2;
    }
    position = static_cast<std::size_t>(lower);
    return Status::ok;
}

Status SRFieldBurstingIndex::addValue(const std::byte* bytes, std::uint16_t batch, std::uint16_t record)
{
    if (m_finished)
        return reportError(Status::notSupported);
    const bool isNull = bytes == nullptr;
    const std::vector<std::byte> value = isNull ? std::vector<std::byte>() : encode(bytes);

    std::size_t position = 0;
    bool found = false;
    RETURN_IF_ERROR(findInMemory(value, isNull, position, found));
    if (!found) {
        auto added = std::make_unique<DistinctValue>();
        added->isNull = isNull;
        added->bytes = value;
        // This flag outlives the vector: spillRun empties m_values, but the final run will still
        // begin with the null, and findInFinalRun relies on the flag to skip it.
        m_hasNull = m_hasNull || isNull;
        m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(position), std::move(added));
    }
    m_lastPosition = position;

    DistinctValue& distinct = *m_values[position];
    // Only the last entry is compared, so the records of a batch must arrive together. Returning
    // to an earlier batch would open a second entry for it.
    if (distinct.batches.empty() || distinct.batches.back().batch != batch)
        distinct.batches.push_back({.batch = batch});
    distinct.batches.back().addRecord(record);
    return Status::ok;
}

std::size_t SRFieldBurstingIndex::memorySize() const
{
    std::size_t size = 0;
    for (const auto& value : m_values)
        size += valueOverhead + value->batchesSize();
    return size;
}

// Tries the whole index first, as a spilled run frees values and lists alike. Below that limit it
// writes out only the lists that are large for their value and keeps the values in memory, so
// later records still find them. A finished index is left alone.
Status SRFieldBurstingIndex::checkSpill(std::size_t fieldCount, bool& spilled)
{
    spilled = false;
    if (m_finished)
        return Status::ok;
    if (memorySize() >= std::max(indexBudget / std::max<std::size_t>(fieldCount, 1), smallestIndexBudget)) {
        spilled = true;
        return spillRun();
    }
    const std::size_t perValue = std::max(valueBudget / std::max<std::size_t>(m_values.size(), 1), smallestValueBudget);
    for (const auto& value : m_values) {
        if (value->batchesSize() >= perValue) {
            RETURN_IF_ERROR(spillBatchLists(*value));
            spilled = true;
        }
    }
    return Status::ok;
}

Status SRFieldBurstingIndex::spillBatchLists(DistinctValue& value)
{
    if (value.batches.empty())
        return Status::ok;
    CSFileBuffer* stream = nullptr;
    std::uint32_t base = 0;
    RETURN_IF_ERROR(m_set.getScratch(m_side, SRBurstingIndexSet::Scratch::batchLists, stream, base));
    std::uint32_t end = 0;
    // Other indexes of the side write to this stream as well, so the end has to be sought before
    // the first offset is taken.
    RETURN_IF_ERROR(stream->seekToEnd(end));
    for (const SRBatchBurstingIndex& entry : value.batches) {
        value.spilledEntries.push_back(stream->getPosition() - base);
        RETURN_IF_ERROR(writeBatchEntry(*stream, entry));
    }
    // With the list empty, the next addValue opens a new entry even for the same batch. Spilling
    // between batches therefore keeps a batch to one entry for each value.
    value.batches.clear();
    RETURN_IF_ERROR(stream->seekToEnd(end));
    m_set.setScratchLength(m_side, SRBurstingIndexSet::Scratch::batchLists, end - base);
    return Status::ok;
}

// Writes the values in their order in memory, so the run is sorted without further work. Each
// value's batch lists go out first, because its entry in the run consists of their offsets.
Status SRFieldBurstingIndex::spillRun()
{
    if (m_finished || m_values.empty())
        return Status::ok;
    CSFileBuffer* runs = nullptr;
    CSFileBuffer* batches = nullptr;
    std::uint32_t runBase = 0;
    std::uint32_t batchBase = 0;
    RETURN_IF_ERROR(m_set.getScratch(m_side, SRBurstingIndexSet::Scratch::runs, runs, runBase));
    RETURN_IF_ERROR(m_set.getScratch(m_side, SRBurstingIndexSet::Scratch::batchLists, batches, batchBase));

    auto run = std::make_unique<Run>();
    run->valueStream = runs;
    run->valueBase = runBase;
    run->batchStream = batches;
    run->batchBase = batchBase;
    for (const auto& value : m_values) {
        RETURN_IF_ERROR(spillBatchLists(*value));
        // The count is stored in 16 bits, so a value can have at most 65,535 batch entries in a
        // run; finish applies the same limit to the merged total.
        if (value->spilledEntries.size() > std::numeric_limits<std::uint16_t>::max())
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(runs->seekToEnd());
        run->entryOffsets.push_back(runs->getPosition() - runBase);
        RETURN_IF_ERROR(writeLittle(*runs, static_cast<std::uint32_t>(value->bytes.size()), width32));
        RETURN_IF_ERROR(runs->write(value->bytes.data(), value->bytes.size()));
        RETURN_IF_ERROR(writeLittle(*runs, static_cast<std::uint32_t>(value->spilledEntries.size()), width16));
        for (const std::uint32_t offset : value->spilledEntries)
            RETURN_IF_ERROR(writeLittle(*runs, offset, width32));
    }
    m_values.clear();
    m_lastPosition = 0;
    m_runs.push_back(std::move(run));
    return Status::ok;
}

Status SRFieldBurstingIndex::loadEntry(Run& run, std::uint32_t entry)
{
    if (run.loaded && run.current == entry)
        return Status::ok;
    // Cleared before anything is read and set again only at the end, so an entry whose reading
    // failed halfway is not taken for a loaded one next time.
    run.loaded = false;
    run.current = entry;
    if (entry >= run.entryOffsets.size())
        return reportError(BufferError::pastEnd);

    CSFileBase& file = run.valueFile();
    RETURN_IF_ERROR(file.seekTo(run.valueBase + run.entryOffsets[entry]));
    std::uint32_t length = 0;
    RETURN_IF_ERROR(readLittle(file, length, width32));
    // A value is at most the longest text with its terminator: a larger length is damage, not something to allocate.
    if (length > static_cast<std::uint32_t>(maxStringBytes) ||
        (fixedSize(m_type) != 0 && length != 0 && length != fixedSize(m_type)))
        return reportError(BufferError::damagedBlock);
    run.currentIsNull = length == 0;
    run.currentValue.assign(length, std::byte{0});
    RETURN_IF_ERROR(file.readExactly(run.currentValue.data(), length));
    // A stored text must have whole 16-bit characters and end in a terminator, because the
    // comparison receives only a pointer and no length.
    if (m_type == ValueType::string && length != 0) {
        if (length % 2 != 0 || run.currentValue[length - 1] != std::byte{0} ||
            run.currentValue[length - 2] != std::byte{0})
            return reportError(BufferError::damagedBlock);
    }
    std::uint32_t count = 0;
    RETURN_IF_ERROR(readLittle(file, count, width16));
    run.currentBatches.resize(count);
    for (std::uint32_t& offset : run.currentBatches)
        RETURN_IF_ERROR(readLittle(file, offset, width32));
    run.loaded = true;
    return Status::ok;
}

Status SRFieldBurstingIndex::finish()
{
    if (m_finished)
        return Status::ok;
    // Must come before m_finished is set, since spillRun does nothing on a finished index and the
    // values still in memory would be lost.
    RETURN_IF_ERROR(spillRun());
    m_finished = true;
    if (m_runs.empty())
        return Status::ok;

    CSFileBuffer* values = nullptr;
    std::uint32_t valueBase = 0;
    RETURN_IF_ERROR(m_set.getScratch(m_side, SRBurstingIndexSet::Scratch::values, values, valueBase));
    // The flag covers the whole side, so all its indexes make the same choice and their final
    // lists end up in one stream. Without an earlier spill, the run just written has its lists in
    // value order already, and their offsets can be taken over as they are.
    const bool compact = m_set.batchesSpilled(m_side);
    CSFileBuffer* batches = nullptr;
    std::uint32_t batchBase = 0;
    RETURN_IF_ERROR(m_set.getScratch(
        m_side, compact ? SRBurstingIndexSet::Scratch::compaction : SRBurstingIndexSet::Scratch::batchLists, batches,
        batchBase));
    auto final = std::make_unique<Run>();
    final->valueStream = values;
    final->valueBase = valueBase;
    final->batchStream = batches;
    final->batchBase = batchBase;

    // The runs are read through buffers of their own, over what the shared buffers have written out.
    for (const auto& run : m_runs) {
        RETURN_IF_ERROR(run->valueStream->flush());
        RETURN_IF_ERROR(run->batchStream->flush());
        run->reader = std::make_unique<CSFileBuffer>(run->valueStream->getFile(), runReadBuffer);
    }

    // Merge: the runs ordered by their current values, the least first.
    std::vector<Run*> pending;
    // Two nulls compare as equal, neither being less, so that the nulls of several runs merge into
    // one entry. They never reach compare, which needs actual bytes.
    const auto lessThan = [&](Run* a, Run* b) {
        if (a->currentIsNull || b->currentIsNull)
            return a->currentIsNull && !b->currentIsNull;
        return compare(a->currentValue, b->currentValue) < 0;
    };
    const auto insert = [&](Run* run) {
        pending.insert(std::upper_bound(pending.begin(), pending.end(), run, lessThan), run);
    };
    for (const auto& run : m_runs) {
        if (!run->entryOffsets.empty()) {
            RETURN_IF_ERROR(loadEntry(*run, 0));
            insert(run.get());
        }
    }

    std::vector<std::byte> entryBytes(SRBatchBurstingIndex::bitmapEntrySize);
    while (!pending.empty()) {
        // pending[0] holds the least value, so each run that it is not less than has the same
        // value. With runs (null, a, c) and (a, b), the rounds take null from one run, a from
        // both, then b, then c: four final entries.
        std::size_t taken = 1;
        while (taken < pending.size() && !lessThan(pending[0], pending[taken]))
            ++taken;
        std::size_t count = 0;
        for (std::size_t each = 0; each < taken; ++each)
            count += pending[each]->currentBatches.size();
        if (count > std::numeric_limits<std::uint16_t>::max())
            return reportError(Status::notSupported);

        RETURN_IF_ERROR(values->seekToEnd());
        final->entryOffsets.push_back(values->getPosition() - valueBase);
        // This refers to the run's current value, so no run may be advanced until the entry is
        // written.
        const Run& first = *pending[0];
        RETURN_IF_ERROR(writeLittle(*values, static_cast<std::uint32_t>(first.currentValue.size()), width32));
        RETURN_IF_ERROR(values->write(first.currentValue.data(), first.currentValue.size()));
        RETURN_IF_ERROR(writeLittle(*values, static_cast<std::uint32_t>(count), width16));
        for (std::size_t each = 0; each < taken; ++each) {
            Run& run = *pending[each];
            for (const std::uint32_t offset : run.currentBatches) {
                if (!compact) {
                    RETURN_IF_ERROR(writeLittle(*values, offset, width32));
                    continue;
                }
                // Batch lists written out of value order are copied into value order.
                SRBatchBurstingIndex entry;
                RETURN_IF_ERROR(run.batchStream->seekTo(run.batchBase + offset));
                RETURN_IF_ERROR(readBatchEntry(*run.batchStream, entry));
                RETURN_IF_ERROR(batches->seekToEnd());
                // The offset is noted before the copy is written, while the position is still the
                // start of the new entry.
                RETURN_IF_ERROR(writeLittle(*values, batches->getPosition() - batchBase, width32));
                RETURN_IF_ERROR(writeBatchEntry(*batches, entry));
            }
        }
        // Advance the taken runs, from the last taken to the first, so the positions stay valid.
        std::vector<Run*> advanced(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
        // The taken runs leave pending before any of them is advanced. loadEntry changes the value
        // a run is sorted by, and the binary search in insert needs every run in pending to be in
        // order.
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
        for (Run* run : advanced) {
            if (run->current + 1 < run->entryOffsets.size()) {
                RETURN_IF_ERROR(loadEntry(*run, run->current + 1));
                insert(run);
            }
        }
    }

    RETURN_IF_ERROR(values->seekToEnd());
    m_set.setScratchLength(m_side, SRBurstingIndexSet::Scratch::values, values->getPosition() - valueBase);
    if (compact) {
        RETURN_IF_ERROR(batches->seekToEnd());
        m_set.setScratchLength(m_side, SRBurstingIndexSet::Scratch::compaction, batches->getPosition() - batchBase);
    }
    // Destroys the merged runs with their readers. A finished index then has exactly one run,
    // which the lookups test for; an index that never got a value has none.
    m_runs.clear();
    m_runs.push_back(std::move(final));
    return Status::ok;
}

// While building, values already spilled in runs are not counted, so the number falls to 0 after
// spillRun.
std::uint32_t SRFieldBurstingIndex::distinctValueCount() const
{
    if (!m_finished)
        return static_cast<std::uint32_t>(m_values.size());
    return m_runs.size() == 1 ? static_cast<std::uint32_t>(m_runs.front()->entryOffsets.size()) : 0;
}

// The reference points into the final run, so it holds only until setFinalRun replaces that run or
// the index is destroyed.
const std::vector<std::uint32_t>& SRFieldBurstingIndex::finalEntryOffsets() const
{
    static const std::vector<std::uint32_t> none;
    return m_finished && m_runs.size() == 1 ? m_runs.front()->entryOffsets : none;
}

// The new run has no streams yet, and findInFinalRun and batchesAt report noData until
// bindFinalRun is called. hasNull must match the first entry, because the search for other values
// starts behind it.
void SRFieldBurstingIndex::setFinalRun(std::vector<std::uint32_t> offsets, bool hasNull)
{
    m_values.clear();
    m_runs.clear();
    m_finished = true;
    m_hasNull = hasNull;
    auto run = std::make_unique<Run>();
    run->entryOffsets = std::move(offsets);
    m_runs.push_back(std::move(run));
}

void SRFieldBurstingIndex::bindFinalRun(CSFileBuffer* values, std::uint32_t valueBase, CSFileBuffer* batches,
                                        std::uint32_t batchBase)
{
    if (m_runs.size() != 1)
        return;
    Run& run = *m_runs.front();
    run.valueStream = values;
    run.valueBase = valueBase;
    run.batchStream = batches;
    run.batchBase = batchBase;
    // An entry kept from the former streams must not answer for the new ones.
    run.loaded = false;
}

// Binary search that reads one entry from the stream at each probe. In (null, 10, 20, 30) a search
// for 25 starts with lower 1 and upper 3, probes 20 and then 30, and ends with position 3 and
// found false. An index without entries gives position 0 and not found, without an error.
Status SRFieldBurstingIndex::findInFinalRun(const std::byte* bytes, bool isNull, std::uint32_t& position, bool& found)
{
    position = 0;
    found = false;
    if (!m_finished || m_runs.size() != 1 || m_runs.front()->entryOffsets.empty())
        return Status::ok;
    Run& run = *m_runs.front();
    if (!run.valueStream)
        return reportError(BufferError::noData);
    RETURN_IF_ERROR(run.valueStream->flush());
    if (isNull) {
        RETURN_IF_ERROR(loadEntry(run, 0));
        found = run.currentIsNull;
        return Status::ok;
    }

    const std::vector<std::byte> value = encode(bytes);
    std::int64_t lower = m_hasNull ? 1 : 0;
    std::int64_t upper = static_cast<std::int64_t>(run.entryOffsets.size()) - 1;
    while (lower <= upper) {
        const std::int64_t probe = lower + (upper - lower) / 2;
        RETURN_IF_ERROR(loadEntry(run, static_cast<std::uint32_t>(probe)));
        // A stored null counts as less than any value sought, so the search moves past it and
        // compare is not given an empty value.
        const int order = run.currentIsNull ? 1 : compare(value, run.currentValue);
        if (order == 0) {
            position = static_cast<std::uint32_t>(probe);
            found = true;
            return Status::ok;
        }
        if (order < 0)
            upper = probe - 1;
        else
            lower = probe + 1;
    }
    position = static_cast<std::uint32_t>(lower);
    return Status::ok;
}

// On an error the output may already hold the entries read before it, so the caller must look at
// the status first.
Status SRFieldBurstingIndex::batchesAt(std::uint32_t position, std::vector<SRBatchBurstingIndex>& batches)
{
    batches.clear();
    if (!m_finished || m_runs.size() != 1)
        return reportError(Status::notSupported);
    Run& run = *m_runs.front();
    if (!run.valueStream || !run.batchStream)
        return reportError(BufferError::noData);
    RETURN_IF_ERROR(run.valueStream->flush());
    RETURN_IF_ERROR(run.batchStream->flush());
    RETURN_IF_ERROR(loadEntry(run, position));
    for (const std::uint32_t offset : run.currentBatches) {
        SRBatchBurstingIndex entry;
        // Added in 64 bits, as a damaged offset near the 32-bit limit would otherwise wrap round
        // to a small number and pass. Only the 8 bytes of the shorter form are checked, because
        // the form is not known before the entry is read.
        if (std::uint64_t{run.batchBase} + offset + SRBatchBurstingIndex::rangeEntrySize > run.batchStream->getLength())
            return reportError(BufferError::damagedBlock);
        RETURN_IF_ERROR(run.batchStream->seekTo(run.batchBase + offset));
        RETURN_IF_ERROR(readBatchEntry(*run.batchStream, entry));
        // An empty range is accepted. Any other must run forward and end at record 999 or earlier,
        // so callers can use its ends as record numbers within a batch.
        if (entry.isRange && entry.first != SRBatchBurstingIndex::empty &&
            (entry.first > entry.last || entry.last >= SRBatchBurstingIndex::batchRecords))
            return reportError(BufferError::damagedBlock);
        batches.push_back(entry);
    }
    return Status::ok;
}

} // namespace zentyr
