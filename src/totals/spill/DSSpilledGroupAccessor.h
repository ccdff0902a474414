// The group accessor of a spilled totaller: it reads everything from the spilled levels, and hands the calls that reach
// groups not yet spilled to the in-memory partner, which answers with its own kind of accessor.
#pragma once

#include "totals/spill/DSSpilledTotaller.h"

namespace zentyr {

class DSSpilledGroupAccessor final : public DSGroupAccessor
{
public:
    DSSpilledGroupAccessor(DSSpilledTotaller& totaller, std::uint16_t level, std::uint32_t groupIndex,
                           const GroupPath& path);

    /// A page asks for the group of every section that it makes: the memory of the accessor freed last serves the next.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    Status getName(std::wstring& name) override;
    Status getGroupValue(std::wstring& text, ValueBytes& value) override;
    std::uint32_t getFirstRecordNumber(bool absolute = true) const override;
    std::uint32_t getRecordCount() const override { return m_record.recordCount; }
    std::uint32_t getFirstPosition() const override;
    std::uint32_t getRangeCount() const override;
    void getRange(std::uint32_t index, std::uint32_t& firstPosition, std::uint32_t& count) const override;
    bool isOthers() const override { return m_record.isOthers(); }
    bool isExcluded() override;
    bool hasChildren() override;
    std::uint32_t getChildCount() override;
    Status getChild(std::uint32_t index, GroupAccessorPtr& child) override;
    Status getChildForRecord(std::uint32_t recordNumber, GroupAccessorPtr& child) override;
    Status getNextSibling(GroupAccessorPtr& sibling) override;
    Status getPreviousSibling(GroupAccessorPtr& sibling) override;
    Status getNextGroup(GroupAccessorPtr& group) override;
    Status getPreviousGroup(GroupAccessorPtr& group) override;
    Status getParent(GroupAccessorPtr& parent) override;
    std::uint16_t getLevel() const override { return m_level; }
    Status copySummaryValues(std::unique_ptr<DSSummaryValues>& values) override;
    Status putSummariesIntoRecord(TotallerRecord& record) override;
    Status getSummaryResult(RDFieldDefinition& summary, const void*& bytes) override;
    Status createDrillDownParameters(GroupDrillDown& parameters) override;
    std::uint16_t getHierarchyLevel() const override;
    std::uint32_t getHierarchyChildCount() const override;

private:
    DSSpilledLevel& level() const { return *m_totaller.getLevel(m_level); }
    void findChildren();
    void findSiblings();
    std::uint32_t summaryOffset() const;

    DSSpilledTotaller& m_totaller;
    std::uint16_t m_level;
    std::uint32_t m_groupIndex;
    SpilledGroupRecord m_record;
    bool m_siblingsKnown = false;
    std::uint32_t m_firstSibling = 0;
    std::uint32_t m_siblingCount = 1;
    bool m_childrenKnown = false;
    std::uint32_t m_firstChild = 0;
    std::uint32_t m_childCount = 0;
    /// The summary results that getSummaryResult lends.
    std::unique_ptr<DSSummaryValues> m_summaries;
};

} // namespace zentyr
