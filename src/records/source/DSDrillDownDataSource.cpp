/*
 * Presents one group of another data source's records as a data source of its own, by shifting
 * record numbers. The range, a first record and a count, sits in drill-down parameters that belong
 * either to the parameter set or to the view; m_drillDownParameters points at the current ones.
 * Numbers going out have the first record added, and those coming back have it taken off.
 * Questions about a record's fields and values go to the source that reads, while state and
 * control go one step, to the shared source. The range has to be set before counts and reads mean
 * anything, since without it the view is empty.
 */
#include "records/source/DSDrillDownDataSource.h"

#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSDrillDownParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "totals/totallers/DSGroupAccessor.h"

namespace zentyr {
namespace {

// Which numbers of a drill-down target hold what, as the base makes them.
std::uint32_t recordCountOf(const DSDrillDownParameters* parameters)
{
    // A missing range and a negative number both count as 0, so the cast to unsigned cannot turn
    // -1 into a huge count.
    return parameters ? static_cast<std::uint32_t>(std::max(parameters->getTarget().numberOne, 0)) : 0;
}

std::uint32_t firstRecordOf(const DSDrillDownParameters* parameters)
{
    // numberTwo is the group's first record in the numbering of the shared data source, not of the
    // outermost one.
    return parameters ? static_cast<std::uint32_t>(std::max(parameters->getTarget().numberTwo, 0)) : 0;
}

} // namespace

DSDrillDownDataSource::DSDrillDownDataSource() = default;

DSDrillDownDataSource::DSDrillDownDataSource(DSDataSourceBase& shared, const DSDataSourceParameters& parameters)
    : DSDataSourceBase(shared.getRecordLayout(), &parameters)
{
    // The pointer taken next may be null, when the set brings only a group path;
    // getDrillDownParameters then makes the range on first use.
    setSharedDataSource(&shared);
    m_drillDownParameters = getParameters().getDrillDown();
}

DSDrillDownDataSource::~DSDrillDownDataSource()
{
    // Dependents are told here, while the members of this class still exist; they are gone by the
    // time the base destructor runs.
    notifyDependents(Notice::senderDestroyed);
}

const DSDrillDownParameters* DSDrillDownDataSource::getDrillDownParameters()
{
    if (m_drillDownParameters)
        return m_drillDownParameters;
    if (!getSharedDataSource())
        return nullptr;
    std::unique_ptr<DSDrillDownParameters> made;
    // The qualified name calls the base's own version, without virtual dispatch. A failure is not
    // passed on: the caller gets null and nothing is stored, so the next call tries again.
    if (failed(shared().DSDataSourceBase::getDrillDownParameters(getParameters().getGroupPath(), made)) || !made)
        return nullptr;
    m_ownParameters = std::move(made);
    m_drillDownParameters = m_ownParameters.get();
    return m_drillDownParameters;
}

// A range that is already the view's own stays in use whatever the new set holds. One that came
// from the old set is either copied first or replaced by the new set's.
Status DSDrillDownDataSource::setParameters(const DSDataSourceParameters& parameters)
{
    // The range is read from the parameter set until a refresh or the first use makes one of the view's own; the set
    // is about to be replaced, so keep a copy of the range unless the new set brings one.
    const bool fromSet = m_drillDownParameters && m_drillDownParameters != m_ownParameters.get();
    if (fromSet && !parameters.getDrillDown()) {
        m_ownParameters = std::make_unique<DSDrillDownParameters>(*m_drillDownParameters);
        m_drillDownParameters = m_ownParameters.get();
    }
    RETURN_IF_ERROR(DSDataSourceBase::setParameters(parameters));
    // Where the range came from the old set, the pointer is only compared here, not followed,
    // because the base has replaced that set by now. The new set's range, or null, takes its
    // place.
    if (m_drillDownParameters != m_ownParameters.get() || !m_drillDownParameters)
        m_drillDownParameters = getParameters().getDrillDown();
    return Status::ok;
}

// Without a range, or when the shared source no longer finds the group, the old range stays and
// the result is still ok.
Status DSDrillDownDataSource::refreshGroupRange()
{
    const DSDrillDownParameters* parameters = getDrillDownParameters();
    if (!parameters)
        return Status::ok;
    GroupAccessorPtr group;
    RETURN_IF_ERROR(shared().getGroupNode(parameters->getGroupPath(), group));
    if (!group)
        return Status::ok;
    const std::uint32_t first = group->getFirstRecordNumber(false);
    const std::uint32_t count = group->getRecordCount();
    // An unchanged range keeps its parameter object, so pointers that getDrillDownParameters
    // handed out stay valid.
    if (first == firstRecordOf(parameters) && count == recordCountOf(parameters))
        return Status::ok;
    // The target is copied before the assignment below, which may free the very object that
    // `parameters` points to. The level and the rest of the target carry over; only the two
    // numbers change.
    DrillDownTarget target = parameters->getTarget();
    target.numberOne = static_cast<std::int32_t>(count);
    target.numberTwo = static_cast<std::int32_t>(first);
    m_ownParameters = std::make_unique<DSDrillDownParameters>(target);
    m_drillDownParameters = m_ownParameters.get();
    return Status::ok;
}

Status DSDrillDownDataSource::refreshGroupRanges()
{
    // The outer view goes first because this view's first record is counted within it. The cast
    // gives null at the source that is no view, which ends the recursion.
    if (auto* outer = dynamic_cast<DSDrillDownDataSource*>(getSharedDataSource()))
        RETURN_IF_ERROR(outer->refreshGroupRanges());
    return refreshGroupRange();
}

std::uint32_t DSDrillDownDataSource::absoluteRecordNumber(std::uint32_t number) const
{
    // A view of a group within a view counts from the outer view's first record, and so on out to the records read.
    number = toParentRecordNumber(number);
    // With a first record of 3 here and 10 in the outer view, record 2 becomes 5 and then 15.
    const auto* outer = dynamic_cast<const DSDrillDownDataSource*>(getSharedDataSource());
    return outer ? outer->absoluteRecordNumber(number) : number;
}

std::uint32_t DSDrillDownDataSource::getFirstRecordNumber() const
{
    // This does not make the range: until something has set it, the result is 0.
    return firstRecordOf(m_drillDownParameters);
}

std::uint32_t DSDrillDownDataSource::getSavedRecordCount() const
{
    return recordCountOf(m_drillDownParameters);
}

std::uint32_t DSDrillDownDataSource::getRecordCount() const
{
    // This can exceed the group: 5 records in a shared source of 200 give 200. getSavedRecordCount
    // gives the 5.
    return std::max(getSavedRecordCount(), shared().getRecordCount());
}

// `number` is the view's on entry and on success. With first 10 and count 5, record 2 is read as
// 12 and the last is 14; record 5 would be 15, so the buffer is marked at end.
Status DSDrillDownDataSource::readRecord(std::uint32_t& number, DSRecordBuffer& buffer, DSStatusSink* sink,
                                         bool evaluateGroupSelection, std::uint32_t /*limit*/, bool forward)
{
    const std::uint32_t first = getFirstRecordNumber();
    const std::uint32_t count = getSavedRecordCount();
    std::uint32_t wanted = number + first;
    buffer.setRecordNumber(wanted);
    // The test for 0 must come first: with first 0 and count 0, the unsigned subtraction would
    // wrap and let every number through.
    if (count == 0 || wanted > first + count - 1) {
        buffer.setAtEnd(true);
        return Status::ok;
    }
    const std::uint32_t last = first + count - 1;
    // While the shared source reads, the buffer belongs to it, since the number set in the buffer
    // is in its numbering. The view takes the buffer back before the status is checked, so a
    // failed read returns it too.
    buffer.setDataSource(dynamic_cast<RecordBufferSource*>(&shared()));
    const Status read = shared().readRecord(wanted, buffer, sink, evaluateGroupSelection, last, forward);
    buffer.setDataSource(this);
    RETURN_IF_ERROR(read);
    // `wanted` is passed by reference, so the number is worked out again from what the shared
    // source left in it.
    number = wanted - first;
    buffer.setRecordNumber(number);
    const std::uint16_t level =
        m_drillDownParameters
            ? static_cast<std::uint16_t>(std::max<std::int16_t>(m_drillDownParameters->getTarget().level, 0))
            : 0;
    if (number == 0) {
        buffer.setGroupsBegin(true);
        buffer.setGroupBeginLevel(level);
    }
    // A group of one record gets both marks, as its number is 0 and it is also the last.
    if (wanted >= last) {
        buffer.setGroupsEnd(true);
        buffer.setGroupEndLevel(level);
    }
    return Status::ok;
}

// Passed on to the shared data source

RecordBufferSource& DSDrillDownDataSource::readingSource() const
{
    // Views within views lead out to the one source that reads. The cast is to a reference, so a
    // source that is no RecordBufferSource throws std::bad_cast instead of giving null.
    return dynamic_cast<RecordBufferSource&>(shared().getReadingDataSource());
}

const DSFieldSlot* DSDrillDownDataSource::findFieldSlot(const RDFieldDefinition& field) const
{
    return readingSource().findFieldSlot(field);
}

const DSRecordSlotCounts& DSDrillDownDataSource::getRecordSlotCounts() const
{
    return readingSource().getRecordSlotCounts();
}

NullConversion DSDrillDownDataSource::getNullConversion() const
{
    return readingSource().getNullConversion();
}

RDReportDefinition* DSDrillDownDataSource::getReportDefinition() const
{
    return readingSource().getReportDefinition();
}

DSRecordValues* DSDrillDownDataSource::getSourceRecord()
{
    return readingSource().getSourceRecord();
}

Status DSDrillDownDataSource::loadRecordParts(DSRecordBuffer& buffer, bool database, bool formulas, bool memos)
{
    return readingSource().loadRecordParts(buffer, database, formulas, memos);
}

Status DSDrillDownDataSource::loadLongValue(DSRecordValues& values, DSLongValueHolder& holder)
{
    return readingSource().loadLongValue(values, holder);
}

void DSDrillDownDataSource::freeRecordBlock(std::vector<std::uint8_t>&& block)
{
    readingSource().freeRecordBlock(std::move(block));
}

Status DSDrillDownDataSource::storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t recordNumber,
                                                DSRecordBuffer& buffer)
{
    // The call skips any views in between, so the number has to be taken all the way out, not just
    // one step.
    return readingSource().storeSummaryValue(summary, absoluteRecordNumber(recordNumber), buffer);
}

