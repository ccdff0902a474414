/*
 * Links a report's data sources into a graph of subreport children, a shared source and a
 * secondary one, with use counts that decide when the manager removes one. Taking a link registers
 * this source as a dependent and adds a use; dropping it undoes both, and onDependencyChanged
 * handles a partner that is destroyed first. Children are aged by pass: renewChildPass starts one,
 * addChild or markChildrenCurrent stamps children with it, and releaseChildren drops those left
 * behind. Alert counts, cancels and record numbers are resolved by walking these links, and the
 * base's part of a saved data source is written and read back here.
 */
#include "records/source/DSDataSourceBase.h"

#include "fields/RDFormulaFieldDefinitionBase.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSource.h"
#include "records/source/SourceMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"
#include "model/RDReportDefinition.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "records/state/DSReportState.h"
#include "model/alerts/RDReportAlert.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSDrillDownParameters.h"
#include "records/source/DSStatusSink.h"
#include "records/window/DSRecordWindow.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <iterator>

namespace zentyr {

// Starts with an empty parameter set, because the level, path and drill-down queries dereference
// m_parameters without a check.
DSDataSourceBase::DSDataSourceBase() : m_parameters(std::make_unique<DSDataSourceParameters>()) {}

// Gives back what this source holds on others: the children, the shared and secondary sources, and
// one reference for each listed alert.
DSDataSourceBase::~DSDataSourceBase()
{
    releaseChildren(ReleaseMode::all);
    setSharedDataSource(nullptr);
    setSecondaryDataSource(nullptr);
    clearTriggeredAlerts();
}

// Keeps a copy, so the caller's set may change or go away afterwards.
Status DSDataSourceBase::setParameters(const DSDataSourceParameters& parameters)
{
    m_parameters = std::make_unique<DSDataSourceParameters>(parameters);
    return Status::ok;
}

// Adopts the new state and clears both poll flags, so a cancel or stop left from the earlier run
// does not end the next one.
Status DSDataSourceBase::onReportChanged(DSReportState& state, const DSReportChangeSet& /*changes*/, bool /*refresh*/)
{
    setReportState(&state);
    m_poll.cancelled = false;
    m_poll.stopReading = false;
    return Status::ok;
}

Status DSDataSourceBase::compileWithParameters(RDFormulaFieldDefinitionBase& formula)
{
    return formula.compile();
}

// Polling

bool DSDataSourceBase::pollForCancel(bool force)
{
    return m_background.poll(force, m_reportDocument);
}

bool DSDataSourceBase::resolveCancel(bool force)
{
    return m_background.resolveCancel(force);
}

void DSDataSourceBase::setCancelled(bool cancelled, bool propagate)
{
    m_poll.cancelled = cancelled;
    // The query engine is asked to stop with the cancel, and told to go on when the cancel is taken back: a stop left
    // asked would cancel the next run at its first poll.
    if (DBDatabaseDefinition* database = getDatabaseDefinition()) {
        if (cancelled)
            database->requestStop();
        else
            database->getPollCallback().clearStopRequest();
    }
    // The nested call passes true again, so the cancel reaches the whole tree below this source
    // and not just its direct children.
    if (propagate)
        for (DSDataSourceBase* child : m_children)
            child->setCancelled(cancelled, true);
}

void DSDataSourceBase::setStatusSink(DSStatusSink* sink)
{
    m_statusSink = RefPtr<DSStatusSink>(sink);
}

// Parameters and paths

bool DSDataSourceBase::hasDrillDownParameters() const
{
    return m_parameters->getDrillDown() != nullptr;
}

// Needs drill-down parameters as well as being the main source. A source without them is therefore
// neither main here nor a drill-down child.
bool DSDataSourceBase::isMainDataSource()
{
    return hasDrillDownParameters() && &getMainDataSource() == this;
}

bool DSDataSourceBase::isDrillDownChild()
{
    return hasDrillDownParameters() && !isMainDataSource();
}

// The group path decides first: a path of two numbers gives level 2, whatever the drill-down
// target says. Without a path the target's level counts, with negative values raised to 0, so -1
// gives 0.
std::uint16_t DSDataSourceBase::getLevel() const
{
    if (const std::size_t depth = m_parameters->getGroupPath().size(); depth != 0)
        return static_cast<std::uint16_t>(depth);
    if (const DSDrillDownParameters* drillDown = m_parameters->getDrillDown())
        return static_cast<std::uint16_t>(std::max<std::int16_t>(drillDown->getTarget().level, 0));
    return 0;
}

namespace {

// Shifts each level of path by the same level of own and keeps the length of path. With own 2, 3
// and sign -1, the path 5, 7, 4 becomes 3, 4, 4: the third level has no offset and stays as it
// was. Levels of own beyond the end of path are ignored.
GroupPath offsetPath(const GroupPath& path, const GroupPath& own, int sign)
{
    std::array<std::int32_t, GroupPath::maxLevels> numbers{};
    const auto in = path.numbers();
    std::ranges::copy(in, numbers.begin());
    const auto offsets = own.numbers();
    for (std::size_t level = 0; level < offsets.size() && level < in.size(); ++level)
        numbers[level] += sign * offsets[level];
    return GroupPath(std::span(numbers).first(in.size()));
}

} // namespace

GroupPath DSDataSourceBase::subtractPathOffsets(const GroupPath& path) const
{
    return offsetPath(path, m_parameters->getGroupPath(), -1);
}

GroupPath DSDataSourceBase::addPathOffsets(const GroupPath& path) const
{
    return offsetPath(path, m_parameters->getGroupPath(), 1);
}

// Children and shared data sources

void DSDataSourceBase::addChild(DSDataSourceBase& child)
{
    // Stamped with the running pass, so that a stale release in this pass spares the child.
    // Nothing checks for duplicates: a child added twice is listed twice and holds a use for each
    // entry.
    child.m_attachedPass = m_passNumber;
    m_children.push_back(&child);
    child.addDependent(*this);
    child.addRef();
}

// Children stamped before this call become stale unless they are added again or marked current.
// Without a report document the number stays as it is, and so no child ages.
void DSDataSourceBase::renewChildPass()
{
    if (m_reportDocument)
        m_passNumber = m_reportDocument->nextSerialNumber();
}

// Carries the present children over into the running pass, which keeps a following stale release
// from dropping them.
void DSDataSourceBase::markChildrenCurrent()
{
    for (DSDataSourceBase* child : m_children)
        child->m_attachedPass = m_passNumber;
}

// Drops children and the uses held on them. A document limits this to the children of that
// document; null means no such limit. In stale mode a child survives when its stamp has reached
// the running pass: in pass 7 a child stamped 5 goes and one stamped 7 stays.
void DSDataSourceBase::releaseChildren(ReleaseMode mode, const RDReportDocument* document)
{
    CSTraceScope trace;
    trace.start(L"Releasing subreport data sources");
    // Runs from the back because erasing an entry shifts those behind it; the indexes still to be
    // visited keep their meaning.
    for (std::size_t index = m_children.size(); index-- > 0;) {
        DSDataSourceBase* child = m_children[index];
        if (document && child->getReportDocument() != document)
            continue;
        if (mode == ReleaseMode::stale && child->m_attachedPass >= m_passNumber)
            continue;
        // All ties are cut before the release at the end, which may let the child's manager remove
        // it. After that call the pointer must not be used.
        child->removeDependent(*this);
        // Cleared only when it points here; a child may have another source as its enclosing one.
        if (child->m_enclosing == this)
            child->m_enclosing = nullptr;
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
        child->release();
    }
}

// The slot owns one use and one dependency on its source. Null empties it, and setting the same
// source again changes nothing, so the counts stay balanced.
void DSDataSourceBase::setSharedDataSource(DSDataSourceBase* shared)
{
    if (m_sharedDataSource == shared)
        return;
    // The slot already shows the new source when the old one is released, so anything that release
    // sets off does not find the old pointer here.
    DSDataSourceBase* old = std::exchange(m_sharedDataSource, shared);
    if (shared && shared == m_secondaryDataSource) {
        // The use that the secondary slot held moves over.
        m_secondaryDataSource = nullptr;
    } else if (shared) {
        shared->addDependent(*this);
        shared->addRef();
    }
    if (old) {
        old->removeDependent(*this);
        old->release(); // its manager may delete it now
    }
}

void DSDataSourceBase::setSecondaryDataSource(DSDataSourceBase* secondary)
{
    if (m_secondaryDataSource == secondary)
        return;
    // Emptied first, since the new source may turn out to be the shared one and then nothing is
    // stored.
    DSDataSourceBase* old = std::exchange(m_secondaryDataSource, nullptr);
    // The shared data source is watched already; the secondary slot then stays empty.
    if (secondary && secondary != m_sharedDataSource) {
        m_secondaryDataSource = secondary;
        secondary->addDependent(*this);
        secondary->addRef();
    }
    if (old) {
        old->removeDependent(*this);
        old->release();
    }
}

// Reacts to the destruction of a linked source by its role: losing the shared source ends this one
// too, losing the secondary one just empties the slot, and a lost child leaves the list. Other
// notices are ignored.
void DSDataSourceBase::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed)
        return;
    if (&sender == m_sharedDataSource) {
        // A data source cannot live without the records that it shows.
        m_sharedDataSource = nullptr;
        notifyDependents(Notice::senderDestroyed);
        // Overrides whatever uses and keeps remain. With the counts at 0 and 1, release() comes
        // down to zero and hands this source to its manager, if it has one.
        m_keepCount = 0;
        m_useCount = 1;
        release();
        // The manager may have deleted this object by now, so no member may be touched after the
        // release.
        return;
    }
    if (&sender == m_secondaryDataSource) {
        m_secondaryDataSource = nullptr;
        return;
    }
    const auto child = std::ranges::find(m_children, &sender);
    if (child == m_children.end())
        return;
    DSDataSourceBase* gone = *child;
    m_children.erase(child);
    gone->removeDependent(*this);
    gone->release();
}

