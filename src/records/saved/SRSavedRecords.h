// SRSavedRecords keeps every record that a data source reads in a report run, so that the report can be formatted,
// sorted, selected and totalled again without the database, and saved in the report file as saved data. The data
// source owns one and shares it with its readers.
//
// Records lie in stream files of fixed-size records (SRRecordStreamFile), in batches of at most 1,000 that a
// background writer (SRBatchWriter) puts in the spill store's temporary files. A database record and its formula record
// are kept apart, in two files whose batches are closed together, so batch b of one and of the other hold the same
// records. Memo and BLOB values go to spilled-field stores (SRSpilledFieldStore); long strings go beside their batch.
//
//     auto saved = SRSavedRecords::createForLayout(layout, host);
//     for (each record)
//         RETURN_IF_ERROR(saved->addRecord(parts, keepSorted));
//     RETURN_IF_ERROR(saved->finishRecords());       // waits for the writer; a failed write shows here
//     RETURN_IF_ERROR(saved->getRecord(n, request, target));
//
// Saved data: `writeRecords` writes the description records into the data source's record stream, after saving the
// permanent streams; `load` reads them, and the permanent streams are read when the records are first needed
// (`loadStreams`). See docs/saved-data.md for the formats.
//
// One thread uses the store; the writer touches only queued batches, the bursting indexes and the spill files.
#pragma once

#include "records/saved/SRBatchWriter.h"
#include "records/saved/SRIndexFile.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSortKey.h"
#include "records/saved/SRSpilledFieldStore.h"
#include "records/saved/SavedDataStreams.h"
#include "records/saved/SavedRecordsHost.h"
#include "support/buffers/BlockDescription.h"
#include "support/buffers/CSSpillStore.h"
#include "support/streams/CipherSettings.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <optional>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class CSStatusSink;
class RDFieldManager;
class SRBurstingIndexSet;

/// One record as the data source hands it over: its stored blocks and the values that go outside them.
struct SRRecordParts
{
    std::span<const std::byte> database;
    std::span<const std::byte> formula;
    std::span<const SRLongValue> databaseLongValues;
    std::span<const SRLongValue> formulaLongValues;
    std::span<const SpilledFieldValue> spilledFields;
};

/// What `getRecord` reads.
struct SRReadRequest
{
    bool database = true;
    bool formula = true;
    bool spilledFields = false;
    /// The long strings whose slots hold references.
    bool memoValues = false;
    /// Locate by the order of reading even if the records are sorted.
    bool readingOrder = false;
};

/// A long string read back: which list its field is in, the offset of its slot, its bytes, which always end with a
/// terminating zero character.
struct SRLongString
{
    MemoList list = MemoList::databaseStrings;
    std::uint32_t slotOffset = 0;
    std::vector<std::byte> bytes;
};

/// Where `getRecord` puts a record. The blocks must have room for the current record sizes.
struct SRRecordTarget
{
    std::span<std::byte> database;
    std::span<std::byte> formula;
    /// How many bytes from the start of each block the read wrote, every one of them; the rest of a block is left as
    /// it was, and a read that found no record writes nothing.
    std::size_t databaseFilled = 0;
    std::size_t formulaFilled = 0;
    /// For a reader that reads record after record into the same database block: what the saved records' last read
    /// left in it (its databaseExpansion), where nothing has written into it since, else 0. Each read takes it and sets
    /// it back to 0, so that a target used again says it anew.
    std::uint64_t databaseHeld = 0;
    /// After a read, the stamp of what it left in the database block, or 0.
    std::uint64_t databaseExpansion = 0;
    bool endOfData = false;
    std::uint32_t recordNumber = 0;
    std::vector<SpilledValuePlace> spilledFields;
    std::vector<SRLongString> longStrings;
};

/// The place of a record in the stream files.
struct SRRecordPosition
{
    /// The last batch, and the last item within a batch, that a position can name.
    static constexpr std::uint32_t lastBatch = std::numeric_limits<std::uint16_t>::max();
    static constexpr std::uint32_t lastItem = std::numeric_limits<std::uint16_t>::max();

    std::uint16_t batch = 0;
    std::uint16_t item = 0;
    friend bool operator==(SRRecordPosition, SRRecordPosition) = default;

    /// The form of the merged order's entries: the batch in the high 16 bits, the item in the low.
    constexpr std::uint32_t packed() const { return std::uint32_t{batch} << 16 | item; }
    static constexpr SRRecordPosition unpack(std::uint32_t value)
    {
        return {static_cast<std::uint16_t>(value >> 16), static_cast<std::uint16_t>(value)};
    }
};

