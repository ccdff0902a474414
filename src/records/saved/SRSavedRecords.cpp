// Making the store, adding records and reading them back. Sorting is in SRSavedRecordsSorting.cpp, the saved form in
// SRSavedRecordsRecords.cpp and SRSavedRecordsStreams.cpp.
#include "records/saved/SRSavedRecords.h"

#include "records/bursting/SRBurstingIndexSet.h"
#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace zentyr {

namespace {

/// Long strings of the first and third lists qualify only from this declared length on.
constexpr std::uint32_t longStringLength = 513;

// The trailer holds the record's place in reading order together with equalKeysMark, which has to
// be cleared before the number can be used.
std::uint32_t trailerOrdinal(std::span<const std::byte> record)
{
    return readRecordTrailer(record) & ~equalKeysMark;
}

} // namespace

// The store has no stream files yet, so addRecord answers noData until they are made, as reset()
// does for a layout.
std::shared_ptr<SRSavedRecords> SRSavedRecords::createEmpty(SavedRecordsHost& host)
{
    return std::make_shared<SRSavedRecords>(Token{}, host);
}

std::shared_ptr<SRSavedRecords> SRSavedRecords::createForLayout(const SavedRecordsLayout& layout,
                                                                SavedRecordsHost& host, std::uint32_t byteLimit)
{
    auto saved = std::make_shared<SRSavedRecords>(Token{}, host);
    // The sizes and counts come before createStreamFiles, which makes a record file only for a
    // part whose size is not 0.
    saved->m_databaseRecordSize = saved->m_storedDatabaseRecordSize = layout.databaseRecordSize;
    saved->m_formulaRecordSize = saved->m_storedFormulaRecordSize = layout.formulaRecordSize;
    saved->m_databaseSpilledFieldCount = layout.databaseSpilledFieldCount;
    saved->m_formulaSpilledFieldCount = layout.formulaSpilledFieldCount;
    saved->m_unsorted = layout.unsorted;
    // The reason has been reported by createStreamFiles; the caller sees only a null pointer.
    if (failed(saved->createStreamFiles(byteLimit)))
        return nullptr;
    return saved;
}

SRSavedRecords::SRSavedRecords(Token, SavedRecordsHost& host) : m_host(host)
{
    setStreamNames();
}

SRSavedRecords::~SRSavedRecords()
{
    // The writer must stop before the files go, since its queued entries lead to blocks of those
    // files.
    m_writer.stop();
    ignoreStatus(releaseStreams(false)); // nothing is left to tell of a failure
    deleteStreamFiles();
}

// Takes the store back to having no files. The spill store goes last, because each record file
// holds a reference to it.
void SRSavedRecords::deleteStreamFiles()
{
    // The writer is stopped by now; what it had queued goes with the files.
    {
        const std::scoped_lock lock(m_queuedBlocksLock);
        m_queuedBlocks.clear();
    }
    m_databaseSpilled.reset();
    m_formulaSpilled.reset();
    m_recordsFile.reset();
    m_formulaFile.reset();
    m_indexFile.reset();
    m_spillStore.reset();
    // m_batchStarts has one entry more than there are measured batches, so a store without batches
    // has the single entry 0.
    m_batchStarts.assign(1, 0);
    // The key holds the address of a file, which a new file could be given again; an old key would
    // then pass for a current one.
    m_batchShapeKey.reset();
}

// Makes the files that the record sizes and spilled-field counts call for, and an index file in
// every case. All of them take this object as the queue for their closed batches. If memory runs
// out, the files already made are deleted too, so that no partial set remains.
Status SRSavedRecords::createStreamFiles(std::uint32_t byteLimit)
{
    m_byteLimit = byteLimit != 0 ? byteLimit : SRRecordStreamFile::defaultByteLimit;
    try {
        m_spillStore = std::make_unique<CSSpillStore>(m_host.spillStreams());
        if (m_databaseRecordSize != 0) {
            m_recordsFile = std::make_unique<SRRecordStreamFile>(*this, *m_spillStore, RegionKind::databaseRecords,
                                                                 RegionKind::databaseLongStrings, m_databaseRecordSize);
            m_recordsFile->setByteLimit(m_byteLimit);
        }
        if (m_formulaRecordSize != 0) {
            m_formulaFile = std::make_unique<SRRecordStreamFile>(*this, *m_spillStore, RegionKind::formulaRecords,
                                                                 RegionKind::formulaLongStrings, m_formulaRecordSize);
            m_formulaFile->setByteLimit(m_byteLimit);
        }
        m_indexFile = std::make_unique<SRIndexFile>(*this, *m_spillStore);
        if (m_formulaSpilledFieldCount != 0)
            m_formulaSpilled =
                std::make_unique<SRSpilledFieldStore>(*this, *m_spillStore, RegionKind::formulaSpilledFields,
                                                      RegionKind::formulaMemoValues, m_formulaSpilledFieldCount);
        if (m_databaseSpilledFieldCount != 0)
            m_databaseSpilled =
                std::make_unique<SRSpilledFieldStore>(*this, *m_spillStore, RegionKind::databaseSpilledFields,
                                                      RegionKind::memoValues, m_databaseSpilledFieldCount);
    } catch (const std::bad_alloc&) {
        deleteStreamFiles();
        return reportError(SavedDataError::streamFilesNotMade, reportError(Status::memoryFull));
    }
    // These calls pass settings on to the files, so they have to follow their making. setUnsorted
    // also puts m_inOrder back to what the flag alone implies.
    setUnsorted(m_unsorted);
    giveFilesTheDocument();
    giveFilesTheTextFields();
    m_batchStarts.assign(1, 0);
    m_batchShapeKey.reset();
    return Status::ok;
}

