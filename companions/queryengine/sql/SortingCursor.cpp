#include "companions/queryengine/sql/SortingCursor.h"

#include <algorithm>
#include <array>
#include <bit>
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

std::size_t SortingCursor::mergeBufferBytes() const
{
    std::size_t bytes = 0;
    for (const auto& file : m_files)
        bytes += file->bufferBytes();
    return bytes;
}

std::byte* SortingCursor::place(std::size_t size)
{
    if (size > blockBytes)
        return m_largeBlocks.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
    if (m_blockUsed + size > blockBytes) {
        // The blocks of the runs before are used again, so that each run does not take its memory from the system
        // anew.
        if (m_blocksInUse == m_blocks.size())
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(blockBytes));
        ++m_blocksInUse;
        m_blockUsed = 0;
    }
    std::byte* record = m_blocks[m_blocksInUse - 1].get() + m_blockUsed;
    m_blockUsed += size;
    return record;
}

void SortingCursor::codeFirstRun()
{
    // Each key's distinct values among the first run's records, in their order, fix the codes of every record.
    KeyValues found;
    std::vector<std::span<const std::byte>> ordered;
    std::vector<std::uint32_t> codeOfValue;
    const std::size_t keys = m_form.keyCount();
    std::vector<std::uint32_t> codes(m_entries.size() * keys);
    for (std::size_t key = 0; key < keys; ++key) {
        found.find(m_form, m_entries, key);
        ordered.clear();
        for (const std::uint32_t value : found.order)
            ordered.push_back(found.values[value]);
        const std::vector<std::uint32_t> codeOfPlace = m_form.fixCodes(ordered);
        codeOfValue.resize(found.values.size());
        for (std::size_t place = 0; place < found.order.size(); ++place)
            codeOfValue[found.order[place]] = codeOfPlace[place];
        for (std::size_t index = 0; index < m_entries.size(); ++index) {
            const std::uint32_t value = found.valueOf[index];
            codes[index * keys + key] = value == KeyValues::null ? 0 : codeOfValue[value];
        }
    }
    for (std::size_t index = 0; index < m_entries.size(); ++index)
        m_entries[index].code = m_form.codeOf(std::span(codes).subspan(index * keys, keys));
}

void SortingCursor::sortEntries()
{
    if (!m_form.codesFixed())
        codeFirstRun();
    const auto byRecords = [&](const Entry& left, const Entry& right) {
        return m_form.compare(left.code, left.record, right.code, right.record) < 0;
    };
    const int lowest = m_form.lowestCodeBit();
    if (std::numeric_limits<std::uint64_t>::digits - lowest > radixBitsMost) {
        std::ranges::stable_sort(m_entries, byRecords);
        return;
    }
    sortByCodes(lowest);
    // Records that their codes leave tied, where they do not decide alone, go in the order of their keys.
    for (auto start = m_entries.begin(); start != m_entries.end();) {
        const auto end =
            std::find_if(start + 1, m_entries.end(), [&](const Entry& entry) { return entry.code != start->code; });
        if ((start->code & SortRecordForm::undecided) && end - start > 1)
            sortTies(std::span(start, end));
        start = end;
    }
}

void SortingCursor::sortTies(std::span<Entry> ties)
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

void SortingCursor::sortByCodes(int lowest)
{
    // By a digit of the codes at a time, from the lowest, each pass keeping the order of the one before; a digit
    // that all the entries share takes no pass.
    constexpr int digitBits = 11;
    constexpr std::size_t digits = std::size_t{1} << digitBits;
    const int passes = (std::numeric_limits<std::uint64_t>::digits - lowest + digitBits - 1) / digitBits;
    std::vector<std::array<std::size_t, digits>> counts(static_cast<std::size_t>(passes));
    const auto digitOf = [&](const Entry& entry, int pass) {
        return static_cast<std::size_t>(entry.code >> (lowest + pass * digitBits)) & (digits - 1);
    };
    for (const Entry& entry : m_entries) {
        for (int pass = 0; pass < passes; ++pass)
            ++counts[static_cast<std::size_t>(pass)][digitOf(entry, pass)];
    }
    m_sorted.resize(m_entries.size());
    for (int pass = 0; pass < passes; ++pass) {
        std::array<std::size_t, digits>& places = counts[static_cast<std::size_t>(pass)];
        if (std::ranges::find(places, m_entries.size()) != places.end())
            continue;
        std::size_t place = 0;
        for (std::size_t& count : places)
            place += std::exchange(count, place);
        for (const Entry& entry : m_entries)
            m_sorted[places[digitOf(entry, pass)]++] = entry;
        m_entries.swap(m_sorted);
    }
}

void SortingCursor::spill()
{
    sortEntries();
    auto& file = m_files.emplace_back(std::make_unique<SortRunFile>(m_runBytes / m_mergeWidth));
    ++m_spilledRuns;
    for (const Entry& entry : m_entries)
        file->append(entry.code, entry.record, entry.size);
    file->rewind();
    m_entries.clear();
    m_largeBlocks.clear();
    m_blocksInUse = 0;
    m_blockUsed = blockBytes;
    m_heldBytes = 0;
}

void SortingCursor::readAll()
{
    while (m_source->next()) {
        const std::span<const QECell> row = m_source->row();
        const std::size_t size = m_form.measure(row);
        std::byte* record = place(size);
        m_entries.push_back({m_form.write(row, record), record, size});
        m_heldBytes += size + sizeof(Entry);
        if (m_heldBytes >= m_runBytes)
            spill();
    }
    m_source.reset();
    sortEntries();
    if (m_files.empty())
        return;
    // The run in memory takes a place in the last merge beside the files.
    while (m_files.size() >= m_mergeWidth)
        mergeFiles();
    startMerge(m_files.size() + 1);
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
        auto& into = merged.emplace_back(std::make_unique<SortRunFile>(m_runBytes / m_mergeWidth));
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
    if (m_nextEntry == m_entries.size())
        return false;
    const Entry& entry = m_entries[m_nextEntry++];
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

    if (m_files.empty()) {
        if (m_nextEntry == m_entries.size())
            return false;
        m_form.read(m_entries[m_nextEntry++].record, m_row);
        return true;
    }

    if (const std::optional<std::size_t> run = std::exchange(m_handedOn, std::nullopt))
        moveOn(*run);
    const std::optional<std::size_t> run = first();
    if (!run)
        return false;
    m_form.read(m_heads[*run].record, m_row);
    m_handedOn = run;
    return true;
}

} // namespace zentyr::qe
