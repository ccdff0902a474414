// The first pass of a data source: background processing, the reading loop and its end, the two-pass verdict, the
// poll for a cancel and the clean-up after a failure. docs/architecture.md draws the states that they move through.
#include "records/source/DSDataSource.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDSortField.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "records/bursting/DSBurstingIndexes.h"
#include "records/buffers/DSRecordBuffer.h"
#include "support/buffers/RecordBytes.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSavedRecords.h"
#include "records/state/DSStateItem.h"
#include "support/streams/StreamMessages.h"
#include "records/source/DSDatabaseRecordSource.h"
#include "records/source/DSDummyRecordSource.h"
#include "records/source/DSStatusSink.h"
#include "records/source/DSSyncStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"

#include <algorithm>

namespace zentyr {
namespace {

/// Poll intervals of the two ways of running the first pass.
constexpr std::uint32_t backgroundPollInterval = 250;
/// Records that one step of continueFirstPass reads at most.
constexpr std::uint32_t recordsPerStep = 1000;

/// Restores the poll interval and the busy count however the pass ends.
class BusyScope
{
public:
    BusyScope(DSDataSourceBase& dataSource, std::uint16_t& busyCount, std::optional<std::uint32_t> interval)
        : m_dataSource(dataSource), m_busyCount(busyCount)
    {
        ++m_busyCount;
        if (interval)
            m_oldInterval = dataSource.setPollInterval(*interval);
    }
    ~BusyScope()
    {
        --m_busyCount;
        if (m_oldInterval)
            m_dataSource.setPollInterval(*m_oldInterval);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    DSDataSourceBase& m_dataSource;
    std::uint16_t& m_busyCount;
    std::optional<std::uint32_t> m_oldInterval;
};

} // namespace

Status DSDataSource::startBackgroundProcessing(DSStatusSink* sink, std::uint32_t stopCount, bool stopAtCount)
{
    if (m_state.startingBackgroundProcessing)
        return Status::ok;
    CSTraceScope trace;
    trace.start(L"Start Background Processing");
    m_state.stopAtCount = stopAtCount;
    m_counters.stopCount = stopCount;
    m_counters.sortProgress = 0;
    m_state.startingBackgroundProcessing = true;

    setFormulaWindow(false);
    auto* syncSink = dynamic_cast<DSSyncStatusSink*>(getStatusSink());
    if (syncSink)
        syncSink->setActive(false);
    Status status;
    {
        BusyScope busy(*this, m_poll.busyCount, backgroundPollInterval);
        status = doFirstPass(sink, 0, true, nullptr);
    }
    m_state.startingBackgroundProcessing = false;

    DSStatusSink* shown = sink ? sink : getStatusSink();
    if (SRSavedRecords* records = getSavedRecords(true); records && shown) {
        const std::uint32_t count = records->getRecordCount();
        shown->setTotal(count);
        shown->setProgress(count, count);
    }
    if (syncSink)
        syncSink->setActive(true);
    if (failed(status))
        return errorCleanup(reportError(DataSourceError::backgroundProcessing, status));
    return Status::ok;
}

Status DSDataSource::continueFirstPass(bool& done, const std::uint32_t* stopRequest)
{
    CSTraceScope trace;
    trace.start(L"Continuing the first pass");
    if (m_poll.halted || m_poll.cancelled) {
        done = true;
        return Status::ok;
    }
    if (!getReportState())
        return reportError(Status::notSupported);
    const BusyScope busy(*this, m_poll.busyCount, std::nullopt);
    return doFirstPass(getStatusSink(), m_counters.recordsRead + recordsPerStep - 1, false, stopRequest);
}

Status DSDataSource::doFirstPass(DSStatusSink* sink, std::uint32_t stopRecord, bool pollAround,
                                 const std::uint32_t* stopRequest)
{
    CSTraceScope trace;
    trace.start(L"Do First Pass");
    trace.logLong(L"stopRecord", static_cast<std::int32_t>(stopRecord));
    // Loading saved data pumps no messages: a host's message handled meanwhile would find the data half loaded.
    SRSavedRecords* records = nullptr;
    if (RDReportDocument* document = getReportDocument()) {
        const bool pumped = document->getMainDocument().getPumpMessages();
        document->getMainDocument().setPumpMessages(false);
        records = getSavedRecords(true);
        document->getMainDocument().setPumpMessages(pumped);
    } else {
        records = getSavedRecords(true);
    }
    if (!records)
        return Status::ok;

    if (!isFirstPassValid()) {
        m_state.firstPassFinished = false;
        trace.logText(L"Marking first pass as NOT finished", L"");
        if (pollAround)
            pollForCancel(true);
        if (m_poll.halted)
            return Status::ok;
        Status status = Status::ok;
        const bool sharing = sharesRecords();
        if (!m_state.savedRecordsValid && !(m_state.recyclingEnabled && sharing))
            status = runFirstPass(sink, stopRecord, stopRequest);
        if (succeeded(status) && m_state.recyclingEnabled && sharing &&
            (!m_state.savedRecordsValid || !m_state.formulasValid))
            status = takeOverSharedData(sink);
        if (succeeded(status) && m_state.recyclingEnabled && m_state.savedRecordsValid) {
            if (!m_dataView.buildCursors())
                status = reportError(Status::memoryFull);
            // An order on formula values waits for the values to be computed again.
            const DSReportState* state = getReportState();
            const bool sortsOnFormulas = state && state->sortsOnFormulaRecord();
            if (succeeded(status) && !m_state.sortValid && (m_state.formulasValid || !sortsOnFormulas))
                status = sortSavedRecords(sink);
            // A filter built by a pass of its own first, so that the next pass feeds the totaller in report order.
            if (succeeded(status) && m_state.buildFilterInSeparatePass) {
                if (!m_state.filterValid)
                    status = recycle(sink, 0, nullptr);
                if (succeeded(status) && m_state.filterValid) {
                    m_state.buildFilterInSeparatePass = m_state.evaluateSelectionLocally = false;
                    m_counters.filterIndex = m_counters.nextBatchToSort = 0;
                    m_counters.restart(m_state.recyclingEnabled);
                }
            }
            if (succeeded(status) && (!m_state.formulasValid || !m_state.filterValid || !m_state.totallerComplete))
                status = recycle(sink, stopRecord, stopRequest);
            if (succeeded(status) && !m_state.sortValid)
                status = sortSavedRecords(sink);
            if (succeeded(status) && m_state.filterValid)
                m_state.evaluateSelectionLocally = false;
        }
        if (failed(status)) {
            if (m_totallerRecord)
                m_totallerRecord->clear();
            return errorCleanup(reportError(DataSourceError::firstPass, status));
        }
        if (m_state.savedRecordsValid && !m_state.recyclingEnabled) {
            trace.logText(L"Have valid saved records", L"Don't eval record selection");
            m_state.evaluateSelectionLocally = false;
        }
    }
    if (isFirstPassValid()) {
        m_state.firstPassFinished = true;
        trace.logText(L"Marking first pass as finished", L"");
        ignoreStatus(closeConnectionsAfterFirstPass(true)); // a connection left open costs nothing but its time
        if (pollAround)
            pollForCancel(true);
    }
    return Status::ok;
}

// Records that another data source read

bool DSDataSource::sharesRecords() const
{
    return getSharedDataSource() && !hasDrillDownParameters();
}

Status DSDataSource::takeOverSharedData(DSStatusSink* sink)
{
    auto* shared = dynamic_cast<DSDataSource*>(getSharedDataSource());
    if (!shared)
        return reportError(Status::notSupported);
    if (!shared->isComplete())
        RETURN_IF_ERROR(shared->startBackgroundProcessing(sink, 0, false));
    if (!shared->isComplete())
        return reportError(Status::userCancelled);
    // Its saved records become ours, to be filtered, sorted and totalled by our own view and totaller.
    if (m_savedRecords != shared->m_savedRecords) {
        if (m_savedRecords)
            m_savedRecords->setBurstingIndexes(nullptr);
        m_bursting.reset();
        m_savedRecords = shared->m_savedRecords;
    }
    if (shared->m_dataView.isSorted())
        m_state.sortValid = false;
    m_dataView.reset();
    m_state.filterValid = false;
    m_state.formulasValid = shared->m_state.formulasValid;
    m_state.recordsPreSorted = shared->m_state.recordsPreSorted;
    setUnicodeConverted(shared->isUnicodeConverted(), shared->isUnicodeConverted2());
    m_state.savedRecordsValid = shared->hasRecords(false);
    return Status::ok;
}

// The reading loop

Status DSDataSource::prepareCurrentRecord()
{
    // Each record is read into the blocks of the one before, and its value objects are used again: a pass over a
    // million records allocates nothing for them.
    const SavedRecordsLayout layout = currentLayout();
    m_currentRecord->clearForNextRecord();
    if (!m_previousSavedRecords && m_databaseSource && m_databaseSource->zeroesValueBlock())
        m_currentRecord->storedBlockToFill(StoredBlock::values, layout.databaseRecordSize);
    else
        m_currentRecord->allocateStoredBlock(StoredBlock::values, layout.databaseRecordSize);
    if (layout.formulaRecordSize != 0 || !m_currentRecord->getStoredBlock(StoredBlock::formulas).empty())
        m_currentRecord->allocateStoredBlock(StoredBlock::formulas, layout.formulaRecordSize);
    return Status::ok;
}

DSRecordSource* DSDataSource::chooseRecordSource()
{
    if (!m_databaseSource && isDatabaseDeferred() && getReportState())
        m_databaseSource = std::make_unique<DSDummyRecordSource>(*getReportState());
    return m_databaseSource.get();
}

Status DSDataSource::fetchNextRecord()
{
    RETURN_IF_ERROR(prepareCurrentRecord());
    startCurrentRecord(false);
    bool taken = false;
    if (m_previousSavedRecords) {
        const std::uint32_t number = m_counters.recordsFetched;
        if (number < m_previousSavedRecords->getRecordCount()) {
            RETURN_IF_ERROR(
                readSavedRecord(number, *m_currentRecord, *m_previousSavedRecords, m_state.previousFormulasValid));
            taken = !m_currentRecord->isAtEnd();
            m_counters.sourceRecordNumber = number;
        }
    } else if (DSRecordSource* source = chooseRecordSource()) {
        if (const Status status = source->fetch(*m_currentRecord, taken); failed(status))
            return reportError(DataSourceError::fetchingRecord, status);
        startCurrentRecord(taken);
    }
    if (!taken) {
        m_state.endOfData = true;
        m_previousSavedRecords.reset();
        return Status::ok;
    }
    // The record's blocks hold what was fetched; nothing is to be loaded for them.
    m_currentRecord->setPartsLoaded(true);
    ++m_counters.recordsFetched;
    m_counters.highestRecordCount = std::max(m_counters.highestRecordCount, m_counters.recordsFetched);
    if (checkProcessingLimits(m_counters.recordsFetched, false, false))
        m_state.endOfData = true;
    return Status::ok;
}

SRRecordTarget DSDataSource::blocksToFill(DSRecordBuffer& buffer, const SRSavedRecords& records, bool formulas)
{
    SRRecordTarget target;
    target.database =
        std::as_writable_bytes(buffer.storedBlockToFill(StoredBlock::values, records.databaseRecordSize()));
    target.databaseHeld = buffer.savedExpansionHeld();
    if (formulas && records.formulaRecordSize() != 0)
        target.formula =
            std::as_writable_bytes(buffer.storedBlockToFill(StoredBlock::formulas, records.formulaRecordSize()));
    return target;
}

void DSDataSource::zeroUnreadBytes(DSRecordBuffer& buffer, const SRRecordTarget& target)
{
    // The blocks are then as a zeroed block that the read wrote into.
    if (!target.database.empty())
        buffer.zeroStoredBlockFrom(StoredBlock::values, target.databaseFilled);
    if (!target.formula.empty())
        buffer.zeroStoredBlockFrom(StoredBlock::formulas, target.formulaFilled);
}

Status DSDataSource::readSavedRecord(std::uint32_t number, DSRecordBuffer& buffer, SRSavedRecords& records,
                                     bool formulas)
{
    if (&buffer == m_currentRecord.get())
        startCurrentRecord(false);
    SRRecordTarget target = blocksToFill(buffer, records, formulas);
    const Status status = records.getRecord(number, {.database = true, .formula = formulas}, target);
    zeroUnreadBytes(buffer, target);
    buffer.keepSavedExpansion(failed(status) ? 0 : target.databaseExpansion);
    if (failed(status))
        return reportError(DataSourceError::fetchingRecord, status);
    buffer.setPartsLoaded(true);
    // Memo values are read when they are asked for.
    buffer.setMemosLoaded(m_slots.memoCount() == 0);
    buffer.setAtEnd(target.endOfData);
    buffer.setSavedRecordIndex(number);
    return Status::ok;
}

namespace {

/// The most bytes of a value that the formula area holds itself; a longer text goes beside the record.
constexpr std::size_t longestValueInRecord = 512;
/// What stands in the slot of a text that lies beside the record: two zero bytes, then this.
constexpr std::uint32_t longValueMarker = 0xFFFFFFFF;

void setPresence(std::span<std::uint8_t> block, std::uint16_t bit, bool present)
{
    if (bit / 8u >= block.size())
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8u));
    block[bit / 8u] = static_cast<std::uint8_t>(present ? block[bit / 8u] | mask : block[bit / 8u] & ~mask);
}

} // namespace