// Alerts

void DSDataSourceBase::addTriggeredAlert(RDReportAlert& alert, DSAlertFiring firing)
{
    // There is one entry per alert, however often it fires, and the entry holds a single
    // reference, taken at the first firing.
    auto listed = std::ranges::find(m_triggeredAlerts, &alert, &TriggeredAlert::alert);
    if (listed == m_triggeredAlerts.end()) {
        m_triggeredAlerts.push_back({&alert, 0, {}});
        alert.addRef();
        // Adding an entry may move the vector's storage, so the iterator is taken afresh.
        listed = std::prev(m_triggeredAlerts.end());
    }
    // A count read back from saved data has no firings to go with it; what is read on counts only from there.
    if (listed->firings.size() == listed->count)
        listed->firings.push_back(std::move(firing));
    // Raised only after the comparison above. A new alert goes from 0 firings and count 0 to 1 and
    // 1; one restored with count 3 and no firings goes to count 4, still with none.
    ++listed->count;
}

bool DSDataSourceBase::isAlertTriggered(const RDReportAlert& alert, bool recurse) const
{
    if (std::ranges::find(m_triggeredAlerts, &alert, &TriggeredAlert::alert) != m_triggeredAlerts.end())
        return true;
    return recurse && std::ranges::any_of(m_children, [&](const DSDataSourceBase* child) {
               return child->isAlertTriggered(alert, true);
           });
}

