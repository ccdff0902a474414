// How a data source answers a change of its report: it throws away exactly what the change makes wrong (saved
// records, formula values, the totaller, the record filter, the sort) and keeps the rest, so that the next pass redoes
// no more than it must.
#include "records/source/DSDataSource.h"

#include "database/DBDatabaseDefinition.h"
#include "fields/RDFieldDefinition.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "records/bursting/DSBurstingIndexes.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "records/state/DSSavedRecordConverter.h"
#include "records/state/ReportChange.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"
#include "totals/totallers/DSTotallerInfo.h"
#include "totals/totallers/TotallerLayout.h"

#include <cstring>
#include <mutex>

namespace zentyr {
namespace {

/// Document update messages that halt background processing; the last one also asks to stop at once.
constexpr std::array<std::uint32_t, 6> haltingMessages{1001, 1002, 1004, 1012, 1027, 1030};
constexpr std::uint32_t stopAtOnceMessage = 1005;
/// Document update messages after which the special fields' values are laid out again.
constexpr std::array<std::uint32_t, 3> specialValueMessages{1053, 1054, 2008};

} // namespace

void DSDataSource::noteDataChanged()
{
    if (DSDataSourceOwner* manager = getManager())
        manager->noteDataChanged();
}

void DSDataSource::invalidate(bool deletePrevious)
{
    CSTraceScope trace;
    trace.start(L"Invalidating data source");
    trace.logBool(L"Deleting last saved records", deletePrevious);
    noteDataChanged();
    if (m_state.readingOpen)
        ignoreStatus(endReadingFromDatabase());  // the data is thrown away anyway
    ignoreStatus(invalidateSavedRecords(false)); // a failure leaves the records invalid, which is what is wanted
    if (deletePrevious)
        releasePreviousSavedRecords();
    m_state.reportChangesHandled = false;
}

bool canReachDatabase(const DBDatabaseDefinition& database)
{
    // As a read would open them, with the logon that the report asks for: a user who declines it, or a host with no
    // user, leaves the report with its saved records.
    if (failed(database.openConnections({.suppressPrompt = false}))) {
        clearCurrentError();
        return false;
    }
    return true;
}

bool DSDataSource::canReadDatabase() const
{
    return m_database && !isDatabaseDeferred() && canReachDatabase(*m_database);
}

Status DSDataSource::invalidateSavedRecords(bool keepPrevious)
{
    CSTraceScope trace;
    trace.start(L"Invalidating saved records");
    noteDataChanged();
    startDataGeneration();
    clearCurrentRecords();
    m_state.savedRecordsValid = false;
    if (!(keepPrevious && m_previousSavedRecords) && !m_state.readThroughDataView) {
        m_state.filterValid = true;
        m_dataView.reset();
    }
    m_formulaVariables->restoreFrom(nullptr);
    m_passVariables.reset();
    m_state.formulasValid = false;
    if (sharesRecords()) {
        // The records are the shared data source's, and stay as they are.
    } else if (m_savedRecords) {
        if (const Status status = m_savedRecords->reset(currentLayout()); failed(status))
            return reportError(DataSourceError::invalidatingSavedRecords, status);
        applySortKeys();
        renewBurstingIndexes();
    } else if (const Status status = createSavedRecords(); failed(status)) {
        return reportError(DataSourceError::invalidatingSavedRecords, status);
    }
    RETURN_IF_ERROR(invalidateTotaller());
    m_counters.recordsFetched = m_counters.recordsRead = m_counters.recordsSelected = 0;
    m_counters.filterIndex = m_counters.nextBatchToSort = 0;
    m_state.endOfData = false;
    if (!m_previousSavedRecords) {
        m_state.sortValid = true;
        if (!isUnicodeConverted())
            endUnicodeConversion();
    }
    if (m_state.readingOpen)
        if (const Status status = endReadingFromDatabase(); failed(status))
            return reportError(DataSourceError::beginningReading, status);
    return Status::ok;
}

Status DSDataSource::invalidateFormulas(bool force)
{
    CSTraceScope trace;
    trace.start(L"Invalidating formulas");
    noteDataChanged();
    clearCurrentRecords();
    m_dataView.invalidateSort();
    // An order that rests on formula values is made again once they are computed again.
    if (const DSReportState* state = getReportState(); state && state->sortsOnFormulaRecord()) {
        m_state.sortValid = false;
        m_counters.nextBatchToSort = m_counters.sortProgress = 0;
    }
    m_formulaVariables->restoreFrom(nullptr);
    m_passVariables.reset();
    m_state.formulasValid = false;
    m_state.recurringChangePending = false;
    if (m_savedRecords && !sharesRecords() && (m_savedRecords->formulaRecordSize() != 0 || force)) {
        // The formula records take the layout's length now: a record without formulas keeps none.
        if (const Status status = m_savedRecords->resetFormulasForLayout(currentLayout()); failed(status))
            return reportError(DataSourceError::invalidatingFormulas, status);
    }
    m_counters.restart(m_state.recyclingEnabled);
    m_counters.filterIndex = 0;
    return Status::ok;
}

Status DSDataSource::invalidateTotaller()
{
    CSTraceScope trace;
    trace.start(L"Invalidating totaller");
    noteDataChanged();
    clearCurrentRecords();
    m_totaller.reset();
    dropCrossTabGrids();
    m_state.totallerComplete = false;
    // Saved totals of the report as it was are no use to the report as it is.
    releaseTotallerStream();
    // A totaller made again is made in the Unicode form.
    setUnicodeConverted(isUnicodeConverted(), true);
    m_state.totallerLoaded = true;
    if (DSDataSourceOwner* manager = getManager())
        manager->noteTotalsDropped();
    return Status::ok;
}

void DSDataSource::endUnicodeConversion()
{
    CSTraceScope trace;
    trace.start(L"Ending Unicode Conversion");
    setUnicodeConverted(true, true);
}

namespace {

/// Whether a record laid out by these slots holds a text.
template <typename Slots>
bool holdsTexts(const Slots& slots)
{
    return std::ranges::any_of(
        slots, [](const auto& item) { return item->getField() && isTextType(item->getField()->getValueType()); });
}

/// A constant record of the 8-bit form in the layout that the converter gave its kind; without a converter, as it
/// stands. The record's old length is converted, and what follows it (the special fields' values) is moved along
/// after the new length. A kind that the converter did not lay out changed with the report: its values go.
std::vector<std::uint8_t> widenedConstantRecord(const DSSavedRecordConverter* converter, SavedRecordKind kind,
                                                const std::vector<std::uint8_t>& old, std::uint32_t newLength)
{
    if (!converter)
        return old;
    const DSSavedRecordConverter::RecordLayout* layout = &converter->layoutOf(kind);
    if (layout->oldLength == 0 || layout->oldLength > old.size() || newLength < layout->oldLength)
        return {};
    std::vector<std::uint8_t> widened(newLength + (old.size() - layout->oldLength), 0);
    const auto oldRecord = std::span(old).first(layout->oldLength);
    converter->convertRecord(kind, std::span(widened).first(newLength), oldRecord, true);
    std::ranges::copy(std::span(old).subspan(layout->oldLength), widened.begin() + newLength);
    return widened;
}

/// The memo and BLOB values of an older record, from their places: the texts widened, the rest as they are.
Status readOlderMemoValues(const DSFieldSlotTable& slots, std::span<const SpilledValuePlace> places,
                           std::vector<std::vector<std::byte>>& bytes, std::vector<SpilledFieldValue>& values)
{
    bytes.assign(places.size(), {});
    values.clear();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const SpilledValuePlace& place = places[i];
        std::vector<std::byte>& value = bytes[i];
        if (place.stream && place.size != 0) {
            value.resize(place.size);
            const std::scoped_lock lock(*place.stream);
            RETURN_IF_ERROR(place.stream->seekTo(place.position));
            RETURN_IF_ERROR(place.stream->readExactly(value.data(), place.size));
        }
        const RDFieldDefinition* field = slots.memoField(place.fieldId);
        if (field && isTextType(field->getValueType()))
            RETURN_IF_ERROR(SRSavedRecords::widenSpilledText(value));
        values.push_back({.fieldId = place.fieldId, .bytes = value});
    }
    return Status::ok;
}

} // namespace

