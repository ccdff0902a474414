// Recycling: a first pass over the saved records of an earlier run instead of the database. It re-does only what has
// gone stale (the record filter, the formula values, the totaller), a bounded amount at a time, and remembers where it
// stopped in the data source's counters.
#include "records/source/DSDataSource.h"

#include "formula/variables/FLFormulaVariableValues.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "records/bursting/DSBurstingIndexes.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"

#include <limits>

namespace zentyr {

// Loads the record at filterIndex into the current record. That counter is a place in the data
// view's order when readFromDataView is set, and otherwise a record's number among the saved
// records. Stored formula values are loaded only when doingFormulas is false, since a pass that
// computes them again has no use for the old ones.
Status DSDataSource::readRecycledRecord(bool doingFormulas, bool readFromDataView)
{
    SRSavedRecords& records = *m_savedRecords;
    const std::uint32_t position = m_counters.filterIndex;
    if (readFromDataView) {
        startCurrentRecord(false);
        SRRecordTarget target;
        target.database = std::as_writable_bytes(
            m_currentRecord->allocateStoredBlock(StoredBlock::values, records.databaseRecordSize()));
        if (records.formulaRecordSize() != 0)
            target.formula = std::as_writable_bytes(
                m_currentRecord->allocateStoredBlock(StoredBlock::formulas, records.formulaRecordSize()));
        // The view answers only whether it read the record; the saved records recorded why not, and that is what
        // the host must learn (a damaged batch, say).
        if (!m_dataView.readRecord(position, {.formula = !doingFormulas}, target, false))
            return reportError(DataSourceError::passVariables, getCurrentErrorCode());
        // The view's order may differ from the saved order, so the saved number comes from the
        // target that the read filled in; later lookups in the filter go by it.
        m_currentRecord->setSavedRecordIndex(target.recordNumber);
    } else if (const Status status = readSavedRecord(position, *m_currentRecord, records, !doingFormulas);
               failed(status)) {
        return reportError(DataSourceError::recyclingRecord, status);
    }
    m_currentRecord->setPartsLoaded(true);
    // recordsRead has not yet counted this record, so the first kept one gets number 0. A record
    // that fails selection leaves the count alone, and the next one takes the same number.
    m_currentRecord->setRecordNumber(m_counters.recordsRead);
    return Status::ok;
}

// Reads the record at filterIndex and decides whether it passes. With the bursting prefilter
// enabled the other method takes over, which can settle a record unread. Formulas come before
// selection, so that selection sees their new values.
Status DSDataSource::recycleRecord(bool& passes, bool doingFilter, bool doingFormulas, bool readFromDataView)
{
    if (m_state.burstingPrefilterEnabled)
        return recycleRecordByPrefilter(passes, doingFilter, doingFormulas, readFromDataView);
    passes = false;
    RETURN_IF_ERROR(readRecycledRecord(doingFormulas, readFromDataView));
    ++m_counters.recordsFetched;
    if (doingFormulas)
        if (const Status status = evaluatePreSelectionFormulas(); failed(status))
            return reportError(DataSourceError::recyclingRecord, status);
    if (doingFilter) {
        bool selected = true;
        if (const Status status = evaluateRecordSelection(selected); failed(status))
            return reportError(DataSourceError::readingLoop, status);
        if (const Status status = applyRecordFilterItems(selected); failed(status))
            return reportError(DataSourceError::readingLoop, status);
        if (selected)
            m_dataView.selectRecord(m_currentRecord->getSavedRecordIndex());
        passes = selected;
        return Status::ok;
    }
    // Outside a filter pass the earlier selection stands: the view delivers selected records only,
    // and for a record read in saved order the filter's mark is looked up.
    passes = readFromDataView || m_dataView.isRecordSelected(m_currentRecord->getSavedRecordIndex());
    return Status::ok;
}

// Does the work of recycleRecord with the help of the marks that the bursting index left in the
// filter. passes starts as true, which stands when records come through the data view, since that
// already leaves out the unselected ones.
Status DSDataSource::recycleRecordByPrefilter(bool& passes, bool doingFilter, bool doingFormulas, bool readFromDataView)
{
    passes = true;
    bool mustEvaluate = false;
    std::uint32_t batch = 0;
    std::uint32_t index = 0;
    if (doingFilter) {
        // filterIndex counts through all the saved records, while the marks are addressed by batch
        // and place within the batch.
        m_dataView.locateRecord(m_counters.filterIndex, batch, index);
        if (const Status status = getPrefilterDecision(batch, index, m_prefilterResult, passes, mustEvaluate);
            failed(status))
            return reportError(DataSourceError::readingLoop, status);
    } else if (!readFromDataView) {
        passes = m_dataView.isRecordSelected(m_counters.filterIndex);
    }
    // A record whose fate the prefilter settled is not even read, unless its formulas are computed again.
    const bool reads = passes || mustEvaluate || doingFormulas;
    if (reads)
        RETURN_IF_ERROR(readRecycledRecord(doingFormulas, readFromDataView));
    // Counted even when nothing was read, so that recordsFetched keeps step with the records gone
    // through.
    ++m_counters.recordsFetched;
    if (reads && doingFormulas)
        if (const Status status = evaluatePreSelectionFormulas(); failed(status))
            return reportError(DataSourceError::recyclingRecord, status);
    if (!doingFilter || !mustEvaluate)
        return Status::ok;
    if (const Status status = evaluateRecordSelection(passes); failed(status))
        return reportError(DataSourceError::readingLoop, status);
    if (const Status status = applyRecordFilterItems(passes); failed(status))
        return reportError(DataSourceError::readingLoop, status);
    // Marks change only where they must, so that the filter's count of selected records stays exact.
    const bool marked = m_dataView.filter() && m_dataView.isRecordSelectedAt(batch, index);
    if (passes && !marked)
        m_dataView.selectRecordAt(batch, index);
    else if (!passes && marked)
        m_dataView.deselectRecordAt(batch, index);
    return Status::ok;
}

// Reads a record's mark by what the marks prove. Exact marks decide alone. With reducedAnd a clear
// mark rejects the record and a set one must be checked; with reducedOr a set mark accepts it and
// a clear one must be checked. With unusable marks every record is checked. At most one of the two
// results is true.
Status DSDataSource::getPrefilterDecision(std::uint32_t batch, std::uint32_t index, BurstingResultKind kind,
                                          bool& passes, bool& mustEvaluate) const
{
    passes = mustEvaluate = false;
    if (!m_savedRecords)
        return Status::ok;
    const bool marked = !m_dataView.filter() || m_dataView.isRecordSelectedAt(batch, index);
    switch (kind) {
    case BurstingResultKind::exact: passes = marked; break;
    case BurstingResultKind::reducedAnd: mustEvaluate = marked; break;
    case BurstingResultKind::reducedOr:
        passes = marked;
        mustEvaluate = !marked;
        break;
    case BurstingResultKind::unusable: mustEvaluate = true; break;
    default: return reportError(Status::notSupported);
    }
    return Status::ok;
}

// The pending flag is cleared only after success, so a failed try is repeated by the next pass,
// and a pass that resumes midway keeps the kind of result it began with.
Status DSDataSource::runBurstingPrefilter()
{
    if (!m_state.burstingPrefilterPending || !m_state.burstingPrefilterEnabled)
        return Status::ok;
    // Unusable makes each record be evaluated, so it stands wherever there is no index, no
    // selection or no code for it.
    m_prefilterResult = BurstingResultKind::unusable;
    const RDFormulaFieldDefinition* selection = getRecordLayout()->getRecordSelection();
    if (m_bursting && selection && selection->getCode())
        RETURN_IF_ERROR(evaluateBurstingSelection(m_prefilterResult));
    m_state.burstingPrefilterPending = false;
    return Status::ok;
}

// Evaluates the record selection on the bursting indexes and hands the resulting marks to the data
// view's filter. kind stays unusable on each early return and each failure, because it takes the
// result only after the marks are in place.
Status DSDataSource::evaluateBurstingSelection(BurstingResultKind& kind)
{
    kind = BurstingResultKind::unusable;
    DSReportState* state = getReportState();
    if (!m_savedRecords || !m_bursting || !m_bursting->areTextsSure() || !state)
        return Status::ok;
    const std::uint32_t batches = m_savedRecords->getBatchCount();
    // The filter takes the batch count in 16 bits: 65535 batches still fit, 65536 would be cut to
    // 0.
    if (batches > std::numeric_limits<std::uint16_t>::max())
        return Status::ok;
    // Parts of the selection that no index can answer stay in the tree, so that the bits know what they leave out.
    DSSelectionFilter selection(UnrecognisedConditions::keepOpaque);
    bool allPushed = true;
    RETURN_IF_ERROR(state->buildSimplifiedSelection(selection, allPushed, &getParameters()));
    DSBurstingRecordFilter filter(m_bursting->set(), static_cast<std::uint16_t>(batches),
                                  m_savedRecords->getRecordCount(), false);
    RETURN_IF_ERROR(filter.update(selection));
    // A part left out of the selection is one more condition to meet. Exact marks can then only
    // rule records out, which is reducedAnd; reducedOr marks prove neither that a record passes
    // nor that it fails, so they become unusable.
    BurstingResultKind result = filter.resultKind();
    // What the analysis left out of the selection is for the records to settle: no record passes on its bit alone.
    if (!allPushed)
        result = result == BurstingResultKind::exact       ? BurstingResultKind::reducedAnd
                 : result == BurstingResultKind::reducedOr ? BurstingResultKind::unusable
                                                           : result;
    if (result == BurstingResultKind::unusable)
        return Status::ok;
    std::vector<std::uint32_t> counts(batches);
    for (std::uint32_t batch = 0; batch < batches; ++batch)
        counts[batch] = m_savedRecords->getBatchRecordCount(batch);
    std::vector<std::uint8_t> bits;
    RETURN_IF_ERROR(filter.evaluate(counts, bits));
    RETURN_IF_ERROR(m_dataView.setFilterFromBursting(bits));
    kind = result;
    return Status::ok;
}

// Resets an unfinished pass so that the next one starts at the first record and the first batch.
// Only parts that this pass was redoing and had not completed are thrown away; half-built formula
// values or totals cannot be continued once filterIndex is back at 0.
Status DSDataSource::cancelRecycling(bool doingFilter, bool doingFormulas, bool doingTotaller)
{
    m_counters.nextBatchToSort = m_counters.filterIndex = 0;
    m_state.buildFilterInSeparatePass = false;
    if (!m_state.formulasValid && doingFormulas)
        if (const Status status = invalidateFormulas(true); failed(status))
            return errorCleanup(reportError(DataSourceError::recyclingRecord, status));
    if (!m_state.totallerComplete && doingTotaller)
        if (const Status status = invalidateTotaller(); failed(status))
            return reportError(DataSourceError::passVariables, status);
    if (!m_state.filterValid && doingFilter)
        m_dataView.invalidateFilter();
    return Status::ok;
}

// Goes on from filterIndex, so a pass that stopped early resumes with the next call. Such a call
// returns ok with the unfinished parts still invalid; a cancel or a halt shows in the poll state,
// not in the returned status.
Status DSDataSource::recycle(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest)
{
    CSTraceScope trace;
    trace.start(L"DSDataSource::recycle");
    if (!sink)
        sink = getStatusSink();
    if (!m_savedRecords)
        return Status::ok;

    // The tasks are fixed before the loop because polling can change the state while it runs. A
    // separate filter pass leaves out formulas and totals, which then need a later pass.
    const bool doingFilter = !m_state.filterValid;
    const bool separateFilter = m_state.buildFilterInSeparatePass;
    const bool doingFormulas = !m_state.formulasValid && !separateFilter;
    const bool doingTotaller = !m_state.totallerComplete && !separateFilter;
    // The view is used only for a one-pass report whose filter and formula values are already
    // valid. filterIndex and limit then count the view's records instead of the saved ones.
    const bool readFromDataView = !m_state.twoPasses && m_state.filterValid && m_state.formulasValid;
    trace.logBool(L"doingFilter", doingFilter);
    trace.logBool(L"doingFormulas", doingFormulas);
    trace.logBool(L"doingTotaller", doingTotaller);
    trace.logBool(L"readFromDataView", readFromDataView);
    trace.logBool(L"buildFilterInSeparatePass", separateFilter);

    const std::uint32_t limit = readFromDataView ? m_dataView.getRecordCount() : m_savedRecords->getRecordCount();
    // Comes before the filter is created, because the prefilter can supply one with its marks
    // already set.
    if (m_state.burstingPrefilterEnabled && doingFilter && m_state.burstingPrefilterPending)
        if (const Status status = runBurstingPrefilter(); failed(status))
            return errorCleanup(reportError(DataSourceError::readingLoop, status));
    if (doingFilter && !m_dataView.filter())
        m_dataView.createFilter(); // without memory for it, every record counts as selected
    clearTriggeredAlerts();

    auto fail = [&](Status status) { return errorCleanup(status); };
    while (m_counters.filterIndex < limit) {
        if (m_poll.cancelled)
            return cancelRecycling(doingFilter, doingFormulas, doingTotaller);
        // Tested before a record is read: stopRecord 50 ends the loop once recordsRead is 51, and
        // 0 sets no limit.
        if ((stopRecord > 0 && m_counters.recordsRead > stopRecord) || (stopRequest && *stopRequest != 0))
            break;
        if (const Status status = prepareCurrentRecord(); failed(status))
            return fail(reportError(DataSourceError::recyclingRecord, status));
        bool passes = false;
        if (const Status status = recycleRecord(passes, doingFilter, doingFormulas, readFromDataView); failed(status))
            return fail(status);
        if (passes) {
            ++m_counters.recordsRead;
            ++m_counters.recordsSelected;
            if (doingTotaller)
                if (const Status status = addToTotaller(); failed(status))
                    return fail(reportError(DataSourceError::recyclingRecord, status));
            // The record just counted is the one that the alerts judge.
            if (const Status status = fireRecordAlerts(m_counters.recordsRead - 1); failed(status))
                return fail(reportError(DataSourceError::recyclingRecord, status));
        }
        // A formula record is added even for a record that failed selection, so that the new
        // formula records stay one for one with the saved records.
        if (doingFormulas) {
            if (const Status status = m_savedRecords->addFormulaRecord(
                    std::as_bytes(m_currentRecord->getStoredBlock(StoredBlock::formulas)));
                failed(status))
                return fail(reportError(DataSourceError::recyclingRecord, status));
        }
        // Advanced before the poll, so that a pass broken off below resumes with the next record
        // instead of processing this one twice.
        ++m_counters.filterIndex;
        if (sink && isStatusDue()) {
            // What is being done again names the progress: formulas, then totals, else the reading itself.
            if (doingFormulas)
                sink->showProgress(m_counters.recordsSelected, m_counters.filterIndex, 0,
                                   static_cast<std::uint16_t>(DataSourceText::recalculatingFormulas));
            else if (doingTotaller)
                sink->showProgress(m_counters.recordsSelected, m_counters.filterIndex, 0,
                                   static_cast<std::uint16_t>(DataSourceText::recalculatingSummaries));
            else
                sink->showReadingRecords(m_counters.recordsSelected, m_counters.filterIndex, false, true);
            sink->setTotal(limit);
            sink->setProgress(m_counters.filterIndex, limit);
            noteStatusReported();
        }
        pollForCancel(false);
        if (m_poll.cancelled)
            return cancelRecycling(doingFilter, doingFormulas, doingTotaller);
        // The state may have moved during the poll. Once the results are valid or the kind of pass
        // has changed, the tasks fixed above no longer apply.
        if (m_poll.halted || isFirstPassValid() || m_state.buildFilterInSeparatePass != separateFilter)
            break;
    }

    // With the totals already whole, the groups' alerts are judged once all the records were gone through.
    if (!m_poll.cancelled && !m_poll.halted && m_counters.filterIndex >= limit && m_state.totallerComplete)
        if (const Status status = fireGroupAlerts(); failed(status))
            return fail(reportError(DataSourceError::recyclingRecord, status));
    // Results are declared valid only after the last record; a pass stopped short leaves them
    // invalid for a later call to finish.
    if (m_poll.cancelled || m_poll.halted || isFirstPassValid() || m_counters.filterIndex < limit)
        return Status::ok;
    if (!m_state.formulasValid && doingFormulas) {
        if (const Status status = m_savedRecords->finishFormulaRecords(); failed(status)) {
            ignoreStatus(invalidateFormulas(true)); // the failure to finish is the one to report
            return fail(reportError(DataSourceError::recyclingRecord, status));
        }
        m_state.formulasValid = true;
        // Captured after the last record's formulas have run, so these are the variable values
        // that reading left behind.
        m_passVariables = FLFormulaVariableValues::create(*m_formulaVariables, VariableValuesKind::afterReading);
    }
    if (!m_state.filterValid && doingFilter) {
        m_state.filterValid = true;
        m_dataView.markFilterComplete();
    }
    if (!m_state.totallerComplete && doingTotaller) {
        if (!m_totaller)
            return fail(reportError(DataSourceError::passVariables));
        if (const Status status = m_totaller->finishTotalling(sink); failed(status)) {
            ignoreStatus(invalidateTotaller()); // the failure to finish is the one to report
            return fail(reportError(DataSourceError::passVariables, status));
        }
        // Set before the group alerts fire, as they judge whole totals. The earlier call of
        // fireGroupAlerts runs only if the flag was set by then, so one finished pass does not
        // judge the groups twice.
        m_state.totallerComplete = true;
        if (const Status status = fireGroupAlerts(); failed(status))
            return fail(reportError(DataSourceError::recyclingRecord, status));
    }
    return Status::ok;
}

// Sorts the saved records one batch at a time from nextBatchToSort on, so a sort broken off
// without a cancel or halt can resume. With no batches at all the loop is skipped and the sort
// counts as valid.
Status DSDataSource::sortSavedRecords(DSStatusSink* sink)
{
    if (!m_savedRecords)
        return Status::ok;
    if (!sink)
        sink = getStatusSink();
    const std::uint32_t batches = m_savedRecords->getBatchCount();
    while (!m_poll.cancelled && m_counters.nextBatchToSort < batches) {
        const std::uint32_t batch = m_counters.nextBatchToSort;
        const std::uint32_t count = m_savedRecords->getBatchRecordCount(batch);
        m_counters.sortProgress += count;
        if (sink && isStatusDue()) {
            sink->showProgress(m_counters.sortProgress, m_counters.sortProgress + count, 0,
                               static_cast<std::uint16_t>(DataSourceText::sortingRecords));
            sink->setProgress(m_counters.sortProgress, m_counters.sortProgress + count);
            noteStatusReported();
        }
        if (const Status status = m_dataView.sortBatch(batch); failed(status)) {
            m_savedRecords->releaseSortWorkAreas();
            return errorCleanup(reportError(DataSourceError::sortingBatch, status));
        }
        // Advanced only after success, so a batch that failed is still the next one to sort.
        ++m_counters.nextBatchToSort;
        pollForCancel(false);
        if (m_poll.cancelled || m_poll.halted || m_state.sortValid)
            break;
    }
    m_savedRecords->releaseSortWorkAreas();
    if (m_poll.cancelled || m_poll.halted) {
        // A halt starts over just as a cancel does: a sort stopped after 3 of 10 batches begins
        // again at batch 0.
        m_counters.nextBatchToSort = m_counters.filterIndex = 0;
        return Status::ok;
    }
    if (!m_state.sortValid && m_counters.nextBatchToSort >= batches) {
        m_state.sortValid = true;
        // The sort may be the last part missing; the first pass is finished only if the saved
        // records, totals, formulas and filter are valid too.
        if (isFirstPassValid())
            m_state.firstPassFinished = true;
    }
    return Status::ok;
}

} // namespace zentyr
