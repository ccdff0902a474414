/*
 * Answers questions about one group from its subtotaller and makes new accessors for the groups
 * around it. Without a partner, the children and siblings come straight from the nodes in memory.
 * With one, a group's children are the spilled ones followed by those in memory, and
 * countSpilledChildren must have run before an index is translated between the two. Steps that
 * leave the parent go back through the totaller, by record number or by path.
 */
#include "totals/totallers/DSMemoryGroupAccessor.h"

#include "support/errors/ErrorChain.h"
#include "totals/spill/DSSpilledGroupAccessor.h"
#include "totals/totallers/DSSubgroupNode.h"
#include "totals/totallers/TotallerMessages.h"

namespace zentyr {

namespace {

// The cause is reported first, because its result is an argument of the groupNotFound report.
Status childNotFound(Status cause)
{
    return reportError(TotallerError::groupNotFound, reportError(cause));
}

// The cast relies on the partner of an in-memory totaller being a spilled one. Without a partner
// the result is null, which callers have to test.
DSSpilledTotaller* spilledPartner(const DSTotaller& totaller)
{
    return static_cast<DSSpilledTotaller*>(totaller.getPartner());
}

} // namespace

DSMemoryGroupAccessor::DSMemoryGroupAccessor(DSTotaller& totaller, DSSubtotaller& group, const GroupPath& path)
    : DSGroupAccessor(path), m_totaller(totaller), m_group(group)
{}

Status DSMemoryGroupAccessor::getName(std::wstring& name)
{
    return m_group.getNameText(name, false);
}

Status DSMemoryGroupAccessor::getGroupValue(std::wstring& text, ValueBytes& value)
{
    // Cleared before the level is looked at, so the report gives an empty text and a null value.
    // The cast below holds only for groups under the report.
    text.clear();
    value.setNull();
    if (m_group.getLevel() == 0)
        return Status::ok;
    return static_cast<DSGroupSubtotaller&>(m_group).getGroupValue(text, value);
}

std::uint32_t DSMemoryGroupAccessor::getFirstRecordNumber(bool absolute) const
{
    const std::uint32_t first = m_group.getFirstRecordNumber();
    // With a base of 100, record 120 is given as 20. The numbers are unsigned, so the base must
    // not lie beyond the group's first record.
    return absolute ? first : first - m_recordNumberBase;
}

std::uint32_t DSMemoryGroupAccessor::getRangeCount() const
{
    return m_group.isMerged()
               ? static_cast<std::uint32_t>(static_cast<DSMergedGroupSubtotaller&>(m_group).getRanges().size())
               : 1;
}

void DSMemoryGroupAccessor::getRange(std::uint32_t index, std::uint32_t& firstPosition, std::uint32_t& count) const
{
    if (m_group.isMerged()) {
        const auto& ranges = static_cast<DSMergedGroupSubtotaller&>(m_group).getRanges();
        // Beyond the last range a merged group gives an empty range at 0. For any other group the
        // index is ignored and the whole group is its one range.
        if (index < ranges.size()) {
            firstPosition = ranges[index].first;
            count = ranges[index].count;
            return;
        }
        firstPosition = count = 0;
        return;
    }
    firstPosition = m_group.getFirstPosition();
    count = m_group.getRecordCount();
}

bool DSMemoryGroupAccessor::hasChildren()
{
    return getChildCount() != 0;
}

// Finds the children that have left memory: they cover the records from the group's first up to
// the first one of the first child still in memory. If the group starts at record 100 and that
// child at 160, the spilled level is asked for the groups that cover 60 records from 100 on.
void DSMemoryGroupAccessor::countSpilledChildren()
{
    if (m_spillCounted)
        return;
    // Set before the early returns, so that finding no spilled children is remembered as well. The
    // counts then stay as they are for the life of the accessor.
    m_spillCounted = true;
    m_spillFirstIndex = m_spilledChildCount = 0;
    DSSubgroupNode* children = m_group.getChildren();
    DSSpilledTotaller* spilled = spilledPartner(m_totaller);
    // Emptiness has to be ruled out before child(0) is read below.
    if (!children || children->empty() || !spilled)
        return;
    const std::uint32_t first = m_group.getFirstRecordNumber();
    const std::uint32_t inMemory = children->child(0).getFirstRecordNumber();
    // The first child is still in memory, so none was spilled before it.
    if (inMemory == first)
        return;
    // The path has one entry for each level, so the children's level is one more than its size.
    if (DSSpilledLevel* level = spilled->getLevel(static_cast<std::uint16_t>(m_path.size() + 1)))
        level->groups().coverRange(first, inMemory - first, m_spillFirstIndex, m_spilledChildCount);
}

std::uint32_t DSMemoryGroupAccessor::getChildCount()
{
    DSSubgroupNode* children = m_group.getChildren();
    if (!children)
        return 0;
    if (!m_totaller.getPartner())
        return static_cast<std::uint32_t>(children->size());
    countSpilledChildren();
    return m_spilledChildCount + static_cast<std::uint32_t>(children->size());
}

Status DSMemoryGroupAccessor::getChild(std::uint32_t index, GroupAccessorPtr& child)
{
    child.reset();
    // Besides bounding the index, this call fills the spill counts used below. It also proves that
    // there is a child node, since without one the count is 0.
    if (index >= getChildCount())
        return childNotFound(TotallerError::levelOutOfRange);
    DSSubgroupNode& children = *m_group.getChildren();
    const GroupPath path = extendPath(m_path, index);
    if (!m_totaller.getPartner()) {
        child = std::make_unique<DSMemoryGroupAccessor>(m_totaller, children.child(index), path);
        return Status::ok;
    }
    // With 3 spilled children, index 3 is child 0 in memory, and index 1 is the second group from
    // m_spillFirstIndex on in the spilled level. The path keeps the index among all children in
    // both cases.
    if (index >= m_spilledChildCount) {
        child = std::make_unique<DSMemoryGroupAccessor>(m_totaller, children.child(index - m_spilledChildCount), path);
        return Status::ok;
    }
    child = std::make_unique<DSSpilledGroupAccessor>(
        *spilledPartner(m_totaller), static_cast<std::uint16_t>(getLevel() + 1), m_spillFirstIndex + index, path);
    return Status::ok;
}

Status DSMemoryGroupAccessor::getChildForRecord(std::uint32_t recordNumber, GroupAccessorPtr& child)
{
    child.reset();
    // A record outside the group is an error, whereas a group without children gives ok and null.
    if (!m_group.holdsRecordNumber(recordNumber))
        return childNotFound(TotallerError::recordOutOfRange);
    DSSubgroupNode* children = m_group.getChildren();
    if (!children || children->empty())
        return Status::ok;
    const std::uint32_t index = children->findChildByRecord(recordNumber, GroupLookup::ordered);
    if (index != noIndex) {
        // With a partner, the child in memory comes after the spilled ones, so its entry is their
        // number: 3 after 3 spilled children. The comma makes sure that they are counted before
        // the number is read.
        const std::uint32_t entry = m_totaller.getPartner() ? (countSpilledChildren(), m_spilledChildCount) : index;
        child = std::make_unique<DSMemoryGroupAccessor>(m_totaller, children->child(index), extendPath(m_path, entry));
        return Status::ok;
    }
    DSSpilledTotaller* spilled = spilledPartner(m_totaller);
    DSSpilledLevel* level = spilled ? spilled->getLevel(static_cast<std::uint16_t>(getLevel() + 1)) : nullptr;
    if (!level)
        return childNotFound(TotallerError::recordOutOfRange);
    // Needed for m_spillFirstIndex below, which is 0 until the children are counted.
    countSpilledChildren();
    const std::uint32_t found = level->groups().findByRecordNumber(recordNumber);
    if (found == noIndex)
        return childNotFound(TotallerError::recordOutOfRange);
    // The spilled level numbers its groups across parents, while a path entry counts within one
    // parent: group 12 with the first child at 10 becomes entry 2.
    child = std::make_unique<DSSpilledGroupAccessor>(*spilled, level->getLevel(), found,
                                                     extendPath(m_path, found - m_spillFirstIndex));
    return Status::ok;
}

std::uint32_t DSMemoryGroupAccessor::indexInParent(const DSSubgroupNode& parent) const
{
    // The path names the group by its index, which spares a search when the caller walks siblings.
    if (!m_path.empty()) {
        const auto entry = static_cast<std::uint32_t>(m_path.numbers().back());
        // The entry is taken only if that very group lies there. If the path's index does not
        // match the position in memory, the search below decides.
        if (entry < parent.size() && &parent.child(entry) == &m_group)
            return entry;
    }
    return parent.indexOf(static_cast<DSGroupSubtotaller&>(m_group));
}

Status DSMemoryGroupAccessor::makeSibling(std::uint32_t index, GroupAccessorPtr& sibling)
{
    // Callers have checked that the parent exists and holds the index. They come here only without
    // a partner, when an index in memory is also the path entry.
    DSSubgroupNode& parent = *m_group.getParentNode();
    sibling = std::make_unique<DSMemoryGroupAccessor>(m_totaller, parent.child(index), withLastEntry(m_path, index));
    return Status::ok;
}

Status DSMemoryGroupAccessor::getNextSibling(GroupAccessorPtr& sibling)
{
    sibling.reset();
    DSSubgroupNode* parent = m_group.getParentNode();
    // Beside a partner, the group in memory is the last one of its parent, so nothing follows it.
    if (!parent || m_totaller.getPartner())
        return Status::ok;
    const std::uint32_t index = indexInParent(*parent);
    if (index + 1 >= parent->size())
        return Status::ok;
    return makeSibling(index + 1, sibling);
}

Status DSMemoryGroupAccessor::getPreviousSibling(GroupAccessorPtr& sibling)
{
    sibling.reset();
    DSSubgroupNode* parent = m_group.getParentNode();
    // The emptiness test must come before back(), which needs an entry. An entry of 0 is the first
    // child.
    if (!parent || m_path.empty() || m_path.numbers().back() <= 0)
        return Status::ok;
    // The earlier siblings have been spilled, so the partner looks up the path with its last entry
    // less 1.
    if (m_totaller.getPartner()) {
        const auto previous = static_cast<std::uint32_t>(m_path.numbers().back() - 1);
        return spilledPartner(m_totaller)->getGroupAccessorByPath(withLastEntry(m_path, previous), sibling);
    }
    const std::uint32_t index = indexInParent(*parent);
    if (index == 0 || index == noIndex)
        return Status::ok;
    return makeSibling(index - 1, sibling);
}

Status DSMemoryGroupAccessor::getNextGroup(GroupAccessorPtr& group)
{
    RETURN_IF_ERROR(getNextSibling(group));
    if (group || getLevel() == 0)
        return Status::ok;
    // Past the parent's last child, the next group at this level holds the record after this
    // group: 40 + 10 = 50 for ten records from 40 on.
    const std::uint32_t next = m_group.getFirstRecordNumber() + m_group.getRecordCount();
    if (next >= m_totaller.getRecordCount())
        return Status::ok;
    return m_totaller.getGroupAccessor(getLevel(), next, group, GroupLookup::plain);
}

Status DSMemoryGroupAccessor::getPreviousGroup(GroupAccessorPtr& group)
{
    group.reset();
    // A group that starts at record 0 has none before it, and the record number less 1 below would
    // wrap around.
    if (getLevel() == 0 || m_group.getFirstRecordNumber() == 0)
        return Status::ok;
    RETURN_IF_ERROR(getPreviousSibling(group));
    if (group)
        return Status::ok;
    return m_totaller.getGroupAccessor(getLevel(), m_group.getFirstRecordNumber() - 1, group, GroupLookup::plain);
}

Status DSMemoryGroupAccessor::getParent(GroupAccessorPtr& parent)
{
    parent.reset();
    if (getLevel() == 0)
        return Status::ok;
    // Looked up by path, so the parent's accessor carries a path that fits it.
    return m_totaller.getGroupAccessorByPath(parentPath(m_path), parent);
}

Status DSMemoryGroupAccessor::copySummaryValues(std::unique_ptr<DSSummaryValues>& values)
{
    values = std::make_unique<DSSummaryValues>(m_group.getSummaryValues());
    return Status::ok;
}

Status DSMemoryGroupAccessor::putSummariesIntoRecord(TotallerRecord& record)
{
    const DSSummaryValues& values = m_group.getSummaryValues();
    // Unfinished values leave the record as it is, without an error.
    if (!values.isFinished())
        return Status::ok;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SummaryResultInfo result = values.getResultInfo(i);
        if (result.isPercentageBaseCopy)
            continue;
        // An entry without a summary field is passed over. A failing store ends the loop, and the
        // values stored before it stay in the record.
        if (RDSummaryFieldDefinitionBase* summary = values.getSummaryField(i))
            RETURN_IF_ERROR(record.setComputedValue(*summary, result.bytes));
    }
    return Status::ok;
}

Status DSMemoryGroupAccessor::getSummaryResult(RDFieldDefinition& summary, const void*& bytes)
{
    return m_group.getSummaryValues().getResultPointer(summary, bytes);
}

Status DSMemoryGroupAccessor::createDrillDownParameters(GroupDrillDown& parameters)
{
    // Replaces the whole struct, so condition fields and values from an earlier use do not
    // survive.
    parameters = {.level = getLevel(),
                  .firstRecordNumber = m_group.getFirstRecordNumber(),
                  .recordCount = m_group.getRecordCount(),
                  .path = m_path,
                  .isOthers = m_group.isOthers(),
                  .isMerged = m_group.isMerged()};
    // The report and the others group keep null condition fields. The return also keeps the report
    // from the cast below.
    if (getLevel() == 0 || m_group.isOthers())
        return Status::ok;
    const DSGroupSubtotalInfo& info = static_cast<DSGroupSubtotaller&>(m_group).getGroupInfo();
    // The values are looked up by the position in the data view's order, not by the record number,
    // which is in report order.
    return fillDrillDownValues(m_totaller.getDataSource(), m_group.getFirstPosition(), info, parameters);
}

} // namespace zentyr
