// The saved form of a data view: record 95 in the data source's record stream, with its cursors (94) and filter shape
// (96), and the streams "DataViewSortIndex" and "DataViewRecordFilter". docs/saved-data.md lists the fields.
#include "records/view/DSDataView.h"

#include "records/SavedDataTags.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSSegmentedFile.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {

namespace {

// Cursor and filter records are nested in this one: `store` begins them after it has begun the
// header record and ends them before it ends that. `load` must open them in the same order.
constexpr RecordType headerRecord{
    .tag = 95, .version = 2049, .width = LengthWidth::dword, .stopTag = SavedDataTag::endOfDataSource};
constexpr RecordType cursorRecord{
    .tag = 94, .version = 2048, .width = LengthWidth::dword, .stopTag = SavedDataTag::endOfDataSource};
constexpr RecordType filterRecord{
    .tag = 96, .version = 2049, .width = LengthWidth::dword, .stopTag = SavedDataTag::endOfDataSource};
/// A filter record of this version is ignored: the filter is built again.
constexpr std::uint16_t oldFilterVersion = 2048;
// Stands in the file for a negative position or selected count. It cannot be mistaken for a real
// value, because `readCursor` refuses a batch of more than `recordsPerBatch` records and a
// position or count above the batch's own.
constexpr std::uint16_t noPosition = 0xFFFF;

// `writeFilterStream` and `readFilterStream` both take their cipher from here. The two must agree,
// so a change of key or initial value leaves filter streams that are already saved unreadable.
const CipherSetup sideStreamCipher()
{
    return {installationStreamKey(), blockListIV()};
}

} // namespace

// Writes six fixed words or numbers, then the optional sort index, then the optional equal-key
// bytes. Each optional part follows a flag of its own, and `readCursor` relies on that order. The
// sort index has no length in the file: it is read back as `cursor.count` words, so a sort index
// that is not empty must have exactly that many entries.
Status DSDataView::writeCursor(CSRecordStream& stream, const DSBatchCursor& cursor) const
{
    RETURN_IF_ERROR(stream.beginRecord(cursorRecord));
    RETURN_IF_ERROR(
        stream.write(cursor.batch, cursor.firstRecord,
                     static_cast<std::uint16_t>(cursor.position < 0 ? noPosition : cursor.position), cursor.count,
                     static_cast<std::uint16_t>(cursor.selectedCount < 0 ? noPosition : cursor.selectedCount),
                     asWord(!cursor.sortIndex.empty())));
    for (const std::uint16_t index : cursor.sortIndex)
        RETURN_IF_ERROR(stream.writeWord(index));
    RETURN_IF_ERROR(stream.write(asWord(!cursor.equalKeys.empty())));
    // No size is written here either. `readCursor` works it out from the record count as one bit
    // for each record, so `equalKeys` must be (count + 7) / 8 bytes long whenever it is not empty.
    if (!cursor.equalKeys.empty())
        RETURN_IF_ERROR(stream.writeBytes(cursor.equalKeys.data(), cursor.equalKeys.size()));
    return stream.endRecord();
}