// An entry here answers alone, and the children are summed only when there is none. With 2 here
// and 3 in a child the result is 2; without an entry here it is 3.
std::uint32_t DSDataSourceBase::getAlertCount(const RDReportAlert& alert, bool recurse) const
{
    const auto listed = std::ranges::find(m_triggeredAlerts, &alert, &TriggeredAlert::alert);
    if (listed != m_triggeredAlerts.end())
        return listed->count;
    std::uint32_t count = 0;
    if (recurse)
        for (const DSDataSourceBase* child : m_children)
            count += child->getAlertCount(alert, true);
    return count;
}

// The position is zero-based and follows the order in which getAlertCount adds up the children.
// Null can come back even for a position below the count, because a restored count has no firings
// behind it.
const DSAlertFiring* DSDataSourceBase::findAlertFiring(const RDReportAlert& alert, std::uint32_t position,
                                                       bool recurse) const
{
    const auto listed = std::ranges::find(m_triggeredAlerts, &alert, &TriggeredAlert::alert);
    if (listed != m_triggeredAlerts.end())
        return position < listed->firings.size() ? &listed->firings[position] : nullptr;
    if (!recurse)
        return nullptr;
    for (const DSDataSourceBase* child : m_children) {
        const std::uint32_t count = child->getAlertCount(alert, true);
        if (position < count)
            return child->findAlertFiring(alert, position, true);
        // Makes the position relative to the next child. With children counting 2 and 3, position
        // 3 passes the first, becomes 1 and finds the second child's firing 1.
        position -= count;
    }
    return nullptr;
}

