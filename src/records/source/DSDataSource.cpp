/*
 * Keeps the records of a report and serves them to the record buffers, the totaller, the saved
 * records and the formulas, each through an interface of its own. The report state, where there is
 * one, supplies the field slots, record sizes and sort keys that most of this works from. Stored
 * records are reached through getSavedRecords, which can load them first and which chooses between
 * the present list and an earlier one that is still kept. Totals come from the totaller, which in
 * turn reads records back through readRecordAt.
 */
#include "records/source/DSDataSource.h"

#include "database/DBDatabaseDefinition.h"
#include "database/query/DBQueryInfo.h"
#include "document/RDReportDocument.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportOptions.h"
#include "records/bursting/DSBurstingIndexes.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSTempFileCache.h"
#include "records/buffers/DSLongValueHolder.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "records/saved/SRSavedRecords.h"
#include "records/saved/SRSpilledFieldStore.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "records/state/StateMessages.h"
#include "records/saved/SRSortKey.h"
#include "records/window/DSRecordWindow.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "support/files/CSFileBuffer.h"
#include "support/files/CSTempFile.h"
#include "formats/valuetext/PeriodValue.h"
#include "formats/valuetext/PlainValueText.h"
#include "framework/ResourceStrings.h"
#include "model/groups/RDGroupOptions.h"
#include "model/RDReportFormulaInterface.h"
#include "support/NotBuiltYet.h"
#include "support/user/MessageBoxes.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "support/dates/Dates.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSTotallerBase.h"
#include "fields/values/TypedValue.h"

#include <cmath>