Status DSDataSource::storeFormulaValue(const DSFieldSlotItem& slot, const DSFieldSlot* place, const ValueBytes& value)
{
    const std::span<const std::uint8_t> area = m_currentRecord->getStoredBlock(StoredBlock::formulas);
    const std::span block(const_cast<std::uint8_t*>(area.data()), area.size());
    const std::uint32_t offset = slot.getByteOffset();
    // A value read before this one was stored is not answered again.
    if (place)
        m_currentRecord->forgetStoredValue(*place);
    setPresence(block, slot.getIndex(), value.get() != nullptr);
    if (!value.get() || offset >= block.size())
        return Status::ok;
    const std::size_t room = block.size() - offset;
    if (value.size() <= longestValueInRecord) {
        copyRecordBytes(block.data() + offset, value.get(), std::min(value.size(), room));
        return Status::ok;
    }
    if (room < sizeof(std::uint16_t) + sizeof longValueMarker)
        return reportError(DataSourceError::preSelectionFormulas, StreamError::invalidData);
    std::memset(block.data() + offset, 0, sizeof(std::uint16_t));
    std::memcpy(block.data() + offset + sizeof(std::uint16_t), &longValueMarker, sizeof longValueMarker);
    const auto* bytes = static_cast<const std::byte*>(value.get());
    m_formulaLongValues.push_back({offset, std::vector<std::byte>(bytes, bytes + value.size())});
    return Status::ok;
}

