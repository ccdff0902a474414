// The data view's cursors, filter and merge. Its saved form is in DSDataViewStorage.cpp.
#include "records/view/DSDataView.h"

#include "records/bursting/SRFieldBurstingIndex.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <new>

namespace zentyr {

// Finds bit i in byte i / 8 under the mask 1 << (i % 8): position 10 is byte 1, mask 4. A negative
// position, or one past the stored bits, counts as not equal, so a batch without marks takes the
// full comparison in the merge.
bool DSBatchCursor::hasEqualKeysAt(std::int32_t at) const
{
    const auto bit = static_cast<std::size_t>(at);
    return at >= 0 && bit / 8 < equalKeys.size() && (equalKeys[bit / 8] & (1u << (bit % 8))) != 0;
}

// The merged order

DSMergedOrder::DSMergedOrder(CSSpillStore& store)
{
    setItemSize(sizeof(std::uint32_t));
    // An entry is four bytes, so a full block is 64,000 bytes, and five of them (320,000) fit in
    // the limit of 327,680.
    setItemsPerBlock(entriesPerBlock);
    setSpillStore(&store, RegionKind::mergedOrder);
}

Status DSMergedOrder::append(SRRecordPosition position)
{
    // Batch 2, item 5 is packed as 0x20005. Batch and item each have 16 bits here, as do the
    // cursor's batch and count.
    const std::uint32_t entry = position.packed();
    return appendItem(std::as_bytes(std::span(&entry, 1)));
}

Status DSMergedOrder::entryAt(std::uint32_t number, SRRecordPosition& position)
{
    std::uint32_t entry = 0;
    RETURN_IF_ERROR(readItemByNumber(number, std::as_writable_bytes(std::span(&entry, 1))));
    position = SRRecordPosition::unpack(entry);
    return Status::ok;
}

// The view

DSDataView::DSDataView(DataViewOwner& owner) : m_owner(owner)
{
    m_sortIndexStream = {.name = L"DataViewSortIndex", .version = streamVersion};
    m_filterStream = {.name = L"DataViewRecordFilter", .version = streamVersion};
}

DSDataView::~DSDataView()
{
    // The order was given a pointer to the store, so it has to go first.
    m_mergedOrder.reset();
    m_mergeStore.reset();
    releaseStreams(false);
}

// Without saved records, or with no batches, this succeeds but leaves m_cursorsBuilt false, so a
// later call looks again.
bool DSDataView::buildCursors()
{
    if (m_cursorsBuilt)
        return true;
    SRSavedRecords* saved = savedRecords(true);
    if (!saved || saved->getBatchCount() == 0)
        return true;
    try {
        m_cursors.clear();
        m_cursors.reserve(saved->getBatchCount());
        // The list starts with 0 and gets one running total per batch: batches of 3 and 2 records
        // give 0, 3, 5. It is thus one entry longer than the cursors, and locateRecord relies on
        // the last total to recognise numbers past the end.
        m_firstRecords.assign(1, 0);
        for (std::uint32_t batch = 0; batch < saved->getBatchCount(); ++batch) {
            DSBatchCursor& cursor = m_cursors.emplace_back();
            cursor.batch = static_cast<std::uint16_t>(batch);
            cursor.count = static_cast<std::uint16_t>(saved->getBatchRecordCount(batch));
            cursor.firstRecord = m_firstRecords.back();
            cursor.equalKeys = saved->takeEqualKeyBits(batch);
            m_firstRecords.push_back(cursor.firstRecord + cursor.count);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory part way must not leave cursors for only some batches, so both
        // lists go back to their empty state.
        m_cursors.clear();
        m_firstRecords.assign(1, 0);
        return false;
    }
    m_cursorsBuilt = true;
    return true;
}

void DSDataView::rebuildFirstRecords()
{
    m_firstRecords.assign(1, 0);
    for (const DSBatchCursor& cursor : m_cursors)
        m_firstRecords.push_back(m_firstRecords.back() + cursor.count);
}

// Fills one cursor's permutation and equal-key marks. It does not touch a merged order that
// already exists, so the batches have to be sorted before mapPosition starts the merge.
Status DSDataView::sortBatch(std::uint32_t batch)
{
    SRSavedRecords* saved = savedRecords(true);
    if (!saved || batch >= m_cursors.size())
        return reportError(BufferError::pastEnd);
    // The sort works on local vectors, so that a failure leaves the cursor's earlier permutation
    // and marks as they were.
    std::vector<std::uint16_t> order;
    std::vector<std::uint8_t> marks;
    RETURN_IF_ERROR(saved->sortBatch(batch, m_sortKeys, order, marks));
    m_cursors[batch].sortIndex = std::move(order);
    m_cursors[batch].equalKeys = std::move(marks);
    return Status::ok;
}

void DSDataView::releaseSortWorkAreas()
{
    if (SRSavedRecords* saved = savedRecords(false))
        saved->releaseSortWorkAreas();
}

// The filter

bool DSDataView::createFilter()
{
    SRSavedRecords* saved = savedRecords(false);
    if (!saved)
        return false;
    // Rows are sized for the larger of what the saved records report and what the cursors hold, so
    // that an index valid in either has its bit.
    std::uint32_t largest = saved->getLargestBatch();
    for (const DSBatchCursor& cursor : m_cursors)
        largest = std::max<std::uint32_t>(largest, cursor.count);
    const auto batches = std::max<std::uint32_t>(saved->getBatchCount(), static_cast<std::uint32_t>(m_cursors.size()));
    auto filter = std::make_unique<DSRecordFilterBits>(saved->getRecordCount(), batches, largest);
    // The new filter replaces m_filter only once its pages exist; on failure the view keeps what
    // it had.
    if (failed(filter->allocatePages()))
        return false;
    m_filter = std::move(filter);
    m_filterDirty = true;
    forgetSelectedCounts();
    return true;
}

void DSDataView::forgetSelectedCounts()
{
    // A count of -1 makes selectedCountOf count again, and an empty m_selectedStarts makes
    // mapPhysical rebuild its sums.
    for (DSBatchCursor& cursor : m_cursors)
        cursor.selectedCount = -1;
    m_selectedStarts.clear();
}

void DSDataView::selectRecord(std::uint32_t recordNumber)
{
    std::uint32_t batch = 0;
    std::uint32_t index = 0;
    locateRecord(recordNumber, batch, index);
    selectRecordAt(batch, index);
}

void DSDataView::selectRecordAt(std::uint32_t batch, std::uint32_t index)
{
    if (!m_filter && !createFilter())
        return;
    m_filter->set(batch, index);
    m_filterDirty = true;
    m_selectedStarts.clear();
}

void DSDataView::deselectRecordAt(std::uint32_t batch, std::uint32_t index)
{
    if (!m_filter)
        return;
    m_filter->clear(batch, index);
    m_filterDirty = true;
    m_selectedStarts.clear();
}

bool DSDataView::isRecordSelected(std::uint32_t recordNumber) const
{
    std::uint32_t batch = 0;
    std::uint32_t index = 0;
    locateRecord(recordNumber, batch, index);
    return isRecordSelectedAt(batch, index);
}

bool DSDataView::isRecordSelectedAt(std::uint32_t batch, std::uint32_t index) const
{
    // No filter means that every record is selected.
    return !m_filter || m_filter->test(batch, index);
}

void DSDataView::markFilterComplete()
{
    if (m_filter)
        m_filter->markComplete();
}

Status DSDataView::setFilterFromBursting(std::span<const std::uint8_t> bits)
{
    if (!m_filter && !createFilter())
        return reportError(Status::memoryFull);
    constexpr std::size_t bytesPerBatch = SRBatchBurstingIndex::bitmapBytes;
    for (std::uint32_t batch = 0; batch * bytesPerBatch < bits.size(); ++batch) {
        const std::span<std::uint8_t> row = m_filter->row(batch);
        const std::span<const std::uint8_t> marks = bits.subspan(batch * bytesPerBatch, bytesPerBatch);
        // A filter row and a bursting bitmap may differ in length, so only the shorter length is
        // copied.
        std::copy_n(marks.begin(), std::min(row.size(), marks.size()), row.begin());
    }
    // The bytes went straight into the rows and not through set(), so the filter has to count its
    // bits afresh.
    m_filter->recount();
    m_filterDirty = true;
    forgetSelectedCounts();
    return Status::ok;
}

// Positions

void DSDataView::locateRecord(std::uint32_t recordNumber, std::uint32_t& batch, std::uint32_t& index) const
{
    // The first record numbers of the batches, and then the count, ascend: a binary search finds the batch.
    const auto after = std::ranges::upper_bound(m_firstRecords, recordNumber);
    // With first records 0, 3, 5, record 3 finds the 5 at place 2 and so gets batch 1, index 0.
    // Record 5 finds nothing greater and gets batch 2, the cursor count, which callers can tell
    // from a real batch. Of several equal starts the last is taken, so empty batches are skipped.
    if (after == m_firstRecords.end() || m_cursors.empty()) {
        batch = static_cast<std::uint32_t>(m_cursors.size());
        index = recordNumber - m_firstRecords.back();
        return;
    }
    batch = static_cast<std::uint32_t>(after - m_firstRecords.begin()) - 1;
    index = recordNumber - m_firstRecords[batch];
}

std::uint32_t DSDataView::getRecordCount() const
{
    if (m_filter)
        return m_filter->selectedCount();
    // Asks without loading, so that a count alone does not cause the saved streams to be read.
    const SRSavedRecords* saved = m_owner.getSavedRecords(false);
    return saved ? saved->getRecordCount() : 0;
}

// Counts the batch's records whether or not the filter selects them; a batch past the cursors has
// 0.
std::uint32_t DSDataView::getBatchRecordCount(std::uint32_t batch) const
{
    return batch < m_cursors.size() ? m_cursors[batch].count : 0;
}

std::uint32_t DSDataView::selectedCountOf(DSBatchCursor& cursor)
{
    if (cursor.selectedCount >= 0)
        return static_cast<std::uint32_t>(cursor.selectedCount);
    const std::uint32_t count = m_filter ? m_filter->countRow(cursor.batch) : cursor.count;
    // While the filter is incomplete, further records may still be selected, so the count is
    // remembered only when there is no filter or it is complete.
    if (!m_filter || m_filter->isComplete())
        cursor.selectedCount = static_cast<std::int32_t>(count);
    return count;
}

// Moves at least one step, then on to the next selected record; position equals count when none is
// left. From -1 this finds the first record. With sort index {2, 0, 1} and only record 1 selected,
// the cursor stops at position 2.
void DSDataView::advance(DSBatchCursor& cursor)
{
    ++cursor.position;
    if (!m_filter)
        return;
    // Filter bits go by stored index, not by sorted position, hence currentRecord().
    while (cursor.position < cursor.count && !m_filter->test(cursor.batch, cursor.currentRecord()))
        ++cursor.position;
}

// Finds the record at a position in stored order, counting only selected records. Without a filter
// the position is returned unchecked, so its range is left to the caller.
bool DSDataView::mapPhysical(std::uint32_t position, std::uint32_t& recordNumber)
{
    if (!m_filter) {
        recordNumber = position;
        return true;
    }
    if (m_cursors.empty())
        return false;
    // Prefix sums of the selected counts, kept while the filter stays as it is.
    if (m_selectedStarts.size() != m_cursors.size() + 1) {
        m_selectedStarts.assign(1, 0);
        for (DSBatchCursor& cursor : m_cursors)
            m_selectedStarts.push_back(m_selectedStarts.back() + selectedCountOf(cursor));
    }
    // Selected counts 2, 0, 3 give the starts 0, 2, 2, 5. Position 2 finds the 5 at place 3, so
    // batch 2, and asks for that batch's set bit number 0, its first.
    const auto after = std::ranges::upper_bound(m_selectedStarts, position);
    if (after == m_selectedStarts.end())
        return false;
    const auto batch = static_cast<std::uint32_t>(after - m_selectedStarts.begin()) - 1;
    const std::int32_t index = m_filter->findSetBit(batch, position - m_selectedStarts[batch]);
    if (index < 0)
        return false;
    recordNumber = m_cursors[batch].firstRecord + static_cast<std::uint32_t>(index);
    return true;
}

bool DSDataView::makeMergedOrder()
{
    try {
        if (!m_mergeStore)
            m_mergeStore = std::make_unique<CSSpillStore>(m_owner.spillStreams());
        // The store is made first and kept for later orders, because the order works on it by
        // pointer.
        m_mergedOrder = std::make_unique<DSMergedOrder>(*m_mergeStore);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Puts every cursor on its first selected record and inserts it by its current values. The merged
// order must exist already, since a view with nothing selected completes it at once.
bool DSDataView::startMerge()
{
    m_heap.clear();
    for (DSBatchCursor& cursor : m_cursors) {
        cursor.position = -1;
        cursor.valuesLoaded = false;
        advance(cursor);
        if (!insertIntoHeap(&cursor))
            return false;
    }
    if (m_heap.empty())
        m_mergedOrder->setComplete(true);
    return true;
}

bool DSDataView::loadValues(DSBatchCursor& cursor)
{
    // The flag speaks for the current record only: whoever moves the cursor must clear it, or the
    // merge would compare the values of the record before.
    if (cursor.valuesLoaded)
        return true;
    SRSavedRecords* saved = savedRecords(false);
    if (!saved)
        return false;
    cursor.databaseValues.resize(saved->databaseRecordSize());
    cursor.formulaValues.resize(saved->formulaRecordSize());
    const Status status =
        saved->readRecordValues({cursor.batch, cursor.currentRecord()}, cursor.databaseValues, cursor.formulaValues);
    cursor.valuesLoaded = succeeded(status);
    return cursor.valuesLoaded;
}

bool DSDataView::sortsAfter(DSBatchCursor& a, DSBatchCursor& b)
{
    // The cursors of a view read back from a report file have their values read when first compared.
    if (!loadValues(a) || !loadValues(b))
        return false;
    RecordComparison result;
    const StoredRecordPair first{a.databaseValues, a.formulaValues, a.batch};
    const StoredRecordPair second{b.databaseValues, b.formulaValues, b.batch};
    if (failed(compareStoredRecords(m_sortKeys, first, second, 0, savedRecords(false), result)))
        return false;
    // Strictly after: a result of 0 is false, which insertIntoHeap relies on when it looks for a
    // place.
    return result.order > 0;
}

// Keeps m_heap as a fully sorted list whose front is the next record to give. A cursor passed in
// is added; null means that the front cursor has just advanced and must be dropped, left in front
// or moved to its new place. False means that values could not be read, not that the cursor had no
// records.
bool DSDataView::insertIntoHeap(DSBatchCursor* cursor)
{
    if (!cursor) {
        if (m_heap.empty())
            return true;
        DSBatchCursor& first = m_cursors[m_heap.front()];
        if (selectedCountOf(first) == 0 || first.position >= first.count) {
            m_heap.erase(m_heap.begin());
            return true;
        }
        // A lone cursor has nothing to be compared with, but its values must be ready.
        if (m_heap.size() == 1)
            return loadValues(first);
        // Its next record has the keys of the one it just gave: ties go by reading order, and every later batch
        // reads later, so it stays first.
        const bool previousSelected =
            !m_filter ||
            (first.position > 0 &&
             m_filter->test(first.batch, first.sortIndex.empty()
                                             ? static_cast<std::uint32_t>(first.position - 1)
                                             : first.sortIndex[static_cast<std::size_t>(first.position - 1)]));
        // The mark compares a record with its direct neighbour in sorted order. If position 3 was
        // given, 4 filtered out and 5 is marked equal to 4, that says nothing about 3, so the
        // shortcut holds only when the neighbour was itself selected.
        if (first.hasEqualKeysAt(first.position) && previousSelected)
            return loadValues(first);
        // The index is copied before the erase, which would otherwise lose it.
        const std::uint16_t index = m_heap.front();
        m_heap.erase(m_heap.begin());
        cursor = &m_cursors[index];
    }

    // An exhausted cursor simply stays out of the list; that is no failure.
    if (selectedCountOf(*cursor) == 0 || cursor->position >= cursor->count)
        return true;
    if (!loadValues(*cursor))
        return false;
    // The index comes from pointer arithmetic, so the cursor must be an element of m_cursors.
    const auto index = static_cast<std::uint16_t>(cursor - m_cursors.data());
    if (m_heap.empty() || !sortsAfter(m_cursors[m_heap.back()], *cursor)) {
        m_heap.push_back(index);
        return true;
    }
    if (sortsAfter(m_cursors[m_heap.front()], *cursor)) {
        m_heap.insert(m_heap.begin(), index);
        return true;
    }
    // Looks for the first entry that the cursor does not sort after. Putting 25 among 10, 20, 30:
    // middle 1 gives lower = 2, middle 2 gives upper = 2, and it goes in before 30.
    std::size_t lower = 0;
    std::size_t upper = m_heap.size();
    while (lower < upper) {
        const std::size_t middle = (lower + upper) / 2;
        if (sortsAfter(*cursor, m_cursors[m_heap[middle]]))
            lower = middle + 1;
        else
            upper = middle;
    }
    m_heap.insert(m_heap.begin() + static_cast<std::ptrdiff_t>(lower), index);
    return true;
}

// Extends the merged order until it holds position + 1 entries; a position already merged costs no
// further work. False when the records run out or a step fails.
bool DSDataView::emitUpTo(std::uint32_t position)
{
    while (m_mergedOrder->itemCount() <= position) {
        if (m_mergedOrder->isComplete() || m_heap.empty())
            return false;
        DSBatchCursor& first = m_cursors[m_heap.front()];
        // The entry is appended before the cursor advances, as currentRecord() depends on the
        // position. If the append fails, the cursor still stands on the same record.
        if (failed(m_mergedOrder->append({first.batch, first.currentRecord()})))
            return false;
        first.valuesLoaded = false;
        advance(first);
        if (!insertIntoHeap(nullptr))
            return false;
        if (m_heap.empty())
            m_mergedOrder->setComplete(true);
    }
    return true;
}

// Takes the cheapest way that gives the order asked for: stored order through mapPhysical, a
// single unfiltered batch through its own permutation, and otherwise the lazy merge, which runs
// just far enough to reach the position.
bool DSDataView::mapPosition(std::uint32_t position, std::uint32_t& recordNumber, bool physical)
{
    if (physical || isIdentity())
        return mapPhysical(position, recordNumber);

    if (m_cursors.size() == 1 && !m_filter) {
        const DSBatchCursor& only = m_cursors.front();
        if (position >= only.count)
            return false;
        // The only batch starts at record 0, so its index is already the saved-record number.
        recordNumber = only.sortIndex.empty() ? position : only.sortIndex[position];
        return true;
    }

    const SRSavedRecords* saved = savedRecords(false);
    const std::uint32_t limit = m_filter ? m_filter->selectedCount() : (saved ? saved->getRecordCount() : 0);
    if (position >= limit)
        return false;
    // The merge begins with the first request that needs it and goes on from there in later calls.
    if (!m_mergedOrder && (!makeMergedOrder() || !startMerge()))
        return false;
    if (!emitUpTo(position))
        return false;

    SRRecordPosition entry;
    if (failed(m_mergedOrder->entryAt(position, entry)) || entry.batch >= m_cursors.size())
        return false;
    // An entry holds an index within its batch: batch 1, item 1 with first records 0, 3 is record
    // 4.
    recordNumber = m_cursors[entry.batch].firstRecord + entry.item;
    return true;
}

bool DSDataView::readRecord(std::uint32_t position, const SRReadRequest& request, SRRecordTarget& target, bool physical)
{
    SRSavedRecords* saved = savedRecords(true);
    if (!saved)
        return false;
    // Without cursors there is nothing to map, and the position itself serves as the record
    // number.
    std::uint32_t number = position;
    if (!m_cursors.empty() && !mapPosition(position, number, physical))
        return false;
    SRReadRequest stored = request;
    stored.readingOrder = true;
    return succeeded(saved->getRecord(number, stored, target));
}

bool DSDataView::reloadMergeValues()
{
    if (m_heap.empty() || (m_mergedOrder && m_mergedOrder->isComplete()))
        return true;
    // Only cursors in the list are still to be compared. The flag is cleared first because
    // loadValues returns at once while it is set. The list keeps its present order.
    for (const std::uint16_t index : m_heap) {
        m_cursors[index].valuesLoaded = false;
        if (!loadValues(m_cursors[index]))
            return false;
    }
    return true;
}

bool DSDataView::isSorted() const
{
    // True as soon as a merged order exists, even if it is only partly filled; isSortComplete
    // tells whether it has reached the end. The second case matches the direct path of mapPosition
    // for a single batch.
    return m_mergedOrder || (m_cursors.size() == 1 && !m_filter && !m_cursors.front().sortIndex.empty());
}

bool DSDataView::isSortComplete() const
{
    if (m_mergedOrder)
        return m_mergedOrder->isComplete();
    return m_cursors.size() == 1 && !m_filter && !m_cursors.front().sortIndex.empty();
}

// Speaks of order only: a view with a filter can be an identity, and mapPhysical then still skips
// the unselected records.
bool DSDataView::isIdentity() const
{
    const SRSavedRecords* saved = m_owner.getSavedRecords(false);
    return !saved || (saved->isInOrder() && !isSorted());
}

void DSDataView::invalidateSort()
{
    m_mergedOrder.reset();
    m_mergeStore.reset();
    for (DSBatchCursor& cursor : m_cursors) {
        // An empty permutation puts the batch back in stored order. The cursors, their counts and
        // the filter stay.
        cursor.sortIndex.clear();
        cursor.valuesLoaded = false;
    }
    m_mergedBlocks.clear();
    m_heap.clear();
    releaseSortIndexStream();
}

void DSDataView::invalidateFilter()
{
    m_filter.reset();
    forgetSelectedCounts();
    releaseFilterStream();
    // The merged order holds only records that the old filter selected, so it cannot outlast that
    // filter.
    invalidateSort();
    // Both saved streams have been given up, so nothing is left to be read in later.
    m_bulkLoaded = true;
}

void DSDataView::reset()
{
    m_filter.reset();
    m_mergedOrder.reset();
    m_mergeStore.reset();
    m_cursors.clear();
    // The leading 0 has to stay, since locateRecord reads the last entry even when there are no
    // cursors.
    m_firstRecords.assign(1, 0);
    m_selectedStarts.clear();
    m_mergedBlocks.clear();
    m_heap.clear();
    releaseStreams(false);
    // Lets the next buildCursors make cursors for whatever saved records the owner has by then.
    // The sort keys are not cleared here.
    m_cursorsBuilt = false;
    m_bulkLoaded = true;
}

} // namespace zentyr