void DSDataSourceBase::clearTriggeredAlerts()
{
    // The list is emptied before the references are given back, so no entry points to an alert
    // that its release may have ended.
    for (const TriggeredAlert& entry : std::exchange(m_triggeredAlerts, {}))
        entry.alert->release();
}

void DSDataSourceBase::setUnicodeConverted(bool first, bool second)
{
    m_unicodeConverted = first;
    m_unicodeConverted2 = second;
}

} // namespace zentyr

namespace zentyr {

// Gives back one use; a count already at 0 stays there. Removal needs both the use and the keep
// count at 0, and a manager to carry it out, which may delete this object during the call.
void DSDataSourceBase::release()
{
    if (m_useCount > 0)
        --m_useCount;
    if (m_useCount == 0 && m_keepCount == 0 && m_manager)
        m_manager->removeDataSource(*this);
}

Status DSDataSourceBase::evaluatePrintTimeOrder(const RDSection& section, DSRecordWindow& window) const
{
    if (!m_reportState)
        return reportError(Status::notSupported);
    return m_reportState->evaluatePrintTimeOrder(section, window);
}

Status DSDataSourceBase::getFieldSlot(const RDFieldDefinition& field, FieldSlotPlace& place) const
{
    if (!m_reportState)
        return reportError(Status::notSupported);
    return m_reportState->getFieldSlot(field, place);
}

void DSDataSourceBase::setReportState(DSReportState* state)
{
    // The record buffers that remember this source's layout ask for it again.
    renewSlotLayoutsEpoch();
    m_reportState = RefPtr<DSReportState>(state);
}

// The document always follows the layout, so a null layout clears it too, and renewChildPass then
// no longer advances the pass.
void DSDataSourceBase::setRecordLayout(DSRecordLayout* layout)
{
    m_recordLayout = RefPtr<DSRecordLayout>(layout);
    m_reportDocument = layout ? layout->getReportDocument() : nullptr;
}

// Null parameters give an empty set, which keeps m_parameters filled for the methods that
// dereference it.
DSDataSourceBase::DSDataSourceBase(DSRecordLayout* layout, const DSDataSourceParameters* parameters)
    : m_parameters(parameters ? std::make_unique<DSDataSourceParameters>(*parameters)
                              : std::make_unique<DSDataSourceParameters>())
{
    setRecordLayout(layout);
}

// Builds the parameters for opening the group at path in a view of its own. When no group lies
// there, the result is ok with made left null, so callers must test the pointer as well as the
// status.
Status DSDataSourceBase::getDrillDownParameters(const GroupPath& path, std::unique_ptr<DSDrillDownParameters>& made)
{
    made.reset();
    GroupAccessorPtr group;
    if (const Status status = getGroupNode(path, group); failed(status))
        return reportError(DataSourceError::drillDownParameters, status);
    if (!group)
        return Status::ok;
    GroupDrillDown drillDown;
    if (const Status status = group->createDrillDownParameters(drillDown); failed(status))
        return reportError(DataSourceError::drillDownParameters, status);
    // The record engine's reading of the target: the group's level, its record count and its first record among this
    // data source's records (which a drill-down view numbers from its own group's first).
    made = std::make_unique<DSDrillDownParameters>(
        DrillDownTarget{.level = static_cast<std::int16_t>(drillDown.level),
                        .numberOne = static_cast<std::int32_t>(drillDown.recordCount),
                        .numberTwo = static_cast<std::int32_t>(group->getFirstRecordNumber(false)),
                        .groupPath = drillDown.path});
    made->setFieldOne(drillDown.conditionField, drillDown.conditionValue.get());
    made->setFieldTwo(drillDown.secondField, drillDown.secondValue.get());
    return Status::ok;
}

// Builds a readable path, one part per level. With two groups on fields named Region and City, the
// path 2, 1, 4 may read /Region[North]/City[Oslo]/ChildIndex[4]. An empty path gives an empty
// text.
Status DSDataSourceBase::getGroupPathText(std::wstring& text, const GroupPath& path)
{
    text.clear();
    const auto numbers = path.numbers();
    const std::size_t groups = m_recordLayout ? m_recordLayout->groupAreaPairs().size() : 0;
    for (std::size_t level = 1; level <= numbers.size(); ++level) {
        text += L'/';
        const std::int32_t number = numbers[level - 1];
        // Without a layout the group count is 0, so each level takes this branch and the layout is
        // not dereferenced below.
        if (level - 1 >= groups) {
            text += L"ChildIndex[" + std::to_wstring(number) + L']';
            continue;
        }
        RDGroupAreaPair* pair = m_recordLayout->groupAreaPairs()[level - 1];
        RDFieldDefinition* condition = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        text += condition ? condition->getName() : std::wstring();
        text += L'[';
        GroupAccessorPtr group;
        std::wstring name;
        // The first numbers up to this level are the path of the enclosing group at that level.
        // When the group or its name cannot be had, its number stands in and the error is not
        // passed on.
        if (succeeded(getGroupNode(GroupPath(numbers.first(level)), group)) && group && succeeded(group->getName(name)))
            text += name;
        else
            text += std::to_wstring(number);
        text += L']';
    }
    return Status::ok;
}

} // namespace zentyr