void DSDataSource::startCurrentRecord(bool fetchedRow)
{
    m_currentRecordIsFetchedRow = fetchedRow;
    m_formulaLongValues.clear();
}

Status DSDataSource::loadCurrentLongValue(DSLongValueHolder& holder, bool& found) const
{
    found = false;
    const RDFieldDefinition* field = holder.getField();
    // A memo's value is read with its record's spilled fields, which the record holds while it is read.
    if (!field || m_slots.memoIndexOf(*field))
        return Status::ok;
    std::span<const std::byte> bytes;
    const auto take = [&](std::uint32_t slotOffset, std::span<const std::byte> value) {
        if (!found && slotOffset == holder.getRecordOffset()) {
            bytes = value;
            found = true;
        }
    };
    if (field->isFormulaField()) {
        for (const LongFormulaValue& value : m_formulaLongValues)
            take(value.slotOffset, value.bytes);
    } else if (m_currentRecordIsFetchedRow && m_databaseSource) {
        for (const SRLongValue& value : m_databaseSource->longValues())
            take(value.slotOffset, value.bytes);
    }
    // Nothing of a row that is not kept yet lies in the saved records: a text that the pass does not hold is none.
    found = found || m_currentRecordIsFetchedRow;
    if (bytes.empty())
        return Status::ok;
    // A text is held with its terminator, as the saved records give it back.
    std::vector<std::byte> text(bytes.begin(), bytes.end());
    if (text.size() < 2 || text[text.size() - 1] != std::byte{0} || text[text.size() - 2] != std::byte{0})
        text.resize(text.size() + 2, std::byte{0});
    holder.setBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    return Status::ok;
}