bool DSDataSource::canConvertOlderTexts() const
{
    return !isUnicodeConverted() && m_savedRecords && !sharesRecords() && !m_previousSavedRecords;
}

Status DSDataSource::unpackOlderConstantRecords(const DSSavedRecordConverter* converter)
{
    const std::optional<OlderConstantBlocks> blocks = std::exchange(m_olderConstantBlocks, std::nullopt);
    if (!blocks)
        return Status::ok;
    const DSReportState* state = getReportState();
    if (!state)
        return Status::ok;
    // The layouts moved the slots: the record of constant values takes their new places first.
    resetSourceRecord();
    const StateCounts& counts = state->getCounts();
    const std::vector<std::uint8_t> formulas = widenedConstantRecord(converter, SavedRecordKind::constantFormulas,
                                                                     blocks->formulas, counts.constantFormulaLength);
    const std::vector<std::uint8_t> others = widenedConstantRecord(converter, SavedRecordKind::constantDatabase,
                                                                   blocks->others, counts.constantDatabaseLength);
    // The special fields' values are made again from the saved data's date and the document.
    if (!formulas.empty())
        RETURN_IF_ERROR(m_sourceRecord->unpackSide(DSDataSourceRecord::Side::formulas, &formulas));
    if (!others.empty())
        RETURN_IF_ERROR(m_sourceRecord->unpackSide(DSDataSourceRecord::Side::others, &others, false));
    return fillSpecialFieldValues();
}