Status DSDataView::readCursor(CSRecordStream& stream, DSBatchCursor& cursor)
{
    RETURN_IF_ERROR(stream.openRecord(cursorRecord));
    std::uint16_t position = 0;
    std::uint16_t selected = 0;
    bool hasSortIndex = false;
    RETURN_IF_ERROR(
        stream.read(cursor.batch, cursor.firstRecord, position, cursor.count, selected, asWord(hasSortIndex)));
    // Counts come from the file: a batch holds at most 1,000 records, and every index must lie within it.
    if (cursor.count > SRRecordStreamFile::recordsPerBatch || (position != noPosition && position > cursor.count) ||
        (selected != noPosition && selected > cursor.count))
        return reportError(BufferError::damagedBlock);
    // The file's marker becomes -1 again in memory, for example 0xFFFF to -1, while 12 stays 12. A
    // position equal to `cursor.count`, one past the last record, passes the check above and is
    // kept.
    cursor.position = position == noPosition ? -1 : position;
    cursor.selectedCount = selected == noPosition ? -1 : selected;
    if (hasSortIndex) {
        cursor.sortIndex.resize(cursor.count);
        for (std::uint16_t& index : cursor.sortIndex) {
            RETURN_IF_ERROR(stream.readWord(index));
            // The index has only to lie within the batch. Repeated values are not looked for, so a
            // sort index read here is not proved to be a permutation.
            if (index >= cursor.count)
                return reportError(BufferError::damagedBlock);
        }
    }
    bool hasEqualKeys = false;
    // A cursor record may end before this flag. The cursor then simply has no equal keys, and the
    // read does not fail.
    if (stream.moreInRecord() != 0)
        RETURN_IF_ERROR(stream.read(asWord(hasEqualKeys)));
    if (hasEqualKeys && stream.moreInRecord() != 0) {
        // Rounds up to whole bytes: 1,000 records take 125 bytes, 9 records take 2, and an empty
        // batch takes none.
        cursor.equalKeys.resize((cursor.count + 7) / 8);
        RETURN_IF_ERROR(stream.readBytes(cursor.equalKeys.data(), cursor.equalKeys.size()));
    }
    return stream.closeRecord();
}

// Either keeps the stream that `ref` names or writes the whole order to a new one, changing `ref`
// and `blocks` to match. `store` passes copies of the members, so the view goes on using its old
// stream until `adoptWrittenStreams`. A new id in `ref` is how `store` learns that a stream was
// written.
Status DSDataView::writeSortIndexStream(SavedDataStreams& streams, SRStreamRef& ref,
                                        std::vector<BlockDescription>& blocks)
{
    RETURN_IF_ERROR(m_mergedOrder->flushCurrentBlock());
    // Blocks are written enciphered, and read so beside a record-stream header: the plain blocks of a file of the
    // older form are written afresh, as its batches are, never kept as they stand.
    StreamDocument* document = streams.document();
    const bool blocksEnciphered = !document || document->streamSettings().batchesEnciphered;
    // Every one of these tests must hold for the old stream to be kept. The entry and block counts
    // back up the dirty flag: an order whose size differs from what the stream holds is written
    // again even if the flag is clear.
    const bool unchanged = ref.exists() && streams.isWritingOwnStorage() && blocksEnciphered && !m_sortIndexDirty &&
                           ref.length == m_mergedOrder->itemCount() && blocks.size() == m_mergedOrder->getBlockCount();
    if (unchanged) {
        // The save closes the streams that blocks not yet read are read from: they are read now, so that the order
        // can still be read after the save.
        for (std::uint32_t number = 0; number < m_mergedOrder->getBlockCount(); ++number)
            RETURN_IF_ERROR(m_mergedOrder->getBlock(number)->loadHeader());
        return Status::ok;
    }

    ref.id = 0;
    RETURN_IF_ERROR(streams.newStreamId(ref.id));
    CSFileBase* target = streams.openStream(ref.id, ref.name, StreamAccess::create);
    if (!target)
        return reportError(Status::memoryFull);
    // The order starts at the stream's present end, which need not be 0, and `ref.offset` records
    // that place.
    RETURN_IF_ERROR(target->seekToEnd(ref.offset));
    blocks.clear();
    const CipherKey& key = document ? document->streamSettings().key : installationStreamKey();
    CSSegmentedFile compressor;
    for (std::uint32_t number = 0; number < m_mergedOrder->getBlockCount(); ++number) {
        CSBufferBlock* block = m_mergedOrder->getBlock(number);
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        // The offset is taken anew for each block, because the size of a compressed block is known
        // only once it is written.
        RETURN_IF_ERROR(target->seekToEnd(offset));
        RETURN_IF_ERROR(compressor.compressBlock(*block, ImageForm::compacted, *target, size, key));
        BlockDescription description = block->describe();
        // The description keeps only where the block lies in the stream. The file pointer stays
        // null because the stream is opened afresh for reading, and `loadBulk` fills in the
        // pointer then.
        description.source = {nullptr, offset, size};
        blocks.push_back(std::move(description));
    }
    // The entries that the blocks hold, to tell an unchanged order at the next save.
    ref.length = m_mergedOrder->itemCount();
    return Status::ok;
}