Status DSDataSource::evaluatePreSelectionFormulas()
{
    m_formulaLongValues.clear();
    if (m_previousSavedRecords && m_state.previousFormulasValid)
        return Status::ok;
    const DSReportState* state = getReportState();
    if (!state)
        return Status::ok;
    if (!m_readingFormulasHeld)
        findReadingFormulas(*state);
    for (ReadingFormula& each : m_readingFormulas) {
        // An item that has come to hold another field since the layout was laid out is taken as it is now.
        if (each.item->getField() != each.formula) {
            each.formula = dynamic_cast<RDFormulaFieldDefinition*>(each.item->getField());
            each.place = each.formula ? state->findFieldSlot(*each.formula) : nullptr;
            each.sameCode = each.variedCode = each.evaluatedCode = each.arithmeticAsked = nullptr;
        }
        if (!each.formula || each.item->getEvaluationTime() != EvaluationTime::whileReadingRecords)
            continue;
        // A fetched row holds each of its fields or its null: a null test of it cannot fail, and a formula that only
        // chooses by such tests between one constant and itself gives the value that it gave at the row before.
        const FLCode* code = m_currentRecordIsFetchedRow ? each.formula->getCode() : nullptr;
        const FLValue* same = code && code != each.variedCode ? code->sameResultForEveryRecord() : nullptr;
        each.variedCode = same ? nullptr : code;
        if (same && code == each.sameCode && *same == each.sameResult) {
            RETURN_IF_ERROR(storeFormulaValue(*each.item, each.place, each.sameValue));
            continue;
        }
        each.sameCode = nullptr;
        if (Status stored; code && storeFieldArithmetic(each, *code, stored)) {
            RETURN_IF_ERROR(stored);
            continue;
        }
        each.evaluatedCode = nullptr;
        if (const Status status = each.formula->evaluate(m_window.get()); failed(status))
            return reportError(DataSourceError::preSelectionFormulas, status);
        each.evaluatedCode = code;
        if (same) {
            each.sameCode = code;
            each.sameResult = *same;
            each.sameValue = each.formula->resultBuffer();
        }
        RETURN_IF_ERROR(storeFormulaValue(*each.item, each.place, each.formula->resultBuffer()));
    }
    return Status::ok;
}

bool DSDataSource::storeFieldArithmetic(ReadingFormula& each, const FLCode& code, Status& status)
{
    // Whether a code is such an arithmetic is found once; whether it still is, on the same fields, at every row, since
    // a formula may be compiled again between two rows.
    if (&code != each.arithmeticAsked) {
        each.arithmeticAsked = &code;
        each.arithmetic.reset();
        if (const std::optional<FLFieldArithmetic> found = FLFieldArithmetic::of(code))
            each.arithmetic.emplace(*found);
    }
    const FLStraightStep* operation = each.arithmetic ? each.arithmetic->operationIn(code) : nullptr;
    if (!operation || &code != each.evaluatedCode || !each.formula->canBeEvaluated() || !m_window ||
        m_window->current() != m_currentRecord.get())
        return false;
    // The fields are read as the straight steps read them at the current record, through the same places.
    const FLFieldArithmetic& arithmetic = *each.arithmetic;
    const void* left = nullptr;
    const void* right = nullptr;
    if (!m_currentRecord->readFixedValue(arithmetic.leftField(), arithmetic.leftHint(code), left) ||
        !m_currentRecord->readFixedValue(arithmetic.rightField(), arithmetic.rightHint(code), right) ||
        !arithmetic.run(*operation, left, right, m_fieldArithmeticResult, m_fieldArithmeticOperand) ||
        !m_fieldArithmeticResult.getFieldValue(each.formula->resultBuffer()))
        return false;
    status = storeFormulaValue(*each.item, each.place, each.formula->resultBuffer());
    return true;
}

void DSDataSource::findReadingFormulas(const DSReportState& state)
{
    const auto& items = state.recurringFormulaSlots();
    const std::uint32_t layout = state.getRecordSlotCounts().layout;
    // A state that numbers no layout has its formulas found for every record; the items are taken only while they
    // are the state's own.
    if (layout != 0 && &state == m_readingFormulasState && layout == m_readingFormulasLayout &&
        std::ranges::equal(items, m_readingFormulas, {}, &std::unique_ptr<DSFieldSlotItem>::get, &ReadingFormula::item))
        return;
    m_readingFormulas.clear();
    for (const auto& item : items) {
        auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(item->getField());
        m_readingFormulas.push_back(
            {.item = item.get(), .formula = formula, .place = formula ? state.findFieldSlot(*formula) : nullptr});
    }
    m_readingFormulasState = &state;
    m_readingFormulasLayout = layout;
}

Status DSDataSource::evaluateSelectionFormula(RDFormulaFieldDefinition* formula, bool& passes)
{
    if (!formula || !passes)
        return Status::ok;
    return formula->evaluateCondition(m_window.get(), passes);
}

