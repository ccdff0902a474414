/*
 * Builds the group tree from incoming records, completes it once the last record is in, and then
 * answers lookups by record number or by group path. Records enter through the report subtotaller,
 * the root, which passes them down the levels. The calls must run in order: init makes the root,
 * addRecord fills the tree, and finishTotalling numbers, sorts and cuts the groups and settles
 * percentages. When a partner is set, finishing ends by handing the tree over and dropping the
 * root, so the methods that use the root test it for null first.
 */
#include "totals/totallers/DSTotaller.h"

#include "support/errors/ErrorChain.h"
#include "totals/crosstab/CrossTabPassTotals.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "totals/totallers/DSMemoryGroupAccessor.h"
#include "totals/totallers/DSSubgroupNode.h"
#include "totals/totallers/DSSubtotaller.h"
#include "totals/totallers/GroupSelection.h"
#include "totals/totallers/TotallerMessages.h"

#include <numeric>

namespace zentyr {

namespace {

// Reports the specific cause first and then groupNotFound on top of it, so a caller sees one
// general error with the detail chained beneath.
Status groupNotFound(Status cause)
{
    return reportError(TotallerError::groupNotFound, reportError(cause));
}

/// Rolls every group's summaries up, deepest first, before groups are ranked by them.
Status rollUpTree(DSSubtotaller& group)
{
    if (DSSubgroupNode* children = group.getChildren())
        for (std::size_t i = 0; i < children->size(); ++i)
            RETURN_IF_ERROR(rollUpTree(children->child(i)));
    // Levels up to and including the first totalled one, and levels that take no records, are
    // passed over, though the recursion has already handled the groups below them. The stop level
    // 0 lets the merge reach the report.
    if (group.getLevel() > group.getTotallerInfo().getFirstTotalledLevel() && group.getSubtotalInfo().takesRecords())
        return group.rollUp(0);
    return Status::ok;
}

bool hasHierarchicalLevel(const DSTotallerInfo& info)
{
    // Group levels count from 1 because level 0 is the report, hence the inclusive upper bound.
    for (std::uint16_t level = 1; level <= info.getGroupCount(); ++level)
        if (info.getGroupInfo(level)->buildsHierarchy())
            return true;
    return false;
}

} // namespace

// The vectors copy the pointers to the server's values, not the values, which must therefore
// outlive their use here.
DSTotaller::DSTotaller(RefPtr<DSTotallerInfo> info, const TotallerSetup& setup)
    : DSTotallerBase(std::move(info), setup.dataSource, setup.recordsInGroupOrder),
      m_serverGroupValues(setup.serverGroupValues.begin(), setup.serverGroupValues.end()),
      m_levelFlags(setup.levelFlags.begin(), setup.levelFlags.end())
{}

DSTotaller::~DSTotaller() = default;

Status DSTotaller::init()
{
    m_levelCounts.fill(0);
    // The report is counted here, so getSubtotallerCount gives 1 for a totaller without groups.
    m_levelCounts[0] = 1;
    m_report = std::make_unique<DSReportSubtotaller>(*this);
    RETURN_IF_ERROR(m_report->init(*this));
    m_passCrossTabs.reset();
    if (m_info->getReportInfo().hasCrossTabs()) {
        auto crossTabs = std::make_shared<CrossTabPassTotals>();
        RETURN_IF_ERROR(crossTabs->prepare(m_info->getReportInfo().getCrossTabs(), m_info->getStringComparison()));
        // Totals that prepare left empty are dropped, so a null m_passCrossTabs is the one test
        // for having nothing to do during the pass.
        if (!crossTabs->isEmpty())
            m_passCrossTabs = std::move(crossTabs);
    }
    return Status::ok;
}

Status DSTotaller::addRecord(TotallerRecord& record)
{
    if (!m_report)
        return Status::notSupported;
    if (m_passCrossTabs)
        RETURN_IF_ERROR(m_passCrossTabs->addRecord(record));
    // The report has no parent and begins with no record, hence noIndex and false.
    return m_report->addRecord(record, noIndex, false);
}

Status DSTotaller::addRecordAt(TotallerRecord& record, std::uint32_t sourcePosition)
{
    m_incomingSourcePosition = sourcePosition;
    // The status is held rather than returned at once, so that the source position is cleared
    // after a failure too and cannot leak into the next plain addRecord.
    const Status status = addRecord(record);
    m_incomingSourcePosition = noIndex;
    return status;
}

// The order of the steps matters: groups must be complete before they are ranked, ranked and cut
// before record numbers are given, and final before percentages are made from them or a partner
// takes them.
Status DSTotaller::finishTotalling(CSStatusSink* sink)
{
    if (!m_report)
        return Status::notSupported;
    m_statusSink = sink;
    if (m_finishGroupsEarly) {
        // No later record follows to close the groups that hold the last one, so they are finished
        // here, before the report.
        if (DSSubgroupNode* children = m_report->getChildren())
            RETURN_IF_ERROR(children->finishLastChain());
        RETURN_IF_ERROR(m_report->finish(true));
    }
    // Records that came out of group order had no final positions while being added; one running
    // counter now gives them out across the whole tree.
    if (!m_recordsInGroupOrder) {
        std::uint32_t running = 0;
        m_report->numberGroups(running);
    }
    if (m_info->needsAllGroups()) {
        RETURN_IF_ERROR(rollUpTree(*m_report));
        if (DSSubgroupNode* children = m_report->getChildren()) {
            std::uint32_t dropped = 0;
            RETURN_IF_ERROR(sortAndSelectGroups(*children, dropped));
            // Records of groups that were cut no longer count. With 100 records of which 30 are
            // dropped the report keeps 70, and the numbering below starts again from 0.
            m_report->setRecordCount(m_report->getRecordCount() - dropped);
            if (hasHierarchicalLevel(*m_info))
                RETURN_IF_ERROR(buildHierarchies(*children));
        }
        std::uint32_t running = 0;
        RETURN_IF_ERROR(m_report->renumberRecords(running));
    }
    if (!m_finishGroupsEarly) {
        // One slot more than the levels including the report: 3 group levels make 5 slots, and the
        // depth passed, 4, is the index of the last.
        std::vector<const DSSummaryValues*> levels(m_info->getGroupCount() + 2u, nullptr);
        RETURN_IF_ERROR(m_report->collectSummaryValues(levels, m_info->getGroupCount() + 1u));
    }
    if (m_passCrossTabs)
        RETURN_IF_ERROR(m_passCrossTabs->finish());
    m_statusSink = nullptr;
    if (m_partner)
        return flushToPartner();
    return Status::ok;
}

Status DSTotaller::flushToPartner()
{
    // The cast relies on the partner being a DSSpilledTotaller. The tree is released whatever the
    // status, so a failed flush cannot be repeated.
    const Status status = flushGroup(static_cast<DSSpilledTotaller&>(*m_partner), *m_report);
    m_report.reset();
    return status;
}

Status DSTotaller::mapRecordNumber(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    info = {};
    // Record numbers start at 0, so with 10 records number 10 is already past the end, which is an
    // answer and not an error. With a partner the count here may not cover all records, so the
    // test is left out.
    if (recordNumber >= getRecordCount() && !m_partner) {
        info.atEnd = true;
        return Status::ok;
    }
    if (!m_report)
        return Status::notSupported;
    return m_report->getRecordGroupInfo(recordNumber, info);
}

Status DSTotaller::addOpenGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    // Unlike mapRecordNumber this does not clear the info, since it adds to what the caller has
    // gathered; without a tree there is nothing to add.
    return m_report ? m_report->getRecordGroupInfo(recordNumber, info) : Status::ok;
}