namespace zentyr {

// The window is made over the buffer of the current record, so m_currentRecord has to be declared
// before m_window: members are initialised in the order of their declaration, whatever the order
// of this list.
DSDataSource::DSDataSource(DSRecordLayout& layout, DBDatabaseDefinition* database,
                           const DSDataSourceParameters* parameters)
    : DSDataSourceBase(&layout, parameters),
      m_database(database),
      m_formulaVariables(makeRef<FLFormulaVariableValues>(VariableValuesKind::live)),
      m_currentRecord(makeRef<DSRecordBuffer>(this)),
      m_formulaRecord(makeRef<DSRecordBuffer>(this)),
      m_sourceRecord(new DSDataSourceRecord),
      m_window(makeRef<DSRecordWindow>(m_currentRecord.get(), this)),
      m_dataView(*this)
{}

// The caller's pointer is set only when everything has succeeded; until then `made` owns the data
// source and destroys it on an early return. The saved records are made before the given state is
// set, so setReportState finds them there and hands them its sort keys.
Status DSDataSource::create(DSRecordLayout& layout, DBDatabaseDefinition* database,
                            const DSDataSourceParameters* parameters, DSReportState* state,
                            std::unique_ptr<DSDataSource>& dataSource)
{
    std::unique_ptr<DSDataSource> made(new DSDataSource(layout, database, parameters));
    RETURN_IF_ERROR(made->createSavedRecords());
    if (state)
        made->setReportState(state);
    dataSource = std::move(made);
    return Status::ok;
}

DSDataSource::~DSDataSource()
{
    // The dependents are told first, while the members that they may still ask for exist.
    notifyDependents(Notice::senderDestroyed);
    m_queryInfo.reset();
    m_totaller.reset();
    m_currentRecord->clear();
    if (m_state.readingOpen)
        ignoreStatus(endReadingFromDatabase()); // nothing is left to tell of its failure
    m_previousSavedRecords.reset();
    // The window is counted by reference and may outlive this object. It is therefore taken out of
    // the document's formula interface and parted from its data source, so that neither is left
    // with a pointer to what is being destroyed.
    setFormulaWindow(true);
    m_window->setDataSource(nullptr);
}

Status DSDataSource::createSavedRecords()
{
    m_savedRecords = SRSavedRecords::createForLayout(currentLayout(), *this);
    if (!m_savedRecords)
        return reportError(DataSourceError::makingSavedRecords, Status::memoryFull);
    // A new list knows neither the sort keys nor the bursting indexes that the one before it had,
    // so both are given to it here.
    applySortKeys();
    renewBurstingIndexes();
    return Status::ok;
}

void DSDataSource::renewBurstingIndexes()
{
    if (sharesRecords())
        return; // the records and their indexes are the shared data source's
    // The saved records hold the address of a set that is reached through m_bursting. It is
    // withdrawn before m_bursting is reset; the other order would leave them pointing at a
    // destroyed set. Without a state or without saved records the data source then simply has no
    // indexes.
    if (m_savedRecords)
        m_savedRecords->setBurstingIndexes(nullptr);
    m_bursting.reset();
    const DSReportState* state = getReportState();
    if (!state || !m_savedRecords)
        return;
    // The two answers are passed as functions, not as values, so each call tells how things stand
    // at that moment. They capture this object and must not be called after it is gone.
    m_bursting = DSBurstingIndexes::create(*state, stringComparison(),
                                           {.savedDataStreams = [this] { return m_savedDataStreams; },
                                            .holdsUnicodeText = [this] { return isUnicodeConverted(); }});
    if (m_bursting)
        m_savedRecords->setBurstingIndexes(&m_bursting->set());
}

// The slots are rebuilt first, from the new state. With a null state the sort keys and the fields
// of the source record stay as they were, because the last two steps return early.
void DSDataSource::setReportState(DSReportState* state)
{
    DSDataSourceBase::setReportState(state);
    m_slots.rebuild(state);
    applySortKeys();
    resetSourceRecord();
}

void DSDataSource::resetSourceRecord()
{
    m_sourceRecord->setDataSource(this);
    const DSReportState* state = getReportState();
    if (!state)
        return;
    SourceLevelFields fields;
    // Gives null for an item without a field, for a field that the state has no slot for, and for
    // a slot that is not of the source level. The three loops below leave such items out.
    const auto slotOf = [&](const DSFieldSlotItem& item) {
        const DSFieldSlot* slot = item.getField() ? state->findFieldSlot(*item.getField()) : nullptr;
        return slot && slot->kind == FieldSlotKind::sourceLevel ? slot : nullptr;
    };
    for (const auto& item : state->constantFormulaSlots())
        if (const DSFieldSlot* slot = slotOf(*item))
            fields.formulas.push_back(*slot);
    for (const DSFieldSlotItem* item : state->constantDatabaseView())
        if (const DSFieldSlot* slot = slotOf(*item))
            fields.constants.push_back(*slot);
    for (const auto& item : state->specialFieldSlots())
        if (const DSFieldSlot* slot = slotOf(*item))
            fields.specials.push_back(*slot);
    // The source record has two sides. Formulas have one to themselves, while database constants
    // and special fields share the other, so their slot counts and block lengths are added up.
    const StateCounts& counts = state->getCounts();
    fields.formulaSlotCount = static_cast<std::uint16_t>(fields.formulas.size());
    fields.otherSlotCount = static_cast<std::uint16_t>(fields.constants.size() + fields.specials.size());
    fields.formulaBlockLength = counts.constantFormulaLength;
    fields.otherBlockLength = counts.constantDatabaseLength + counts.specialSlotLength;
    // A report state that lays the values out as before keeps them: those read from the saved data among them.
    if (fields == m_sourceRecord->getFields())
        return;
    // The old values were laid out for the old fields, so they go before the fields are replaced;
    // then both sides are set up again for the new layout.
    m_sourceRecord->clear();
    m_sourceRecord->setFields(std::move(fields));
    ignoreStatus(m_sourceRecord->resetSide(DSDataSourceRecord::Side::formulas)); // makes nothing that can fail
    ignoreStatus(m_sourceRecord->resetSide(DSDataSourceRecord::Side::others));
}

DSRecordValues* DSDataSource::getSourceRecord()
{
    return m_sourceRecord.get();
}

void DSDataSource::applySortKeys()
{
    const DSReportState* state = getReportState();
    if (!state)
        return;
    SRSortKeyList keys;
    keys.assign(state->getRecordSortKeys());
    // The report's order of texts, either way, is the locale's by compareStringsEx.
    const bool ignoresCase = getRecordLayout()->getReportDefinition().isCaseInsensitiveCompare();
    keys.setStrings(stringComparison(), ignoresCase ? DWORD{NORM_IGNORECASE} : DWORD{0});
    // The view and the saved records get the same keys, so that both put the records in one order.
    // The saved records may not exist yet; createSavedRecords calls this again once they do.
    m_dataView.setSortKeys(keys);
    if (m_savedRecords)
        m_savedRecords->setSortKeys(keys, true); // sorted records are merged until the pass says they came in order
}

// Only a data source with drill-down parameters answers with the shared one. One that shares
// records without such parameters is its own main data source, and so is one that has the
// parameters but nothing to share.
DSDataSourceBase& DSDataSource::getMainDataSource()
{
    DSDataSourceBase* shared = getSharedDataSource();
    return hasDrillDownParameters() && shared ? *shared : *this;
}

// Counts

std::uint32_t DSDataSource::getSavedRecordCount() const
{
    return m_savedRecords ? m_savedRecords->getRecordCount() : 0;
}

std::uint32_t DSDataSource::getRecordCount() const
{
    // Either number can be behind the other, so the larger one counts: 80 saved and 100 fetched
    // give 100, and 120 saved with none fetched give 120.
    return std::max(getSavedRecordCount(), m_counters.recordsFetched);
}

bool DSDataSource::hasRecords(bool /*includeRegeneration*/) const
{
    // Records of an earlier run that are still kept count too, so this can be true before the new
    // ones are valid.
    return m_state.savedRecordsValid || m_previousSavedRecords != nullptr;
}

bool DSDataSource::isDatabaseDeferred() const
{
    if (!m_database)
        return true;
    const DSDataSourceOwner* manager = getManager();
    return manager && manager->isDatabaseDeferred();
}

std::uint16_t DSDataSource::getLookAheadLevel() const
{
    const DSReportState* state = getReportState();
    return state ? state->getLookAheadLevel(getPlaceholderMode()) : noLookAhead;
}

bool DSDataSource::checkProcessingLimits(std::uint32_t /*count*/, bool /*atEnd*/, bool /*subreport*/)
{
    // The document's processing limits are those of the print job, which keeps none yet.
    return false;
}

// Saved data

SRSavedRecords* DSDataSource::getSavedRecords(bool create)
{
    // Here `create` means loading what is not yet in memory; no new list is made. A failed load
    // gives null, and loadSavedData has by then invalidated the data and reported the error.
    if (create && !hasSavedData() && failed(loadSavedData(nullptr)))
        return nullptr;
    // While reading goes through the data view, the earlier records answer in place of the present
    // list, for as long as they are kept.
    if (m_state.readThroughDataView && m_previousSavedRecords)
        return m_previousSavedRecords.get();
    return m_savedRecords.get();
}

bool DSDataSource::hasSavedData() const
{
    // Totals and records load separately, and both must be there. A data source without saved
    // records needs only its totals.
    return m_state.totallerLoaded && (!m_savedRecords || m_savedRecords->isLoaded());
}

Status DSDataSource::loadSavedData(DSStatusSink* sink)
{
    if (!m_savedRecords || hasSavedData())
        return Status::ok;
    // A failed load of the totals has dropped them already; only a cancel stops the rest.
    const bool recordsLoaded = m_savedRecords->isLoaded();
    // Whether the records were loaded was noted above, because the totals alone can be missing. In
    // that case only they are loaded, and the streams, the view and its cursors stay untouched.
    Status status = loadTotaller(sink ? sink : getStatusSink());
    if (succeeded(status) && !recordsLoaded) {
        status = m_savedRecords->loadStreams();
        // Indexes read with saved data cannot say how they met texts that lay beside their records.
        if (m_bursting)
            m_bursting->markTextsUnsure();
        // The view's saved order and filter: without them a filtered view selects none of the records.
        if (succeeded(status))
            status = m_dataView.loadBulk();
    }
    if (failed(status)) {
        // A load that stops halfway may leave totals without records, or records without their
        // order, so all of it is invalidated before the error is reported.
        invalidate(true);
        return reportError(DataSourceError::loadingSavedData, status);
    }
    if (recordsLoaded)
        return Status::ok;
    if (m_savedRecords->areFormulasInvalid())
        RETURN_IF_ERROR(invalidateFormulas(true));
    // The cursors come last, when the record streams, the view's saved order and the state of the
    // formulas are settled.
    if (!m_dataView.buildCursors())
        return reportError(DataSourceError::loadingSavedData, reportError(Status::memoryFull));
    return Status::ok;
}

Status DSDataSource::flushSavedData()
{
    if (!m_savedRecords || !hasSavedData())
        return Status::ok;
    RETURN_IF_ERROR(m_savedRecords->flushStreamFiles());
    return m_dataView.flushSortIndex();
}

Status DSDataSource::completeSort()
{
    SRSavedRecords* records = hasSavedData() ? m_savedRecords.get() : nullptr;
    // Nothing is left to do when the records are not loaded, when the view keeps them in their
    // stored order, or when the merge has already reached its end.
    if (!records || m_dataView.isIdentity() || m_dataView.isSortComplete())
        return Status::ok;
    const std::uint32_t count = m_dataView.getRecordCount();
    if (count == 0)
        return Status::ok;
    // The merge runs as far as a reader asks: reading the last record takes it to the end.
    std::vector<std::byte> database(records->databaseRecordSize());
    // The bytes read here are thrown away; the read is made only for the merging that it causes.
    // The database part alone is enough for that.
    SRRecordTarget target{.database = database};
    // The saved records record why a read failed (a damaged batch, say); only without a reason is it memory.
    if (!m_dataView.readRecord(count - 1, {.database = true, .formula = false}, target, false)) {
        const Status why = getCurrentErrorCode();
        return failed(why) ? why : reportError(Status::memoryFull);
    }
    return Status::ok;
}

void DSDataSource::setSavedDataTime(std::int32_t date, std::int32_t time)
{
    m_savedDataDate = date;
    m_savedDataTime = time;
    m_savedDataText = formatSavedDataTime(date, time, false);
}

void DSDataSource::releasePreviousSavedRecords()
{
    // Without earlier records nothing changes, and the view keeps its present position and order.
    if (!m_previousSavedRecords)
        return;
    m_previousSavedRecords.reset();
    m_dataView.reset();
    if (m_state.readThroughDataView) {
        m_state.readThroughDataView = false;
        m_dataView.reset();
    }
}

// The formula window

void DSDataSource::setFormulaWindow(bool remove)
{
    RDReportDocument* document = getReportDocument();
    if (!document)
        return;
    FLFormulaInterface& formulas = *document->getFormulaInterface();
    if (remove) {
        // The context is cleared only when this data source has set its window before, which its
        // own flag records. A call to remove a window that was never set leaves the interface
        // alone.
        if (m_state.formulaWindowPushed)
            formulas.exchangeEvaluationContext(nullptr);
        m_state.formulaWindowPushed = false;
        return;
    }
    formulas.exchangeEvaluationContext(m_window.get());
    m_state.formulaWindowPushed = true;
}

Status DSDataSource::compileWithParameters(RDFormulaFieldDefinitionBase& formula)
{
    RDReportDocument* document = getReportDocument();
    FLFormulaInterface* formulas = document ? document->getFormulaInterface() : nullptr;
    if (!formulas)
        return formula.compile();
    // The data source's window is the evaluation context only while the formula compiles. The
    // status is kept and returned after the exchange back, so the outer context returns after a
    // failed compile too.
    DSRecordWindow* const outer = formulas->exchangeEvaluationContext(m_window.get());
    const Status status = formula.compile();
    formulas->exchangeEvaluationContext(outer);
    return status;
}

void DSDataSource::clearCurrentRecords()
{
    m_currentRecord->clear();
    if (m_totallerRecord)
        m_totallerRecord->clear();
}

// RecordBufferSource

const DSFieldSlot* DSDataSource::findFieldSlot(const RDFieldDefinition& field) const
{
    const DSReportState* state = getReportState();
    return state ? state->findFieldSlot(field) : nullptr;
}

const DSRecordSlotCounts& DSDataSource::getRecordSlotCounts() const
{
    // The caller gets a reference, so the empty counts must outlive the call; one static object
    // serves every data source without a state.
    static const DSRecordSlotCounts none;
    const DSReportState* state = getReportState();
    return state ? state->getRecordSlotCounts() : none;
}

NullConversion DSDataSource::getNullConversion() const
{
    const RDReportOptions& options = getRecordLayout()->getReportOptions();
    return {.databaseNullsToDefault = options.convertNullFieldToDefault,
            .otherNullsToDefault = options.convertOtherNullsToDefault};
}

RDReportDefinition* DSDataSource::getReportDefinition() const
{
    return &getRecordLayout()->getReportDefinition();
}

Status DSDataSource::loadRecordParts(DSRecordBuffer& buffer, bool database, bool formulas, bool memos)
{
    SRSavedRecords* records = getSavedRecords(true);
    if (!records)
        return Status::ok;
    // The database part is requested even when only formulas or memos are wanted, because the
    // references to spilled values are read with it. It then goes into the scratch block, and the
    // buffer's own values are not overwritten.
    const SRReadRequest request{.database = true, .formula = formulas, .spilledFields = memos};
    SRRecordTarget target;
    std::vector<std::byte> scratch;
    if (database) {
        target.database =
            std::as_writable_bytes(buffer.allocateStoredBlock(StoredBlock::values, records->databaseRecordSize()));
    } else {
        // The record's references are read again, where its blocks stay as they are.
        scratch.resize(records->databaseRecordSize());
        target.database = scratch;
    }
    if (formulas)
        target.formula =
            std::as_writable_bytes(buffer.allocateStoredBlock(StoredBlock::formulas, records->formulaRecordSize()));
    RETURN_IF_ERROR(records->getRecord(buffer.getSavedRecordIndex(), request, target));
    // A memo's holder learns where its value lies, and reads it when it is asked for.
    for (const SpilledValuePlace& place : target.spilledFields) {
        // The saved place names its field by a number that m_slots gives out. A number without a
        // field, or a field that has no slot in the present state, is passed over.
        const RDFieldDefinition* field = m_slots.memoField(place.fieldId);
        const DSFieldSlot* slot = field ? findFieldSlot(*field) : nullptr;
        if (slot)
            buffer.getMemoHolder(*slot).setSource(place.stream, place.position, place.size);
    }
    return Status::ok;
}

// Looks first in the record being read, then among the saved records: a memo in the spilled-field
// store, any other value among the record's long strings. A value that is found nowhere is no
// error; the holder stays empty and the status is ok.
Status DSDataSource::loadLongValue(DSRecordValues& values, DSLongValueHolder& holder)
{
    if (holder.getBytes() || holder.getGlobalHandle())
        return Status::ok;
    auto* buffer = dynamic_cast<DSRecordBuffer*>(&values);
    if (buffer && buffer == m_currentRecord.get()) {
        // The record being read may not be kept yet, or may hold formula values that the saved records do not.
        bool found = false;
        RETURN_IF_ERROR(loadCurrentLongValue(holder, found));
        if (found)
            return Status::ok;
    }
    SRSavedRecords* records = getSavedRecords(true);
    if (!records || !buffer)
        return Status::ok;
    if (holder.getField() && m_slots.memoIndexOf(*holder.getField())) {
        // A memo lies in the spilled-field store; its place is read with the record.
        const std::uint16_t id = *m_slots.memoIndexOf(*holder.getField());
        // The record is read into a block that is dropped afterwards. Only the list of places that
        // the read fills in is of use here.
        std::vector<std::byte> record(records->databaseRecordSize());
        SRRecordTarget spilled{.database = record};
        RETURN_IF_ERROR(records->getRecord(buffer->getSavedRecordIndex(),
                                           {.database = true, .formula = false, .spilledFields = true}, spilled));
        for (const SpilledValuePlace& place : spilled.spilledFields)
            if (place.fieldId == id) {
                holder.setSource(place.stream, place.position, place.size);
                return holder.load();
            }
        return Status::ok;
    }
    // The references in the record's slots say where its long values lie.
    std::vector<std::byte> database(records->databaseRecordSize());
    std::vector<std::byte> formula(records->formulaRecordSize());
    SRRecordTarget target{.database = database, .formula = formula};
    // Formulas are asked for only when the records have a formula part: with a formula record size
    // of 0 the vector is empty and the request leaves them out.
    RETURN_IF_ERROR(records->getRecord(buffer->getSavedRecordIndex(),
                                       {.database = true, .formula = !formula.empty(), .memoValues = true}, target));
    for (const SRLongString& value : target.longStrings)
        if (value.slotOffset == holder.getRecordOffset()) {
            holder.setBytes(value.bytes.data(), static_cast<std::uint32_t>(value.bytes.size()));
            break;
        }
    return Status::ok;
}

void DSDataSource::freeRecordBlock(std::vector<std::uint8_t>&& block)
{
    block.clear();
}

Status DSDataSource::storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t recordNumber,
                                       DSRecordBuffer& buffer)
{
    // The value is the total of the group of the summary's level that holds the record.
    const int level = summary.getGroupLevel();
    // No totals, or a summary without a group level, gives a null value and not an error.
    if (!m_totaller || level < 0)
        return buffer.setComputedValue(summary, nullptr);
    // The report's own totals hold every record, and are asked for past the last one too: at the last record that
    // the totals hold, which are fewer than were read where a first or last N discards groups.
    const std::uint32_t count = m_totaller->getRecordCount();
    // With 10 records in the totals, 0 to 9 are asked for as they are, and 10 or anything above it
    // becomes 9. Only level 0, the whole report, is treated so; for a group level the number goes
    // on unchanged.
    if (level == 0 && recordNumber >= count) {
        if (count == 0)
            return buffer.setComputedValue(summary, nullptr);
        recordNumber = count - 1;
    }
    GroupAccessorPtr group;
    RETURN_IF_ERROR(m_totaller->getGroupAccessor(static_cast<std::uint16_t>(level), recordNumber, group));
    // The pointer stays null when no group holds the record, and that null is stored too, in place
    // of any value that the buffer had for the summary.
    const void* bytes = nullptr;
    if (group)
        RETURN_IF_ERROR(group->getSummaryResult(summary, bytes));
    return buffer.setComputedValue(summary, bytes);
}

