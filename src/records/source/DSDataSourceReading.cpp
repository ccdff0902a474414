// Where a data source's records come from, and reading them by number.
#include "records/source/DSDataSource.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "document/RDReportDocument.h"
#include "framework/Handles.h"
#include "support/options/DatabaseOptions.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportOptions.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/saved/DSLegacyRecordSource.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSDatabaseRecordSource.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "records/window/DSRecordWindow.h"
#include "support/dates/Dates.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"

#include <windows.h>

namespace zentyr {
namespace {

/// How far past the requested record a one-pass read runs the first pass.
constexpr std::uint32_t readAhead = 100;
/// The poll interval while a read catches up with a two-pass report's first pass.
constexpr std::uint32_t catchUpPollInterval = 500;

} // namespace

// Leaves the source of the coming records in m_databaseSource: the old saved records if the
// manager has them, otherwise a query on the database. A deferred database returns ok with nothing
// opened and readingOpen untouched, so success alone does not mean that a source exists.
Status DSDataSource::beginReadingFromDatabase()
{
    CSTraceScope trace;
    trace.start(L"Begin reading from database");
    // Held in an optional because there may be no statistics to add to. It lives until the method
    // returns, so opening the query and the early exits below fall within it.
    std::optional<DSTimingScope> timing;
    if (DSTimingStatistics* statistics = getManager() ? getManager()->getTimingStatistics() : nullptr)
        timing.emplace(*statistics, TimingCategory::readingDatabase);
    if (isDatabaseDeferred())
        return Status::ok;
    // The inner error is reported first and its status handed to the outer one. This check comes
    // before the one for old saved records, so those need a database definition too.
    if (!m_database)
        return reportError(DataSourceError::beginningReading, reportError(DataSourceError::cannotOpenDatabase));
    // Beginning twice is allowed: the earlier reading is ended, and its source released, before a
    // new one is made.
    if (m_state.readingOpen)
        RETURN_IF_ERROR(endReadingFromDatabase());
    if (DSStatusSink* sink = getStatusSink())
        sink->showAccessingDatabase();
    DSReportState* state = getReportState();
    if (!state)
        return reportError(DataSourceError::beginningReading, Status::notSupported);
    if (DSLegacySavedRecords* legacy = getManager() ? getManager()->getLegacySavedRecords() : nullptr)
        return beginReadingLegacyRecords(*legacy, *state);

    // Built in a local and moved to the member only once it is opened or has failed. A source that
    // selects nothing is kept unopened and counts as success. The flag given to open is inverted:
    // it is true when the report's SQL data is not case sensitive.
    std::unique_ptr<DSDatabaseRecordSource> source;
    Status status = DSDatabaseRecordSource::create(*m_database, *state, source, &getParameters());
    if (succeeded(status) && !source->selectsNothing())
        status = source->open(getRecordLayout()->getReportOptions().caseSensitiveSQLData == false);
    // The reading counts as open even when opening failed, so that the clean-up ends it.
    m_state.readingOpen = true;
    // Moved before the status is tested, so that a source that failed to open also belongs to the
    // data source and is released by endReadingFromDatabase. If creation failed, the member may be
    // null here.
    m_databaseSource = std::move(source);
    if (failed(status))
        return reportError(DataSourceError::beginningReading, status);
    return Status::ok;
}

// Makes the old saved records look like a database reading: each slot of the record's database
// view becomes an entry telling where the field's bytes lie and which bit shows its presence. The
// slot's index serves as that bit number.
Status DSDataSource::beginReadingLegacyRecords(DSLegacySavedRecords& records, const DSReportState& state)
{
    std::vector<RecordFieldEntry> entries;
    for (const DSFieldSlotItem* slot : state.recordDatabaseView())
        entries.push_back(
            {.field = slot->getField(), .presenceBit = slot->getIndex(), .offset = slot->getByteOffset()});
    // Every pass reads the old records from the first.
    records.releaseCache();
    m_databaseSource = std::make_unique<DSLegacyRecordSource>(records, std::move(entries));
    m_state.readingOpen = true;
    return Status::ok;
}

// Closes what beginReadingFromDatabase opened, including a reading whose opening failed. With a
// deferred database the source is left in place and only the flag is cleared.
Status DSDataSource::endReadingFromDatabase()
{
    CSTraceScope trace;
    trace.start(L"End reading from database");
    trace.logLong(L"Total records read", static_cast<std::int32_t>(m_counters.recordsFetched));
    m_state.readingOpen = false;
    if (!isDatabaseDeferred())
        m_databaseSource.reset();
    return Status::ok;
}

// Builds a source of its own that is never opened, and leaves m_databaseSource alone, so a reading
// under way is not disturbed. Without a database or a report state the list comes back empty with
// ok; when nothing would be selected it holds one explanatory text instead of SQL.
Status DSDataSource::getSqlStatements(std::vector<std::wstring>& statements)
{
    statements.clear();
    DSReportState* state = getReportState();
    if (!m_database || !state)
        return Status::ok;
    // The statements are only shown: no selection goes to the server, so the saved records are as selected as before.
    const ScopeExit keep([state, selected = state->wereRecordsSelected()] { state->keepRecordsSelected(selected); });
    // Declared after the guard above, so it is destroyed first and the selected flag is put back
    // last, on the error return as well.
    std::unique_ptr<DSDatabaseRecordSource> source;
    RETURN_IF_ERROR(DSDatabaseRecordSource::create(*m_database, *state, source, &getParameters()));
    if (source->selectsNothing()) {
        statements.push_back(loadString(DatabaseText::noQueryNeeded));
        return Status::ok;
    }
    return source->getSqlStatements(statements);
}

// Puts a blank line after each statement, the last included: "A" and "B" become
// "A\r\n\r\nB\r\n\r\n". The text is cleared only after the statements were obtained, so a failure
// leaves the caller's text as it was.
Status DSDataSource::getSqlQueryText(std::wstring& text)
{
    std::vector<std::wstring> statements;
    RETURN_IF_ERROR(getSqlStatements(statements));
    text.clear();
    for (const std::wstring& statement : statements)
        text += statement + L"\r\n\r\n";
    return Status::ok;
}

// Reading by number

Status DSDataSource::readRecord(std::uint32_t& number, DSRecordBuffer& buffer, DSStatusSink* sink,
                                bool evaluateGroupSelection, std::uint32_t limit, bool forward)
{
    if (!sink)
        sink = getStatusSink();
    buffer.setDataSource(this);
    buffer.setRecordNumber(0);
    // Having no saved records is not an error: the caller sees an empty report, at its end.
    SRSavedRecords* records = getSavedRecords(true);
    if (!records) {
        buffer.setAtEnd(true);
        return Status::ok;
    }
    // A count and not a flag, so that nested reads keep the data source busy until the outermost
    // one returns. The destructor below takes it back on each of the many exits.
    ++m_poll.busyCount;
    struct Unbusy
    {
        std::uint16_t& count;
        ~Unbusy() { --count; }
    } unbusy{m_poll.busyCount};

    // A two-pass report catches up here, before a record is looked for; the one-pass branch in the
    // loop skips it. The poll interval is restored before the result is examined, so no exit
    // leaves the longer one behind. Cancelling is tested ahead of failure and ends the read
    // quietly with ok.
    if (m_state.twoPasses && !m_state.firstPassFinished) {
        const std::uint32_t old = setPollInterval(catchUpPollInterval);
        const Status status = doFirstPass(sink, 0, false, nullptr);
        setPollInterval(old);
        if (m_poll.cancelled) {
            buffer.setAtEnd(true);
            return Status::ok;
        }
        if (failed(status))
            return errorCleanup(reportError(DataSourceError::readingRecord, status));
    }

    // Each turn tries one record number. The loop goes round again only when the group selection
    // rejected the record, so it usually returns in the first turn.
    for (;;) {
        // A pass that was halted or failed has only the records that it kept.
        if (m_state.firstPassFinished && !m_state.savedRecordsValid && number >= m_counters.recordsRead) {
            // Numbers start at 0, so with 40 records read a request for 40 is the first beyond the
            // end; the buffer then reports 40.
            buffer.setAtEnd(true);
            buffer.setRecordNumber(m_counters.recordsRead);
            return Status::ok;
        }
        // The pass is skipped only if the record after the requested one is in as well and the
        // filter is not built in a separate pass. With 150 records read, a request for 148 goes
        // straight on, since 149 < 150; a request for 149 runs the pass on towards 249.
        if (!m_state.twoPasses && !m_state.firstPassFinished &&
            !(m_counters.recordsRead > 0 && number + 1 < m_counters.recordsRead &&
              !m_state.buildFilterInSeparatePass)) {
            if (const Status status = doFirstPass(sink, number + readAhead, false, nullptr); failed(status))
                return errorCleanup(reportError(DataSourceError::readingRecord, status));
            if (m_state.endOfData && number >= m_counters.recordsRead) {
                buffer.setAtEnd(true);
                buffer.setRecordNumber(m_counters.recordsRead);
                return Status::ok;
            }
        }
        // Read ahead until the group around the record is complete, so that its totals are.
        const std::uint16_t level = getLookAheadLevel();
        while (level != noLookAhead && m_totaller && !m_poll.cancelled && !m_poll.halted &&
               !m_state.firstPassFinished && !m_totaller->hasNextGroup(number, level)) {
            // If the fetched count does not move, the conditions of the loop may never change, and
            // without the break below it would spin. The goal moves with the progress: with 300
            // records read the next pass is asked for 400.
            const std::uint32_t before = m_counters.recordsFetched;
            if (const Status status = doFirstPass(sink, m_counters.recordsRead + readAhead, false, nullptr);
                failed(status))
                return errorCleanup(reportError(DataSourceError::readingRecord, status));
            if (m_counters.recordsFetched == before)
                break; // the pass could go no further
        }
        buffer.setAtEnd(false);
        buffer.setRecordNumber(number);
        // Without a totaller a number cannot be mapped to a position, so the read ends here.
        if (!m_totaller) {
            buffer.setAtEnd(true);
            return Status::ok;
        }
        // The totaller translates the report's number into a position, and gives the groups around
        // it. From here on info.position is what is read, while the buffer keeps reporting number.
        RecordGroupInfo info;
        if (const Status status = m_totaller->mapRecordNumber(number, info); failed(status))
            return errorCleanup(reportError(DataSourceError::readingRecord, status));
        buffer.setGroupInfo(info);
        if (info.atEnd) {
            buffer.setAtEnd(true);
            return Status::ok;
        }
        if (const Status status = readReportRecord(info.position, buffer, *records); failed(status))
            return errorCleanup(reportError(DataSourceError::readingRecord, status));
        buffer.markOthersRecord(info);
        buffer.setRecordNumber(number);
        if (buffer.isAtEnd())
            return Status::ok;

        // Stays true when the caller did not ask for the group selection or the database is
        // deferred, so the record is then accepted as it is.
        bool passes = true;
        if (evaluateGroupSelection && !isDatabaseDeferred())
            if (const Status status = this->evaluateGroupSelection(buffer, passes); failed(status))
                return errorCleanup(reportError(DataSourceError::readingRecord, status));
        if (passes) {
            // Reaching a processing limit marks the end on a buffer that has already been filled;
            // the status is still ok.
            if (checkProcessingLimits(number, buffer.isAtEnd(), false))
                buffer.setAtEnd(true);
            return Status::ok;
        }
        // The number is the caller's own variable, so it moves with the search. From 7 with limit
        // 9, rejected records lead to 8 and 9, and then the search stops with number at 10. The
        // limit noRecord means no bound.
        if (forward) {
            if (++number > limit && limit != noRecord) {
                buffer.setAtEnd(true);
                return Status::ok;
            }
        } else {
            // Tested before counting down, because number is unsigned and 0 would wrap round. From
            // 7 with limit 5, the search tries 6 and 5 and stops with number still at 5.
            if (number == 0 || (limit != noRecord && number <= limit)) {
                buffer.setAtEnd(true);
                return Status::ok;
            }
            --number;
        }
        // Drops the rejected record's contents before the next one is read. Polling here lets the
        // user stop a search through a long run of rejected records.
        buffer.clear();
        pollForCancel(false);
        if (m_poll.cancelled || m_poll.halted) {
            buffer.setAtEnd(true);
            return Status::ok;
        }
    }
}

// Chooses between reading the saved records directly and going through the data view, which
// applies the sort and the filter. The position is the one that the totaller mapped, not the
// report's record number.
Status DSDataSource::readReportRecord(std::uint32_t position, DSRecordBuffer& buffer, SRSavedRecords& records)
{
    // Until the pass has finished, the records are read in the order that they came; after it, in that order too
    // unless a sort or the record filter of a recycled selection stands between.
    if (!m_state.firstPassFinished || (m_dataView.isIdentity() && !m_dataView.filter()))
        return readSavedRecord(position, buffer, records, true);
    SRRecordTarget target = blocksToFill(buffer, records, true);
    const bool read = m_dataView.readRecord(position, {}, target, false);
    // Done before the result is tested, so that even a failed read leaves no stale bytes in the
    // blocks.
    zeroUnreadBytes(buffer, target);
    if (!read)
        return reportError(DataSourceError::fetchingRecord, Status::notSupported);
    buffer.setPartsLoaded(true);
    // Memos count as loaded only when the layout has none; otherwise the buffer is told that they
    // are still missing.
    buffer.setMemosLoaded(m_slots.memoCount() == 0);
    buffer.setAtEnd(target.endOfData);
    // The index among the saved records can differ from the position asked for, since the view may
    // have reordered or filtered them.
    buffer.setSavedRecordIndex(target.recordNumber);
    return Status::ok;
}

// The date of saved data

std::wstring DSDataSource::formatSavedDataTime(std::int32_t date, std::int32_t time, bool shortTime)
{
    std::wstring text;
    // Only the date part is replaced by the word for today; the time is appended in both cases.
    if (date == getTodayDayNumber()) {
        text = loadString(DataSourceText::today);
    } else {
        const CalendarDate day = dayNumberToDate(date);
        SYSTEMTIME system{.wYear = static_cast<WORD>(day.year),
                          .wMonth = static_cast<WORD>(day.month),
                          .wDay = static_cast<WORD>(day.day)};
        wchar_t buffer[64] = {};
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &system, nullptr, buffer, 64);
        text = buffer;
    }
    text += L"  ";
    // A negative time is taken as 0, which prints as midnight. The time follows the user's locale,
    // and the short form leaves out the seconds.
    const ClockTime clock = secondOfDayToTime(std::max(time, 0));
    SYSTEMTIME system{.wHour = static_cast<WORD>(clock.hour),
                      .wMinute = static_cast<WORD>(clock.minute),
                      .wSecond = static_cast<WORD>(clock.second)};
    wchar_t buffer[64] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, shortTime ? TIME_NOSECONDS : 0, &system, nullptr, buffer, 64);
    return text + buffer;
}

} // namespace zentyr