bool DSTotaller::getGroupName(std::uint16_t level, std::uint32_t recordNumber, GroupPath& path, std::wstring* name)
{
    if (recordNumber >= getRecordCount())
        return false;
    // The report itself has no group name: the call succeeds and leaves path and name untouched.
    if (level == 0)
        return true;
    DSSubtotaller* group = nullptr;
    // An empty report makes findGroup succeed with a null group, so both have to be tested.
    if (failed(findGroup(level, recordNumber, GroupLookup::ordered, group, &path)) || !group)
        return false;
    return !name || succeeded(group->getNameText(*name, false));
}

Status DSTotaller::findGroup(std::uint16_t level, std::uint32_t recordNumber, GroupLookup lookup, DSSubtotaller*& group,
                             GroupPath* path)
{
    group = nullptr;
    if (path)
        *path = {};
    if (!m_report || m_report->getRecordCount() == 0)
        return Status::ok;
    if (level > m_info->getGroupCount())
        return groupNotFound(TotallerError::levelOutOfRange);
    if (recordNumber >= m_report->getRecordCount())
        return groupNotFound(TotallerError::recordOutOfRange);
    DSSubtotaller* current = m_report.get();
    std::array<std::int32_t, GroupPath::maxLevels> entries{};
    // Descends one level a turn, choosing the child that holds the record. If it lies in child 2
    // of the report and in child 0 of that group, level 2 gives the path 2, 0. Level 0 skips the
    // loop and yields the report with an empty path.
    for (std::uint16_t depth = 1; depth <= level; ++depth) {
        DSSubgroupNode* children = current->getChildren();
        const std::uint32_t index = children ? children->findChildByRecord(recordNumber, lookup) : noIndex;
        if (index == noIndex)
            return groupNotFound(TotallerError::recordOutOfRange);
        // Deeper levels are still descended but no longer recorded, so the path is cut at
        // maxLevels while the group found is the right one.
        if (depth <= GroupPath::maxLevels)
            entries[depth - 1u] = static_cast<std::int32_t>(index);
        current = &children->child(index);
    }
    if (path)
        *path = GroupPath(std::span(entries).first(std::min<std::size_t>(level, GroupPath::maxLevels)));
    group = current;
    return Status::ok;
}

