#include "companions/queryengine/sql/SortingCursor.h"

#include "companions/queryengine/drivers/OdbcCursor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zentyr::qe {
namespace {

/// The distinct values of one key among some records, each found once by its bytes.
struct KeyValues
{
    static constexpr std::uint32_t null = UINT32_MAX;

    /// Finds them among the records of the entries.
    template <class Entries>
    void find(const SortRecordForm& form, const Entries& entries, std::size_t key)
    {
        indexes.clear();
        values.clear();
        valueOf.resize(entries.size());
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const auto bytes = form.keyOf(entries[index].record, key);
            if (!bytes) {
                valueOf[index] = null;
                continue;
            }
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            const auto [found, isNew] = indexes.try_emplace(text, static_cast<std::uint32_t>(values.size()));
            if (isNew)
                values.push_back(*bytes);
            valueOf[index] = found->second;
        }
        order.resize(values.size());
        std::iota(order.begin(), order.end(), 0u);
        std::ranges::sort(order, [&](std::uint32_t left, std::uint32_t right) {
            return SortRecordForm::compareKeyBytes(values[left], values[right]) < 0;
        });
    }

    std::unordered_map<std::string_view, std::uint32_t> indexes;
    /// Each value once, in the order in which they were met.
    std::vector<std::span<const std::byte>> values;
    /// The number of each record's value among them; `null` for a null.
    std::vector<std::uint32_t> valueOf;
    /// The values' numbers in their order upwards.
    std::vector<std::uint32_t> order;
};

} // namespace

SortingCursor::SortingCursor(std::unique_ptr<Cursor> source, Ordering ordering, std::size_t runBytes,
                             std::size_t mergeWidth)
    : Cursor(ordering.columns.size()),
      m_source(std::move(source)),
      m_form(std::move(ordering), runBytes / codeShare),
      m_runBytes(runBytes),
      m_mergeWidth(std::max<std::size_t>(mergeWidth, 2))
{}

SortingCursor::~SortingCursor()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
        m_batchSignal.notify();
        m_spillSignal.notify();
    }
    if (m_mergeThread.joinable())
        m_mergeThread.join();
    if (m_spillThread.joinable())
        m_spillThread.join();
}

std::byte* SortingCursor::place(std::size_t size)
{
    if (size > blockBytes)
        return m_blockRecord = m_run.largeBlocks.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
    if (m_blockUsed + size > blockBytes) {
        // The blocks of the runs before are used again, so that each run does not take its memory from the system
        // anew.
        if (m_blocksInUse == m_run.blocks.size())
            m_run.blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(blockBytes));
        ++m_blocksInUse;
        m_blockUsed = 0;
    }
    m_blockRecord = m_run.blocks[m_blocksInUse - 1].get() + m_blockUsed;
    m_blockUsed += size;
    return m_blockRecord;
}

void SortingCursor::keep(std::uint64_t code, std::size_t size)
{
    m_run.entries.push_back({code, m_blockRecord, size});
    m_heldBytes += size + sizeof(Entry);
    if (m_heldBytes >= m_runBytes / 2)
        spill();
}

void SortingCursor::readBlocks(OdbcCursor& source)
{
    // The cells that the records do not hold as they are, the keys' and those of no column, are made as cells; the
    // others go from the driver's block straight into the record, which is placed at the most that they may take and
    // then gives back what they did not.
    std::vector<std::size_t> made;
    const std::span<const std::size_t> columns = m_form.columns();
    for (std::size_t cell = 0; cell < source.row().size(); ++cell) {
        if (std::ranges::find(columns, cell) == columns.end())
            made.push_back(cell);
    }
    for (std::size_t key = 0; key < m_form.keyCount(); ++key) {
        if (std::ranges::find(made, m_form.keyColumn(key)) == made.end())
            made.push_back(m_form.keyColumn(key));
    }
    const std::size_t mostCellBytes = source.planRecordCells(columns);
    const std::span<const QECell> row = source.row();
    while (source.moveOn()) {
        m_form.readAhead(source, readAheadRows);
        const bool liesInBlock = source.rowLiesInBlock();
        if (liesInBlock)
            source.makeCells(made);
        else
            // A value that was read again whole lies beside the block: the row's cells point at it.
            source.makeRow();
        const std::size_t most = liesInBlock ? SortRecordForm::recordSize(m_form.measureKeys(row) + mostCellBytes) : 0;
        if (!liesInBlock || most > blockBytes) {
            if (liesInBlock)
                source.makeRow();
            const std::size_t size = m_form.measure(row);
            keep(m_form.write(row, place(size)), size);
            continue;
        }
        std::byte* const record = place(most);
        const std::size_t size =
            SortRecordForm::recordSize(source.writeRecordCells(record, m_form.writeKeys(record)) - record);
        m_blockUsed -= most - size;
        keep(m_form.code(), size);
    }
    m_source.reset();
}