// Record 66: the base's part of a stored data source

namespace zentyr {
namespace {

constexpr RecordType baseRecord{.tag = 66, .version = 0x0701, .width = LengthWidth::dword};

} // namespace

// Writes the children, the first flag, the alert names, the second flag and last the alert counts.
// Names and counts are two separate runs in the same order, which readBaseRecords pairs by
// position, so the order of fields must change in both methods together.
Status DSDataSourceBase::writeBaseRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(baseRecord));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_children.size())));
    for (const DSDataSourceBase* child : m_children) {
        const RDReportDocument* document = child->getReportDocument();
        // A child without a document is written under number 0, and one without a manager under
        // the index that stands for none, so each child still takes up its two values.
        RETURN_IF_ERROR(stream.writeLong(document ? document->getSubdocumentNumber() : 0));
        RETURN_IF_ERROR(stream.writeWord(child->getManager() ? child->getManager()->indexOfDataSource(child)
                                                             : DSDataSourceOwner::noDataSourceIndex));
    }
    RETURN_IF_ERROR(stream.writeWord(m_unicodeConverted ? 1 : 0));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_triggeredAlerts.size())));
    for (const TriggeredAlert& entry : m_triggeredAlerts)
        RETURN_IF_ERROR(stream.writeString(entry.alert->getName()));
    RETURN_IF_ERROR(stream.writeWord(m_unicodeConverted2 ? 1 : 0));
    for (const TriggeredAlert& entry : m_triggeredAlerts)
        RETURN_IF_ERROR(stream.writeLong(entry.count));
    return stream.endRecord();
}