Status DSDrillDownDataSource::evaluateConstantFormula(RDFormulaFieldDefinition& formula, DSRecordBuffer& buffer,
                                                      DSRecordWindow* window, FieldValueRef& value)
{
    return readingSource().evaluateConstantFormula(formula, buffer, window, value);
}

DBDatabaseDefinition* DSDrillDownDataSource::getDatabaseDefinition() const
{
    return shared().getDatabaseDefinition();
}

SRSavedRecords* DSDrillDownDataSource::getSavedRecords(bool create)
{
    return shared().getSavedRecords(create);
}

DSRecordBuffer* DSDrillDownDataSource::getFormulaRecordBuffer() const
{
    return shared().getFormulaRecordBuffer();
}

FLFormulaVariableValues* DSDrillDownDataSource::getFormulaVariables() const
{
    return shared().getFormulaVariables();
}

DSDataSourceBase& DSDrillDownDataSource::getReadingDataSource()
{
    return shared().getReadingDataSource();
}

Status DSDrillDownDataSource::startBackgroundProcessing(DSStatusSink* sink, std::uint32_t /*stopCount*/,
                                                        bool /*stopAtCount*/)
{
    // The caller's stop count is dropped; the shared source is always asked with 0 and false.
    return shared().startBackgroundProcessing(sink, 0, false);
}