void SortingCursor::codeFirstRun(std::vector<Entry>& entries)
{
    // Each key's distinct values among the first run's records, in their order, fix the codes of every record.
    KeyValues found;
    std::vector<std::span<const std::byte>> ordered;
    std::vector<std::uint32_t> codeOfValue;
    const std::size_t keys = m_form.keyCount();
    std::vector<std::uint32_t> codes(entries.size() * keys);
    for (std::size_t key = 0; key < keys; ++key) {
        found.find(m_form, entries, key);
        ordered.clear();
        for (const std::uint32_t value : found.order)
            ordered.push_back(found.values[value]);
        const std::vector<std::uint32_t> codeOfPlace = m_form.fixCodes(ordered);
        codeOfValue.resize(found.values.size());
        for (std::size_t place = 0; place < found.order.size(); ++place)
            codeOfValue[found.order[place]] = codeOfPlace[place];
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const std::uint32_t value = found.valueOf[index];
            codes[index * keys + key] = value == KeyValues::null ? 0 : codeOfValue[value];
        }
    }
    for (std::size_t index = 0; index < entries.size(); ++index)
        entries[index].code = m_form.codeOf(std::span(codes).subspan(index * keys, keys));
}

void SortingCursor::sortEntries(Run& run) const
{
    std::vector<Entry>& entries = run.entries;
    const auto byRecords = [&](const Entry& left, const Entry& right) {
        return m_form.compare(left.code, left.record, right.code, right.record) < 0;
    };
    const int lowest = m_form.lowestCodeBit();
    if (std::numeric_limits<std::uint64_t>::digits - lowest > radixBitsMost) {
        std::ranges::stable_sort(entries, byRecords);
        return;
    }
    sortByCodes(run, lowest);
    // Records that their codes leave tied, where they do not decide alone, go in the order of their keys.
    for (auto start = entries.begin(); start != entries.end();) {
        const auto end =
            std::find_if(start + 1, entries.end(), [&](const Entry& entry) { return entry.code != start->code; });
        if ((start->code & SortRecordForm::undecided) && end - start > 1)
            sortTies(std::span(start, end));
        start = end;
    }
}