// Reads the fields in the order of writeBaseRecords. Those after the children are optional: each
// is read only while the record has bytes left, so a shorter record loads with defaults.
Status DSDataSourceBase::readBaseRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(baseRecord));
    std::uint16_t childCount = 0;
    RETURN_IF_ERROR(stream.readWord(childCount));
    // Children are found only from a main report, whose manager has the subreports' managers.
    const bool findsChildren = m_manager && m_manager->ownsMainReport();
    for (std::uint16_t index = 0; index < childCount; ++index) {
        std::int32_t documentNumber = 0;
        std::uint16_t sourceIndex = 0;
        RETURN_IF_ERROR(stream.readLong(documentNumber));
        RETURN_IF_ERROR(stream.readWord(sourceIndex));
        // The two values are read before this test because the stream must move past them even
        // when no child can be looked up.
        if (!findsChildren)
            continue;
        if (DSDataSourceBase* child =
                m_manager->findSubreportDataSource(static_cast<std::uint32_t>(documentNumber), sourceIndex))
            addChild(*child);
    }
    std::uint16_t word = 0;
    if (stream.moreInRecord() >= sizeof word)
        RETURN_IF_ERROR(stream.readWord(word));
    m_unicodeConverted = word != 0;
    // The second flag takes the value of the first unless the record goes on to give its own.
    m_unicodeConverted2 = m_unicodeConverted;
    std::vector<RDReportAlert*> alerts;
    if (stream.moreInRecord() >= sizeof(std::uint16_t)) {
        std::uint16_t alertCount = 0;
        RETURN_IF_ERROR(stream.readWord(alertCount));
        // The stored list replaces the present one, and the references of the old entries are
        // given back.
        clearTriggeredAlerts();
        RDReportDefinition* report = m_recordLayout ? &m_recordLayout->getReportDefinition() : nullptr;
        for (std::uint16_t index = 0; index < alertCount; ++index) {
            std::wstring name;
            RETURN_IF_ERROR(stream.readString(name));
            RDReportAlert* alert = report ? report->findAlert(name) : nullptr;
            // Unknown names are kept as null to hold their place for the counts. With names A, B,
            // C, where B is unknown, and counts 4, 7, 2, the 7 is read and dropped and C still
            // gets 2.
            alerts.push_back(alert);
            // A name that occurs twice makes one entry with one reference. The count of 1 stands
            // until a stored count replaces it.
            if (alert && !isAlertTriggered(*alert, false)) {
                alert->addRef();
                m_triggeredAlerts.push_back({alert, 1, {}});
            }
        }
    }
    if (stream.moreInRecord() >= sizeof word) {
        RETURN_IF_ERROR(stream.readWord(word));
        m_unicodeConverted2 = word != 0;
    }
    for (RDReportAlert* alert : alerts) {
        // A record that ends early leaves the remaining alerts at count 1.
        if (stream.moreInRecord() < sizeof(std::int32_t))
            break;
        std::int32_t count = 0;
        RETURN_IF_ERROR(stream.readLong(count));
        const auto listed = std::ranges::find(m_triggeredAlerts, alert, &TriggeredAlert::alert);
        // A negative stored count becomes 0 before the unsigned cast, which would otherwise turn
        // it into a huge number.
        if (alert && listed != m_triggeredAlerts.end())
            listed->count = static_cast<std::uint32_t>(std::max(count, 0));
    }
    return stream.closeRecord();
}

// Climbs from a drill-down view through its shared sources to the one that reads the records. The
// number is translated in place at each step, so on return it counts in that reader's records.
// Null when the chain ends early or at another kind of source; the number may have changed even
// then.
DSDataSource* DSDataSourceBase::findRecordReader(std::uint32_t& number)
{
    DSDataSourceBase* source = this;
    while (source && source->getKind() == DSDataSourceKind::drillDown) {
        // Translated before the step up, as it is the view that knows how its numbers map to its
        // parent's.
        number = source->toParentRecordNumber(number);
        source = source->getSharedDataSource();
    }
    return dynamic_cast<DSDataSource*>(source);
}

// For callers that need just the reader: the record number is a throwaway, and a null window or
// one without a data source gives null.
DSDataSource* findRecordReader(const DSRecordWindow* window)
{
    DSDataSourceBase* viewed = window ? window->getDataSource() : nullptr;
    std::uint32_t ignored = 0;
    return viewed ? viewed->findRecordReader(ignored) : nullptr;
}

} // namespace zentyr