// Follows the same pattern as the sort index: an unchanged filter in the view's own storage keeps
// its stream, and otherwise a new one is written. The pages are joined in page order and
// compressed as one run, with no page sizes stored. `readFilterStream` cuts the run up again by
// the shape in the filter record.
Status DSDataView::writeFilterStream(SavedDataStreams& streams, SRStreamRef& ref)
{
    if (ref.exists() && streams.isWritingOwnStorage() && !m_filterDirty)
        return Status::ok;
    CSMemFile pages;
    for (std::uint16_t page = 0; page < m_filter->pageCount(); ++page)
        RETURN_IF_ERROR(pages.write(m_filter->page(page).data(), m_filter->page(page).size()));

    ref.id = 0;
    RETURN_IF_ERROR(streams.newStreamId(ref.id));
    CSFileBase* target = streams.openStream(ref.id, ref.name, StreamAccess::create);
    if (!target)
        return reportError(Status::memoryFull);
    std::uint32_t size = 0;
    RETURN_IF_ERROR(target->seekToEnd(ref.offset));
    RETURN_IF_ERROR(CSCompressStream().compress(&pages, 0, pages.getLength(), *target, size, sideStreamCipher()));
    // Here the length is the compressed size in bytes, which `readFilterStream` needs to find the
    // end of the data. In the sort index's reference the same field counts entries, so the two
    // must not be treated alike.
    ref.length = size;
    return Status::ok;
}

// The side streams are written before the header record, because the record carries their ids,
// offsets and block places, which are known only afterwards. The members that describe the saved
// streams are not changed here. The new state waits in `m_written` for `adoptWrittenStreams` or
// `dropWrittenStreams`.
Status DSDataView::store(CSRecordStream& stream)
{
    // A save that was never adopted may still hold new stream ids. They are given back before this
    // save asks for its own.
    dropWrittenStreams();
    if (m_filter && m_filter->isComplete()) {
        // Counted now, so that the cursors' records carry them.
        for (DSBatchCursor& cursor : m_cursors)
            static_cast<void>(selectedCountOf(cursor));
    }

    // The write methods change these copies, so an error return leaves the view pointing at the
    // streams it had before.
    SRStreamRef sortIndex = m_sortIndexStream;
    SRStreamRef filterStream = m_filterStream;
    std::vector<BlockDescription> blocks = m_mergedBlocks;
    std::vector<std::uint32_t> newIds;
    SavedDataStreams* streams = m_owner.savedDataStreams();
    if ((m_mergedOrder || m_filter) && !streams)
        return reportError(SavedDataError::savedStreamMissing);
    // An order or filter read from a file and not used since holds its blocks and pages in that file alone: they are
    // read first, or the save would write them empty.
    if (!m_bulkLoaded && (m_mergedOrder || m_filter))
        RETURN_IF_ERROR(loadBulk());
    if (m_mergedOrder) {
        // The id changes only when a new stream was written. Only such ids go into `newIds`, so a
        // stream that was kept is not released by mistake when this save is dropped.
        const std::uint32_t before = sortIndex.id;
        RETURN_IF_ERROR(writeSortIndexStream(*streams, sortIndex, blocks));
        if (sortIndex.id != before)
            newIds.push_back(sortIndex.id);
    }
    if (m_filter) {
        const std::uint32_t before = filterStream.id;
        RETURN_IF_ERROR(writeFilterStream(*streams, filterStream));
        if (filterStream.id != before)
            newIds.push_back(filterStream.id);
    }

    RETURN_IF_ERROR(stream.beginRecord(headerRecord));
    // The reference is written even when there is no merged order, so that the fields after it
    // stay in place. The flag that says whether an order exists comes later in the record.
    RETURN_IF_ERROR(stream.write(static_cast<std::uint16_t>(m_cursors.size()), sortIndex.id, sortIndex.offset,
                                 sortIndex.length, sortIndex.version));
    for (const DSBatchCursor& cursor : m_cursors)
        RETURN_IF_ERROR(writeCursor(stream, cursor));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_heap.size())));
    for (const std::uint16_t index : m_heap)
        RETURN_IF_ERROR(stream.writeWord(index));
    // This flag is needed even though the filter has a record of its own, since `load` decides by
    // it whether to look for that record and for the stream reference near the end.
    RETURN_IF_ERROR(stream.write(asWord(m_filter != nullptr)));
    if (m_filter) {
        RETURN_IF_ERROR(stream.writeRecord(filterRecord, m_filter->recordTotal(), m_filter->selectedCount(),
                                           m_filter->pageBytes(), m_filter->rowsPerPage(), m_filter->bytesPerRow(),
                                           m_filter->lastPageBytes(), m_filter->pageCount()));
    }
    RETURN_IF_ERROR(stream.write(asWord(m_mergedOrder != nullptr), asWord(m_mergedOrder && m_mergedOrder->isComplete()),
                                 asWord(m_cursorsBuilt)));
    if (m_mergedOrder) {
        RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(blocks.size())));
        for (const BlockDescription& block : blocks)
            RETURN_IF_ERROR(writeBlockDescription(stream, block));
    }
    // The filter's reference comes last, after the block descriptions, and `load` reads it only if
    // the record has more data.
    if (m_filter)
        RETURN_IF_ERROR(stream.write(filterStream.id, filterStream.offset, filterStream.length, filterStream.version));
    RETURN_IF_ERROR(stream.endRecord());

    if (streams && streams->continuesWithWrittenFile()) {
        // The streams are the view's only once the document has the file that holds them.
        m_written.emplace(WrittenStreams{*streams, sortIndex, filterStream, std::move(blocks), std::move(newIds)});
    } else if (streams) {
        // The document does not go on with the file just written, so these streams will never be
        // adopted and their ids are given back at once. The view keeps its old references.
        for (const std::uint32_t id : newIds)
            streams->releaseStream(id, id == sortIndex.id ? sortIndex.name : filterStream.name, false);
    }
    return Status::ok;
}