void DSDataSource::dropUnconvertedSavedData()
{
    if (isUnicodeConverted())
        return;
    // Records without texts read the same in either form, and so do their constant records.
    const DSReportState* state = getReportState();
    if (m_slots.memoCount() == 0 &&
        !(state && (holdsTexts(state->databaseSlots()) || holdsTexts(state->recurringFormulaSlots()) ||
                    holdsTexts(state->constantFormulaSlots())))) {
        ignoreStatus(unpackOlderConstantRecords(nullptr)); // a block that does not hold its values leaves them unset
        return;
    }
    CSTraceScope trace;
    trace.start(L"Dropping saved records that keep 8-bit texts");
    // The previous records go too: they keep the same texts. The drop ends the conversion.
    invalidate(true);
    // The constant values read with them are filled again by the next read.
    ignoreStatus(m_sourceRecord->resetSide(DSDataSourceRecord::Side::formulas)); // makes nothing that can fail
    ignoreStatus(m_sourceRecord->resetSide(DSDataSourceRecord::Side::others));
    m_olderConstantBlocks.reset();
}

Status DSDataSource::convertOlderTexts(const DSSavedRecordConverter& converter)
{
    if (!canConvertOlderTexts())
        return Status::ok;
    CSTraceScope trace;
    trace.start(L"Converting saved records to Unicode");
    RETURN_IF_ERROR(loadSavedData(nullptr));
    if (!m_savedRecords)
        return Status::ok;
    const SRSavedRecords& old = *m_savedRecords;
    const SavedRecordsLayout layout = currentLayout();
    std::shared_ptr<SRSavedRecords> converted = SRSavedRecords::createForLayout(layout, *this);
    if (!converted)
        return reportError(DataSourceError::invalidatingSavedRecords, Status::memoryFull);
    std::vector<std::uint8_t> oldDatabase(old.databaseRecordSize());
    std::vector<std::uint8_t> oldFormulas(old.formulaRecordsFile() ? old.formulaRecordSize() : 0);
    std::vector<std::uint8_t> newDatabase(layout.databaseRecordSize);
    std::vector<std::uint8_t> newFormulas(layout.formulaRecordSize);
    // Memo and BLOB values lie beside the records; their texts are 8-bit as well.
    const bool hasMemos = m_slots.memoCount() != 0 && old.databaseSpilledFields();
    std::vector<std::vector<std::byte>> memoBytes;
    std::vector<SpilledFieldValue> memoValues;
    // In the order of reading, which the records' numbers follow.
    for (std::uint32_t number = 0; number < old.getRecordCount(); ++number) {
        std::ranges::fill(oldDatabase, 0);
        std::ranges::fill(oldFormulas, 0);
        SRRecordTarget target{.database = std::as_writable_bytes(std::span(oldDatabase)),
                              .formula = std::as_writable_bytes(std::span(oldFormulas))};
        const SRReadRequest request{.formula = !oldFormulas.empty(), .readingOrder = true};
        if (const Status status = m_savedRecords->getRecord(number, request, target); failed(status))
            return reportError(DataSourceError::fetchingRecord, status);
        // The memo values lie in the order of reading, which is the records' here.
        SRRecordTarget memos;
        const SRReadRequest memoRequest{
            .database = false, .formula = false, .spilledFields = true, .readingOrder = true};
        if (hasMemos) {
            if (const Status status = m_savedRecords->getRecord(number, memoRequest, memos); failed(status))
                return reportError(DataSourceError::fetchingRecord, status);
        }
        if (const Status status = readOlderMemoValues(m_slots, memos.spilledFields, memoBytes, memoValues);
            failed(status))
            return reportError(DataSourceError::fetchingRecord, status);
        std::ranges::fill(newDatabase, 0);
        std::ranges::fill(newFormulas, 0);
        converter.convertRecord(SavedRecordKind::database, newDatabase, oldDatabase, true);
        // Each kept record carries its number among the kept records in its last four bytes.
        if (newDatabase.size() >= sizeof number)
            std::memcpy(newDatabase.data() + newDatabase.size() - sizeof number, &number, sizeof number);
        converter.convertRecord(SavedRecordKind::recurringFormulas, newFormulas, oldFormulas, true);
        if (const Status status = converted->addRecord({.database = std::as_bytes(std::span(newDatabase)),
                                                        .formula = std::as_bytes(std::span(newFormulas)),
                                                        .spilledFields = memoValues},
                                                       false);
            failed(status))
            return reportError(DataSourceError::invalidatingSavedRecords, status);
    }
    if (const Status status = converted->finishRecords(); failed(status))
        return reportError(DataSourceError::invalidatingSavedRecords, status);
    // An index of the old records is not carried over: they are sorted again.
    if (old.hasIndex()) {
        m_state.sortValid = false;
        m_dataView.invalidateSort();
    }
    m_savedRecords = std::move(converted);
    applySortKeys();
    renewBurstingIndexes();
    RETURN_IF_ERROR(unpackOlderConstantRecords(&converter));
    endUnicodeConversion();
    if (!m_dataView.buildCursors())
        return reportError(DataSourceError::loadingSavedData, reportError(Status::memoryFull));
    return Status::ok;
}

