// The group tree: one subtotaller for each group instance. The report subtotaller is the root; below each subtotaller
// that has a child level stands a node of its groups (DSSubgroupNode.h).
//
// Each subtotaller keeps its record range, in two numberings: positions, in the order in which the data view delivers
// records, and record numbers, in report order (after the groups are sorted and cut). A group without subgroups holds
// the records numbered n from its first record number at the positions firstPosition + (n - firstRecordNumber). A
// merged group (the Others group, or groups of equal value joined by a merge) holds several ranges of positions.
//
// The totaller (DSTotaller) owns the root; a node owns its groups.
#pragma once

#include "totals/totallers/DSTotaller.h"
#include "totals/totallers/GroupIndex.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSGroupSubtotaller;
class DSSubgroupNode;
class DSSpilledTotaller;
class DSSubtotalInfo;
struct HierarchyRecord;

class DSSubtotaller
{
public:
    DSSubtotaller(const DSSubtotaller&) = delete;
    DSSubtotaller& operator=(const DSSubtotaller&) = delete;
    virtual ~DSSubtotaller();

    Status init(DSTotaller& totaller);

    virtual bool isMerged() const { return false; }
    virtual bool isOthers() const { return false; }
    std::uint16_t getLevel() const;
    virtual DSTotaller& getTotaller() const = 0;
    virtual const DSSubtotalInfo& getSubtotalInfo() const = 0;
    const DSTotallerInfo& getTotallerInfo() const { return getSubtotalInfo().getTotallerInfo(); }
    virtual DSSubgroupNode* getParentNode() const { return nullptr; }

    std::uint32_t getFirstPosition() const { return m_firstPosition; }
    /// The data source's position of a record of the group, whose values name it: its first position, unless the
    /// totaller was told where each record lies in the data source (DSTotaller::addRecordAt).
    std::uint32_t getNamingPosition() const { return m_sourcePosition != noIndex ? m_sourcePosition : m_firstPosition; }
    std::uint32_t getRecordCount() const { return m_recordCount; }
    std::uint32_t getFirstRecordNumber() const { return m_firstRecordNumber; }
    void setFirstPosition(std::uint32_t position) { m_firstPosition = position; }
    void setFirstRecordNumber(std::uint32_t number) { m_firstRecordNumber = number; }
    void setRecordCount(std::uint32_t count) { m_recordCount = count; }
    bool holdsRecordNumber(std::uint32_t number) const
    {
        return number >= m_firstRecordNumber && number - m_firstRecordNumber < m_recordCount;
    }

    DSSubgroupNode* getChildren() const { return m_children.get(); }
    void setChildren(std::unique_ptr<DSSubgroupNode> children);
    std::unique_ptr<DSSubgroupNode> takeChildren();
    bool hasChildLevel() const;
    const DSSummaryValues& getSummaryValues() const { return m_summaryValues; }
    DSSummaryValues& getSummaryValues() { return m_summaryValues; }

    /// `childIndex` is the group's index within its parent (noIndex for the report), `isNewGroup` whether the record
    /// begins it.
    virtual Status addRecord(TotallerRecord& record, std::uint32_t childIndex, bool isNewGroup);
    /// The group is complete: with `rollUp`, its summaries go up into its ancestors'.
    virtual Status finish(bool rollUp);
    /// Gives positions in group order from `running` on.
    void numberGroups(std::uint32_t& running);
    /// Gives record numbers in group order from `running` on.
    Status renumberRecords(std::uint32_t& running);
    /// The position of a record of this group, and the groups that begin and end with it.
    virtual Status getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info);
    bool hasNextGroup(std::uint32_t recordNumber, std::uint16_t level);
    /// Puts this level's values into `levels` and makes the percentages of the levels below whose base it holds.
    Status collectSummaryValues(std::vector<const DSSummaryValues*>& levels, std::uint16_t depth);
    Status buildHierarchies();

    /// The group's name; with `emptyWithoutValue`, a group that keeps no value stays unnamed.
    virtual Status getNameText(std::wstring& name, bool emptyWithoutValue);
    virtual std::uint16_t getHierarchyLevel() const { return 0; }
    virtual std::uint32_t getHierarchyChildCount() const { return 0; }

    /// Merges the group's summaries into those of its ancestors, up to `stopLevel`.
    Status rollUp(std::uint16_t stopLevel);

protected:
    DSSubtotaller();

    std::uint32_t m_firstPosition = noIndex;
    /// Where the group's first record lies in the data source, when its own positions are not those of the source.
    std::uint32_t m_sourcePosition = noIndex;
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_firstRecordNumber = noIndex;
    std::unique_ptr<DSSubgroupNode> m_children;
    DSSummaryValues m_summaryValues;
    bool m_takesServerValues = false;
};