// Undoes a save whose file the document did not take up. The exchange empties `m_written` first,
// so a second call, or a call when no save is waiting, does nothing. Only ids in `taken` are
// released: a stream that the save had kept is still the view's own.
void DSDataView::dropWrittenStreams()
{
    if (const std::optional<WrittenStreams> written = std::exchange(m_written, std::nullopt)) {
        for (const std::uint32_t id : written->taken)
            written->streams.releaseStream(
                id, id == written->sortIndex.id ? written->sortIndex.name : written->filter.name, false);
    }
}

// Makes the streams of the last `store` the view's own, and does nothing if none is waiting. The
// dirty flags are cleared here and not in `store`, so that an order or filter whose written file
// is never adopted still counts as changed at the next save.
void DSDataView::adoptWrittenStreams()
{
    std::optional<WrittenStreams> written = std::exchange(m_written, std::nullopt);
    if (!written)
        return;
    SavedDataStreams& streams = written->streams;
    // Equal ids mean that the save kept the old stream, which must then not be released. With an
    // old id of 7 and a written id of 9, stream 7 is released; with 7 and 7 nothing happens.
    if (m_sortIndexStream.exists() && m_sortIndexStream.id != written->sortIndex.id)
        streams.releaseStream(m_sortIndexStream.id, m_sortIndexStream.name, false);
    if (m_filterStream.exists() && m_filterStream.id != written->filter.id)
        streams.releaseStream(m_filterStream.id, m_filterStream.name, false);
    m_sortIndexStream = written->sortIndex;
    m_filterStream = written->filter;
    m_mergedBlocks = std::move(written->blocks);
    m_sortIndexDirty = false;
    m_filterDirty = false;
}