Status DSDataSource::createTotaller()
{
    // Saved totals that wait to be loaded are the totaller.
    if (m_totaller || (m_totallerStream.exists() && !m_state.totallerLoaded))
        return Status::ok;
    dropCrossTabGrids();
    RefPtr<DSTotallerInfo> info;
    Status status = describeTotals(info);
    // createReportTotaller initialises what it makes.
    if (succeeded(status))
        status = createReportTotaller(
            m_totaller, info,
            {.dataSource = this, .recordsInGroupOrder = m_state.recordsPreSorted || !m_state.twoPasses});
    if (failed(status)) {
        m_totaller.reset();
        return reportError(DataSourceError::makingTotaller, status);
    }
    setUnicodeConverted(isUnicodeConverted(), true);
    m_state.totallerLoaded = true;
    return Status::ok;
}

bool DSDataSource::onUpdate(std::uint32_t message, std::intptr_t /*parameter*/)
{
    if (std::ranges::find(specialValueMessages, message) != specialValueMessages.end()) {
        // The document's facts that special fields show changed; a failure leaves them as they were, and the
        // message has no answer to carry it.
        ignoreStatus(fillSpecialFieldValues());
        return false;
    }
    const bool halts = std::ranges::find(haltingMessages, message) != haltingMessages.end();
    if (!halts && message != stopAtOnceMessage)
        return false;
    CSTraceScope trace;
    trace.start(L"onUpdate for DSDataSource");
    trace.logLong(L"LPARAM", static_cast<std::int32_t>(message));
    trace.logShort(L"Setting halt background processing", 1);
    m_poll.halted = true;
    return message == stopAtOnceMessage;
}

Status DSDataSource::keepPreviousSavedRecords()
{
    if (!m_savedRecords || (m_savedRecords->getRecordCount() == 0 && isUnicodeConverted()))
        return Status::ok;
    if (m_previousSavedRecords) {
        m_savedRecords.reset();
    } else {
        // The earlier records are only read from now on; their indexes are made again with the new ones.
        m_savedRecords->setBurstingIndexes(nullptr);
        m_bursting.reset();
        m_previousSavedRecords = std::move(m_savedRecords);
        m_state.previousFormulasValid = m_state.formulasValid;
    }
    return createSavedRecords();
}

Status DSDataSource::prepareNewPass()
{
    if (m_previousSavedRecords)
        m_counters.highestRecordCount = m_previousSavedRecords->getRecordCount();
    const Status status = m_savedRecords ? invalidateSavedRecords(true) : createSavedRecords();
    if (failed(status))
        return reportError(DataSourceError::beginningReading, status);
    m_state.endOfData = false;
    return Status::ok;
}

