#include "companions/queryengine/sql/SortingCursor.h"

#include <algorithm>

namespace zentyr::qe {
namespace {

/// Records are placed in blocks of this size, or of their own size where one is larger.
constexpr std::size_t blockBytes = 1024 * 1024;

} // namespace

SortingCursor::SortingCursor(std::unique_ptr<Cursor> source, Ordering ordering, std::size_t runBytes)
    : Cursor(ordering.columns.size()), m_source(std::move(source)), m_form(std::move(ordering)), m_runBytes(runBytes)
{}

std::byte* SortingCursor::place(std::size_t size)
{
    if (m_blockUsed + size > m_blockSize) {
        m_blockSize = std::max(blockBytes, size);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_blockSize));
        m_blockUsed = 0;
    }
    std::byte* record = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += size;
    return record;
}

void SortingCursor::sortEntries()
{
    std::ranges::stable_sort(m_entries, [&](const Entry& left, const Entry& right) {
        return m_form.compare(left.prefix, left.record, right.prefix, right.record) < 0;
    });
}

void SortingCursor::spill()
{
    sortEntries();
    auto& file = m_files.emplace_back(std::make_unique<SortRunFile>());
    for (const Entry& entry : m_entries)
        file->append(entry.prefix, entry.record, entry.size);
    file->rewind();
    m_entries.clear();
    m_blocks.clear();
    m_blockUsed = m_blockSize = m_heldBytes = 0;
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

    m_heads.resize(m_files.size() + 1);
    for (std::size_t run = 0; run < m_heads.size(); ++run) {
        if (advance(run))
            m_merging.push_back(run);
    }
    std::ranges::make_heap(m_merging, [&](std::size_t left, std::size_t right) { return isBefore(right, left); });
}

bool SortingCursor::advance(std::size_t run)
{
    Head& head = m_heads[run];
    if (run < m_files.size())
        return m_files[run]->next(head.prefix, head.record);
    if (m_nextEntry == m_entries.size())
        return false;
    head = {m_entries[m_nextEntry].prefix, m_entries[m_nextEntry].record};
    ++m_nextEntry;
    return true;
}

bool SortingCursor::isBefore(std::size_t left, std::size_t right) const
{
    const int order =
        m_form.compare(m_heads[left].prefix, m_heads[left].record, m_heads[right].prefix, m_heads[right].record);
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

    const auto after = [&](std::size_t left, std::size_t right) { return isBefore(right, left); };
    if (const std::optional<std::size_t> run = std::exchange(m_handedOn, std::nullopt); run && advance(*run)) {
        m_merging.push_back(*run);
        std::ranges::push_heap(m_merging, after);
    }
    if (m_merging.empty())
        return false;
    std::ranges::pop_heap(m_merging, after);
    const std::size_t run = m_merging.back();
    m_merging.pop_back();
    m_form.read(m_heads[run].record, m_row);
    m_handedOn = run;
    return true;
}

} // namespace zentyr::qe
