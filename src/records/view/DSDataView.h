// DSDataView gives a data source's saved records a selection and an order without rewriting them: a record filter (one
// bit a record) and a sort index (each batch's permutation, merged lazily into one order as far as a reader asks).
// Readers address a record by its position in the view; the view maps it to a saved-record number.
//
// The data source embeds its view. The merge emits each entry once, with a binary search over the batch cursors, so
// mapping position p costs O(p log b) over the view's life; a saved-record number is located by a binary search over
// the batches' first record numbers.
//
// Its saved form is a header record in the data source's record stream and two streams of the saved-data storage:
// "DataViewSortIndex" (the merged order's blocks) and "DataViewRecordFilter" (the filter's pages). See
// docs/saved-data.md.
#pragma once

#include "records/saved/SRSavedRecords.h"
#include "records/view/DSRecordFilterBits.h"
#include "support/buffers/CSSpillStore.h"
#include "support/buffers/SizeLimitedBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class CSRecordStream;

/// What a data view needs of its data source.
class DataViewOwner
{
public:
    /// Null when the data source has no saved records. With `load`, their permanent streams are read first.
    virtual SRSavedRecords* getSavedRecords(bool load) = 0;

    /// Null while the document has no saved-data storage.
    virtual SavedDataStreams* savedDataStreams() = 0;

    /// Lends the temporary files of the merged order.
    virtual SpillStreamSource& spillStreams() = 0;

protected:
    ~DataViewOwner() = default;
};

/// One batch's place in the merge.
struct DSBatchCursor
{
    std::uint16_t batch = 0;
    std::uint32_t firstRecord = 0;
    /// In the batch's order; -1 before the first record.
    std::int32_t position = -1;
    std::uint16_t count = 0;
    /// Records of the batch that the filter selects; -1 while unknown.
    std::int32_t selectedCount = -1;
    bool valuesLoaded = false;
    std::vector<std::byte> databaseValues;
    std::vector<std::byte> formulaValues;
    /// The batch's records in report order; empty for the stored order.
    std::vector<std::uint16_t> sortIndex;
    /// Bit i: the record at sorted position i has the sort keys of the one before it.
    std::vector<std::uint8_t> equalKeys;

    /// The index in the batch of the record at the cursor.
    std::uint16_t currentRecord() const
    {
        const auto at = static_cast<std::size_t>(position);
        return sortIndex.empty() ? static_cast<std::uint16_t>(position) : sortIndex[at];
    }
    bool hasEqualKeysAt(std::int32_t at) const;
};

/// The merged order: entries batch << 16 | index, 16,000 to a block, spilled beyond a few blocks.
class DSMergedOrder final : public SizeLimitedBuffer<CSBlockBuffer>
{
public:
    static constexpr std::uint32_t entriesPerBlock = 16'000;
    static constexpr std::size_t memoryLimit = 0x50000;

    explicit DSMergedOrder(CSSpillStore& store);

    Status append(SRRecordPosition position);
    Status entryAt(std::uint32_t number, SRRecordPosition& position);

    bool isComplete() const { return m_complete; }
    void setComplete(bool complete) { m_complete = complete; }

    /// Whose key deciphers the saved blocks. It must outlive the order.
    void setDocument(StreamDocument* document) { m_document = document; }
    StreamDocument* getDocument() const override { return m_document; }

protected:
    std::size_t getSizeLimit() const override { return memoryLimit; }

private:
    StreamDocument* m_document = nullptr;
    bool m_complete = false;
};

class DSDataView
{
public:
    static constexpr std::uint16_t streamVersion = 2048;

    /// The owner must outlive the view.
    explicit DSDataView(DataViewOwner& owner);
    ~DSDataView();

    DSDataView(const DSDataView&) = delete;
    DSDataView& operator=(const DSDataView&) = delete;

    // Cursors and sorting

    /// Makes a cursor for each batch of the saved records, once. False if one cannot be made.
    bool buildCursors();
    void setSortKeys(const SRSortKeyList& keys) { m_sortKeys = keys; }
    const SRSortKeyList& sortKeys() const { return m_sortKeys; }
    Status sortBatch(std::uint32_t batch);
    void releaseSortWorkAreas();

    // The filter

    /// False when there is no memory for it.
    bool createFilter();
    void selectRecord(std::uint32_t recordNumber);
    void selectRecordAt(std::uint32_t batch, std::uint32_t index);
    void deselectRecordAt(std::uint32_t batch, std::uint32_t index);
    bool isRecordSelected(std::uint32_t recordNumber) const;
    bool isRecordSelectedAt(std::uint32_t batch, std::uint32_t index) const;
    void markFilterComplete();
    /// Takes the filter from bursting bits: 125 bytes for each batch.
    Status setFilterFromBursting(std::span<const std::uint8_t> bits);
    const DSRecordFilterBits* filter() const { return m_filter.get(); }

    // Positions