Status DSDataSource::evaluateConstantFormula(RDFormulaFieldDefinition& formula, DSRecordBuffer& buffer,
                                             DSRecordWindow* window, FieldValueRef& value)
{
    // The records of an older file give the values that they were saved with.
    if (const DSLegacySavedRecords* legacy = getManager() ? getManager()->getLegacySavedRecords() : nullptr) {
        std::vector<std::uint8_t> bytes;
        bool present = false;
        // False in `present` means that the formula was saved as null: the answer is then a null
        // value, and the formula is not evaluated. Only a formula that the older records have no
        // value for goes on to the evaluation below.
        if (legacy->constantValue(&formula, bytes, present)) {
            value = present ? makeRef<DSCachedDataValue>(&formula, bytes.data()) : FieldValueRef();
            return Status::ok;
        }
    }
    // Holds the window made here until the end of the call; `window` alone is a plain pointer and
    // would not keep it.
    RefPtr<DSRecordWindow> own;
    if (!window) {
        own = makeRef<DSRecordWindow>(&buffer, this);
        window = own.get();
    }
    RETURN_IF_ERROR(formula.evaluate(window));
    value = formula.resultBuffer().get() ? makeRef<DSCachedDataValue>(&formula, formula.resultBuffer().get())
                                         : FieldValueRef();
    return Status::ok;
}