/// The version words of saved data that the store tells apart.
namespace SavedFormat {
inline constexpr std::uint16_t initial = 0x0600;
/// Each stream one compressed part found by its offset and length: what streams of their own are converted to.
inline constexpr std::uint16_t firstPartLayout = 0x0701;
/// Up to this, each stream is a stream of its own or one compressed part.
inline constexpr std::uint16_t lastPartLayout = 0x0800;
/// From this on, streams hold separately compressed batches.
inline constexpr std::uint16_t firstBatchLayout = 0x0801;
/// What this system writes.
inline constexpr std::uint16_t current = 0x1001;
} // namespace SavedFormat

/// The six permanent streams, in the order of the store's references.
enum class PermanentStream : std::uint8_t {
    records,
    memoValues,
    formulaRecords,
    index,
    databaseSpilledFields,
    formulaSpilledFields,
};
inline constexpr std::size_t permanentStreamCount = 6;

/// The four arrays of batch descriptions.
enum class DescriptionList : std::uint8_t { records, formulaRecords, index, memoValues };

class SRSavedRecords final : public BatchQueue, public BatchWriterClient, public LongKeyReader
{
    struct Token
    {};

public:
    /// A store with all sizes 0, to be loaded. The host must outlive it.
    static std::shared_ptr<SRSavedRecords> createEmpty(SavedRecordsHost& host);

    /// A store for a layout, with its stream files; null if they cannot be made.
    static std::shared_ptr<SRSavedRecords> createForLayout(const SavedRecordsLayout& layout, SavedRecordsHost& host,
                                                           std::uint32_t byteLimit = 0);

    SRSavedRecords(Token, SavedRecordsHost& host);
    /// Stops the writer before anything it might touch goes.
    ~SRSavedRecords();

    SRSavedRecords(const SRSavedRecords&) = delete;
    SRSavedRecords& operator=(const SRSavedRecords&) = delete;

    // Life

    /// Makes the spill store, the stream files and the spilled-field stores. A batch byte limit of 0 is the default.
    Status createStreamFiles(std::uint32_t byteLimit = 0);

    /// An empty store for a new layout.
    Status reset(const SavedRecordsLayout& layout, std::uint32_t byteLimit = 0);

    /// Drops the formula side, to recompute it with `addFormulaRecord`.
    Status resetFormulasForLayout(const SavedRecordsLayout& layout);
    Status resetFormulas();
    Status resetIndex();

    void setSortKeys(const SRSortKeyList& keys, bool setUnsorted);
    void setUnsorted(bool unsorted);
    void setBurstingIndexes(SRBurstingIndexSet* indexes) { m_bursting = indexes; }
    /// Hears how far each compression and expansion of the permanent streams has come. It must outlive the store.
    void setStatusSink(CSStatusSink* sink) { m_statusSink = sink; }

    // Records

    /// Appends a record; with `keepSorted`, places it in order within its batch. A failed append leaves the count.
    Status addRecord(const SRRecordParts& record, bool keepSorted);

    /// Appends the formula record of the next stored record, while formulas are recomputed.
    Status addFormulaRecord(std::span<const std::byte> formula, std::span<const SRLongValue> longValues = {});

    /// Closes the last batches and waits for the writer. A batch that the writer failed to write fails it.
    Status finishRecords();
    Status finishFormulaRecords();

    /// Reads a record by number; at or past the count of a finished store, sets `endOfData` and succeeds.
    Status getRecord(std::uint32_t recordNumber, const SRReadRequest& request, SRRecordTarget& target);

    /// Where a record is. In reading order, or by the index when the records are sorted.
    Status locateRecord(std::uint32_t recordNumber, SRRecordPosition& position, bool readingOrder);

    /// Reads the stored blocks of the record at a place; either span may be empty. `target`, when given, learns how
    /// much of each it wrote.
    Status readRecordValues(SRRecordPosition position, std::span<std::byte> database, std::span<std::byte> formula,
                            SRRecordTarget* target = nullptr);

    Status lookupIndex(std::uint32_t recordNumber, SRRecordPosition& position);

    /// Reads the two stored records of a place into buffers that it makes large enough for the current layout first.
    /// True when every read succeeded.
    bool readRecordPair(SRRecordPosition position, std::vector<std::byte>& database, std::vector<std::byte>& formula);

    /// Counts bytes of memo values, for the memo totals that saved data of the one-part layout keeps.
    void addMemoBytes(std::uint32_t bytes) { m_memoTotals[1] += bytes; }

    /// Saved data of the oldest files keeps memo texts in the system's 8-bit code page: the data source converts each
    /// such value (not a BLOB) with this once read, while its text flag says so. Bytes whose text is only a terminator
    /// become no value.
    static Status widenSpilledText(std::vector<std::byte>& bytes);