// Has to run again whenever a file is replaced, as a new one starts without a document;
// createStreamFiles, resetFormulas and resetIndex see to that.
void SRSavedRecords::giveFilesTheDocument()
{
    StreamDocument* document = m_host.document();
    for (SRRecordStreamFile* file : {m_recordsFile.get(), m_formulaFile.get()}) {
        if (file)
            file->setDocument(document);
    }
    if (m_indexFile)
        m_indexFile->setDocument(document);
    for (SRSpilledFieldStore* store : {m_databaseSpilled.get(), m_formulaSpilled.get()}) {
        if (store)
            store->entries().setDocument(document);
    }
}

void SRSavedRecords::giveFilesTheTextFields()
{
    // Records of another layout, such as those of saved data, come with their compaction.
    const SavedRecordsLayout current = m_host.currentLayout();
    // An equal record size is taken as the sign that the file's records have the host's current
    // layout.
    if (m_recordsFile && m_databaseRecordSize == current.databaseRecordSize)
        m_recordsFile->setFieldLayout(m_host.textFields(RegionKind::databaseRecords));
    if (m_formulaFile && m_formulaRecordSize == current.formulaRecordSize)
        m_formulaFile->setFieldLayout(m_host.textFields(RegionKind::formulaRecords));
}

Status SRSavedRecords::reset(const SavedRecordsLayout& layout, std::uint32_t byteLimit)
{
    m_writer.clear();
    deleteStreamFiles();
    m_bursting = nullptr;
    clearDescriptions();
    ignoreStatus(releaseStreams(false)); // the streams are given up whatever becomes of them
    setStreamNames();
    // createStreamFiles works from these members, so the new layout has to be in place before it
    // is called.
    m_databaseRecordSize = m_storedDatabaseRecordSize = layout.databaseRecordSize;
    m_formulaRecordSize = m_storedFormulaRecordSize = layout.formulaRecordSize;
    m_databaseSpilledFieldCount = layout.databaseSpilledFieldCount;
    m_formulaSpilledFieldCount = layout.formulaSpilledFieldCount;
    m_unsorted = layout.unsorted;
    m_recordCount = 0;
    m_finished = false;
    m_unevenBatches = false;
    m_batchShapeKey.reset();
    m_reservedWords = {};
    m_memoTotals = {};
    m_largestBatch = 0;
    m_spilledFieldBatchCount = 0;
    m_spillOnAppend = true;
    m_loaded = true;
    m_formulasInvalid = false;
    // A failure met while indexing the old records must not be reported for the new ones.
    m_burstingFailure.store(Status::ok);
    // After a failure the store has the new layout but no files, and addRecord answers noData.
    if (const Status status = createStreamFiles(byteLimit); failed(status))
        return reportError(SavedDataError::storeNotReset, status);
    return Status::ok;
}

Status SRSavedRecords::resetFormulasForLayout(const SavedRecordsLayout& layout)
{
    // Set first, because resetFormulas sizes the new file and its spilled-field store from these
    // members.
    m_formulaRecordSize = m_storedFormulaRecordSize = layout.formulaRecordSize;
    m_formulaSpilledFieldCount = layout.formulaSpilledFieldCount;
    return resetFormulas();
}

// Replaces the formula side of the store, while the records file and m_recordCount stay.
// addFormulaRecord can then fill the new file, one record after another, beside the database
// records that are already there.
Status SRSavedRecords::resetFormulas()
{
    // An index without entries is made anew; one with entries stays, and so does the order it
    // gives.
    if (!m_unsorted && m_indexFile && m_indexFile->itemCount() == 0)
        RETURN_IF_ERROR(resetIndex());
    m_writer.clear();
    {
        const std::scoped_lock lock(m_queuedBlocksLock);
        m_queuedBlocks.clear();
    }
    // A record file keeps a pointer to its long-value stream, so the old file goes before that
    // region is removed.
    m_formulaFile.reset();
    releaseStream(PermanentStream::formulaRecords);
    releaseStream(PermanentStream::formulaSpilledFields);
    m_formulaSpilled.reset();
    if (!m_spillStore)
        return reportError(SavedDataError::formulasNotReset, reportError(BufferError::noSpillStore));
    m_spillStore->removeRegion(RegionKind::formulaRecords);
    m_spillStore->removeRegion(RegionKind::formulaMemoValues);
    m_spillStore->removeRegion(RegionKind::formulaLongStrings);
    try {
        if (m_formulaRecordSize != 0) {
            m_formulaFile = std::make_unique<SRRecordStreamFile>(*this, *m_spillStore, RegionKind::formulaRecords,
                                                                 RegionKind::formulaLongStrings, m_formulaRecordSize);
            // Formula batches must hold as many records as the records batches do.
            const std::uint64_t firstBatch = std::uint64_t{getFirstBatchItemCount()} * m_formulaRecordSize;
            // With 1,000 records in the first batch and formula records of 700 bytes the limit
            // becomes 700,000. The default of 524,288 would end a batch after 748 records, and a
            // batch and item number would no longer lead to both parts of the same record. The cap
            // keeps the cast to 32 bits from cutting the value.
            m_formulaFile->setByteLimit(static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::max<std::uint64_t>(SRRecordStreamFile::defaultByteLimit, firstBatch),
                                        std::numeric_limits<std::uint32_t>::max())));
            m_formulaFile->setSorted(!m_unsorted);
        }
        if (m_formulaSpilledFieldCount != 0)
            m_formulaSpilled =
                std::make_unique<SRSpilledFieldStore>(*this, *m_spillStore, RegionKind::formulaSpilledFields,
                                                      RegionKind::formulaMemoValues, m_formulaSpilledFieldCount);
    } catch (const std::bad_alloc&) {
        return reportError(SavedDataError::formulasNotReset, reportError(Status::memoryFull));
    }
    giveFilesTheDocument();
    giveFilesTheTextFields();
    m_descriptions[static_cast<std::size_t>(DescriptionList::formulaRecords)].clear();
    m_formulasInvalid = false;
    return Status::ok;
}

