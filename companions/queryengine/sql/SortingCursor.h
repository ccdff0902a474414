// SortingCursor puts a cursor's rows in order within the engine, as the finishing statement of a plan that only orders
// them would in the scratch database (Plan.h), for each case rule, null, tie and direction: rows whose keys are equal
// keep the order in which they came.
//
// On the first call of next it reads every row of its source into records (SortRecordForm.h) held in blocks of
// memory, each with a fixed-size entry of its code and its place. When the records pass the memory of a run, their
// entries are sorted and the run goes to a temporary file (SortRunFile.h); at the end the runs, the last one still in
// memory, are merged, a run that came earlier giving way on a tie; where more runs went to files than a merge reads
// at once, runs side by side are first merged into longer ones, so that the pieces that the merge holds of its runs
// stay within a run's memory however many rows come. The records' codes are fixed by the values of the first run,
// once it is read, and every record after it has its code as it is made: the sort of each run and the merge then
// compare the records' codes, which decide alone wherever the first run held their keys' values, where most
// comparisons of the records' keys would walk a long start that they share. The cells of a row handed on point into
// its record until the next call.
#pragma once

#include "companions/queryengine/sql/SortRecordForm.h"
#include "companions/queryengine/sql/SortRunFile.h"

#include <memory>

namespace zentyr::qe {

class SortingCursor final : public Cursor
{
public:
    /// The memory of a run's records and entries.
    static constexpr std::size_t defaultRunBytes = 16 * 1024 * 1024;
    /// The most runs that a merge reads at once, each in pieces of its share of a run's memory.
    static constexpr std::size_t defaultMergeWidth = 64;

    SortingCursor(std::unique_ptr<Cursor> source, Ordering ordering, std::size_t runBytes = defaultRunBytes,
                  std::size_t mergeWidth = defaultMergeWidth);

    bool next() override;

    /// How many runs of rows went to temporary files.
    std::size_t spilledRuns() const { return m_spilledRuns; }
    /// The memory that the runs on file hold to be read.
    std::size_t mergeBufferBytes() const;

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

    void readAll();
    std::byte* place(std::size_t size);
    /// Fixes the codes of the records from the values of the first run, and codes its records.
    void codeFirstRun();
    void sortEntries();
    /// Sorts the entries by their codes alone, whose bits below `lowest` are zero but for the undecided one.
    void sortByCodes(int lowest);
    /// Sorts entries whose codes are the same and leave the order to their keys.
    void sortTies(std::span<Entry> ties);
    void spill();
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

    /// The values that the records' codes are made of hold at most this share of a run's memory.
    static constexpr std::size_t codeShare = 16;
    /// Codes of more bits than this are sorted by comparison rather than a digit at a time.
    static constexpr int radixBitsMost = 33;
    /// Records tied by their codes are sorted by comparing them where they are fewer than this, else by ranks.
    static constexpr std::size_t rankedTiesLeast = 32;
    /// Records are placed in blocks of this size, or in one of their own where one is larger.
    static constexpr std::size_t blockBytes = 1024 * 1024;

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_blocksInUse = 0;
    std::size_t m_blockUsed = blockBytes;
    std::vector<std::unique_ptr<std::byte[]>> m_largeBlocks;
    std::size_t m_heldBytes = 0;
    std::vector<Entry> m_entries;
    /// Where the entries are placed by each pass of sortByCodes.
    std::vector<Entry> m_sorted;
    std::size_t m_nextEntry = 0;

    std::vector<std::unique_ptr<SortRunFile>> m_files;
    std::size_t m_spilledRuns = 0;
    std::vector<Head> m_heads;
    /// The merge's tree of losers: the runs are its leaves, from the place of their number of runs on; each node
    /// above them keeps the run that lost there, and the first place the run that comes first.
    std::vector<std::size_t> m_tree;
    /// The run whose record was handed on last, which moves on at the next call.
    std::optional<std::size_t> m_handedOn;
    bool m_read = false;
};

} // namespace zentyr::qe