Status DSDataSource::evaluateRecordSelection(bool& passes)
{
    return evaluateRecordSelection(passes, getRecordLayout()->getViewTimeSelection());
}

Status DSDataSource::evaluateRecordSelection(bool& passes, RDFormulaFieldDefinition* viewTimeSelection)
{
    passes = true;
    if (m_state.evaluateSelectionLocally)
        if (const Status status = evaluateSelectionFormula(getRecordLayout()->getRecordSelection(), passes);
            failed(status))
            return reportError(DataSourceError::recordSelection, status);
    if (const Status status = evaluateSelectionFormula(viewTimeSelection, passes); failed(status))
        return reportError(DataSourceError::recordSelection, status);
    return Status::ok;
}

bool DSDataSource::hasRecordFilterItems() const
{
    const DSRecordLayout* layout = getRecordLayout();
    if (!layout)
        return false;
    const LevelRange range = layout->getLevelRange();
    return std::ranges::any_of(layout->groupAreaPairs(), [&](const RDGroupAreaPair* group) {
        const auto level = static_cast<std::uint16_t>(group->getGroupLevel());
        const RDGroupOptions& options = group->getGroupOptions();
        return level >= range.first && level <= range.last && options.discardsOthers() && options.getOrderFormula();
    });
}

Status DSDataSource::applyRecordFilterItems(bool& passes)
{
    if (!passes)
        return Status::ok;
    const LevelRange range = getRecordLayout()->getLevelRange();
    for (const RDGroupAreaPair* group : getRecordLayout()->groupAreaPairs()) {
        const auto level = static_cast<std::uint16_t>(group->getGroupLevel());
        const RDGroupOptions& options = group->getGroupOptions();
        RDFormulaFieldDefinition* order = options.getOrderFormula();
        if (level < range.first || level > range.last || !options.discardsOthers() || !order)
            continue;
        FieldValueRef value;
        if (const Status status = m_currentRecord->getFieldValue(*order, value); failed(status))
            return reportError(DataSourceError::recordFilterItems, status);
        const void* bytes = nullptr;
        if (value)
            if (const Status status = value->getValue(bytes); failed(status))
                return reportError(DataSourceError::recordFilterItems, status);
        // The order formula numbers a record that no named group takes with 1 when such records are discarded.
        if (!bytes) {
            passes = false;
        } else {
            const double number = std::trunc(valueToNumber(value->getValueType(), bytes) / numberScale);
            passes = (static_cast<std::int64_t>(number) & 0xFFFF) != GroupOrderValue::discarded;
        }
        if (!passes)
            return Status::ok;
    }
    return Status::ok;
}

Status DSDataSource::evaluateGroupSelection(DSRecordBuffer& record, bool& passes)
{
    passes = true;
    RDFormulaFieldDefinition* formula = getRecordLayout()->getGroupSelection();
    // A formula without code passes every record, as its evaluation would answer: no window is made for it.
    if (!formula || (formula->canBeEvaluated() && !formula->getCode()))
        return Status::ok;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&record, this);
    if (const Status status = formula->evaluateCondition(window.get(), passes); failed(status))
        return reportError(DataSourceError::groupSelection, status);
    return Status::ok;
}

Status DSDataSource::evaluateWithWindow(const DSRecordWindow& window, bool& passes, DSRecordBuffer* previous,
                                        DSRecordBuffer* next)
{
    passes = true;
    RDFormulaFieldDefinition* formula = getRecordLayout()->getGroupSelection();
    if (!formula)
        return Status::ok;
    // The own window is the report's formula context: it shows the caller's records for the evaluation.
    const RefPtr<DSRecordBuffer> ownPrevious(m_window->previous());
    const RefPtr<DSRecordBuffer> ownNext(m_window->next());
    m_window->setCurrent(window.current());
    m_window->setPrevious(previous ? previous : window.previous());
    m_window->setNext(next ? next : window.next());
    Status status;
    {
        const BusyScope busy(*this, m_poll.busyCount, std::nullopt);
        status = formula->evaluateCondition(m_window.get(), passes);
    }
    m_window->setCurrent(m_currentRecord.get());
    m_window->setPrevious(ownPrevious.get());
    m_window->setNext(ownNext.get());
    if (failed(status))
        return reportError(DataSourceError::groupSelection, status);
    return Status::ok;
}

Status DSDataSource::addToTotaller()
{
    if (m_state.totallerComplete)
        return Status::ok;
    if (!m_totaller)
        RETURN_IF_ERROR(createTotaller());
    if (const Status status = m_totaller->addRecord(*m_currentRecord); failed(status))
        return reportError(DataSourceError::addingToTotaller, status);
    return Status::ok;
}