// Puts an empty index file in place of the present one and drops its stream, region and
// descriptions. If it fails there is no index file at all, a state that finishRecords and
// lookupIndex allow for.
Status SRSavedRecords::resetIndex()
{
    m_indexFile.reset();
    m_hasIndexStream = false;
    releaseStream(PermanentStream::index);
    m_descriptions[static_cast<std::size_t>(DescriptionList::index)].clear();
    if (!m_spillStore)
        return reportError(SavedDataError::formulasNotReset, reportError(BufferError::noSpillStore));
    m_spillStore->removeRegion(RegionKind::recordIndex);
    try {
        m_indexFile = std::make_unique<SRIndexFile>(*this, *m_spillStore);
    } catch (const std::bad_alloc&) {
        return reportError(SavedDataError::formulasNotReset, reportError(Status::memoryFull));
    }
    giveFilesTheDocument();
    return Status::ok;
}

void SRSavedRecords::setSortKeys(const SRSortKeyList& keys, bool setUnsortedFlag)
{
    // Finished records that are in the order of these very keys stay in it: a run that sets the report's keys again
    // over the records it read before has nothing to merge.
    const bool staysInOrder = m_inOrder && m_finished && m_recordCount != 0 && !keys.empty() &&
                              keys.isEqual(m_sortKeys) && keys.localeFlags() == m_sortKeys.localeFlags();
    // Assigned only after the comparison above, which needs the keys held so far.
    m_sortKeys = keys;
    // Keys held of other sort keys, or of another order of texts, are not to be compared with.
    m_heldTextKeys.record = nullptr;
    // Without the flag only the keys change: m_unsorted and m_inOrder keep their values, whatever
    // the new list holds.
    if (setUnsortedFlag) {
        setUnsorted(keys.empty());
        // setUnsorted has just cleared m_inOrder for a list that is not empty; what was found
        // before the keys changed puts it back.
        m_inOrder = m_inOrder || staysInOrder;
    }
}

// Sets the flag for the store and for the record files that exist. Files made later get it from
// createStreamFiles or resetFormulas.
void SRSavedRecords::setUnsorted(bool unsorted)
{
    m_unsorted = unsorted;
    // Sorted records are merged by the data view unless the data source says that they arrived in order.
    m_inOrder = unsorted;
    for (SRRecordStreamFile* file : {m_recordsFile.get(), m_formulaFile.get()}) {
        if (file)
            file->setSorted(!unsorted);
    }
}

// Records

Status SRSavedRecords::closeRecordBatches()
{
    // Both files close together, even if only one of them is full, so that one batch and item
    // number finds both parts of a record.
    if (m_recordsFile)
        RETURN_IF_ERROR(m_recordsFile->closeBatch());
    if (m_formulaFile)
        RETURN_IF_ERROR(m_formulaFile->closeBatch());
    updateBatchShape();
    return Status::ok;
}

// Measures only the batches closed since the last call, since m_batchStarts.size() - 1 of them are
// known already. Batches of 1,000, 1,000 and 400 records give the starts 0, 1,000, 2,000 and
// 2,400, the last being the number of the first record after them.
void SRSavedRecords::updateChangedBatchShape(const SRRecordStreamFile& file)
{
    for (std::uint32_t batch = static_cast<std::uint32_t>(m_batchStarts.size()) - 1; batch < file.getBlockCount();
         ++batch) {
        const std::uint32_t count = file.getBlock(batch)->count();
        m_batchStarts.push_back(m_batchStarts.back() + count);
        m_largestBatch = std::max(m_largestBatch, count);
    }
    // A look at every batch: only when the batches have changed.
    const BatchShapeKey key{.file = &file,
                            .batches = file.getBlockCount(),
                            .recordsPerBatch = file.itemsPerBlock(),
                            .finished = m_finished};
    if (m_batchShapeKey != key) {
        // The answer depends on m_finished, which is why it is part of the key: finishing the
        // records calls for a new look even if no batch was added.
        m_unevenBatches = file.hasPartialBlock(m_finished);
        m_batchShapeKey = key;
    }
}

// Adds the parts of one record in step: database part, formula part, then spilled fields. Batches
// are closed before the first part goes in and never between parts, as the two record files have
// to give a record the same position.
Status SRSavedRecords::addRecord(const SRRecordParts& record, bool keepSorted)
{
    RETURN_IF_ERROR(m_writer.drain());
    if (!m_recordsFile)
        return reportError(SavedDataError::recordNotAppended, reportError(BufferError::noData));

    // One full file is enough. With database records of 400 bytes, formula records of 1,000 and a
    // limit of 524,288 for each, the formula file is full at 524 records, and the records file
    // closes there too, although it could hold 1,000.
    const bool full = m_recordsFile->isCurrentBlockFull() || (m_formulaFile && m_formulaFile->isCurrentBlockFull());
    if (full) {
        if (const Status status = closeRecordBatches(); failed(status))
            return reportError(SavedDataError::recordNotAppended, status);
    }

    if (const Status status = m_recordsFile->addRecord(record.database, record.databaseLongValues); failed(status))
        return reportError(SavedDataError::recordNotAppended, status);
    if (m_formulaFile) {
        if (const Status status = m_formulaFile->addRecord(record.formula, record.formulaLongValues); failed(status))
            return reportError(SavedDataError::formulaRecordNotAppended, status);
    }
    if (m_spillOnAppend && m_databaseSpilled) {
        if (const Status status = m_databaseSpilled->writeRecordValues(record.spilledFields); failed(status))
            return reportError(SavedDataError::recordNotAppended, status);
    }
    // Counted only when every part has been added, and before the record is placed in the sorted
    // order.
    ++m_recordCount;

    if (keepSorted) {
        if (const Status status = sortLastRecord(); failed(status))
            return reportError(SavedDataError::recordNotAppended, reportError(SavedDataError::recordNotPlaced, status));
    }
    return Status::ok;
}