// SavedRecordsHost

SavedRecordsLayout DSDataSource::currentLayout() const
{
    // A database record is at least 4 bytes long, with or without a state: a length of 0 in the
    // counts becomes 4, and one of 60 stays 60. The formula part has no such minimum and may be 0.
    const DSReportState* state = getReportState();
    if (!state)
        return {.databaseRecordSize = 4};
    const StateCounts& counts = state->getCounts();
    return {.databaseRecordSize = std::max<std::uint32_t>(counts.databaseLength, 4),
            .formulaRecordSize = counts.recurringFormulaLength,
            .databaseSpilledFieldCount = m_slots.memoCount(),
            .unsorted = getRecordLayout()->recordSortFields().empty()};
}

std::span<const MemoField> DSDataSource::memoFields(MemoList list) const
{
    return m_slots.memoFields(list);
}

std::span<const ItemField> DSDataSource::textFields(RegionKind records) const
{
    return m_slots.textFields(records);
}

StreamDocument* DSDataSource::document()
{
    return getReportDocument();
}

StringComparison DSDataSource::stringComparison() const
{
    return getRecordLayout()->getReportDefinition().getStringComparison();
}

// SpillStreamSource, over the temporary files of the record layout

namespace {

// Types without a case of their own give none. The spilled totals have a kind of temporary file as
// well, but they come by it through getSpillStream and not through this mapping.
TempFileKind tempFileKindOf(SpillStreamType type)
{
    switch (type) {
    case SpillStreamType::databaseRecords: return TempFileKind::savedRecords;
    case SpillStreamType::recordIndex: return TempFileKind::recordIndex;
    case SpillStreamType::formulaRecords: return TempFileKind::formulaRecords;
    case SpillStreamType::memoValues: return TempFileKind::memoValues;
    case SpillStreamType::mergedOrder: return TempFileKind::mergedOrder;
    case SpillStreamType::databaseLongStrings: return TempFileKind::databaseLongStrings;
    case SpillStreamType::formulaLongStrings: return TempFileKind::formulaLongStrings;
    default: return TempFileKind::none;
    }
    return TempFileKind::none;
}

} // namespace