void SortingCursor::sortTies(std::span<Entry> ties) const
{
    const auto byRecords = [&](const Entry& left, const Entry& right) {
        return m_form.compare(left.code, left.record, right.code, right.record) < 0;
    };
    if (ties.size() < rankedTiesLeast) {
        std::ranges::stable_sort(ties, byRecords);
        return;
    }
    // Many records that the codes leave tied, as where the rows come in their order and few of them hold the first
    // run's values, are sorted by the ranks of their keys among their own values, found once for each value. A
    // key's rank is 0 for a null and counts from 1 upwards through its distinct values in their order; downwards it
    // counts the other way. The ranks of the first key take the highest bits, and a key whose ranks do not fit in
    // those left leaves the rest to the records' own comparison.
    KeyValues found;
    std::vector<std::uint32_t> rankOf;
    std::vector<std::pair<std::uint64_t, Entry>> ranked(ties.size());
    for (std::size_t index = 0; index < ties.size(); ++index)
        ranked[index] = {0, ties[index]};
    int freeBits = std::numeric_limits<std::uint64_t>::digits;
    bool ranksDecide = true;
    for (std::size_t key = 0; key < m_form.keyCount() && ranksDecide; ++key) {
        found.find(m_form, ties, key);
        const std::uint64_t highest = found.values.size();
        const int bits = std::bit_width(highest);
        if (bits > freeBits) {
            ranksDecide = false;
            break;
        }
        // Nulls alone: nothing to rank.
        if (bits == 0)
            continue;
        freeBits -= bits;
        rankOf.resize(found.values.size());
        for (std::size_t place = 0; place < found.order.size(); ++place)
            rankOf[found.order[place]] = static_cast<std::uint32_t>(place + 1);
        for (std::size_t index = 0; index < ties.size(); ++index) {
            const std::uint32_t value = found.valueOf[index];
            const std::uint64_t rank = value == KeyValues::null ? 0 : rankOf[value];
            ranked[index].first |= (m_form.isDescending(key) ? highest - rank : rank) << freeBits;
        }
    }
    std::ranges::stable_sort(ranked, [&](const auto& left, const auto& right) {
        if (left.first != right.first)
            return left.first < right.first;
        return !ranksDecide && byRecords(left.second, right.second);
    });
    for (std::size_t index = 0; index < ties.size(); ++index)
        ties[index] = ranked[index].second;
}

void SortingCursor::sortByCodes(Run& run, int lowest)
{
    std::vector<Entry>& entries = run.entries;
    std::vector<Entry>& sorted = run.sorted;
    // By a digit of the codes at a time, from the lowest, each pass keeping the order of the one before; a digit
    // that all the entries share takes no pass.
    constexpr int digitBits = 11;
    constexpr std::size_t digits = std::size_t{1} << digitBits;
    const int passes = (std::numeric_limits<std::uint64_t>::digits - lowest + digitBits - 1) / digitBits;
    std::vector<std::array<std::size_t, digits>> counts(static_cast<std::size_t>(passes));
    const auto digitOf = [&](const Entry& entry, int pass) {
        return static_cast<std::size_t>(entry.code >> (lowest + pass * digitBits)) & (digits - 1);
    };
    for (const Entry& entry : entries) {
        for (int pass = 0; pass < passes; ++pass)
            ++counts[static_cast<std::size_t>(pass)][digitOf(entry, pass)];
    }
    sorted.resize(entries.size());
    for (int pass = 0; pass < passes; ++pass) {
        std::array<std::size_t, digits>& places = counts[static_cast<std::size_t>(pass)];
        if (std::ranges::find(places, entries.size()) != places.end())
            continue;
        std::size_t place = 0;
        for (std::size_t& count : places)
            place += std::exchange(count, place);
        for (const Entry& entry : entries)
            sorted[places[digitOf(entry, pass)]++] = entry;
        entries.swap(sorted);
    }
}

void SortingCursor::spill()
{
    // The codes are fixed here, before the next record is made with them.
    if (!m_form.codesFixed())
        codeFirstRun(m_run.entries);
    awaitSpill();
    // The blocks of the run that went to a file last are filled again.
    std::swap(m_run, m_spilling);
    m_blocksInUse = 0;
    m_blockUsed = blockBytes;
    m_heldBytes = 0;
    ++m_spilledRuns;
    if (!m_spillThread.joinable())
        m_spillThread = std::thread([this] { spillRuns(); });
    {
        const std::scoped_lock lock(m_mutex);
        m_spillBusy = true;
        m_spillSignal.notify();
    }
}

void SortingCursor::spillRuns() noexcept
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_spillSignal.wait(lock, [this] { return m_spillBusy || m_readingEnded || m_stopping; });
        if (!m_spillBusy)
            return;
        lock.unlock();
        writeSpilledRun();
        lock.lock();
        m_spillBusy = false;
        m_spillSignal.notify();
    }
}

void SortingCursor::writeSpilledRun() noexcept
{
    try {
        sortEntries(m_spilling);
        auto file = std::make_unique<SortRunFile>(m_runBytes / m_mergeWidth, m_readMemory);
        for (const Entry& entry : m_spilling.entries)
            file->append(entry.code, entry.record, entry.size);
        file->rewind();
        m_spilledFile = std::move(file);
    } catch (...) {
        m_spillFailure = std::current_exception();
    }
    m_spilling.entries.clear();
    m_spilling.largeBlocks.clear();
}