    // Batches

    std::uint32_t getBatchCount() const;
    std::uint32_t getBatchRecordCount(std::uint32_t batch) const;
    std::uint32_t getFirstBatchItemCount() const;
    bool hasUnevenBatches() const;
    std::uint32_t getLargestBatch() const { return m_largestBatch; }

    /// The equal-keys marks of a batch's records in their stored order, one bit each; the batch gives them up.
    std::vector<std::uint8_t> takeEqualKeyBits(std::uint32_t batch);

    /// The sorted order of one batch (item numbers) and its equal-keys bits, one bit a sorted position.
    Status sortBatch(std::uint32_t batch, const SRSortKeyList& keys, std::vector<std::uint16_t>& order,
                     std::vector<std::uint8_t>& marks);
    void releaseSortWorkAreas();

    Status compareRecords(const StoredRecordPair& a, const StoredRecordPair& b, RecordComparison& result,
                          std::size_t startKey = 0);

    // Queries

    std::uint32_t getRecordCount() const { return m_recordCount; }
    bool isFinished() const { return m_finished; }
    bool isUnsorted() const { return m_unsorted; }
    bool hasIndex() const { return m_indexFile && m_indexFile->isPresent(); }
    bool areFormulasInvalid() const { return m_formulasInvalid; }
    /// Whether the records are to be taken in stored order. Follows the unsorted flag until the data source says.
    bool isInOrder() const { return m_inOrder; }
    void setInOrder(bool inOrder) { m_inOrder = inOrder; }
    std::uint32_t databaseRecordSize() const { return m_databaseRecordSize; }
    std::uint32_t formulaRecordSize() const { return m_formulaRecordSize; }
    const SRSortKeyList& sortKeys() const { return m_sortKeys; }

    /// The stream file of a kind: index, records, the entries of either spilled-field store, formula records.
    CSBlockBuffer* getStreamFile(RegionKind kind) const;
    SRRecordStreamFile* savedRecordsFile() const { return m_recordsFile.get(); }
    SRRecordStreamFile* formulaRecordsFile() const { return m_formulaFile.get(); }
    SRIndexFile* indexFile() const { return m_indexFile.get(); }
    SRSpilledFieldStore* databaseSpilledFields() const { return m_databaseSpilled.get(); }
    CSSpillStore* spillStore() const { return m_spillStore.get(); }

    /// Whether the records or formula records have spilled long strings, here or in the saved data.
    bool hasSpilledValues(RegionKind longValueKind) const;
    bool hasMemoFields() const;

    Status flushStreamFiles();
    std::size_t getMemoryUsage() const;
    void releaseMemory();

    // Saved data

    /// Saves the permanent streams, then writes records 44 to 46 with the sort keys and the bursting records between.
    /// The streams written for a file that the document goes on with are kept aside until `adoptWrittenStreams`; the
    /// next save gives up those of a save that did not succeed.
    Status writeRecords(CSRecordStream& stream, RDFieldManager& fields);

    /// Once the whole save has succeeded and the document has taken its file: reads from the streams last written,
    /// and gives up those it came from. Nothing to do after a save that kept no streams aside.
    Status adoptWrittenStreams();
    /// Gives up the streams of a save that was never confirmed.
    void dropWrittenStreams();

    /// Reads records 44 to 46 into a store made by `createEmpty`. The permanent streams are read later.
    Status load(CSRecordStream& stream, const RDFieldManager& fields);

    /// Reads the archive form of the oldest report files: into a new store when the archive says so, else into the
    /// one given, which must exist. An archive that says there are no saved records leaves `store` as it is.
    static Status loadFromArchive(CSArchive& archive, std::shared_ptr<SRSavedRecords>& store, SavedRecordsHost& host);

    /// Reads the permanent streams of loaded saved data into the stream files, once.
    Status loadStreams();

    /// After a save that moved the permanent streams, binds the batches to them again.
    Status rebindBatches();

    /// Brings every batch that is still only in the report file into the spill files.
    Status decompressAll();

    /// Lets the permanent streams go, after bringing their batches in if asked.
    Status releaseStreams(bool decompressFirst);

    const SRStreamRef& streamRef(PermanentStream stream) const { return m_streams[static_cast<std::size_t>(stream)]; }
    std::uint16_t savedFormat() const { return m_savedFormat; }
    /// Whether the memo values lie in one compressed part, as saved data before the memo batches keeps them, rather
    /// than in a batch for each page of their entries.
    bool hasMemoValuesInOnePart() const;
    bool isLoaded() const { return m_loaded; }
    const std::vector<BlockDescription>& descriptions(DescriptionList list) const
    {
        return m_descriptions[static_cast<std::size_t>(list)];
    }