// Reads the fields in the order in which `store` writes them. Cursors, heap and shapes are read
// now; the order's blocks and the filter's pages are left in their streams until `loadBulk`. A
// damaged cursor or filter shape fails the load, while a bad heap or a side stream of too new a
// version is only dropped.
Status DSDataView::load(CSRecordStream& stream)
{
    // The cursors, heap and block descriptions are appended to below, so whatever the view held
    // before must go first.
    reset();
    RETURN_IF_ERROR(stream.openRecord(headerRecord));
    std::uint16_t cursorCount = 0;
    RETURN_IF_ERROR(stream.read(cursorCount, m_sortIndexStream.id, m_sortIndexStream.offset, m_sortIndexStream.length,
                                m_sortIndexStream.version));
    m_sortIndexStream.name = L"DataViewSortIndex";

    std::uint32_t expectedFirst = 0;
    for (std::uint16_t index = 0; index < cursorCount; ++index) {
        DSBatchCursor cursor;
        RETURN_IF_ERROR(readCursor(stream, cursor));
        // Batches must be numbered from 0 without gaps, and each must begin where the one before
        // it ended. Batches of 1,000, 1,000 and 250 records must therefore say 0, 1,000 and 2,000
        // as their first records.
        if (cursor.batch != index || cursor.firstRecord != expectedFirst)
            return reportError(BufferError::damagedBlock);
        expectedFirst += cursor.count;
        m_cursors.push_back(std::move(cursor));
    }
    rebuildFirstRecords();

    std::uint16_t heapCount = 0;
    RETURN_IF_ERROR(stream.readWord(heapCount));
    // A bad heap is not an error: the view starts with an empty one. All its words are still read,
    // because the fields after them would otherwise be read from the wrong place.
    bool heapValid = heapCount <= cursorCount;
    for (std::uint16_t each = 0; each < heapCount; ++each) {
        std::uint16_t index = 0;
        RETURN_IF_ERROR(stream.readWord(index));
        heapValid = heapValid && index < cursorCount;
        if (heapValid)
            m_heap.push_back(index);
    }
    if (!heapValid)
        m_heap.clear();

    bool hasFilter = false;
    RETURN_IF_ERROR(stream.read(asWord(hasFilter)));
    if (hasFilter) {
        const Status status = stream.openRecord(filterRecord);
        if (status == StreamError::recordNotFound) {
            // Without a filter record, the later test of `hasFilter` must also fail, so that no
            // stream reference is looked for.
            hasFilter = false;
        } else {
            RETURN_IF_ERROR(status);
            std::uint32_t values[6] = {};
            std::uint16_t pageCount = 0;
            RETURN_IF_ERROR(stream.read(values[0], values[1], values[2], values[3], values[4], values[5], pageCount));
            // For an old record `m_filter` stays null but `hasFilter` stays true, so the stream
            // reference at the end of the header record is still read.
            if (stream.currentRecord().version > oldFilterVersion) {
                auto filter = std::make_unique<DSRecordFilterBits>();
                // The view has one cursor for each batch, so the cursor count is the number of
                // rows that the saved shape must account for.
                RETURN_IF_ERROR(DSRecordFilterBits::makeFromShape(values[0], values[1], values[2], values[3], values[4],
                                                                  values[5], pageCount, cursorCount, *filter));
                m_filter = std::move(filter);
            }
            RETURN_IF_ERROR(stream.closeRecord());
        }
    }

    bool hasMergedOrder = false;
    bool mergeComplete = false;
    RETURN_IF_ERROR(stream.read(asWord(hasMergedOrder), asWord(mergeComplete)));
    // The value to keep if the record ends before this flag: cursors that were read then count as
    // built.
    m_cursorsBuilt = !m_cursors.empty();
    RETURN_IF_ERROR(stream.read(ifMore(asWord(m_cursorsBuilt))));
    if (hasMergedOrder && stream.moreInRecord() != 0) {
        std::uint16_t blockCount = 0;
        RETURN_IF_ERROR(stream.readWord(blockCount));
        for (std::uint16_t each = 0; each < blockCount; ++each) {
            BlockDescription description;
            RETURN_IF_ERROR(readBlockDescription(stream, description));
            m_mergedBlocks.push_back(std::move(description));
        }
    }
    if (hasFilter && stream.moreInRecord() != 0)
        RETURN_IF_ERROR(
            stream.read(m_filterStream.id, m_filterStream.offset, m_filterStream.length, m_filterStream.version));
    m_filterStream.name = L"DataViewRecordFilter";
    RETURN_IF_ERROR(stream.closeRecord());

    SavedDataStreams* streams = m_owner.savedDataStreams();
    if (hasMergedOrder && m_sortIndexStream.exists()) {
        // A stream of a later version is not read. Its id and block descriptions are cleared
        // together, so that nothing later tries to open it, and the load goes on without a merged
        // order.
        if (m_sortIndexStream.version > streamVersion) {
            if (streams)
                streams->releaseStream(m_sortIndexStream.id, m_sortIndexStream.name, true);
            m_sortIndexStream.id = 0;
            m_mergedBlocks.clear();
        } else {
            if (streams)
                RETURN_IF_ERROR(streams->addUse(m_sortIndexStream.id, m_sortIndexStream.name));
            if (!makeMergedOrder())
                return reportError(SavedDataError::savedDataNotTransferred, reportError(Status::memoryFull));
            m_mergedOrder->setDocument(streams ? streams->document() : nullptr);
            m_mergedOrder->setComplete(mergeComplete);
            // Only an empty order exists so far. This makes `loadBulk` bind it to its blocks at
            // first use, and makes `store` do so before it writes.
            m_bulkLoaded = false;
        }
    }
    if (m_filter && m_filterStream.exists()) {
        if (m_filterStream.version > streamVersion) {
            if (streams)
                streams->releaseStream(m_filterStream.id, m_filterStream.name, true);
            m_filterStream.id = 0;
            m_filter.reset();
        } else {
            if (streams)
                RETURN_IF_ERROR(streams->addUse(m_filterStream.id, m_filterStream.name));
            m_bulkLoaded = false;
            m_filterDirty = false;
        }
    } else if (m_filter) {
        // A filter without its pages would select nothing: the filter is built again instead.
        m_filter.reset();
    }
    if (SRSavedRecords* saved = savedRecords(false); saved && !isIdentity())
        saved->setInOrder(false);
    return Status::ok;
}