namespace {

/// Fires the alert when its condition holds in the window, which shows the record given, with the message of that
/// moment.
Status fireWhenHolding(DSDataSourceBase& source, RDReportAlert& alert, DSRecordWindow* window, std::uint32_t record)
{
    bool holds = false;
    RETURN_IF_ERROR(alert.getConditionFormula()->evaluateCondition(window, holds));
    if (!holds)
        return Status::ok;
    DSAlertFiring firing{.record = record, .level = alert.getEvaluationLevel(), .message = alert.getDefaultMessage()};
    // An alert whose message formula is empty gives its default message.
    if (RDFormulaFieldDefinition* formula = alert.getMessageFormula(); formula && !formula->getText().empty())
        RETURN_IF_ERROR(formula->evaluateString(window, firing.message));
    alert.setCurrentMessage(firing.message);
    source.addTriggeredAlert(alert, std::move(firing));
    return Status::ok;
}

/// The report's enabled alerts that have a condition, at the record level or at a group level as asked.
std::vector<RDReportAlert*> alertsToEvaluate(DSRecordLayout* layout, bool recordLevel)
{
    std::vector<RDReportAlert*> found;
    if (!layout)
        return found;
    for (const RefPtr<RDReportAlert>& alert : layout->getReportDefinition().alerts())
        if (alert && alert->getConditionFormula() && alert->isEnabled() && alert->isRecordLevel() == recordLevel)
            found.push_back(alert.get());
    return found;
}

} // namespace

Status DSDataSource::fireRecordAlerts(std::uint32_t record)
{
    for (RDReportAlert* alert : alertsToEvaluate(getRecordLayout(), true))
        RETURN_IF_ERROR(fireWhenHolding(*this, *alert, m_window.get(), record));
    return Status::ok;
}

Status DSDataSource::fireGroupAlerts()
{
    const std::vector<RDReportAlert*> alerts = alertsToEvaluate(getRecordLayout(), false);
    if (alerts.empty() || !m_totaller)
        return Status::ok;
    const std::uint32_t records = getRecordCount();
    for (RDReportAlert* alert : alerts) {
        const std::uint16_t level = alert->getEvaluationLevel();
        if (level == 0)
            continue;
        // Each group of the level ends at its last record, where the alert is judged; the next group starts after it.
        for (std::uint32_t record = 0; record < records;) {
            const std::uint32_t last = getGroupLastRecord(record, level);
            std::uint32_t number = last;
            const RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(this);
            RETURN_IF_ERROR(readRecord(number, *buffer, nullptr, false, noRecord, true));
            if (buffer->isAtEnd())
                break;
            const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(buffer.get(), this);
            RETURN_IF_ERROR(fireWhenHolding(*this, *alert, window.get(), last));
            record = last + 1;
        }
    }
    return Status::ok;
}

Status DSDataSource::appendCurrentRecord()
{
    // Each kept record carries its number among the kept records in its last four bytes.
    const std::span<const std::uint8_t> block = m_currentRecord->getStoredBlock(StoredBlock::values);
    if (block.size() >= sizeof(std::uint32_t)) {
        const std::uint32_t number = m_counters.recordsRead;
        std::memcpy(const_cast<std::uint8_t*>(block.data()) + block.size() - sizeof number, &number, sizeof number);
    }
    std::vector<SRLongValue> longValues;
    for (const LongFormulaValue& value : m_formulaLongValues)
        longValues.push_back({value.slotOffset, value.bytes});
    std::span<const SRLongValue> databaseLongValues;
    std::span<const SpilledFieldValue> spilledFields;
    if (m_databaseSource && !m_previousSavedRecords) {
        databaseLongValues = m_databaseSource->longValues();
        spilledFields = m_databaseSource->spilledValues();
    }
    noteBurstingTexts(databaseLongValues, longValues);
    const SRRecordParts parts{.database = std::as_bytes(block),
                              .formula = std::as_bytes(m_currentRecord->getStoredBlock(StoredBlock::formulas)),
                              .databaseLongValues = databaseLongValues,
                              .formulaLongValues = longValues,
                              .spilledFields = spilledFields};
    // Fresh records are sorted within their batch as they come, unless the database delivers them in the report's
    // order, which each batch then keeps without a comparison; recycled ones only when their order is stale.
    const bool keepSorted = (!m_state.sortValid || !m_previousSavedRecords) && !m_state.recordsPreSorted;
    if (const Status status = m_savedRecords->addRecord(parts, keepSorted); failed(status))
        return reportError(DataSourceError::readingLoop, status);
    return Status::ok;
}

void DSDataSource::noteBurstingTexts(std::span<const SRLongValue> databaseValues,
                                     std::span<const SRLongValue> formulaValues)
{
    if (!m_bursting || !m_bursting->areTextsSure())
        return;
    // A record copied from earlier saved records keeps the references of its long texts in its slots.
    const bool unsure =
        m_previousSavedRecords ||
        std::ranges::any_of(databaseValues,
                            [&](const SRLongValue& value) {
                                return m_bursting->indexesTextAt(BurstingSide::database, value.slotOffset);
                            }) ||
        std::ranges::any_of(formulaValues, [&](const SRLongValue& value) {
            return m_bursting->indexesTextAt(BurstingSide::formula, value.slotOffset);
        });
    if (unsure)
        m_bursting->markTextsUnsure();
}

void DSDataSource::reportReadingProgress(DSStatusSink* sink, bool final)
{
    if (!sink)
        return;
    const bool recycling = m_previousSavedRecords != nullptr;
    if (final) {
        sink->showReadingRecords(m_counters.recordsRead, m_counters.recordsFetched, false, recycling);
        sink->setTotal(m_counters.recordsRead);
        sink->setProgress(1, 1);
        return;
    }
    sink->showReadingRecords(m_counters.recordsSelected, m_counters.recordsFetched, false, recycling);
    sink->setTotal(m_counters.highestRecordCount);
    sink->setProgress(m_counters.recordsFetched, m_counters.highestRecordCount);
    noteStatusReported();
}