Status DSDrillDownDataSource::continueFirstPass(bool& done, const std::uint32_t* stopRequest)
{
    return shared().continueFirstPass(done, stopRequest);
}

bool DSDrillDownDataSource::isRegenerating() const
{
    return shared().isRegenerating();
}

bool DSDrillDownDataSource::isTwoPass() const
{
    return shared().isTwoPass();
}

bool DSDrillDownDataSource::isComplete() const
{
    return shared().isComplete();
}

bool DSDrillDownDataSource::isFirstPassValid() const
{
    return shared().isFirstPassValid();
}

bool DSDrillDownDataSource::hasRecords(bool includeRegeneration) const
{
    return shared().hasRecords(includeRegeneration);
}

bool DSDrillDownDataSource::areFormulasValid() const
{
    return shared().areFormulasValid();
}

bool DSDrillDownDataSource::areRecordsPreSorted() const
{
    return shared().areRecordsPreSorted();
}

bool DSDrillDownDataSource::isStartingBackgroundProcessing() const
{
    return shared().isStartingBackgroundProcessing();
}

void DSDrillDownDataSource::invalidate(bool deletePrevious)
{
    // This acts on the shared source itself, so other views that read through it are affected as
    // well.
    shared().invalidate(deletePrevious);
}

void DSDrillDownDataSource::setEvaluateRecordSelection(bool evaluate)
{
    shared().setEvaluateRecordSelection(evaluate);
}