Status DSTotaller::findGroupByPath(const GroupPath& path, DSSubtotaller*& group)
{
    group = nullptr;
    if (!m_report || m_report->getRecordCount() == 0)
        return Status::ok;
    if (path.size() > m_info->getGroupCount())
        return groupNotFound(TotallerError::levelOutOfRange);
    DSSubtotaller* current = m_report.get();
    for (const std::int32_t entry : path.numbers()) {
        DSSubgroupNode* children = current->getChildren();
        // Entries are signed, so negative ones are refused before the cast would turn them into
        // huge indexes.
        if (!children || entry < 0 || static_cast<std::size_t>(entry) >= children->size())
            return groupNotFound(TotallerError::levelOutOfRange);
        current = &children->child(static_cast<std::size_t>(entry));
    }
    group = current;
    return Status::ok;
}

Status DSTotaller::getGroupAccessor(std::uint16_t level, std::uint32_t recordNumber, GroupAccessorPtr& accessor,
                                    GroupLookup lookup)
{
    accessor.reset();
    DSSubtotaller* group = nullptr;
    GroupPath path;
    RETURN_IF_ERROR(findGroup(level, recordNumber, lookup, group, &path));
    // For an empty report the accessor stays null although the status is ok; callers must test it.
    if (group)
        accessor = std::make_unique<DSMemoryGroupAccessor>(*this, *group, path);
    return Status::ok;
}

Status DSTotaller::getGroupAccessorByPath(const GroupPath& path, GroupAccessorPtr& accessor)
{
    accessor.reset();
    DSSubtotaller* group = nullptr;
    RETURN_IF_ERROR(findGroupByPath(path, group));
    if (group)
        accessor = std::make_unique<DSMemoryGroupAccessor>(*this, *group, path);
    return Status::ok;
}

std::uint32_t DSTotaller::getSubtotallerCount() const
{
    return std::accumulate(m_levelCounts.begin(), m_levelCounts.end(), std::uint32_t{0});
}

std::uint32_t DSTotaller::getSubtotallerCountAtLevel(std::uint16_t level) const
{
    return level <= maxGroupLevel ? m_levelCounts[level] : 0;
}