// Fills the pages of a filter whose shape `load` has already set. The decompressed size must equal
// the sum of the page sizes, and the set bits must equal the saved count. Either mismatch is
// reported as damage, and `loadBulk` then discards the filter, which may be partly filled.
Status DSDataView::readFilterStream(SavedDataStreams& streams)
{
    CSFileBase* source = streams.openStream(m_filterStream.id, m_filterStream.name, StreamAccess::read);
    if (!source)
        return reportStreamNotInFile();
    // Added in 64 bits so that the sum cannot wrap. Offset 0xFFFFFFF0 with length 0x20 gives
    // 0x100000010, which is refused for a shorter file; in 32 bits it would be 0x10 and would
    // pass.
    if (std::uint64_t{m_filterStream.offset} + m_filterStream.length > source->getLength())
        return reportError(BufferError::damagedBlock);
    CSMemFile pages;
    std::uint32_t size = 0;
    RETURN_IF_ERROR(CSCompressStream().decompress(*source, m_filterStream.offset, m_filterStream.length, pages, size,
                                                  sideStreamCipher()));
    std::uint64_t expected = 0;
    for (std::uint16_t page = 0; page < m_filter->pageCount(); ++page)
        expected += m_filter->page(page).size();
    if (size != expected)
        return reportError(BufferError::damagedBlock);
    RETURN_IF_ERROR(pages.seekTo(0));
    for (std::uint16_t page = 0; page < m_filter->pageCount(); ++page)
        RETURN_IF_ERROR(pages.readExactly(m_filter->page(page).data(), m_filter->page(page).size()));
    const std::uint32_t saidSelected = m_filter->selectedCount();
    m_filter->recount();
    if (m_filter->selectedCount() != saidSelected)
        return reportError(BufferError::damagedBlock);
    m_filter->markComplete();
    return Status::ok;
}