// Adds the formula part of the next record to a formula file that is being filled again. The
// number of items in that file is the number of the record in reading order, and the batch starts
// already measured decide where its batches end.
Status SRSavedRecords::addFormulaRecord(std::span<const std::byte> formula, std::span<const SRLongValue> longValues)
{
    const auto fail = [](Status status) { return reportError(SavedDataError::formulaRecordNotRecomputed, status); };
    if (const Status status = m_writer.drain(); failed(status))
        return fail(status);
    if (!m_formulaFile)
        return fail(reportError(BufferError::noData));
    // The record's formula part changes, and with it the keys of its texts.
    m_heldTextKeys.record = nullptr;

    SRRecordPosition position;
    // Asked for in reading order, because formula parts lie beside their database parts and not in
    // the order of the index.
    if (const Status status = locateRecord(m_formulaFile->itemCount(), position, true); failed(status))
        return fail(status);
    // With batch starts 0, 524 and 1,048, record 524 is located at batch 1, item 0, while the 524
    // records before it are still in open batch 0; that batch is closed before the record is
    // added. An open batch without items needs no closing.
    if (position.batch >= m_formulaFile->getBlockCount() + 1 ||
        (position.item == 0 && m_formulaFile->itemsInCurrentBlock() != 0)) {
        if (const Status status = m_formulaFile->closeBatch(); failed(status))
            return fail(status);
    }
    if (const Status status = m_formulaFile->addRecord(formula, longValues); failed(status))
        return fail(status);
    return Status::ok;
}

Status SRSavedRecords::finishRecords()
{
    const auto fail = [](Status status) { return reportError(SavedDataError::recordsNotFinished, status); };
    // Set first, because the batches are measured with this flag in finishWriting. It stays set
    // when a later step fails, and from here on getRecord answers numbers past the count with
    // endOfData.
    m_finished = true;
    if (m_recordsFile) {
        if (const Status status = m_recordsFile->finish(); failed(status))
            return fail(status);
    }
    if (m_formulaFile) {
        if (const Status status = m_formulaFile->finish(); failed(status))
            return fail(status);
    }
    if (m_databaseSpilled) {
        if (const Status status = m_databaseSpilled->finish(); failed(status))
            return fail(status);
    }
    if (m_indexFile) {
        if (const Status status = m_indexFile->flushCurrentBlock(); failed(status))
            return fail(status);
    }
    // The steps above only close the last batches and queue them; this one waits until they are
    // written.
    if (const Status status = finishWriting(); failed(status))
        return fail(status);
    return Status::ok;
}

// Ends the formula side after its records were computed again. Neither m_finished nor the open
// batch of the records file is touched.
Status SRSavedRecords::finishFormulaRecords()
{
    const auto fail = [](Status status) { return reportError(SavedDataError::recordsNotFinished, status); };
    if (m_formulaFile) {
        if (const Status status = m_formulaFile->finish(); failed(status))
            return fail(status);
    }
    if (m_formulaSpilled) {
        if (const Status status = m_formulaSpilled->finish(); failed(status))
            return fail(status);
    }
    if (const Status status = finishWriting(); failed(status))
        return fail(status);
    return Status::ok;
}

Status SRSavedRecords::finishWriting()
{
    // Waits for every batch: a write or an index update that failed on the writer thread fails here.
    RETURN_IF_ERROR(m_writer.flush());
    updateBatchShape();
    // Looked at only after the flush, as batches still being written can set it until then. The
    // bursting indexes are finished only if no update has failed.
    RETURN_IF_ERROR(takeBurstingFailure());
    return m_bursting ? m_bursting->finish() : Status::ok;
}

// The exchange takes the failure away as it reads it, so it is reported once and later batches
// start from ok.
Status SRSavedRecords::takeBurstingFailure()
{
    const Status failure = m_burstingFailure.exchange(Status::ok);
    return failed(failure) ? reportError(failure) : Status::ok;
}