bool DSDrillDownDataSource::onUpdate(std::uint32_t message, std::intptr_t parameter)
{
    return shared().onUpdate(message, parameter);
}

Status DSDrillDownDataSource::loadSavedData(DSStatusSink* sink)
{
    return shared().loadSavedData(sink);
}

bool DSDrillDownDataSource::hasSavedData() const
{
    return shared().hasSavedData();
}

std::int32_t DSDrillDownDataSource::getSavedDataDate() const
{
    return shared().getSavedDataDate();
}

std::int32_t DSDrillDownDataSource::getSavedDataTime() const
{
    return shared().getSavedDataTime();
}

const std::wstring& DSDrillDownDataSource::getSavedDataDateText() const
{
    return shared().getSavedDataDateText();
}

void DSDrillDownDataSource::setCancelled(bool cancelled, bool propagate)
{
    // The view's own flag is set before the shared source is told, so it already holds during that
    // call.
    m_poll.cancelled = cancelled;
    shared().setCancelled(cancelled, propagate);
    DSDataSourceBase::setCancelled(cancelled, propagate);
}

void DSDrillDownDataSource::setMayPrompt(bool mayPrompt)
{
    DSDataSourceBase::setMayPrompt(mayPrompt);
    shared().setMayPrompt(mayPrompt);
}

void DSDrillDownDataSource::setStopReading(bool stop)
{
    DSDataSourceBase::setStopReading(stop);
    shared().setStopReading(stop);
}

Status DSDrillDownDataSource::getGroupNode(const GroupPath& path, GroupAccessorPtr& node)
{
    // Asking for the range also makes it if need be, which absoluteRecordNumber below relies on.
    // No range means a null node and ok.
    if (!getDrillDownParameters()) {
        node.reset();
        return Status::ok;
    }
    RETURN_IF_ERROR(shared().getGroupNode(path, node));
    // The base is the view's first record in the outermost numbering: 13 for a first of 3 within a
    // view that starts at 10. It is set after the shared call, so it replaces the base of 10 that
    // the outer view gave the node.
    if (node)
        node->setRecordNumberBase(absoluteRecordNumber(0));
    return Status::ok;
}

Status DSDrillDownDataSource::getGroupNodeAt(std::uint16_t level, std::uint32_t record, GroupAccessorPtr& node)
{
    // The number goes out one step only; a shared source that is itself a view adds its own first
    // record.
    RETURN_IF_ERROR(shared().getGroupNodeAt(level, toParentRecordNumber(record), node));
    if (node)
        node->setRecordNumberBase(absoluteRecordNumber(0));
    return Status::ok;
}

std::uint32_t DSDrillDownDataSource::getGroupLastRecord(std::uint32_t record, std::uint16_t level)
{
    const std::uint32_t last = shared().getGroupLastRecord(toParentRecordNumber(record), level);
    // With first 10, a last record of 14 comes back as 4. A result before the range would wrap
    // below 0, so the record asked about is returned instead.
    return last >= getFirstRecordNumber() ? last - getFirstRecordNumber() : record;
}

Status DSDrillDownDataSource::getGroupValue(std::uint32_t record, RDFieldDefinition& field, FieldValueRef& value)
{
    return shared().getGroupValue(toParentRecordNumber(record), field, value);
}

} // namespace zentyr