Status DSDataSource::runFirstPass(DSStatusSink* sink, std::uint32_t stopRecord, const std::uint32_t* stopRequest)
{
    CSTraceScope trace;
    trace.start(L"Regenerating saved records");
    if (!sink)
        sink = getStatusSink();
    if (!getSavedRecords(true)) {
        m_passVariables.reset();
        m_state.formulasValid = m_state.sortValid = false;
        return Status::ok;
    }
    if (!m_previousSavedRecords && !m_state.readingOpen && !isDatabaseDeferred()) {
        bool pushed = false;
        Status status = getReportState() ? getReportState()->isSelectionPushedToServer(pushed) : Status::ok;
        if (succeeded(status)) {
            m_state.evaluateSelectionLocally = !pushed;
            trace.logBool(L"Push record selection to server", pushed);
            status = beginReadingFromDatabase();
        }
        if (failed(status))
            return errorCleanup(reportError(DataSourceError::readingLoop, status));
    }
    // A read from the start counts the alerts anew.
    if (m_counters.recordsRead == 0)
        clearTriggeredAlerts();

    Status status = Status::ok;
    std::optional<DSTimingScope> timing;
    if (DSTimingStatistics* statistics = getManager() ? getManager()->getTimingStatistics() : nullptr)
        timing.emplace(*statistics, TimingCategory::firstPass);
    // What the loop would ask of every record and only the report's analysis changes, which comes before a reading and
    // not within it: whether the database is deferred, which formulas are read, and whether a group discards records.
    const bool deferred = isDatabaseDeferred();
    const bool filtersRecords = !deferred && !m_previousSavedRecords && hasRecordFilterItems();
    RDFormulaFieldDefinition* const viewTimeSelection = deferred ? nullptr : getRecordLayout()->getViewTimeSelection();
    if (const DSReportState* state = getReportState()) {
        findReadingFormulas(*state);
        m_readingFormulasHeld = m_readingFormulasLayout != 0;
    }
    while (!m_poll.cancelled && !m_poll.halted && !m_state.endOfData) {
        if (m_state.stopAtCount && m_counters.recordsRead == m_counters.stopCount) {
            m_state.endOfData = true;
            break;
        }
        if ((stopRecord != 0 && m_counters.recordsRead > stopRecord) || (stopRequest && *stopRequest != 0))
            break;
        // Fetching clears the record for the next one.
        if (status = fetchNextRecord(); failed(status) || m_state.endOfData)
            break;
        m_currentRecord->setRecordNumber(m_counters.recordsRead);

        bool passes = true;
        if (status = evaluatePreSelectionFormulas(); failed(status))
            break;
        if (!deferred) {
            if (status = evaluateRecordSelection(passes, viewTimeSelection); failed(status))
                break;
            if (filtersRecords)
                if (status = applyRecordFilterItems(passes); failed(status))
                    break;
        }
        if (passes) {
            if (status = addToTotaller(); failed(status))
                break;
            if (status = fireRecordAlerts(m_counters.recordsRead); failed(status))
                break;
            ++m_counters.recordsSelected;
            if (status = appendCurrentRecord(); failed(status))
                break;
            ++m_counters.recordsRead;
            ++m_counters.filterIndex;
        } else {
            if (DSReportState* state = getReportState())
                state->noteRecordRejected();
        }
        if (isStatusDue())
            reportReadingProgress(sink, false);
        if (status = checkReadingLimits(deferred); failed(status) || m_state.endOfData)
            break;
        pollForCancel(false);
        if (m_poll.cancelled || m_poll.stopReading) {
            trace.logText(L"Cancelled", L"");
            m_state.endOfData = true;
        }
    }

    m_readingFormulasHeld = false;
    timing.reset();
    if (m_state.endOfData)
        reportReadingProgress(sink, true);
    if (failed(status))
        return errorCleanup(reportError(DataSourceError::readingLoop, status));
    if (m_poll.halted || (m_poll.cancelled && (m_state.twoPasses || m_poll.cancelAborts))) {
        trace.logText(L"halt background processing", L"");
        invalidate(true);
        return Status::ok;
    }
    if (!m_state.endOfData || m_state.savedRecordsValid)
        return Status::ok;
    if (status = finishFirstPass(); failed(status))
        return errorCleanup(reportError(DataSourceError::readingLoop, status));
    return Status::ok;
}

Status DSDataSource::checkReadingLimits(bool deferred)
{
    if (!m_database || m_previousSavedRecords || deferred)
        return Status::ok;
    const ReadingLimits& limits = m_database->getPollCallback().getLimits();
    const auto over = [&](std::uint32_t count, std::uint32_t limit) {
        return limit != 0 && (limits.isExceedingAnError ? count > limit : count >= limit);
    };
    if (!over(m_counters.recordsRead, limits.throughFirstPass) && !over(m_counters.recordsFetched, limits.fromDatabase))
        return Status::ok;
    if (limits.isExceedingAnError)
        return reportError(DataSourceError::processingLimit);
    m_state.endOfData = true;
    return Status::ok;
}

