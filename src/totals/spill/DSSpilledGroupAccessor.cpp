/*
 * Answers questions about one group of a spilled level from a copy of its record, taken when the
 * accessor is made. Neighbours, children and parents are found through the record numbers the
 * group covers, since each level keeps its groups in one run and not per parent. Child and sibling
 * ranges and the summary values are looked up on demand and kept in the accessor. Where a lookup
 * reaches groups that the totaller has not spilled, its partner, if there is one, answers instead.
 * A null accessor with Status::ok means that there is no such group, while errors are for bad
 * indexes, records and reads.
 */
#include "totals/spill/DSSpilledGroupAccessor.h"

#include "support/buffers/SpareBlock.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/LittleEndian.h"
#include "totals/totallers/DSSubtotaller.h"
#include "totals/totallers/TotallerMessages.h"

namespace zentyr {

namespace {

// Reports the cause first and then groupLookup around it, so that the error chain names both.
Status lookupFailed(Status cause)
{
    return reportError(TotallerError::groupLookup, reportError(cause));
}

// One block for all accessors, sized for exactly this type; the class is final, so no larger
// derived object can ask for it.
SpareBlock spareAccessor(sizeof(DSSpilledGroupAccessor));

} // namespace

void* DSSpilledGroupAccessor::operator new(std::size_t size)
{
    return spareAccessor.take(size);
}

void DSSpilledGroupAccessor::operator delete(void* block, std::size_t size) noexcept
{
    spareAccessor.giveBack(block, size);
}

// groupIndex counts the groups of the whole level, while the last entry of the path counts within
// the parent. Callers must keep the two in step.
DSSpilledGroupAccessor::DSSpilledGroupAccessor(DSSpilledTotaller& totaller, std::uint16_t level,
                                               std::uint32_t groupIndex, const GroupPath& path)
    : DSGroupAccessor(path), m_totaller(totaller), m_level(level), m_groupIndex(groupIndex)
{
    // The parameter hides the method level(), hence the this->. The record is held by value, so
    // later reads of the level's arrays do not disturb it.
    m_record = this->level().groups().at(groupIndex);
}

Status DSSpilledGroupAccessor::getName(std::wstring& name)
{
    return level().readGroupName(m_groupIndex, name);
}

// Both results are emptied first, so a level without group info succeeds with no text and a null
// value.
Status DSSpilledGroupAccessor::getGroupValue(std::wstring& text, ValueBytes& value)
{
    text.clear();
    value.setNull();
    const DSGroupSubtotalInfo* info = level().getGroupInfo();
    if (!info)
        return Status::ok;
    return getGroupValueForRecord(m_totaller.getDataSource(), getFirstPosition(), *info, isOthers(), text, value);
}

// The relative number is counted from m_recordNumberBase: with a base of 100, record 112 is given
// as 12.
std::uint32_t DSSpilledGroupAccessor::getFirstRecordNumber(bool absolute) const
{
    return absolute ? m_record.firstRecordNumber : m_record.firstRecordNumber - m_recordNumberBase;
}

std::uint32_t DSSpilledGroupAccessor::getFirstPosition() const
{
    return level().firstPositionOf(m_record);
}

// In a merged record position() is the index of the first subgroup and summaryOffset that of the
// last, both inclusive: 4 and 5 make two ranges.
std::uint32_t DSSpilledGroupAccessor::getRangeCount() const
{
    return m_record.isMerged() ? m_record.summaryOffset - m_record.position() + 1 : 1;
}

// An unmerged group has a single range and ignores the index. For a merged one an index past the
// end yields position 0 and count 0, not an error.
void DSSpilledGroupAccessor::getRange(std::uint32_t index, std::uint32_t& firstPosition, std::uint32_t& count) const
{
    if (!m_record.isMerged()) {
        firstPosition = m_record.position();
        count = m_record.recordCount;
        return;
    }
    firstPosition = count = 0;
    if (index < getRangeCount()) {
        const SpilledGroupRecord range = level().subgroups().at(m_record.position() + index);
        firstPosition = range.position();
        count = range.recordCount;
    }
}

// A check that fails counts as not excluded, because the caller gets no status.
bool DSSpilledGroupAccessor::isExcluded()
{
    bool excluded = false;
    return succeeded(level().isRecordExcluded(getFirstPosition(), excluded)) && excluded;
}

// Tells only whether there is a deeper level; getChildCount looks for the groups themselves.
bool DSSpilledGroupAccessor::hasChildren()
{
    return m_totaller.getLevel(static_cast<std::uint16_t>(m_level + 1)) != nullptr;
}

// The children are the groups of the next level within this group's record numbers. The range is
// looked up once, so an accessor does not see children that are pushed afterwards.
void DSSpilledGroupAccessor::findChildren()
{
    if (m_childrenKnown)
        return;
    m_childrenKnown = true;
    m_firstChild = m_childCount = 0;
    if (DSSpilledLevel* next = m_totaller.getLevel(static_cast<std::uint16_t>(m_level + 1)))
        next->groups().coverRange(m_record.firstRecordNumber, m_record.recordCount, m_firstChild, m_childCount);
}

// Siblings are the groups of this level within the parent's record numbers. Level 0 has no parent
// and keeps the initial range, first 0 and count 1.
void DSSpilledGroupAccessor::findSiblings()
{
    if (m_siblingsKnown || m_level == 0)
        return;
    DSSpilledLevel& parents = *m_totaller.getLevel(static_cast<std::uint16_t>(m_level - 1));
    const std::uint32_t parent = parents.groups().findByRecordNumber(m_record.firstRecordNumber);
    if (parent == noIndex) {
        // The partner still holds the parent: the siblings so far run from the previous spilled parent's last child.
        m_firstSibling = m_groupIndex;
        m_siblingCount = level().getGroupCount() - m_groupIndex;
        return;
    }
    const SpilledGroupRecord range = parents.groups().at(parent);
    level().groups().coverRange(range.firstRecordNumber, range.recordCount, m_firstSibling, m_siblingCount);
    m_siblingsKnown = true;
}

std::uint32_t DSSpilledGroupAccessor::getChildCount()
{
    findChildren();
    return m_childCount;
}

// The index counts within this group: with m_firstChild 7, child 2 is group 9 of the next level,
// and its path ends in 2.
Status DSSpilledGroupAccessor::getChild(std::uint32_t index, GroupAccessorPtr& child)
{
    child.reset();
    if (index >= getChildCount())
        return lookupFailed(TotallerError::levelOutOfRange);
    child = std::make_unique<DSSpilledGroupAccessor>(m_totaller, static_cast<std::uint16_t>(m_level + 1),
                                                     m_firstChild + index, extendPath(m_path, index));
    return Status::ok;
}

// A record outside this group is an error, but on the last level a record inside it gives
// Status::ok and a null child.
Status DSSpilledGroupAccessor::getChildForRecord(std::uint32_t recordNumber, GroupAccessorPtr& child)
{
    child.reset();
    if (!m_record.holdsRecordNumber(recordNumber))
        return lookupFailed(TotallerError::recordOutOfRange);
    DSSpilledLevel* next = m_totaller.getLevel(static_cast<std::uint16_t>(m_level + 1));
    if (!next)
        return Status::ok;
    findChildren();
    const std::uint32_t found = next->groups().findByRecordNumber(recordNumber);
    // A group before the first child would make the path entry found - m_firstChild wrap around.
    if (found == noIndex || found < m_firstChild)
        return lookupFailed(TotallerError::recordOutOfRange);
    child = std::make_unique<DSSpilledGroupAccessor>(m_totaller, next->getLevel(), found,
                                                     extendPath(m_path, found - m_firstChild));
    return Status::ok;
}

Status DSSpilledGroupAccessor::getNextSibling(GroupAccessorPtr& sibling)
{
    sibling.reset();
    if (m_level == 0)
        return Status::ok;
    findSiblings();
    const std::uint32_t next = m_groupIndex + 1;
    if (next < m_firstSibling + m_siblingCount) {
        sibling = std::make_unique<DSSpilledGroupAccessor>(m_totaller, m_level, next,
                                                           withLastEntry(m_path, next - m_firstSibling));
        return Status::ok;
    }
    if (!m_siblingsKnown && m_totaller.getPartner())
        return m_totaller.getPartner()->getGroupAccessorByPath(withLastEntry(m_path, next - m_firstSibling), sibling);
    return Status::ok;
}

// Null with Status::ok at level 0 and for the first sibling.
Status DSSpilledGroupAccessor::getPreviousSibling(GroupAccessorPtr& sibling)
{
    sibling.reset();
    if (m_level == 0)
        return Status::ok;
    findSiblings();
    // Index 0 is tested first, since 0 - 1 would wrap to a huge number and pass the second test.
    if (m_groupIndex == 0 || m_groupIndex - 1 < m_firstSibling)
        return Status::ok;
    const std::uint32_t previous = m_groupIndex - 1;
    sibling = std::make_unique<DSSpilledGroupAccessor>(m_totaller, m_level, previous,
                                                       withLastEntry(m_path, previous - m_firstSibling));
    return Status::ok;
}

// Unlike getNextSibling this crosses into the next parent. It tries the sibling first and
// otherwise asks for the group by its first record number: after a group of records 10 to 14 that
// is 15.
Status DSSpilledGroupAccessor::getNextGroup(GroupAccessorPtr& group)
{
    RETURN_IF_ERROR(getNextSibling(group));
    if (group || m_level == 0)
        return Status::ok;
    const std::uint32_t next = m_record.firstRecordNumber + m_record.recordCount;
    if (m_groupIndex + 1 < level().getGroupCount())
        return m_totaller.getGroupAccessor(m_level, next, group);
    // The level has no further spilled group, so the next one can only be in memory.
    if (DSTotallerBase* partner = m_totaller.getPartner())
        return partner->getGroupAccessor(m_level, next, group);
    return Status::ok;
}

// The test for record number 0 also keeps the subtraction further down from wrapping.
Status DSSpilledGroupAccessor::getPreviousGroup(GroupAccessorPtr& group)
{
    group.reset();
    if (m_level == 0 || m_record.firstRecordNumber == 0)
        return Status::ok;
    RETURN_IF_ERROR(getPreviousSibling(group));
    if (group)
        return Status::ok;
    return m_totaller.getGroupAccessor(m_level, m_record.firstRecordNumber - 1, group);
}

// The parent is the group one level up that holds this group's first record. A parent not yet
// spilled is asked of the partner, by this path without its last entry.
Status DSSpilledGroupAccessor::getParent(GroupAccessorPtr& parent)
{
    parent.reset();
    if (m_level == 0)
        return Status::ok;
    const auto parentLevel = static_cast<std::uint16_t>(m_level - 1);
    const std::uint32_t index =
        m_totaller.getLevel(parentLevel)->groups().findByRecordNumber(m_record.firstRecordNumber);
    if (index == noIndex) {
        DSTotallerBase* partner = m_totaller.getPartner();
        return partner ? partner->getGroupAccessorByPath(parentPath(m_path), parent) : Status::ok;
    }
    parent = std::make_unique<DSSpilledGroupAccessor>(m_totaller, parentLevel, index, parentPath(m_path));
    return Status::ok;
}

// The caller owns the values. On failure the pointer is null again, so getSummaryResult reads anew
// the next time.
Status DSSpilledGroupAccessor::copySummaryValues(std::unique_ptr<DSSummaryValues>& values)
{
    values = std::make_unique<DSSummaryValues>();
    if (const Status status = level().readSummaries(summaryOffset(), *values, nullptr); failed(status)) {
        values.reset();
        return reportError(TotallerError::groupSummaries, status);
    }
    return Status::ok;
}

// Passes the record along to the level's reader; the values read here last only for this call.
Status DSSpilledGroupAccessor::putSummariesIntoRecord(TotallerRecord& record)
{
    DSSummaryValues values;
    if (const Status status = level().readSummaries(summaryOffset(), values, &record); failed(status))
        return reportError(TotallerError::groupSummaries, status);
    return Status::ok;
}

// The values are read at the first call and kept, so the bytes lent must not be used after the
// accessor is gone.
Status DSSpilledGroupAccessor::getSummaryResult(RDFieldDefinition& summary, const void*& bytes)
{
    bytes = nullptr;
    if (!m_summaries)
        RETURN_IF_ERROR(copySummaryValues(m_summaries));
    return m_summaries->getResultPointer(summary, bytes);
}

// In a merged record the field summaryOffset holds the index of the last subgroup, so it must not
// be used as an offset into the summaries.
std::uint32_t DSSpilledGroupAccessor::summaryOffset() const
{
    if (!m_record.isMerged())
        return m_record.summaryOffset;
    // A merged group's subgroup records carry its summaries' offset.
    return level().subgroups().at(m_record.position()).summaryOffset;
}

// Without group info, and for an Others group, only these fields are filled and the call still
// succeeds.
Status DSSpilledGroupAccessor::createDrillDownParameters(GroupDrillDown& parameters)
{
    parameters = {.level = m_level,
                  .firstRecordNumber = m_record.firstRecordNumber,
                  .recordCount = m_record.recordCount,
                  .path = m_path,
                  .isOthers = isOthers(),
                  .isMerged = m_record.isMerged()};
    const DSGroupSubtotalInfo* info = level().getGroupInfo();
    if (!info || isOthers())
        return Status::ok;
    return fillDrillDownValues(m_totaller.getDataSource(), getFirstPosition(), *info, parameters);
}

// Hierarchy records run parallel to the group records, so one index serves both. Each begins with
// a 16-bit level, followed by the 32-bit child count at byte 2; without a record both are given as
// 0.
std::uint16_t DSSpilledGroupAccessor::getHierarchyLevel() const
{
    const std::byte* record = level().hierarchy().getRecord(m_groupIndex);
    return record ? littleEndian::get16(record) : 0;
}

std::uint32_t DSSpilledGroupAccessor::getHierarchyChildCount() const
{
    const std::byte* record = level().hierarchy().getRecord(m_groupIndex);
    return record ? littleEndian::get32(record + 2) : 0;
}

} // namespace zentyr