// Turns a record number into a batch and an item. In a sorted store with an index the number is a
// place in report order and the index gives the position; with readingOrder set, or without an
// index, it counts the records as they were added and the batch sizes give the position. One
// number can therefore lead to two different records.
Status SRSavedRecords::locateRecord(std::uint32_t recordNumber, SRRecordPosition& position, bool readingOrder)
{
    if (!m_unsorted && !readingOrder && hasIndex()) {
        if (const Status status = lookupIndex(recordNumber, position); failed(status))
            return reportError(SavedDataError::recordNotLocated, status);
        return Status::ok;
    }
    updateBatchShape();
    std::uint32_t batch = 0;
    std::uint32_t first = 0;
    // With even batches of 1,000 a division is enough: record 2,345 is item 345 of batch 2.
    if (!m_unevenBatches && m_batchStarts.size() > 1 && m_batchStarts[1] == SRRecordStreamFile::recordsPerBatch) {
        batch = recordNumber / SRRecordStreamFile::recordsPerBatch;
        first = batch * SRRecordStreamFile::recordsPerBatch;
    } else {
        // The batches differ in size: the batch is found by its first record number, first among the batch found
        // last and the one after it, where a reader that goes through the records in their order finds it.
        const auto holds = [&](std::size_t candidate) {
            // The last start has no next one to bound it, so numbers past the measured batches
            // fall to the open batch.
            return candidate < m_batchStarts.size() && m_batchStarts[candidate] <= recordNumber &&
                   (candidate + 1 == m_batchStarts.size() || recordNumber < m_batchStarts[candidate + 1]);
        };
        if (holds(m_locatedBatch)) {
            batch = m_locatedBatch;
        } else if (holds(std::size_t{m_locatedBatch} + 1)) {
            batch = m_locatedBatch + 1;
        } else {
            // With starts 0, 524 and 1,048, record 600 makes upper_bound stop at 1,048; one step
            // back is batch 1, and the item is 76. The leading 0 keeps the step back from leaving
            // the list.
            const auto start = std::ranges::upper_bound(m_batchStarts, recordNumber) - 1;
            batch = static_cast<std::uint32_t>(start - m_batchStarts.begin());
        }
        // Kept as a first guess only. holds() compares it with the present starts, so a number
        // left from earlier batches cannot give a wrong answer.
        m_locatedBatch = batch;
        first = m_batchStarts[batch];
    }
    // Checked before the casts to 16 bits, which would otherwise cut a large number down to the
    // position of another record.
    if (batch > SRRecordPosition::lastBatch || recordNumber - first > SRRecordPosition::lastItem)
        return reportError(SavedDataError::recordNotLocated, reportError(BufferError::pastEnd));
    position = {static_cast<std::uint16_t>(batch), static_cast<std::uint16_t>(recordNumber - first)};
    return Status::ok;
}

// Without an index file the result is batch 0, item 0 and Status::ok, so a caller has to ask
// hasIndex() first, as locateRecord does.
Status SRSavedRecords::lookupIndex(std::uint32_t recordNumber, SRRecordPosition& position)
{
    position = {};
    if (!m_indexFile)
        return Status::ok;
    SRIndexFile::Entry entry;
    RETURN_IF_ERROR(m_indexFile->lookup(recordNumber, entry));
    position = {entry.batch, entry.item};
    return Status::ok;
}

// Reads the parts whose spans are not empty; an empty span means that the part is not wanted. The
// target may be null, as it is for readRecordPair and readMemoValues, and then no filled sizes are
// noted.
Status SRSavedRecords::readRecordValues(SRRecordPosition position, std::span<std::byte> database,
                                        std::span<std::byte> formula, SRRecordTarget* target)
{
    // A file's item fills the span to its own size, or the whole of a shorter span.
    if (!database.empty() && m_recordsFile) {
        const Status status = m_recordsFile->readItem(position.batch, position.item, database, nullptr,
                                                      target ? &target->databaseExpansion : nullptr);
        if (failed(status))
            return reportError(SavedDataError::databaseRecordNotRead, status);
        if (target)
            target->databaseFilled = std::min<std::size_t>(database.size(), m_recordsFile->itemSize());
    } else if (target) {
        target->databaseExpansion = 0;
    }
    if (!formula.empty() && m_formulaFile) {
        if (const Status status = m_formulaFile->readItem(position.batch, position.item, formula); failed(status))
            return reportError(SavedDataError::formulaRecordNotRead, status);
        if (target)
            target->formulaFilled = std::min<std::size_t>(formula.size(), m_formulaFile->itemSize());
    }
    return Status::ok;
}

// The buffers can be used again from call to call. One that is too small is replaced by zeros, in
// the larger of the stored size and the host's current size; one that is large enough is read into
// without being cleared.
bool SRSavedRecords::readRecordPair(SRRecordPosition position, std::vector<std::byte>& database,
                                    std::vector<std::byte>& formula)
{
    const SavedRecordsLayout layout = m_host.currentLayout();
    if (database.size() < m_databaseRecordSize)
        database.assign(std::max(layout.databaseRecordSize, m_databaseRecordSize), std::byte{0});
    if (m_formulaFile && formula.size() < m_formulaRecordSize)
        formula.assign(std::max(layout.formulaRecordSize, m_formulaRecordSize), std::byte{0});
    return succeeded(
        readRecordValues(position, database, m_formulaFile ? std::span<std::byte>(formula) : std::span<std::byte>()));
}

// Fills the target in steps: position, record parts, spilled fields, then long strings, each as
// the request asks. The counts and lists of the call before are cleared first, so that neither a
// failure nor the end of the data leaves them behind.
Status SRSavedRecords::getRecord(std::uint32_t recordNumber, const SRReadRequest& request, SRRecordTarget& target)
{
    // Taken out and zeroed in one step, so what the target held serves a single call. It goes to
    // readItem by way of databaseExpansion, and only when the database part is asked for.
    const std::uint64_t held = std::exchange(target.databaseHeld, 0);
    target.databaseExpansion = 0;
    target.endOfData = false;
    target.databaseFilled = 0;
    target.formulaFilled = 0;
    target.spilledFields.clear();
    target.longStrings.clear();
    // With 10 finished records, number 10 is the first past the end, which is an answer and not an
    // error. Until m_finished is set the count can still grow, so a number past it goes on to be
    // located.
    if (m_finished && recordNumber >= m_recordCount) {
        target.endOfData = true;
        return Status::ok;
    }
    target.recordNumber = recordNumber;

    SRRecordPosition position;
    RETURN_IF_ERROR(locateRecord(recordNumber, position, request.readingOrder));
    if (request.database)
        target.databaseExpansion = held;
    RETURN_IF_ERROR(readRecordValues(position, request.database ? target.database : std::span<std::byte>(),
                                     request.formula ? target.formula : std::span<std::byte>(), &target));

    if (request.spilledFields && m_databaseSpilled && m_databaseSpilledFieldCount != 0) {
        // Spilled fields are stored in reading order, which the record's trailer gives.
        std::uint32_t ordinal = recordNumber;
        // The trailer lies in the database part, so it can be looked at only if that was read in
        // this call. The target's span must then have at least m_databaseRecordSize bytes, as
        // first() requires.
        if (m_recordsFile && request.database && !target.database.empty())
            ordinal = trailerOrdinal(target.database.first(m_databaseRecordSize));
        if (const Status status = m_databaseSpilled->readRecordValues(ordinal, target.spilledFields); failed(status))
            return reportError(SavedDataError::databaseRecordNotRead, status);
    }
    // Comes after the record parts, because the slots just read into the target are searched for
    // references.
    if (request.memoValues)
        RETURN_IF_ERROR(readMemoValues(position, request, target));
    return Status::ok;
}