CSFileBase* DSDataSource::openStream(SpillStreamType type, std::uint32_t& length)
{
    CSFileBase* access = nullptr;
    CSTempFile* file = getRecordLayout()->getTempFileCache().getFile(tempFileKindOf(type), access);
    // Both the file and the access to it are needed. On null `length` keeps the caller's value, so
    // it may be read only when a stream was given.
    if (!file || !access)
        return nullptr;
    length = static_cast<std::uint32_t>(access->getLength());
    return access;
}

void DSDataSource::releaseStream(CSFileBase& /*stream*/, bool /*discard*/)
{
    // The cache keeps its files for the run and removes them with the layout.
}

bool DSDataSource::keepsClosedStreams() const
{
    return getRecordLayout()->getTempFileCache().keepsFiles();
}

// TotallerDataSource

Status DSDataSource::readRecordAt(std::uint32_t position, TotallerRecord*& record)
{
    // One buffer, made on first use, serves every position. A record handed out earlier therefore
    // shows the new one after the next call, and whoever needs two at once must copy what it wants
    // from the first.
    if (!m_totallerRecord)
        m_totallerRecord = makeRef<DSRecordBuffer>(this);
    m_totallerRecord->clear();
    // Asked without loading: loadSavedData loads the totals too, and a read on behalf of the
    // totals must not set that off.
    SRSavedRecords* records = getSavedRecords(false);
    if (!records)
        return reportError(DataSourceError::readingRecord, Status::notSupported);
    RETURN_IF_ERROR(readReportRecord(position, *m_totallerRecord, *records));
    m_totallerRecord->setRecordNumber(position);
    record = m_totallerRecord.get();
    return Status::ok;
}