class DSReportSubtotaller final : public DSSubtotaller
{
public:
    explicit DSReportSubtotaller(DSTotaller& totaller) : m_totaller(totaller) {}

    DSTotaller& getTotaller() const override { return m_totaller; }
    const DSSubtotalInfo& getSubtotalInfo() const override { return m_totaller.getInfo().getReportInfo(); }
    Status getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info) override;

private:
    DSTotaller& m_totaller;
};

class DSGroupSubtotaller : public DSSubtotaller
{
public:
    /// The values are copied.
    DSGroupSubtotaller(DSSubgroupNode& parent, const void* value1, const void* value2);
    ~DSGroupSubtotaller() override;

    DSTotaller& getTotaller() const override;
    const DSSubtotalInfo& getSubtotalInfo() const override;
    const DSGroupSubtotalInfo& getGroupInfo() const;
    DSSubgroupNode* getParentNode() const override { return m_parent; }
    void setParentNode(DSSubgroupNode& parent) { m_parent = &parent; }

    const ValueBytes& getValue1() const { return m_value1; }
    const ValueBytes& getValue2() const { return m_value2; }
    /// The latest record's value, for a boolean level in original order.
    void setValue1(const void* bytes);
    /// Negative, zero or positive as this group comes before, with or after a group of the given values.
    int compareWithKey(const void* key1, const void* key2) const;

    Status addRecord(TotallerRecord& record, std::uint32_t childIndex, bool isNewGroup) override;
    Status finish(bool rollUp) override;
    Status getNameText(std::wstring& name, bool emptyWithoutValue) override;
    /// The value that stands for the group, and its name.
    Status getGroupValue(std::wstring& text, ValueBytes& value);
    /// Starts the group again for other values, after its records: the spilled totaller keeps one group a node.
    void resetForValues(const void* value1, const void* value2);

    HierarchyRecord* getHierarchy() const { return m_hierarchy.get(); }
    HierarchyRecord& ensureHierarchy();
    std::uint16_t getHierarchyLevel() const override;
    std::uint32_t getHierarchyChildCount() const override;

private:
    DSSubgroupNode* m_parent;
    ValueBytes m_value1;
    ValueBytes m_value2;
    std::unique_ptr<HierarchyRecord> m_hierarchy;
};

/// A group whose records lie in several ranges of positions: the Others group, or equal groups merged.
class DSMergedGroupSubtotaller final : public DSGroupSubtotaller
{
public:
    struct Range
    {
        std::uint32_t first;
        std::uint32_t count;
        bool operator==(const Range&) const = default;
    };

    DSMergedGroupSubtotaller(DSSubgroupNode& parent, const void* value1, const void* value2, bool isOthers)
        : DSGroupSubtotaller(parent, value1, value2), m_isOthers(isOthers)
    {}

    bool isMerged() const override { return true; }
    bool isOthers() const override { return m_isOthers; }
    Status getNameText(std::wstring& name, bool emptyWithoutValue) override;
    Status getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info) override;

    /// Kept sorted and coalesced.
    void addRange(std::uint32_t first, std::uint32_t count);
    const std::vector<Range>& getRanges() const { return m_ranges; }
    std::vector<Range> takeRanges() { return std::exchange(m_ranges, {}); }
    /// Another group's summaries, records and subgroups join this one.
    Status mergeGroup(DSSubtotaller& source);

private:
    bool m_isOthers;
    std::vector<Range> m_ranges;
};

/// Hands a finished group to the spilled totaller, after its subgroups, and empties its child node.
Status flushGroup(DSSpilledTotaller& spilled, DSSubtotaller& group);

/// The name, or the text and value, that a group which keeps no values takes from its first record.
Status getGroupNameForRecord(TotallerDataSource* source, std::uint32_t position, const DSGroupSubtotalInfo& info,
                             bool isOthers, std::wstring& name);
Status getGroupValueForRecord(TotallerDataSource* source, std::uint32_t position, const DSGroupSubtotalInfo& info,
                              bool isOthers, std::wstring& text, ValueBytes& value);

/// The group values of the record at `position`, for a drill-down. On failure TotallerError::drillDown.
Status fillDrillDownValues(TotallerDataSource* source, std::uint32_t position, const DSGroupSubtotalInfo& info,
                           GroupDrillDown& parameters);

/// Notes that the record belongs to the Others group of a level.
void markOthersRecord(const DSGroupSubtotalInfo& info, RecordGroupInfo& record);

/// The values of the group that a record belongs to at a level.
Status evaluateGroupValues(TotallerRecord& record, const DSGroupSubtotalInfo& info, const void*& value1,
                           const void*& value2);

} // namespace zentyr
