// Recycling: a first pass over the saved records of an earlier run instead of the database. It re-does only what has
// gone stale (the record filter, the formula values, the totaller), a bounded amount at a time, and remembers where it
// stopped in the data source's counters.
#include "records/source/DSDataSource.h"

#include "formula/variables/FLFormulaVariableValues.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"

namespace zentyr {

Status DSDataSource::recycleRecord(bool& passes, bool doingFilter, bool doingFormulas, bool readFromDataView)
{
    passes = false;
    SRSavedRecords& records = *m_savedRecords;
    const std::uint32_t position = m_counters.filterIndex;
    if (readFromDataView) {
        SRRecordTarget target;
        target.database = std::as_writable_bytes(
            m_currentRecord->allocateStoredBlock(StoredBlock::values, records.databaseRecordSize()));
        if (records.formulaRecordSize() != 0)
            target.formula = std::as_writable_bytes(
                m_currentRecord->allocateStoredBlock(StoredBlock::formulas, records.formulaRecordSize()));
        if (!m_dataView.readRecord(position, {.formula = !doingFormulas}, target, false))
            return reportError(DataSourceError::passVariables);
        m_currentRecord->setSavedRecordIndex(target.recordNumber);
    } else if (const Status status = readSavedRecord(position, *m_currentRecord, records, !doingFormulas);
               failed(status)) {
        return reportError(DataSourceError::recyclingRecord, status);
    }
    ++m_counters.recordsFetched;
    m_currentRecord->setPartsLoaded(true);
    m_currentRecord->setRecordNumber(m_counters.recordsRead);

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
    passes = readFromDataView || m_dataView.isRecordSelected(m_currentRecord->getSavedRecordIndex());
    return Status::ok;
}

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

Status DSDataSource::recycle(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest)
{
    CSTraceScope trace;
    trace.start(L"DSDataSource::recycle");
    if (!sink)
        sink = getStatusSink();
    if (!m_savedRecords)
        return Status::ok;

    const bool doingFilter = !m_state.filterValid;
    const bool separateFilter = m_state.buildFilterInSeparatePass;
    const bool doingFormulas = !m_state.formulasValid && !separateFilter;
    const bool doingTotaller = !m_state.totallerComplete && !separateFilter;
    const bool readFromDataView = !m_state.twoPasses && m_state.filterValid && m_state.formulasValid;
    trace.logBool(L"doingFilter", doingFilter);
    trace.logBool(L"doingFormulas", doingFormulas);
    trace.logBool(L"doingTotaller", doingTotaller);
    trace.logBool(L"readFromDataView", readFromDataView);
    trace.logBool(L"buildFilterInSeparatePass", separateFilter);

    const std::uint32_t limit = readFromDataView ? m_dataView.getRecordCount() : m_savedRecords->getRecordCount();
    if (doingFilter && !m_dataView.filter())
        m_dataView.createFilter(); // without memory for it, every record counts as selected
    clearTriggeredAlerts();

    auto fail = [&](Status status) { return errorCleanup(status); };
    while (m_counters.filterIndex < limit) {
        if (m_poll.cancelled)
            return cancelRecycling(doingFilter, doingFormulas, doingTotaller);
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
        }
        if (doingFormulas) {
            if (const Status status = m_savedRecords->addFormulaRecord(
                    std::as_bytes(m_currentRecord->getStoredBlock(StoredBlock::formulas)));
                failed(status))
                return fail(reportError(DataSourceError::recyclingRecord, status));
        }
        ++m_counters.filterIndex;
        if (sink && isStatusDue()) {
            sink->showReadingRecords(m_counters.recordsSelected, m_counters.filterIndex, false, true);
            sink->setTotal(limit);
            sink->setProgress(m_counters.filterIndex, limit);
            noteStatusReported();
        }
        pollForCancel(false);
        if (m_poll.cancelled)
            return cancelRecycling(doingFilter, doingFormulas, doingTotaller);
        if (m_poll.halted || isFirstPassValid() || m_state.buildFilterInSeparatePass != separateFilter)
            break;
    }

    if (m_poll.cancelled || m_poll.halted || isFirstPassValid() || m_counters.filterIndex < limit)
        return Status::ok;
    if (!m_state.formulasValid && doingFormulas) {
        if (const Status status = m_savedRecords->finishFormulaRecords(); failed(status)) {
            ignoreStatus(invalidateFormulas(true)); // the failure to finish is the one to report
            return fail(reportError(DataSourceError::recyclingRecord, status));
        }
        m_state.formulasValid = true;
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
        m_state.totallerComplete = true;
    }
    return Status::ok;
}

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
            sink->setProgress(m_counters.sortProgress, m_counters.sortProgress + count);
            noteStatusReported();
        }
        if (const Status status = m_dataView.sortBatch(batch); failed(status)) {
            m_savedRecords->releaseSortWorkAreas();
            return errorCleanup(reportError(DataSourceError::sortingBatch, status));
        }
        ++m_counters.nextBatchToSort;
        pollForCancel(false);
        if (m_poll.cancelled || m_poll.halted || m_state.sortValid)
            break;
    }
    m_savedRecords->releaseSortWorkAreas();
    if (m_poll.cancelled || m_poll.halted) {
        m_counters.nextBatchToSort = m_counters.filterIndex = 0;
        return Status::ok;
    }
    if (!m_state.sortValid && m_counters.nextBatchToSort >= batches) {
        m_state.sortValid = true;
        if (isFirstPassValid())
            m_state.firstPassFinished = true;
    }
    return Status::ok;
}

} // namespace zentyr
