// The group accessor of an in-memory group tree (DSTotaller). While a spilled partner holds the earlier groups of a
// level, it serves those from the partner's spilled levels and only the group still open from memory.
#pragma once

#include "totals/totallers/DSSubtotaller.h"

namespace zentyr {

// Borrows the totaller and the group, so both must outlive the accessor. A step to another group
// makes a new accessor and leaves this one where it is. Level 0 is the report, which is no
// DSGroupSubtotaller, so code that casts the group has to rule that level out first.
class DSMemoryGroupAccessor final : public DSGroupAccessor
{
public:
    // The path has to name this very group, as its last entry decides which sibling comes before
    // it and its size gives the children's level.
    DSMemoryGroupAccessor(DSTotaller& totaller, DSSubtotaller& group, const GroupPath& path);

    Status getName(std::wstring& name) override;
    Status getGroupValue(std::wstring& text, ValueBytes& value) override;
    std::uint32_t getFirstRecordNumber(bool absolute = true) const override;
    std::uint32_t getRecordCount() const override { return m_group.getRecordCount(); }
    std::uint32_t getFirstPosition() const override { return m_group.getFirstPosition(); }
    std::uint32_t getRangeCount() const override;
    void getRange(std::uint32_t index, std::uint32_t& firstPosition, std::uint32_t& count) const override;
    bool isOthers() const override { return m_group.isOthers(); }
    bool hasChildren() override;
    std::uint32_t getChildCount() override;
    Status getChild(std::uint32_t index, GroupAccessorPtr& child) override;
    Status getChildForRecord(std::uint32_t recordNumber, GroupAccessorPtr& child) override;
    Status getNextSibling(GroupAccessorPtr& sibling) override;
    Status getPreviousSibling(GroupAccessorPtr& sibling) override;
    Status getNextGroup(GroupAccessorPtr& group) override;
    Status getPreviousGroup(GroupAccessorPtr& group) override;
    Status getParent(GroupAccessorPtr& parent) override;
    std::uint16_t getLevel() const override { return m_group.getLevel(); }
    Status copySummaryValues(std::unique_ptr<DSSummaryValues>& values) override;
    Status putSummariesIntoRecord(TotallerRecord& record) override;
    Status getSummaryResult(RDFieldDefinition& summary, const void*& bytes) override;
    Status createDrillDownParameters(GroupDrillDown& parameters) override;
    std::uint16_t getHierarchyLevel() const override { return m_group.getHierarchyLevel(); }
    std::uint32_t getHierarchyChildCount() const override { return m_group.getHierarchyChildCount(); }

private:
    // Does its work once; later calls return at once. Run it before reading either of the two
    // numbers below.
    void countSpilledChildren();
    Status makeSibling(std::uint32_t index, GroupAccessorPtr& sibling);
    // Gives the position among the children in memory, which differs from the path entry when
    // spilled children come first.
    std::uint32_t indexInParent(const DSSubgroupNode& parent) const;

    DSTotaller& m_totaller;
    DSSubtotaller& m_group;
    bool m_spillCounted = false;
    // Where the group's first spilled child lies in its level, counted across all parents.
    std::uint32_t m_spillFirstIndex = 0;
    // Also the index of the first child in memory, as the spilled children come before it.
    std::uint32_t m_spilledChildCount = 0;
};

} // namespace zentyr