Status DSDataSource::getGroupNameText(const RDGroupOptions& options, TotallerRecord& record, std::wstring& text)
{
    // The record must be a DSRecordBuffer, as those from readRecordAt are. The same holds for the
    // other methods here that take a TotallerRecord.
    auto& buffer = static_cast<DSRecordBuffer&>(record);
    RDFieldDefinition* field = options.getConditionField();
    if (!field)
        return Status::notSupported;
    return buffer.getGroupNameText(*field, options, text);
}

namespace {

/// The value that stands for a group: for a date or time grouped by a period, the period's first value.
ValueBytes groupValueOf(const RDGroupOptions& options, const RDFieldDefinition& field, const void* bytes)
{
    ValueBytes value;
    if (!bytes)
        return value;
    const ValueType type = field.getValueType();
    // Condition 0 means no period, and the value is then copied as it is. The same happens when
    // the period gives no value, so a null result means that the field itself was null.
    if (isDateOrTimeType(type) && options.getGroupCondition() != 0) {
        value = periodValue(bytes, type, static_cast<Period>(options.getGroupCondition()));
        if (!value.isNull())
            return value;
    }
    copyFieldValueBytes(value, bytes, field);
    return value;
}

} // namespace

Status DSDataSource::formatGroupNameText(const RDGroupOptions& options, const void* value1, const void* value2,
                                         std::wstring& text)
{
    text.clear();
    const RDFieldDefinition* field = options.getConditionField();
    // A null first value leaves the text empty, even if a second one is given.
    if (!field || !value1)
        return Status::ok;
    if (options.getSortDirection() == SortDirection::specified && options.getSpecifiedGroups()) {
        // The first value is the number that the order formula gives the group: a named group and the one group of
        // the other records are named by it. Where the others keep their own groups, such a record's group is named
        // by its own value, the second (none where that is null).
        if (!value2 || !options.keepsOthersInOwnGroups()) {
            const RDFieldDefinition* order = options.getOrderFormula();
            // The order formula's value is a number scaled by numberScale, so a stored value of 3
            // times numberScale leads to the name of order value 3. Any fraction is cut off, and a
            // number without a name gives an empty text.
            const double number = valueToNumber(order ? order->getValueType() : ValueType::number, value1);
            text = options.nameOfOrderValue(static_cast<int>(std::trunc(number / numberScale))).value_or(L"");
            return Status::ok;
        }
        value1 = value2;
    }
    // The value goes through the same step as in getGroupNameValue, so a group's text and its
    // value stand for the same period.
    const ValueBytes value = groupValueOf(options, *field, value1);
    formatValueAsText(field->getValueType(), value.get(), text);
    return Status::ok;
}