    /// The compressed length of one batch, or of all batches, of a kind as saved.
    std::uint32_t getBatchLength(RegionKind kind, std::uint32_t batch) const;
    std::uint32_t getKindLength(RegionKind kind) const;

    /// The writer, for its state.
    const SRBatchWriter& writer() const { return m_writer; }

private:
    // BatchQueue and BatchWriterClient
    Status queueBatch(RegionKind kind, std::uint32_t batch) override;
    Status writeBatch(BatchEntry entry) override;
    Status finishWrittenBatch(BatchEntry entry) override;
    std::size_t getBatchBytes(BatchEntry entry) const override;
    // LongKeyReader
    Status readLongValue(bool inFormulaRecord, std::uint32_t batch, std::span<const std::byte> slot,
                         std::vector<std::byte>& value) override;

    CSBufferBlock* queuedBlock(BatchEntry entry) const;
    Status updateBursting(BatchEntry entry, const CSBufferBlock& block);
    Status takeBurstingFailure();
    Status finishWriting();
    /// Lets one permanent stream go: see releaseStreams.
    void releaseStream(PermanentStream stream);

    void giveFilesTheDocument();
    /// For records of the report's current layout, which the files compact by their text slots.
    void giveFilesTheTextFields();
    Status closeRecordBatches();
    /// Brings the batches' first record numbers and `m_unevenBatches` up to date with the batches.
    void updateBatchShape()
    {
        const SRRecordStreamFile* file = m_recordsFile ? m_recordsFile.get() : m_formulaFile.get();
        // Asked at every read: the batches, and what the answer was worked out for, seldom change.
        if (file &&
            (m_batchStarts.size() - 1 != file->getBlockCount() || !m_batchShapeKey || m_batchShapeKey->file != file ||
             m_batchShapeKey->batches != file->getBlockCount() ||
             m_batchShapeKey->recordsPerBatch != file->itemsPerBlock() || m_batchShapeKey->finished != m_finished))
            updateChangedBatchShape(*file);
    }
    void updateChangedBatchShape(const SRRecordStreamFile& file);
    Status sortLastRecord();
    Status readMemoValues(SRRecordPosition position, const SRReadRequest& request, SRRecordTarget& target);
    Status readLongString(MemoList list, std::uint32_t batch, const MemoField& field, std::span<const std::byte> block,
                          SRRecordTarget& target);
    void deleteStreamFiles();
    void clearDescriptions();
    void setStreamNames();
    /// The version of the layout that a save writes a stream in.
    static std::uint16_t writtenStreamVersion(PermanentStream stream);

    using StreamRefs = std::array<SRStreamRef, permanentStreamCount>;
    using DescriptionLists = std::array<std::vector<BlockDescription>, 4>;

    Status writeDescription(CSRecordStream& stream) const;
    Status writeStreamInfo(CSRecordStream& stream, const StreamRefs& refs, const DescriptionLists& descriptions,
                           std::uint16_t spilledFieldBatches, std::uint16_t writtenFormat) const;
    Status writeTrailingRecords(CSRecordStream& stream, RDFieldManager& fields);
    Status readDescription(CSRecordStream& stream);
    Status readStreamInfo(CSRecordStream& stream);
    Status readDescriptionLists(CSRecordStream& stream);

    // The permanent streams (SRSavedRecordsStreams.cpp)
    struct SaveTarget;
    struct SaveTargetDeleter
    {
        void operator()(SaveTarget* target) const;
    };
    Status saveStreams(SaveTarget& target);
    /// Gives the copy its id, and opens the stream and its copy.
    Status openCopy(SaveTarget& target, PermanentStream which, CSFileBase*& from, CSFileBase*& to);
    Status copyStream(SaveTarget& target, PermanentStream which);
    /// A stream of its own, as the oldest writers left it, into a part of its copy.
    Status convertToPart(SaveTarget& target, PermanentStream which);
    Status compressStreams(SaveTarget& target);
    Status compressBatches(SaveTarget& target, PermanentStream which, std::span<CSBlockBuffer* const> buffers,
                           DescriptionList list);
    Status compressLongValues(SaveTarget& target, PermanentStream which, SRRecordStreamFile& file,
                              DescriptionList list);
    Status compressMemos(SaveTarget& target);
    Status compressMemoPart(SaveTarget& target);
    Status loadPartLayout();
    /// Expands a part, or a stream of its own whole, at the end of a region of the spill store.
    Status expandPart(PermanentStream which, RegionKind region, SRSpilledFieldStore::PageValues& placed);
    Status loadPart(PermanentStream which, std::span<CSBlockBuffer* const> buffers);
    Status loadMemoPart();
    bool isStreamOfItsOwn(PermanentStream which) const
    {
        return static_cast<std::size_t>(which) < m_streamOfItsOwn.size() &&
               m_streamOfItsOwn[static_cast<std::size_t>(which)];
    }
    Status loadBatchLayout();
    Status bindBatches(PermanentStream which, PermanentStream spill, CSBlockBuffer& buffer,
                       std::span<const BlockDescription> descriptions, bool bindOnly);
    Status checkLoadedFormulas();
    CSFileBase* openSaved(PermanentStream which, StreamAccess access);
    const CipherKey& documentKey() const;
    /// Whether the batches of the streams read are enciphered: as written, with the document's key or the
    /// installation's, unless they came from a file of the older form.
    bool areBatchesEnciphered() const;