void SortingCursor::awaitSpill()
{
    if (!m_spillThread.joinable())
        return;
    {
        std::unique_lock lock(m_mutex);
        m_spillSignal.wait(lock, [this] { return !m_spillBusy; });
    }
    if (m_spillFailure)
        std::rethrow_exception(std::exchange(m_spillFailure, nullptr));
    if (m_spilledFile)
        m_files.push_back(std::move(m_spilledFile));
}

void SortingCursor::readAll()
{
    if (auto* const blocks = dynamic_cast<OdbcCursor*>(m_source.get()))
        readBlocks(*blocks);
    while (m_source && m_source->next()) {
        // The texts' places of a row a few rows on are read from memory while this row is made into its record.
        m_form.readAhead(*m_source, readAheadRows);
        const std::span<const QECell> row = m_source->row();
        const std::size_t size = m_form.measure(row);
        keep(m_form.write(row, place(size)), size);
    }
    m_source.reset();
    if (!m_form.codesFixed())
        codeFirstRun(m_run.entries);
    // The last run is sorted while the one before it may still be on its way to a file.
    sortEntries(m_run);
    awaitSpill();
    if (m_spillThread.joinable()) {
        {
            const std::scoped_lock lock(m_mutex);
            m_readingEnded = true;
            m_spillSignal.notify();
        }
        m_spillThread.join();
    }
    m_spilling = {};
    if (!m_files.empty()) {
        // Marked once the thread is there: a reader that found it marked without one would wait for ever.
        m_mergeThread = std::thread([this] { mergeAhead(); });
        m_merging = true;
    }
}

void SortingCursor::mergeAhead() noexcept
{
    try {
        // The run in memory takes a place in the last merge beside the files.
        while (m_files.size() >= m_mergeWidth)
            mergeFiles();
        startMerge(m_files.size() + 1);
        for (bool more = true; more;) {
            more = fillBatch(m_filling);
            std::unique_lock lock(m_mutex);
            m_batchSignal.wait(lock, [this] { return !m_isMade || m_stopping; });
            if (m_stopping)
                return;
            std::swap(m_made, m_filling);
            m_isMade = true;
            m_madeIsLast = !more;
            m_batchSignal.notify();
        }
    } catch (...) {
        const std::scoped_lock lock(m_mutex);
        m_mergeFailure = std::current_exception();
        m_batchSignal.notify();
    }
}

bool SortingCursor::fillBatch(Batch& batch)
{
    // The batch's fill is counted here and stored once, at its end: the batches lie beside the reader's own.
    std::size_t used = 0;
    while (const std::optional<std::size_t> run = first()) {
        const Head& head = m_heads[*run];
        const std::size_t size = batchFrameBytes + head.size;
        if (used + size > batch.capacity) {
            if (used > 0) {
                batch.used = used;
                return true;
            }
            // The first record of a batch always fits: the batch grows to a record larger than it.
            batch.capacity = std::max(batchBytes, size);
            batch.bytes = std::make_unique_for_overwrite<std::byte[]>(batch.capacity);
        }
        const std::uint64_t recordSize = head.size;
        std::memcpy(batch.bytes.get() + used, &recordSize, sizeof recordSize);
        std::memcpy(batch.bytes.get() + used + batchFrameBytes, head.record, head.size);
        used += size;
        moveOn(*run);
    }
    batch.used = used;
    return false;
}

void SortingCursor::takeBatch()
{
    std::unique_lock lock(m_mutex);
    m_batchSignal.wait(lock, [this] { return m_isMade || m_mergeFailure; });
    if (m_mergeFailure)
        std::rethrow_exception(m_mergeFailure);
    std::swap(m_handing, m_made);
    m_nextRecord = 0;
    m_isMade = false;
    m_mergeEnded = m_madeIsLast;
    m_batchSignal.notify();
}