Status DSDataSource::getGroupNameValue(const RDGroupOptions& options, TotallerRecord& record, RDFieldDefinition* field,
                                       std::wstring& text, ValueBytes& value)
{
    // Set to null first, so that no value of an earlier call remains when there is no field or
    // when a step below fails.
    value.setNull();
    RETURN_IF_ERROR(getGroupNameText(options, record, text));
    if (!field)
        return Status::ok;
    FieldValueRef fieldValue;
    RETURN_IF_ERROR(static_cast<DSRecordBuffer&>(record).getFieldValue(*field, fieldValue));
    const void* bytes = nullptr;
    if (fieldValue)
        RETURN_IF_ERROR(fieldValue->getValue(bytes));
    value = groupValueOf(options, *field, bytes);
    return Status::ok;
}

Status DSDataSource::evaluateCondition(RDFormulaFieldDefinition& formula, TotallerRecord& record, bool& result)
{
    // The formula needs a window over the given record; m_window looks at the current record,
    // which may be another one.
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(static_cast<DSRecordBuffer*>(&record), this);
    return formula.evaluateCondition(window.get(), result);
}

Status DSDataSource::evaluateFormulas(std::span<RDFormulaFieldDefinitionBase* const> formulas, TotallerRecord& record)
{
    if (formulas.empty())
        return Status::ok;
    auto& buffer = static_cast<DSRecordBuffer&>(record);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&buffer, this);
    // The first failure ends the loop: formulas before it keep their new values in the buffer, and
    // those after it are not evaluated.
    for (RDFormulaFieldDefinitionBase* formula : formulas) {
        Status status = formula->evaluate(window.get());
        if (succeeded(status))
            status = buffer.setComputedValue(*formula, formula->resultBuffer().get());
        if (failed(status)) {
            ignoreStatus(buffer.setComputedValue(*formula, nullptr)); // Null: what was there is of another record.
            return reportError(StateError::printTimeFormula, status);
        }
    }
    return Status::ok;
}