Status SRSavedRecords::readMemoValues(SRRecordPosition position, const SRReadRequest& request, SRRecordTarget& target)
{
    // The slots say which values lie outside the record: a block that the caller did not ask for is read here.
    std::vector<std::byte> database;
    // Each of the two local blocks stays empty when the caller's span already has the whole part;
    // further down, an empty block means that the target's own is used.
    std::vector<std::byte> formula;
    if (!request.database || target.database.size() < m_databaseRecordSize)
        database.resize(m_databaseRecordSize);
    if (!request.formula || target.formula.size() < m_formulaRecordSize)
        formula.resize(m_formulaRecordSize);
    // No target is passed, so the sizes already noted for the caller's spans stay as they are.
    if (!database.empty() || !formula.empty())
        RETURN_IF_ERROR(readRecordValues(position, database, formula));

    for (const MemoList list : {MemoList::databaseMemos, MemoList::databaseStrings, MemoList::formulaStrings}) {
        const bool isFormula = list == MemoList::formulaStrings;
        const std::span<const std::byte> block =
            isFormula ? (formula.empty() ? target.formula : formula) : (database.empty() ? target.database : database);
        for (const MemoField& field : m_host.memoFields(list)) {
            // The declared length counts only outside databaseStrings: in the other two lists a
            // string of 512 is passed over and one of 513 is looked at.
            if (field.type != ValueType::string ||
                (list != MemoList::databaseStrings && field.length < longStringLength))
                continue;
            RETURN_IF_ERROR(readLongString(list, position.batch, field, block, target));
        }
    }
    return Status::ok;
}

// Adds a string to the target if the field's slot holds a reference. A slot with its value in
// place, a slot that does not fit in the block and a missing file add nothing and are no errors.
Status SRSavedRecords::readLongString(MemoList list, std::uint32_t batch, const MemoField& field,
                                      std::span<const std::byte> block, SRRecordTarget& target)
{
    if (std::uint64_t{field.offset} + SRRecordStreamFile::longValueReferenceSize > block.size())
        return Status::ok;
    const std::span<const std::byte> slot = block.subspan(field.offset, SRRecordStreamFile::longValueReferenceSize);
    if (!SRRecordStreamFile::holdsLongValueReference(slot))
        return Status::ok;

    SRRecordStreamFile* file = list == MemoList::formulaStrings ? m_formulaFile.get() : m_recordsFile.get();
    if (!file)
        return Status::ok;
    SRLongString value{.list = list, .slotOffset = field.offset};
    // The batch is needed besides the slot, because the offset in a reference counts from the
    // first long value of its batch.
    if (const Status status = file->readLongValue(batch, slot, value.bytes); failed(status))
        return reportError(SavedDataError::databaseRecordNotRead,
                           reportError(SavedDataError::recordNotLocated, status));
    // A text read back always ends with its terminator, whatever was written.
    const std::size_t size = value.bytes.size();
    // A value of 6 bytes without a terminator grows to 8. An empty value, as a batch without long
    // values gives, becomes the 2 bytes of an empty text.
    if (size < 2 || value.bytes[size - 1] != std::byte{0} || value.bytes[size - 2] != std::byte{0})
        value.bytes.resize(size + 2, std::byte{0});
    target.longStrings.push_back(std::move(value));
    return Status::ok;
}

// Replaces text in the system's ANSI code page by wide characters in the same vector, which keeps
// its old bytes if the conversion fails. The three letters abc with their zero byte become 8
// bytes: three characters of two bytes and a terminator.
Status SRSavedRecords::widenSpilledText(std::vector<std::byte>& bytes)
{
    // The stored length counts the terminator; a value with nothing before it is no value.
    std::size_t length = bytes.size();
    while (length != 0 && bytes[length - 1] == std::byte{0})
        --length;
    if (length == 0) {
        bytes.clear();
        return Status::ok;
    }
    // MultiByteToWideChar takes the length as an int, so a longer text would reach it as a wrong
    // or negative number.
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return reportError(Status::notSupported);
    const auto* narrow = reinterpret_cast<const char*>(bytes.data());
    // Without an output buffer the call only returns the number of wide characters needed. As the
    // length is not 0 here, a count of 0 means failure.
    const int count = MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(length), nullptr, 0);
    // One character more than the count, zeroed by the vector: the length passed leaves out the
    // terminator, so the call writes none.
    std::vector<std::byte> wide((static_cast<std::size_t>(count) + 1) * sizeof(wchar_t));
    if (count == 0 || MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(length),
                                          reinterpret_cast<wchar_t*>(wide.data()), count) != count)
        return reportError(Status::notSupported);
    bytes = std::move(wide);
    return Status::ok;
}