void DSTotaller::getTotalsSize(std::uint32_t& count, std::uint64_t& size) const
{
    count = getSubtotallerCount();
    size = 0;
    for (std::uint16_t level = 0; level <= maxGroupLevel; ++level)
        if (const DSSubtotalInfo* info = m_info->getSubtotalInfo(level))
            size += std::uint64_t{m_levelCounts[level]} * info->getSummaries()->size();
}

void DSTotaller::countSubtotaller(std::uint16_t level)
{
    if (level <= maxGroupLevel)
        ++m_levelCounts[level];
}

std::uint32_t DSTotaller::getRecordCount() const
{
    return m_report ? m_report->getRecordCount() : 0;
}

bool DSTotaller::hasNextGroup(std::uint32_t recordNumber, std::uint16_t level)
{
    return level != 0 && m_report && m_report->hasNextGroup(recordNumber, level);
}

bool DSTotaller::shouldSpill(bool reportHasPercentageSummary) const
{
    return m_recordsInGroupOrder && m_info->allowsSpill() && !reportHasPercentageSummary;
}

Status DSTotaller::createSpilledCopy(std::unique_ptr<DSTotallerBase>& copy, CSStatusSink* sink)
{
    copy.reset();
    if (!m_dataSource)
        return reportError(TotallerError::spilledCopy, Status::notSupported);
    auto spilled = std::make_unique<DSSpilledTotaller>(m_info, *m_dataSource);
    // The spilled totals keep the grids of the report's cross-tabs that the pass totalled.
    sharePassCrossTabs(*spilled);
    m_statusSink = sink;
    Status status = spilled->init();
    if (succeeded(status))
        status = spilled->spill(this);
    // Cleared before the status is looked at, so the sink is not kept after a failure either; the
    // copy is handed out only on success.
    m_statusSink = nullptr;
    if (failed(status))
        return reportError(TotallerError::spilledCopy, status);
    copy = std::move(spilled);
    return Status::ok;
}

Status DSTotaller::readRecordAt(std::uint32_t position, TotallerRecord*& record)
{
    record = nullptr;
    if (!m_dataSource)
        return Status::notSupported;
    return m_dataSource->readRecordAt(position, record);
}

const DSSummaryValues* DSTotaller::getServerGroupValues(std::uint16_t level) const
{
    return level < m_serverGroupValues.size() ? m_serverGroupValues[level] : nullptr;
}

bool DSTotaller::levelGathersAllRecords(std::uint16_t level) const
{
    return level < m_levelFlags.size() && m_levelFlags[level] != 0;
}

Status DSTotaller::collectPathSummaries(const GroupPath& path, std::vector<std::unique_ptr<DSSummaryValues>>& values,
                                        std::vector<bool>& isOthers)
{
    values.clear();
    isOthers.clear();
    if (path.empty())
        return Status::ok;
    values.resize(path.size() + 1);
    isOthers.resize(path.size() + 1);
    GroupAccessorPtr accessor;
    RETURN_IF_ERROR(getGroupAccessorByPath(path, accessor));
    // Walks from the named group up to the report, filling from the back. A path of 2 entries has
    // 3 slots: the group goes into slot 2, its parent into 1, the report into 0. In an empty
    // report the accessor is null at once and the slots stay null.
    for (std::size_t k = path.size() + 1; k-- > 0 && accessor;) {
        RETURN_IF_ERROR(accessor->copySummaryValues(values[k]));
        isOthers[k] = accessor->isOthers();
        GroupAccessorPtr parent;
        RETURN_IF_ERROR(accessor->getParent(parent));
        accessor = std::move(parent);
    }
    return Status::ok;
}

Status DSTotaller::getTopGroupName(std::uint32_t index, std::wstring& name)
{
    name.clear();
    DSSubgroupNode* children = m_report ? m_report->getChildren() : nullptr;
    // Having no groups is tested before the range, so any index then gives an empty name and no
    // error.
    if (!children || children->empty())
        return Status::ok;
    if (index >= children->size())
        return groupNotFound(TotallerError::levelOutOfRange);
    return children->child(index).getNameText(name, false);
}

} // namespace zentyr