namespace zentyr {

// Does nothing unless the option is set. With mainOnly it closes this data source's own
// connections, and only if the main report has no subreports; otherwise it closes those of the
// main report and of its subreports in turn, stopping at the first failure.
Status DSDataSource::closeConnectionsAfterFirstPass(bool mainOnly)
{
    if (!getDatabaseOptions().closeConnectionAfterFirstPass)
        return Status::ok;
    const RDReportDocument* document = getReportDocument();
    if (!document || !m_database)
        return reportError(Status::notSupported);
    // Looked up from whichever document this is, so a call on a subreport's data source still
    // judges by the whole report.
    const RDReportDocument& main = document->getMainDocument();
    if (mainOnly) {
        // A subreport may still read through the same connections.
        if (main.getSubdocumentCount() != 0)
            return Status::ok;
        return m_database->closeConnections(true);
    }
    if (DBDatabaseDefinition* database = main.getDatabaseDefinition())
        RETURN_IF_ERROR(database->closeConnections(true));
    for (std::size_t index = 0; index < main.getSubdocumentCount(); ++index) {
        // A subdocument of another type, or one without a database definition, gives null and is
        // passed over.
        const auto* subreport = dynamic_cast<const RDReportDocument*>(main.getSubdocument(index));
        if (DBDatabaseDefinition* database = subreport ? subreport->getDatabaseDefinition() : nullptr)
            RETURN_IF_ERROR(database->closeConnections(true));
    }
    return Status::ok;
}

} // namespace zentyr