Status DSDataSource::onReportChanged(DSReportState& state, const DSReportChangeSet& changes, bool refresh)
{
    RETURN_IF_ERROR(DSDataSourceBase::onReportChanged(state, changes, refresh));
    const StateCounts& counts = state.getCounts();
    m_state.rebuildFormulaRecordOnOpen =
        counts.recurringFormulas != 0 && changes.has(ReportChange::constantDatabaseFields);
    m_poll.halted = false;
    // "Use Data Read So Far" may be asked once again in each run: the database definition's prompt flag, which
    // nothing clears, comes back at every change.
    m_poll.mayPrompt = true;

    // The quick path: nothing changed since a full handling. A refresh of saved records of the older 8-bit form
    // reads them again.
    if (!changes.anythingChanged() && m_state.reportChangesHandled && !m_state.forceFullHandling &&
        (isUnicodeConverted() || !refresh)) {
        if (m_state.totallerLoaded && !m_totaller) {
            determineTwoPasses();
            RETURN_IF_ERROR(createTotaller());
        }
        if (!isFirstPassValid())
            m_state.firstPassFinished = false;
        return fillSpecialFieldValues();
    }

    CSTraceScope trace;
    trace.start(L"DataSource handling report changes");
    m_counters.nextBatchToSort = m_counters.filterIndex = 0;
    m_state.buildFilterInSeparatePass = false;
    trace.logText(L"Deleting the last saved records", L"");
    releasePreviousSavedRecords();
    m_state.previousFormulasValid = m_state.readThroughDataView = false;
    bool readAgain = false;

    auto fail = [&](Status code, Status status) { return errorCleanup(reportError(code, status)); };

    if (changes.has(ReportChange::printTimeFormulaFields))
        clearCurrentRecords();
    if (changes.has(ReportChange::databaseFields) || changes.has(ReportChange::linking) ||
        changes.has(ReportChange::constantDatabaseFields)) {
        trace.logText(L"Invalidating saved records (something in fields/linking changed)", L"");
        if (const Status status = invalidateSavedRecords(false); failed(status))
            return fail(DataSourceError::invalidatingSavedRecords, status);
    }
    if (!m_state.savedRecordsValid && m_counters.recordsFetched > 0) {
        trace.logText(L"Invalidating saved records", L"Current saved records are incomplete");
        if (const Status status = invalidateSavedRecords(true); failed(status))
            return fail(DataSourceError::invalidatingSavedRecords, status);
    }
    if (changes.has(ReportChange::grouping) && changes.has(ReportChange::groupingRequiresRefresh)) {
        trace.logText(L"Invalidating saved records", L"Group change requires refresh");
        if (const Status status = invalidateSavedRecords(false); failed(status))
            return fail(DataSourceError::invalidatingSavedRecords, status);
    }
    const bool selectionChanged =
        changes.has(ReportChange::recordSelection) || changes.has(ReportChange::viewTimeRecordSelection);
    // The saved records are only those that an older selection kept: a new one may want others, which the database
    // gives. Where it cannot be read, the saved records are what the report has, and the new selection selects from
    // them, as it would from any saved data. The manager has judged an older file's records already. The change must
    // be this report's own: a subreport's leaves the main report's records as they are, and the main report's check
    // has taken the subreport's change as seen before the subreport's own check comes.
    const bool ownSelectionChanged =
        state.takeOwnRecordSelectionChange() || changes.has(ReportChange::viewTimeRecordSelection);
    const bool legacyRecords = getManager() && getManager()->getLegacySavedRecords();
    if (ownSelectionChanged && m_state.savedRecordsValid && state.wereRecordsSelected() && !legacyRecords) {
        if (canReadDatabase()) {
            trace.logText(L"Invalidating saved records", L"The selection kept only some");
            if (const Status status = invalidateSavedRecords(false); failed(status))
                return fail(DataSourceError::invalidatingSavedRecords, status);
        } else {
            trace.logText(L"Keeping saved records", L"The database cannot be read");
        }
    }
    if (selectionChanged || m_state.evaluateSelectionLocally ||
        (changes.has(ReportChange::grouping) && changes.has(ReportChange::groupingRequiresRefilter)))
        m_state.burstingPrefilterPending = true;
    if (selectionChanged || m_state.evaluateSelectionLocally || m_state.forceFullHandling) {
        trace.logText(L"Need to refilter the records", L"Causes us to re-evaluate record selection");
        m_state.forceFullHandling = false;
        m_state.evaluateSelectionLocally = true;
        if (!m_state.recyclingEnabled) {
            readAgain = m_state.savedRecordsValid;
        } else {
            m_dataView.invalidateFilter();
            if (!m_state.savedRecordsValid) {
                m_state.filterValid = true;
            } else if (!getRecordLayout()->getRecordSelection() && !getRecordLayout()->getViewTimeSelection()) {
                m_state.filterValid = true;
                m_counters.recordsRead = m_counters.recordsSelected = getSavedRecordCount();
                trace.logText(L"Invalidating Totaller", L"Not sure why");
                if (const Status status = invalidateTotaller(); failed(status))
                    return fail(DataSourceError::makingTotaller, status);
            } else {
                m_state.filterValid = false;
            }
        }
    }
    if (m_state.savedRecordsValid) {
        if (refresh && !isUnicodeConverted())
            readAgain = true;
        if (changes.has(ReportChange::recurringFormulaFields) ||
            changes.has(ReportChange::recurringFormulaFieldsSize) || m_state.recurringChangePending) {
            trace.logText(L"Invalidating Formulas", L"Recurring formula field changed");
            const DSPassCounters kept = m_counters;
            if (const Status status = invalidateFormulas(true); failed(status))
                return fail(DataSourceError::invalidatingFormulas, status);
            if (counts.recurringFormulaLength == 0) {
                // Nothing per record is stored, so nothing was lost.
                m_state.formulasValid = true;
                m_counters.recordsRead = kept.recordsRead;
                m_counters.recordsSelected = kept.recordsSelected;
                if (m_state.recyclingEnabled)
                    m_counters.recordsFetched = kept.recordsFetched;
            }
        }
        if (changes.gridsAffected() || changes.has(ReportChange::summaryFields) || !m_state.filterValid) {
            trace.logText(L"Invalidating totaller", L"User change requires it");
            if (const Status status = invalidateTotaller(); failed(status))
                return fail(DataSourceError::makingTotaller, status);
        }
        if (changes.has(ReportChange::sorting) || !m_state.sortValid) {
            m_state.sortValid = false;
            noteDataChanged();
            trace.logText(L"Invalidating the sort", L"Sort order was changed");
            m_dataView.invalidateSort();
            m_state.recordsPreSorted = false;
        }
        if (changes.has(ReportChange::grouping) && changes.has(ReportChange::groupingRequiresRefilter)) {
            if (!m_state.recyclingEnabled) {
                readAgain = true;
            } else {
                m_state.filterValid = false;
                trace.logText(L"Invalidating the filter", L"Grouping has changed");
                m_dataView.invalidateFilter();
            }
        }
        if (!m_state.recyclingEnabled &&
            (!m_state.sortValid || !m_state.formulasValid || m_state.evaluateSelectionLocally))
            readAgain = true;
        if (readAgain && !m_previousSavedRecords)
            if (const Status status = keepPreviousSavedRecords(); failed(status))
                return fail(DataSourceError::invalidatingSavedRecords, status);
    }
    if (readAgain || (!m_state.savedRecordsValid && !m_state.readingOpen)) {
        if (const Status status = prepareNewPass(); failed(status))
            return fail(DataSourceError::beginningReading, status);
        determinePreSorted(state.isSortPushedDown());
        if (m_state.readThroughDataView && m_state.sortValid)
            m_state.recordsPreSorted = true;
        if (m_savedRecords)
            m_savedRecords->setInOrder(m_state.recordsPreSorted ||
                                       (m_previousSavedRecords && m_previousSavedRecords->isInOrder()));
    }
    determineTwoPasses();
    // Records read in one pass and not sorted after it are in the report's order as they come.
    if (!m_state.twoPasses && !m_state.savedRecordsValid && m_savedRecords)
        m_savedRecords->setInOrder(true);
    if (!m_state.totallerComplete)
        if (const Status status = createTotaller(); failed(status))
            return status;
    if (!isFirstPassValid()) {
        m_state.firstPassFinished = false;
        trace.logText(L"Marking first pass as NOT finished", L"");
        if (!m_state.filterValid)
            m_counters.recordsSelected = m_counters.recordsRead = m_counters.recordsFetched = 0;
    }
    m_state.regenerationSourceShared = false;
    m_state.reportChangesHandled = true;
    if (const Status status = fillSpecialFieldValues(); failed(status))
        return errorCleanup(reportError(DataSourceError::rebuildingFormulaRecord, status));
    return Status::ok;
}

} // namespace zentyr