void SortingCursor::mergeFiles()
{
    // Each merged run takes the place of those that it holds, so that a run that came earlier still gives way on a
    // tie.
    std::vector<std::unique_ptr<SortRunFile>> files = std::move(m_files);
    std::vector<std::unique_ptr<SortRunFile>> merged;
    for (std::size_t start = 0; start < files.size(); start += m_mergeWidth) {
        const std::size_t count = std::min(m_mergeWidth, files.size() - start);
        m_files.assign(std::make_move_iterator(files.begin() + static_cast<std::ptrdiff_t>(start)),
                       std::make_move_iterator(files.begin() + static_cast<std::ptrdiff_t>(start + count)));
        auto& into = merged.emplace_back(std::make_unique<SortRunFile>(m_runBytes / m_mergeWidth, m_readMemory));
        startMerge(count);
        while (const std::optional<std::size_t> run = first()) {
            into->append(m_heads[*run].code, m_heads[*run].record, m_heads[*run].size);
            moveOn(*run);
        }
        into->rewind();
    }
    m_files = std::move(merged);
}

void SortingCursor::startMerge(std::size_t runs)
{
    m_heads.assign(runs, {});
    for (std::size_t run = 0; run < runs; ++run)
        m_heads[run].ended = !advance(run);
    m_tree.assign(runs, 0);
    m_tree[0] = play(1);
}

std::size_t SortingCursor::play(std::size_t node)
{
    const std::size_t leaves = m_heads.size();
    if (node >= leaves)
        return node - leaves;
    std::size_t winner = play(2 * node);
    std::size_t loser = play(2 * node + 1);
    if (isBefore(loser, winner))
        std::swap(winner, loser);
    m_tree[node] = loser;
    return winner;
}

std::optional<std::size_t> SortingCursor::first() const
{
    if (m_tree.empty() || m_heads[m_tree[0]].ended)
        return std::nullopt;
    return m_tree[0];
}

void SortingCursor::moveOn(std::size_t run)
{
    m_heads[run].ended = !advance(run);
    std::size_t winner = run;
    for (std::size_t node = (run + m_heads.size()) / 2; node > 0; node /= 2) {
        if (isBefore(m_tree[node], winner))
            std::swap(m_tree[node], winner);
    }
    m_tree[0] = winner;
}

bool SortingCursor::advance(std::size_t run)
{
    Head& head = m_heads[run];
    if (run < m_files.size())
        return m_files[run]->next(head.code, head.record, head.size);
    if (m_nextEntry == m_run.entries.size())
        return false;
    const Entry& entry = m_run.entries[m_nextEntry++];
    head = {entry.code, entry.record, entry.size};
    return true;
}

bool SortingCursor::isBefore(std::size_t left, std::size_t right) const
{
    const Head& leftHead = m_heads[left];
    const Head& rightHead = m_heads[right];
    if (leftHead.ended || rightHead.ended)
        return !leftHead.ended && rightHead.ended;
    const int order = m_form.compare(leftHead.code, leftHead.record, rightHead.code, rightHead.record);
    return order < 0 || (order == 0 && left < right);
}

bool SortingCursor::next()
{
    if (!std::exchange(m_read, true))
        readAll();

    if (!m_merging) {
        if (m_nextEntry == m_run.entries.size())
            return false;
        m_form.read(m_run.entries[m_nextEntry++].record, m_row);
        return true;
    }

    while (m_nextRecord == m_handing.used) {
        if (m_mergeEnded)
            return false;
        takeBatch();
    }
    // The records of a batch come from the merging thread's caches: those a few records on are asked for now, so
    // that each record is not waited for as it is read. A read ahead past the batch's end is never a fault.
    __builtin_prefetch(m_handing.bytes.get() + m_nextRecord + batchReadAheadBytes);
    std::uint64_t size = 0;
    std::memcpy(&size, m_handing.bytes.get() + m_nextRecord, sizeof size);
    m_form.read(m_handing.bytes.get() + m_nextRecord + batchFrameBytes, m_row);
    m_nextRecord += batchFrameBytes + static_cast<std::size_t>(size);
    return true;
}

} // namespace zentyr::qe