// Batches

std::uint32_t SRSavedRecords::getBatchCount() const
{
    // The records file decides where there is one. The open batch is not counted.
    if (m_recordsFile)
        return m_recordsFile->getBlockCount();
    return m_formulaFile ? m_formulaFile->getBlockCount() : 0;
}

// Gives 0 where there is no file or no block of that number.
std::uint32_t SRSavedRecords::getBatchRecordCount(std::uint32_t batch) const
{
    const SRRecordStreamFile* file = m_recordsFile ? m_recordsFile.get() : m_formulaFile.get();
    const CSBufferBlock* block = file ? file->getBlock(batch) : nullptr;
    return block ? block->count() : 0;
}

// Falls back to the open batch while none is closed, so that resetFormulas gets a size to work
// from for a small set of records too.
std::uint32_t SRSavedRecords::getFirstBatchItemCount() const
{
    const SRRecordStreamFile* file = m_recordsFile ? m_recordsFile.get() : m_formulaFile.get();
    if (!file)
        return 0;
    const CSBufferBlock* first = file->getBlock(0);
    return first ? first->count() : file->itemsInCurrentBlock();
}

// Compares the closed batches with the first, leaving out the last, which may be shorter. Sizes of
// 1,000, 1,000 and 400 are even; 1,000, 900 and 400 are not. Two batches therefore always count as
// even.
bool SRSavedRecords::hasUnevenBatches() const
{
    const SRRecordStreamFile* file = m_recordsFile ? m_recordsFile.get() : m_formulaFile.get();
    if (!file || file->getBlockCount() < 2)
        return false;
    const std::uint32_t first = file->getBlock(0)->count();
    for (std::uint32_t batch = 1; batch + 1 < file->getBlockCount(); ++batch) {
        if (file->getBlock(batch)->count() != first)
            return true;
    }
    return false;
}

// Gives one bit for each record, the lowest bit of a byte first: a flag on slot 10 sets bit 2 of
// byte 1. An empty vector means that no record is flagged or that there is no such block.
std::vector<std::uint8_t> SRSavedRecords::takeEqualKeyBits(std::uint32_t batch)
{
    const CSRecordBlock* block = m_recordsFile ? m_recordsFile->getRecordBlock(batch) : nullptr;
    if (!block)
        return {};
    // Rounded up to whole bytes: 524 records take 66.
    std::vector<std::uint8_t> bits((block->count() + 7) / 8);
    bool any = false;
    for (std::uint32_t slot = 0; slot < block->count(); ++slot) {
        if (block->isItemFlagged(slot)) {
            bits[slot / 8] |= static_cast<std::uint8_t>(1u << (slot % 8));
            any = true;
        }
    }
    return any ? bits : std::vector<std::uint8_t>();
}

// Queries

CSBlockBuffer* SRSavedRecords::getStreamFile(RegionKind kind) const
{
    // Kinds that hold only values, such as databaseLongStrings, have no block buffer here and give
    // null, as does a file that was not made. Callers have to test the result.
    switch (kind) {
    case RegionKind::recordIndex: return m_indexFile.get();
    case RegionKind::databaseRecords: return m_recordsFile.get();
    case RegionKind::databaseSpilledFields: return m_databaseSpilled ? &m_databaseSpilled->entries() : nullptr;
    case RegionKind::formulaRecords: return m_formulaFile.get();
    case RegionKind::formulaSpilledFields: return m_formulaSpilled ? &m_formulaSpilled->entries() : nullptr;
    default: return nullptr;
    }
}

bool SRSavedRecords::hasSpilledValues(RegionKind longValueKind) const
{
    // Either sign is enough: the record file has met a long value, or the saved stream of spilled
    // fields exists. Kinds other than the two long-string regions give false.
    if (longValueKind == RegionKind::databaseLongStrings)
        return (m_recordsFile && m_recordsFile->hasLongValues()) ||
               streamRef(PermanentStream::databaseSpilledFields).exists();
    if (longValueKind == RegionKind::formulaLongStrings)
        return (m_formulaFile && m_formulaFile->hasLongValues()) ||
               streamRef(PermanentStream::formulaSpilledFields).exists();
    return false;
}

bool SRSavedRecords::hasMemoFields() const
{
    return hasSpilledValues(RegionKind::databaseLongStrings) || hasSpilledValues(RegionKind::formulaLongStrings);
}

// Brings what was added so far to file without ending the records: m_finished keeps its value and
// no append memory is freed. Flushing a file closes and queues its open batch; the writer's flush
// comes after all of them, and only then are the failures of its thread known.
Status SRSavedRecords::flushStreamFiles()
{
    const auto flush = [](CSBlockBuffer* file, Status site) {
        if (!file)
            return Status::ok;
        const Status status = file->flushCurrentBlock();
        return failed(status) ? reportError(site, status) : Status::ok;
    };
    RETURN_IF_ERROR(flush(m_recordsFile.get(), SavedDataError::recordsNotFlushed));
    RETURN_IF_ERROR(flush(m_formulaFile.get(), SavedDataError::formulaRecordsNotFlushed));
    if (m_indexFile && m_indexFile->itemCount() != 0)
        RETURN_IF_ERROR(flush(m_indexFile.get(), SavedDataError::indexNotFlushed));
    RETURN_IF_ERROR(
        flush(getStreamFile(RegionKind::databaseSpilledFields), SavedDataError::databaseSpilledFieldsNotFlushed));
    RETURN_IF_ERROR(
        flush(getStreamFile(RegionKind::formulaSpilledFields), SavedDataError::formulaSpilledFieldsNotFlushed));
    if (const Status status = m_writer.flush(); failed(status))
        return reportError(SavedDataError::recordsNotFlushed, status);
    updateBatchShape();
    return takeBurstingFailure();
}

