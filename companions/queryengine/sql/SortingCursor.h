// SortingCursor puts a cursor's rows in order within the engine, as the finishing statement of a plan that only orders
// them would in the scratch database (Plan.h), for each case rule, null, tie and direction: rows whose keys are equal
// keep the order in which they came.
//
// On the first call of next it reads every row of its source into records (SortRecordForm.h) held in blocks of
// memory, each with a fixed-size entry of its code and its place. When the records pass half the memory of the runs,
// the run is handed to a thread of its own, which sorts its entries and writes it to a temporary file (SortRunFile.h),
// while the next run is read into a second set of blocks; at most one run is on its way to a file at a time, so that
// the two runs together stay within the memory of the runs. At the end the runs, the last one still in memory, are
// merged on a thread of their own, which copies the records in their order into batches ahead of the reader, a run
// that came earlier giving way on a tie; where more runs went to files than a merge reads at once, runs side by side
// are first merged into longer ones, so that the pieces that the merge holds of its runs stay within the memory of the
// runs however many rows come.
// The records' codes are fixed by the values of the first run, once it is read, and every record after it has its
// code as it is made: the sort of each run and the merge then compare the records' codes, which decide alone wherever
// the first run held their keys' values, where most comparisons of the records' keys would walk a long start that
// they share. The cells of a row handed on point into its record until the next call.
#pragma once

#include "companions/queryengine/HandOver.h"
#include "companions/queryengine/sql/SortRecordForm.h"
#include "companions/queryengine/sql/SortRunFile.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace zentyr::qe {

class OdbcCursor;

class SortingCursor final : public Cursor
{
public:
    /// The memory of the runs' records and entries: half of it for the run being read, half for the one on its way
    /// to a file.
    static constexpr std::size_t defaultRunBytes = 16 * 1024 * 1024;
    /// The most runs that a merge reads at once, each in pieces of its share of the runs' memory.
    static constexpr std::size_t defaultMergeWidth = 128;

    SortingCursor(std::unique_ptr<Cursor> source, Ordering ordering, std::size_t runBytes = defaultRunBytes,
                  std::size_t mergeWidth = defaultMergeWidth);
    /// Stops the threads of the sort and waits for them.
    ~SortingCursor() override;

    bool next() override;

    /// How many runs of rows went to temporary files.
    std::size_t spilledRuns() const { return m_spilledRuns; }
    /// The most memory that the runs on file have held at once to be read.
    std::size_t mostMergeBufferBytes() const { return m_readMemory.most(); }

private:
    struct Entry
    {
        std::uint64_t code;
        const std::byte* record;
        std::size_t size;
    };

    /// The head of each run while they are merged; the last run is the one in memory.
    struct Head
    {
        std::uint64_t code = 0;
        const std::byte* record = nullptr;
        std::size_t size = 0;
        bool ended = false;
    };

    /// Records copied in their order, each after its size, from the first byte to `used`.
    struct Batch
    {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    /// The records of a run: the blocks that hold them and their entries.
    struct Run
    {
        std::vector<std::unique_ptr<std::byte[]>> blocks;
        /// Records larger than a block, each in one of its own, given back once the run is on file.
        std::vector<std::unique_ptr<std::byte[]>> largeBlocks;
        std::vector<Entry> entries;
        /// Where the entries are placed by each pass of sortByCodes.
        std::vector<Entry> sorted;
    };

    void readAll();
    /// Reads the rows of a driver's blocks, writing each record straight from its block where the row lies whole in
    /// it.
    void readBlocks(OdbcCursor& source);
    /// A place for the next record, which keep then takes in.
    std::byte* place(std::size_t size);
    /// Takes in the record placed last, and hands the run on once it holds half the memory of the runs.
    void keep(std::uint64_t code, std::size_t size);
    /// Fixes the codes of the records from the values of the first run, and codes its records.
    void codeFirstRun(std::vector<Entry>& entries);
    void sortEntries(Run& run) const;
    /// Sorts the entries by their codes alone, whose bits below `lowest` are zero but for the undecided one.
    static void sortByCodes(Run& run, int lowest);
    /// Sorts entries whose codes are the same and leave the order to their keys.
    void sortTies(std::span<Entry> ties) const;
    /// Hands the run read to the spilling thread, once the run before it is on file.
    void spill();
    /// The spilling thread: writes each run handed to it, until the reading ends or the sort is stopped.
    void spillRuns() noexcept;
    /// On the spilling thread: sorts the run and writes it to a file.
    void writeSpilledRun() noexcept;
    /// Waits for the run on its way to a file, and takes the file; throws what failed on the way.
    void awaitSpill();
    /// On the merging thread: merges the runs into batches, until the last record or until the sort is stopped.
    void mergeAhead() noexcept;
    /// Merges into `batch` the records that come next, as many as it holds; false once every run has ended.
    bool fillBatch(Batch& batch);
    /// Takes the batch that the merging thread made next; throws what failed in the merge.
    void takeBatch();
    /// Merges each `m_mergeWidth` runs on file side by side into one.
    void mergeFiles();
    /// Merges the first `runs` runs, each from its first record.
    void startMerge(std::size_t runs);
    /// The run whose head comes first; nothing when every run has ended.
    std::optional<std::size_t> first() const;
    /// Moves the run on to its next record, and finds the run that comes first again.
    void moveOn(std::size_t run);
    /// The run of those under a node of the tree whose head comes first, each node keeping the other.
    std::size_t play(std::size_t node);
    bool advance(std::size_t run);
    /// Whether the head of the run `left` comes before that of `right`; a run that has ended comes after every other.
    bool isBefore(std::size_t left, std::size_t right) const;