// Does the reading that `load` put off. Once that is done, a later call returns at once if there
// is an order or filter, and otherwise tries to build an order from the saved records' index. An
// unfinished order may hold fewer entries than there are records in view, but not more; a complete
// one must match exactly.
Status DSDataView::loadBulk()
{
    if (m_bulkLoaded)
        return m_mergedOrder || m_filter ? Status::ok : buildFromIndex();
    m_bulkLoaded = true;
    SavedDataStreams* streams = m_owner.savedDataStreams();
    if (!streams)
        return reportError(SavedDataError::savedStreamMissing);

    if (m_mergedOrder && m_sortIndexStream.exists()) {
        CSFileBase* source = streams->openStream(m_sortIndexStream.id, m_sortIndexStream.name, StreamAccess::read);
        if (!source)
            return reportStreamNotInFile();
        // The file is bound in a copy, so `m_mergedBlocks` stays as it was read or written and
        // holds no pointer to this stream.
        std::vector<BlockDescription> bound = m_mergedBlocks;
        for (BlockDescription& block : bound) {
            if (std::uint64_t{block.source.position} + block.source.size > source->getLength() ||
                block.count > DSMergedOrder::entriesPerBlock)
                return reportError(BufferError::damagedBlock);
            block.source.file = source;
        }
        RETURN_IF_ERROR(m_mergedOrder->createBlocksFromDescriptions(bound));
    }
    if (m_filter && m_filterStream.exists()) {
        if (const Status status = readFilterStream(*streams); failed(status)) {
            m_filter.reset();
            return status;
        }
        // Selected counts kept for the cursors may date from before the pages were there, so they
        // are worked out again from the bits.
        forgetSelectedCounts();
    }
    // An order that does not hold one entry for each record in view belongs to other records.
    if (m_mergedOrder && (m_mergedOrder->itemCount() > getRecordCount() ||
                          (m_mergedOrder->isComplete() && m_mergedOrder->itemCount() != getRecordCount())))
        invalidateSort();
    return Status::ok;
}

// Used when the view has neither order nor filter. It copies each position from the saved records'
// index, in record order, and marks the order complete. Without an index it succeeds and makes
// nothing. The index is reset last, after every position has been copied.
Status DSDataView::buildFromIndex()
{
    SRSavedRecords* saved = savedRecords(false);
    if (!saved || !saved->hasIndex())
        return Status::ok;
    if (!makeMergedOrder())
        return reportError(Status::memoryFull);
    m_heap.clear();
    for (std::uint32_t number = 0; number < saved->getRecordCount(); ++number) {
        SRRecordPosition position;
        RETURN_IF_ERROR(saved->lookupIndex(number, position));
        RETURN_IF_ERROR(m_mergedOrder->append(position));
    }
    m_mergedOrder->setComplete(true);
    return saved->resetIndex();
}

// Where released streams are kept, the id stays in `ref`, so the view can still name the stream.
// Otherwise the id becomes 0 and a second call does nothing. Without stream storage `ref` is left
// as it is.
void DSDataView::releaseStream(SRStreamRef& ref)
{
    if (!ref.exists())
        return;
    SavedDataStreams* streams = m_owner.savedDataStreams();
    if (!streams)
        return;
    const bool keep = streams->keepsReleasedStreams();
    streams->releaseStream(ref.id, ref.name, !keep);
    if (!keep)
        ref.id = 0;
}

void DSDataView::releaseSortIndexStream()
{
    releaseStream(m_sortIndexStream);
}

void DSDataView::releaseFilterStream()
{
    releaseStream(m_filterStream);
}

// Blocks not yet read still depend on the sort index stream. A caller that goes on using the order
// passes true, so that they are read before the stream is released.
void DSDataView::releaseStreams(bool loadBlocksFirst)
{
    if (loadBlocksFirst && m_mergedOrder) {
        for (std::uint32_t number = 0; number < m_mergedOrder->getBlockCount(); ++number)
            ignoreStatus(m_mergedOrder->getBlock(number)->loadHeader()); // a block that fails is read again later
        m_bulkLoaded = true;
    }
    releaseSortIndexStream();
    releaseFilterStream();
}

// `previous` is only tested for null and not read. What is released are this view's own streams,
// after the order's blocks have been read.
Status DSDataView::takeOverPrevious(const SRSavedRecords* previous)
{
    if (previous)
        releaseStreams(true);
    return Status::ok;
}

Status DSDataView::flushSortIndex()
{
    // `store` writes the order's blocks whole whenever they changed, so no write is ever left pending here.
    m_sortIndexDirty = false;
    return Status::ok;
}

} // namespace zentyr