Status DSDataSource::getSpillStream(CSFileBase*& stream)
{
    // The file comes from the cache of the record layout, and getFile also sets `stream`. A file
    // without access to it counts as a failure too.
    CSTempFile* file = getRecordLayout()->getTempFileCache().getFile(TempFileKind::spilledTotals, stream);
    return file && stream ? Status::ok : reportError(Status::noSystemResources);
}

bool DSDataSource::enciphersStreams() const
{
    const RDReportDocument* document = getReportDocument();
    return document && const_cast<RDReportDocument*>(document)->streamSettings().encryptOnSave;
}

const CipherKey& DSDataSource::getStreamKey() const
{
    const RDReportDocument* document = getReportDocument();
    // Without a document the key comes from installationStreamKey, while enciphersStreams answers
    // false. The result is a reference, so the document must live for as long as the key is used.
    return document ? const_cast<RDReportDocument*>(document)->streamSettings().key : installationStreamKey();
}

// Groups

Status DSDataSource::getGroupNode(const GroupPath& path, GroupAccessorPtr& node)
{
    // Without totals the status is ok and the node null, so a caller has to test both, as
    // getGroupLastRecord does.
    node.reset();
    return m_totaller ? m_totaller->getGroupAccessorByPath(path, node) : Status::ok;
}

Status DSDataSource::getGroupNodeAt(std::uint16_t level, std::uint32_t record, GroupAccessorPtr& node)
{
    node.reset();
    return m_totaller ? m_totaller->getGroupAccessor(level, record, node) : Status::ok;
}

std::uint32_t DSDataSource::getGroupLastRecord(std::uint32_t record, std::uint16_t level)
{
    GroupAccessorPtr group;
    // When the group cannot be found or is empty, the record is treated as a group of its own and
    // is its own last record.
    if (failed(getGroupNodeAt(level, record, group)) || !group || group->getRecordCount() == 0)
        return record;
    // The first number and the count give the last record: a group that starts at 12 and holds 5
    // records ends at 16.
    return group->getFirstRecordNumber() + group->getRecordCount() - 1;
}

Status DSDataSource::getGroupValue(std::uint32_t record, RDFieldDefinition& field, FieldValueRef& value)
{
    value.reset();
    if (!m_totaller)
        return Status::ok;
    // The record is read into a buffer of its own, so neither the current record nor the
    // totaller's changes. Without totals nothing is read, and the value stays null with an ok
    // status.
    RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(this);
    std::uint32_t number = record;
    RETURN_IF_ERROR(readRecord(number, *buffer, nullptr, false, noRecord, true));
    return buffer->getFieldValue(field, value);
}

bool DSDataSource::confirmUsePartialData()
{
    const std::wstring caption = loadString(DataSourceText::usePartialDataCaption);
    const std::wstring question = loadString(DataSourceText::usePartialDataQuestion);
    // Every result other than IDYES counts as No. DSBackgroundPoll::resolveCancel asks this during
    // a two-pass report; a Yes there turns the cancel into an end of reading that keeps the
    // records read so far.
    return showMessageBox(nullptr, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace zentyr