    std::unique_ptr<Cursor> m_source;
    SortRecordForm m_form;
    std::size_t m_runBytes;
    std::size_t m_mergeWidth;

    /// The values that the records' codes are made of hold at most this share of the memory of the runs.
    static constexpr std::size_t codeShare = 16;
    /// Codes of more bits than this are sorted by comparison rather than a digit at a time.
    static constexpr int radixBitsMost = 33;
    /// Records tied by their codes are sorted by comparing them where they are fewer than this, else by ranks.
    static constexpr std::size_t rankedTiesLeast = 32;
    /// Records are placed in blocks of this size, or in one of their own where one is larger.
    static constexpr std::size_t blockBytes = 1024 * 1024;
    /// The merging thread copies the records into batches of this size, or of a record where one is larger.
    static constexpr std::size_t batchBytes = 256 * 1024;
    /// Before each record of a batch: its size, and room that keeps the records as aligned as in memory.
    static constexpr std::size_t batchFrameBytes = sizeof(std::uint64_t);
    /// How many rows on the reading of the rows looks at the texts that it will look up.
    static constexpr std::size_t readAheadRows = 4;
    /// How far on in a batch the reader asks for its records before it reads them.
    static constexpr std::size_t batchReadAheadBytes = 512;
    /// A line of the processor's cache, which two threads that write into it pass between them.
    static constexpr std::size_t cacheLineBytes = 64;

    /// The run being read; once the merge begins, the last run, which it reads in memory.
    Run m_run;
    std::size_t m_blocksInUse = 0;
    std::size_t m_blockUsed = blockBytes;
    std::byte* m_blockRecord = nullptr;
    std::size_t m_heldBytes = 0;
    std::size_t m_nextEntry = 0;

    /// The run on its way to a file, which the spilling thread alone touches while it is busy.
    Run m_spilling;
    std::unique_ptr<SortRunFile> m_spilledFile;
    std::exception_ptr m_spillFailure;
    HandOverSignal m_spillSignal;
    /// Under the mutex: whether a run is on its way to a file, and whether the reading has ended.
    bool m_spillBusy = false;
    bool m_readingEnded = false;
    std::thread m_spillThread;

    SortRunFile::ReadMemory m_readMemory;
    std::vector<std::unique_ptr<SortRunFile>> m_files;
    std::size_t m_spilledRuns = 0;
    /// The merge's state, which the merging thread alone touches once it runs.
    std::vector<Head> m_heads;
    /// The merge's tree of losers: the runs are its leaves, from the place of their number of runs on; each node
    /// above them keeps the run that lost there, and the first place the run that comes first.
    std::vector<std::size_t> m_tree;

    /// The batches between the merging thread and the reader: the one it fills, the one made and not yet taken, and
    /// the one whose records are handed on, from `m_nextRecord`. What the reader touches at each record lies in a
    /// line of the processor's cache of its own, apart from what the merging thread writes.
    Batch m_filling;
    Batch m_made;
    alignas(cacheLineBytes) Batch m_handing;
    std::size_t m_nextRecord = 0;
    /// Whether the rows have been read, whether they are merged on the merging thread, and whether its last batch has
    /// been taken.
    bool m_read = false;
    bool m_merging = false;
    bool m_mergeEnded = false;
    alignas(cacheLineBytes) HandOverLock m_mutex;
    HandOverSignal m_batchSignal;
    /// Under the mutex: whether `m_made` waits to be taken, whether it is the last, what failed, and whether the sort
    /// is being stopped.
    bool m_isMade = false;
    bool m_madeIsLast = false;
    std::exception_ptr m_mergeFailure;
    bool m_stopping = false;
    std::thread m_mergeThread;
};

} // namespace zentyr::qe