// Sums the two record files and the index. What the spilled-field stores hold is not included.
std::size_t SRSavedRecords::getMemoryUsage() const
{
    std::size_t bytes = 0;
    if (m_recordsFile)
        bytes += m_recordsFile->memoryInUse();
    if (m_formulaFile)
        bytes += m_formulaFile->memoryInUse();
    if (m_indexFile && m_indexFile->itemCount() != 0)
        bytes += m_indexFile->memoryInUse();
    return bytes;
}

void SRSavedRecords::releaseMemory()
{
    for (CSBlockBuffer* file :
         {static_cast<CSBlockBuffer*>(m_recordsFile.get()), static_cast<CSBlockBuffer*>(m_formulaFile.get()),
          static_cast<CSBlockBuffer*>(m_indexFile.get())}) {
        if (!file)
            continue;
        // Only closed blocks are let go. The open one, whose number is the block count, lies
        // outside the range and goes on taking records.
        for (std::uint32_t block = 0; block < file->getBlockCount(); ++block)
            file->releaseBlockMemory(block);
    }
    if (m_databaseSpilled)
        m_databaseSpilled->releasePages();
}

// The batch writer's side

Status SRSavedRecords::queueBatch(RegionKind kind, std::uint32_t batch)
{
    // Reached from a file's flushCurrentBlock once the block is closed. The number is checked
    // against the highest batch before it is cut to the 16 bits of a BatchEntry.
    CSBlockBuffer* file = getStreamFile(kind);
    if (!file || batch > SRRecordPosition::lastBatch)
        return reportError(Status::notSupported);
    // The writer may spill only once the file's region is open.
    RETURN_IF_ERROR(file->openRegionStream());
    CSBufferBlock* block = file->getBlock(batch);
    // Compacted here, while its records are still in this thread's cache: the writer only puts the image on file.
    if (block)
        block->prepareImage();
    {
        // Entered in the map before the writer is told, since writeBatch fails for a batch that it
        // does not find there.
        const std::scoped_lock lock(m_queuedBlocksLock);
        m_queuedBlocks[BatchEntry{kind, static_cast<std::uint16_t>(batch)}.packed()] = block;
    }
    return m_writer.queue({kind, static_cast<std::uint16_t>(batch)});
}

// The lock covers the search only, not the use of the block. The pointer serves until
// finishWrittenBatch removes the entry, and the block's file has to last as long.
CSBufferBlock* SRSavedRecords::queuedBlock(BatchEntry entry) const
{
    const std::scoped_lock lock(m_queuedBlocksLock);
    const auto found = m_queuedBlocks.find(entry.packed());
    return found == m_queuedBlocks.end() ? nullptr : found->second;
}

// Handles one queued batch for the writer. The bursting indexes are updated first, from the
// records in memory, and then the block goes on file.
Status SRSavedRecords::writeBatch(BatchEntry entry)
{
    CSBlockBuffer* file = getStreamFile(entry.kind);
    CSBufferBlock* block = queuedBlock(entry);
    if (!file || !block)
        return Status::notSupported;

    // Only record batches feed the bursting indexes; batches of the index and of spilled fields go
    // straight to file.
    const bool isRecords = entry.kind == RegionKind::databaseRecords || entry.kind == RegionKind::formulaRecords;
    if (m_bursting && isRecords) {
        // A failed update does not stop the writing, but the run must hear of it.
        const Status status = updateBursting(entry, *block);
        if (failed(status)) {
            Status none = Status::ok;
            // Only the first failure is kept: the exchange takes place only while the member is
            // still ok. It stays there until takeBurstingFailure fetches it.
            m_burstingFailure.compare_exchange_strong(none, status);
        }
    }
    // The data stays in memory after the write; finishWrittenBatch releases it.
    return file->spillBlock(entry.batch, AfterWriting::keepData);
}

// Gathers a pointer to each record and passes them on in one call. They lead into the block
// itself, so they are good only until its memory is released.
Status SRSavedRecords::updateBursting(BatchEntry entry, const CSBufferBlock& block)
{
    // Read only, so that the image prepared as the batch was queued is the one written.
    std::vector<const std::byte*> records(block.count());
    for (std::uint32_t index = 0; index < block.count(); ++index) {
        const std::byte* record = nullptr;
        RETURN_IF_ERROR(block.getItemPointer(index, record));
        records[index] = record;
    }
    return m_bursting->updateFromBatch({entry.kind, entry.batch, block.itemSize(), records});
}

// Ends the life of a queued entry. The block's memory goes first and the map entry after it; from
// then on queuedBlock gives null for this batch and getBatchBytes gives 0.
Status SRSavedRecords::finishWrittenBatch(BatchEntry entry)
{
    CSBlockBuffer* file = getStreamFile(entry.kind);
    if (!file)
        return reportError(Status::notSupported);
    file->releaseBlockMemory(entry.batch);
    const std::scoped_lock lock(m_queuedBlocksLock);
    m_queuedBlocks.erase(entry.packed());
    return Status::ok;
}

// Counts the bytes of the records, not those of a compacted image: 873 records of 600 bytes give
// 523,800. The count is widened first, so that the product is worked out in std::size_t.
std::size_t SRSavedRecords::getBatchBytes(BatchEntry entry) const
{
    const CSBufferBlock* block = queuedBlock(entry);
    return block ? std::size_t{block->count()} * block->itemSize() : 0;
}

} // namespace zentyr
