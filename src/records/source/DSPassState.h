// Where a data source stands in reading its records: the flags of its state machine and the counters of its first
// pass. Only the data source changes them; docs/architecture.md ("The data source's state machine") tells how each
// moves. A plain value, so that a test can compare a whole state at once.
#pragma once

#include <cstdint>

namespace zentyr {

/// What is valid, what is under way and how the next pass must run.
struct DSPassState
{
    // What the records need

    /// The records are read once to be counted and sorted, and then again to be printed.
    bool twoPasses = false;
    /// The records arrive in the report's sort order.
    bool recordsPreSorted = false;

    // Reading

    /// No further record can be read in the current pass.
    bool endOfData = true;
    /// The rowset of the database is open.
    bool readingOpen = false;
    /// The data source's own window is the report's formula context.
    bool formulaWindowPushed = false;
    /// A nested call of startBackgroundProcessing returns at once.
    bool startingBackgroundProcessing = false;
    /// Background processing ends when recordsRead reaches stopCount, which counts as the end of the data.
    bool stopAtCount = false;
    /// Record selection is evaluated here, not by the server.
    bool evaluateSelectionLocally = false;
    /// Memo and BLOB fields are fetched before record selection.
    bool fetchBlobsFirst = false;
    /// The formula record is set up again when the rowset opens.
    bool rebuildFormulaRecordOnOpen = false;

    // What is valid. Complete means the first five.

    bool firstPassFinished = false;
    bool savedRecordsValid = false;
    bool totallerComplete = false;
    bool sortValid = false;
    bool formulasValid = false;
    /// The data view's record filter, which holds the result of record selection.
    bool filterValid = true;
    /// The totaller has been loaded from saved data, or there is nothing to load.
    bool totallerLoaded = true;

    // Recycling: a pass over the saved records of an earlier run instead of the database

    /// The saved records may be recycled at all.
    bool recyclingEnabled = true;
    /// The earlier saved records are read through the data view, in report order and selection.
    bool readThroughDataView = false;
    /// The formula values of the earlier saved records were valid, so they are not evaluated again.
    bool previousFormulasValid = false;
    /// The record filter is built by a pass of its own before formulas and totals.
    bool buildFilterInSeparatePass = false;
    /// The recycling pass asks the bursting index which batches can hold selected records.
    bool burstingPrefilterEnabled = true;
    /// The bursting prefilter has still to run; every report change sets it again.
    bool burstingPrefilterPending = true;

    // Report changes

    /// A report change has been handled in full once, so an empty change can take the quick path.
    bool reportChangesHandled = false;
    /// The next report change re-evaluates record selection even if it names no such change.
    bool forceFullHandling = false;
    /// A recurring formula changed outside a report change; the next one invalidates the formulas.
    bool recurringChangePending = false;
    /// The regeneration source belongs to the report state, which lent it.
    bool regenerationSourceShared = false;

    bool isComplete() const
    {
        return firstPassFinished && savedRecordsValid && totallerComplete && formulasValid && sortValid;
    }
    /// What a pass produces is all there; firstPassFinished may still be clear.
    bool isFirstPassValid() const
    {
        return totallerComplete && savedRecordsValid && sortValid && formulasValid && filterValid;
    }

    bool operator==(const DSPassState&) const = default;
};

/// The counters of the first pass and of recycling.
struct DSPassCounters
{
    /// Kept records; each carries its number among them in its last four bytes.
    std::uint32_t recordsRead = 0;
    /// Records taken from the source, kept or not.
    std::uint32_t recordsFetched = 0;
    /// Records that passed selection and were totalled.
    std::uint32_t recordsSelected = 0;
    /// The highest recordsFetched seen, also in earlier saved data: the total of the progress.
    std::uint32_t highestRecordCount = 0;
    /// The record's place in the data view's record filter; in recycling, the next record to process.
    std::uint32_t filterIndex = 0;
    /// The next batch of saved records to sort.
    std::uint32_t nextBatchToSort = 0;
    /// Records sorted so far, for progress.
    std::uint32_t sortProgress = 0;
    /// See DSPassState::stopAtCount.
    std::uint32_t stopCount = 0;
    /// The number of the current record in the earlier saved records.
    std::uint32_t sourceRecordNumber = 0;

    /// A new pass starts counting; the total of the progress stays.
    void restart(bool withFetched)
    {
        recordsRead = recordsSelected = 0;
        if (withFetched)
            recordsFetched = 0;
    }

    bool operator==(const DSPassCounters&) const = default;
};

/// The poll state of background reading, which the message pump may change.
struct DSPollState
{
    /// The user or a processing limit asked to cancel.
    bool cancelled = false;
    /// "Use Data Read So Far" may still be asked.
    bool mayPrompt = true;
    /// Stop reading and keep what was read, as if the data had ended.
    bool stopReading = false;
    /// In a one-pass report a cancel stays a cancel instead of becoming a stop.
    bool cancelAborts = false;
    /// Background processing is halted until the next report change.
    bool halted = false;
    /// Nesting of passes and record reads.
    std::uint16_t busyCount = 0;
    /// Nesting of the message pump.
    std::uint16_t pumpNesting = 0;
};

} // namespace zentyr