    SavedRecordsHost& m_host;

    std::uint32_t m_databaseRecordSize = 0;
    std::uint32_t m_formulaRecordSize = 0;
    std::uint32_t m_storedDatabaseRecordSize = 0;
    std::uint32_t m_storedFormulaRecordSize = 0;
    std::uint16_t m_databaseSpilledFieldCount = 0;
    std::uint16_t m_formulaSpilledFieldCount = 0;
    std::uint32_t m_recordCount = 0;
    bool m_unsorted = true;
    /// Kept as read from saved data and written back; nothing else uses them.
    std::array<std::uint16_t, 3> m_reservedWords{};
    bool m_spillOnAppend = true;
    bool m_finished = false;
    bool m_unevenBatches = false;
    bool m_inOrder = true;
    std::uint32_t m_largestBatch = 0;
    std::uint32_t m_byteLimit = 0;

    // Declared before the files, which refer to it, and destroyed after them.
    std::unique_ptr<CSSpillStore> m_spillStore;
    std::unique_ptr<SRRecordStreamFile> m_recordsFile;
    std::unique_ptr<SRRecordStreamFile> m_formulaFile;
    std::unique_ptr<SRIndexFile> m_indexFile;
    std::unique_ptr<SRSpilledFieldStore> m_databaseSpilled;
    std::unique_ptr<SRSpilledFieldStore> m_formulaSpilled;
    /// The first record number of each closed batch of the records file, and then of the open one.
    std::vector<std::uint32_t> m_batchStarts{0};
    /// What `m_unevenBatches` was last worked out for: it changes only with the batches, and is asked at every read.
    struct BatchShapeKey
    {
        const void* file = nullptr;
        std::uint32_t batches = 0;
        std::uint32_t recordsPerBatch = 0;
        bool finished = false;
        friend bool operator==(const BatchShapeKey&, const BatchShapeKey&) = default;
    };
    std::optional<BatchShapeKey> m_batchShapeKey;
    /// The batch that the last look-up by record number found.
    std::uint32_t m_locatedBatch = 0;

    SRBurstingIndexSet* m_bursting = nullptr;
    /// The first failure of a bursting update on the writer thread, until the producer hands it on.
    std::atomic<Status> m_burstingFailure = Status::ok;
    /// The blocks of the queued batches, so that the writer never looks into a list that the producer grows.
    mutable std::mutex m_queuedBlocksLock;
    std::unordered_map<std::uint32_t, CSBufferBlock*> m_queuedBlocks;
    SRSortKeyList m_sortKeys;
    /// The keys of the texts of the last record added, while it stays last, for the order check of the next one.
    HeldTextKeys m_heldTextKeys;
    CSStatusSink* m_statusSink = nullptr;

    // Saved data
    std::array<SRStreamRef, permanentStreamCount> m_streams{};
    std::array<bool, 4> m_streamOfItsOwn{};
    std::array<std::uint32_t, 2> m_memoTotals{};
    bool m_loaded = true;
    bool m_hasIndexStream = false;
    bool m_formulasInvalid = false;
    std::array<std::vector<BlockDescription>, 4> m_descriptions;
    std::uint16_t m_spilledFieldBatchCount = 0;
    std::uint16_t m_savedFormat = SavedFormat::initial;
    bool m_batchesToRebind = false;
    /// What the last save wrote for the file that the document goes on with, until that save is known to succeed.
    std::unique_ptr<SaveTarget, SaveTargetDeleter> m_written;

    // Declared last: destroyed first, so the thread is gone before anything it touches.
    SRBatchWriter m_writer{*this};
};

} // namespace zentyr