Status DSDataSource::finishFirstPass()
{
    CSTraceScope trace;
    trace.start(L"Finished running the first pass");
    if (m_state.readingOpen)
        RETURN_IF_ERROR(endReadingFromDatabase());
    releasePreviousSavedRecords();
    // The batch writer and the bursting update run behind the saved records; their failures surface here, and a
    // pass whose records were not all written is no pass.
    if (const Status status = m_savedRecords->finishRecords(); failed(status)) {
        ignoreStatus(invalidateSavedRecords(false)); // the failure of the writer is the one to report
        return status;
    }
    m_state.formulasValid = m_state.sortValid = m_state.savedRecordsValid = true;
    m_passVariables = FLFormulaVariableValues::create(*m_formulaVariables, VariableValuesKind::afterReading);
    if (!m_state.totallerComplete) {
        if (!m_totaller)
            RETURN_IF_ERROR(createTotaller());
        if (const Status status = m_totaller->finishTotalling(getStatusSink()); failed(status)) {
            ignoreStatus(invalidateTotaller());
            return status;
        }
    }
    // Records read again are in the Unicode form, whatever the saved data was before.
    if (!isUnicodeConverted())
        endUnicodeConversion();
    if (!m_dataView.buildCursors())
        return reportError(Status::memoryFull);
    m_state.totallerComplete = m_state.firstPassFinished = true;
    return fireGroupAlerts();
}

// The two-pass verdict

void DSDataSource::determineTwoPasses()
{
    CSTraceScope trace;
    trace.start(L"Determine if two passes needed");
    const DSReportState* state = getReportState();
    auto verdict = [&](bool twoPasses, std::wstring_view reason) {
        m_state.twoPasses = twoPasses;
        trace.logText(twoPasses ? L"Two passes are needed" : L"Two passes are NOT needed", reason);
    };
    if (state && state->needsTwoPasses())
        return verdict(true, L"Report state requires two passes");
    if (isDatabaseDeferred() && m_database)
        return verdict(true, L"Using dummy values");
    // Groups sort the records as much as the report's sort fields do; the state's sort keys hold both.
    const bool hasSorts =
        !getRecordLayout()->recordSortFields().empty() || (state && !state->getRecordSortKeys().empty());
    if ((hasSorts || (m_state.savedRecordsValid && !m_state.sortValid)) && !m_state.recordsPreSorted) {
        m_state.twoPasses = true;
        trace.logText(L"Two passes are needed", L"Records require sorting, but are not pre-sorted");
        if (isFirstPassValid())
            return;
        if (isUnicodeConverted() && getLookAheadLevel() == 0)
            return;
        if ((m_state.savedRecordsValid && getSavedRecordCount() != 0) || m_previousSavedRecords) {
            if (m_state.formulasValid && !sharesRecords()) {
                if (m_state.filterValid && !m_state.totallerComplete)
                    return verdict(false, L"Don't know why");
                if (!m_state.filterValid) {
                    m_state.buildFilterInSeparatePass = true;
                    return verdict(false, L"Building filter in separate pass already");
                }
            } else if (!m_state.formulasValid && m_dataView.isSorted() && m_state.sortValid) {
                return verdict(false, L"Sort order matches physical order");
            }
        }
        return;
    }
    verdict(m_state.twoPasses,
            m_state.twoPasses ? L"Report state requires two passes" : L"Nothing forces us to use two passes");
}

namespace {

/// Whether a record sort orders by a number, which the records compare with an absent one as 0 where a database puts
/// its nulls first or last: the rows that it sorts are then not in the report's order.
bool sortsByANumber(const DSRecordLayout* layout)
{
    return layout && std::ranges::any_of(layout->recordSortFields(), [](const RDSortField* sort) {
               const RDFieldDefinition* field = sort ? sort->getField() : nullptr;
               return field && isNumericType(field->getValueType());
           });
}

} // namespace

void DSDataSource::determinePreSorted(bool serverSorts)
{
    // An older file's saved records stand in for the server, which then sorts nothing.
    const bool legacyRecords = getManager() && getManager()->getLegacySavedRecords();
    if (m_previousSavedRecords || legacyRecords)
        m_state.recordsPreSorted = false;
    else
        m_state.recordsPreSorted = serverSorts && !isDatabaseDeferred() && !sortsByANumber(getRecordLayout());
}

// Cancelling and failures

bool DSDataSource::pollForCancel(bool force)
{
    const bool stop = DSDataSourceBase::pollForCancel(force);
    // A stop asked of the query engine is a cancel of this pass, taken once.
    if (!m_database || !m_database->getPollCallback().isStopRequested())
        return stop;
    m_database->getPollCallback().clearStopRequest();
    if (stop || m_poll.cancelled || m_poll.stopReading)
        return stop;
    m_poll.cancelled = true;
    return resolveCancel(false);
}

Status DSDataSource::errorCleanup(Status status)
{
    CSTraceScope trace;
    trace.start(L"Data source doing error cleanup");
    trace.logText(L"Marking first pass as finished", L"");
    trace.logText(L"Halting background processing", L"");
    m_state.firstPassFinished = true;
    m_poll.halted = true;
    m_state.reportChangesHandled = false;
    m_state.buildFilterInSeparatePass = false;
    trace.logText(L"Deleting the last saved records", L"");
    releasePreviousSavedRecords();
    if (m_state.readingOpen)
        if (const Status ending = endReadingFromDatabase(); failed(ending))
            return reportError(DataSourceError::cleaningUp, status);
    setFormulaWindow(true);
    return status;
}

void DSDataSource::endReading()
{
    ignoreStatus(endReadingFromDatabase()); // callers that care end the reading themselves
}

} // namespace zentyr