    /// The batch and index of a saved-record number; past every batch, the batch count.
    void locateRecord(std::uint32_t recordNumber, std::uint32_t& batch, std::uint32_t& index) const;

    std::uint32_t getRecordCount() const;
    std::uint32_t getBatchRecordCount(std::uint32_t batch) const;
    std::size_t cursorCount() const { return m_cursors.size(); }

    /// The saved-record number at a position of the view. With `physical`, in stored order.
    bool mapPosition(std::uint32_t position, std::uint32_t& recordNumber, bool physical);

    /// Reads the record at a position.
    bool readRecord(std::uint32_t position, const SRReadRequest& request, SRRecordTarget& target, bool physical);

    /// After the formula values changed: the values that the merge compares are read again.
    bool reloadMergeValues();

    bool isSorted() const;
    bool isSortComplete() const;
    bool isIdentity() const;
    const DSMergedOrder* mergedOrder() const { return m_mergedOrder.get(); }

    void invalidateSort();
    void invalidateFilter();
    void reset();

    // Saved form

    /// Record 95, after writing the two streams. Streams written for a file that the document goes on with are kept
    /// aside until `adoptWrittenStreams`; the next store gives up those of a save that did not succeed.
    Status store(CSRecordStream& stream);
    /// Once the whole save has succeeded and the document has taken its file: the view reads from the streams last
    /// stored, and gives up those it came from.
    void adoptWrittenStreams();
    /// Gives up the streams of a save that was never confirmed.
    void dropWrittenStreams();
    Status load(CSRecordStream& stream);
    /// Attaches the streams of a loaded view; reads the filter.
    Status loadBulk();
    void releaseStreams(bool loadBlocksFirst);
    /// When the data source drops its previous saved records: the merged order keeps its own spill files, so only
    /// its blocks still in the report file are brought in before the streams go.
    Status takeOverPrevious(const SRSavedRecords* previous);
    Status flushSortIndex();

    const SRStreamRef& sortIndexStream() const { return m_sortIndexStream; }
    const SRStreamRef& filterStream() const { return m_filterStream; }
    bool isBulkLoaded() const { return m_bulkLoaded; }

private:
    SRSavedRecords* savedRecords(bool load) const { return m_owner.getSavedRecords(load); }
    std::uint32_t selectedCountOf(DSBatchCursor& cursor);
    void advance(DSBatchCursor& cursor);
    bool insertIntoHeap(DSBatchCursor* cursor);
    bool loadValues(DSBatchCursor& cursor);
    bool sortsAfter(DSBatchCursor& a, DSBatchCursor& b);
    bool makeMergedOrder();
    bool startMerge();
    bool emitUpTo(std::uint32_t position);
    bool mapPhysical(std::uint32_t position, std::uint32_t& recordNumber);
    void forgetSelectedCounts();
    void rebuildFirstRecords();

    Status writeSortIndexStream(SavedDataStreams& streams, SRStreamRef& ref, std::vector<BlockDescription>& blocks);
    Status writeFilterStream(SavedDataStreams& streams, SRStreamRef& ref);
    Status readFilterStream(SavedDataStreams& streams);
    Status readCursor(CSRecordStream& stream, DSBatchCursor& cursor);
    Status writeCursor(CSRecordStream& stream, const DSBatchCursor& cursor) const;
    Status buildFromIndex();
    void releaseSortIndexStream();
    void releaseFilterStream();
    void releaseStream(SRStreamRef& ref);

    DataViewOwner& m_owner;
    std::unique_ptr<DSRecordFilterBits> m_filter;
    std::unique_ptr<CSSpillStore> m_mergeStore;
    std::unique_ptr<DSMergedOrder> m_mergedOrder;
    SRSortKeyList m_sortKeys;
    std::vector<DSBatchCursor> m_cursors;
    /// The first saved-record number of each cursor's batch, and then the record count.
    std::vector<std::uint32_t> m_firstRecords{0};
    /// Prefix sums of the cursors' selected counts, while the filter is complete and unchanged.
    std::vector<std::uint32_t> m_selectedStarts;
    /// Indexes of cursors, ordered by their current records.
    std::vector<std::uint16_t> m_heap;
    bool m_cursorsBuilt = false;

    SRStreamRef m_sortIndexStream;
    SRStreamRef m_filterStream;
    std::vector<BlockDescription> m_mergedBlocks;
    bool m_bulkLoaded = true;
    bool m_sortIndexDirty = false;
    /// The filter was changed after it was last saved.
    bool m_filterDirty = false;

    /// What the last store wrote for the file that the document goes on with, until that save is known to succeed.
    struct WrittenStreams
    {
        SavedDataStreams& streams;
        SRStreamRef sortIndex;
        SRStreamRef filter;
        std::vector<BlockDescription> blocks;
        /// The ids that the store took.
        std::vector<std::uint32_t> taken;
    };
    std::optional<WrittenStreams> m_written;
};

} // namespace zentyr
