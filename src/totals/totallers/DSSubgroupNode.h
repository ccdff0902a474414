// The groups of one level within one group of the level above. A node stands below each subtotaller that has a child
// level (DSSubtotaller): it holds the groups in group order, finds the group of a record and makes new ones, and while
// records come in no order it gathers them by value and puts the groups in order when it is sealed.
//
// The subtotaller above owns its node; the node owns its groups.
#pragma once

#include "totals/totallers/DSSubtotaller.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr {

class DSSubgroupNode
{
public:
    DSSubgroupNode(DSTotaller& totaller, const DSGroupSubtotalInfo& info, DSSubtotaller& owner);
    ~DSSubgroupNode();

    DSTotaller& getTotaller() const { return m_totaller; }
    const DSGroupSubtotalInfo& getSubtotalInfo() const { return m_info; }
    DSSubtotaller& getOwner() const { return *m_owner; }
    void setOwner(DSSubtotaller& owner) { m_owner = &owner; }

    std::size_t size() const { return m_children.size(); }
    bool empty() const { return m_children.empty(); }
    DSGroupSubtotaller& child(std::size_t index) const { return *m_children[index]; }
    std::vector<std::unique_ptr<DSGroupSubtotaller>>& children() { return m_children; }
    std::uint32_t indexOf(const DSGroupSubtotaller& group) const;

    /// Finds or makes the group of the record among the children, and hands the record on.
    Status addRecord(TotallerRecord& record, DSSubtotaller& owner);
    /// Binary search in group order. Gives the index of the equal child, or noIndex and the place to insert at.
    std::uint32_t findChildByValue(const void* key1, const void* key2, std::uint32_t& insertAt);
    /// The index of the child that holds a record number; noIndex when none does.
    std::uint32_t findChildByRecord(std::uint32_t recordNumber, GroupLookup lookup);
    void forgetLastHit() { m_lastHit = noIndex; }

    Status getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info);
    bool hasNextGroup(std::uint32_t recordNumber, std::uint16_t level);

    /// Finishes the last child of the last child and so on, deepest first.
    Status finishLastChain();
    /// Records that came in no order were gathered by value; this puts the children in group order.
    void sealOrder();

private:
    Status addToGatheringGroup(TotallerRecord& record, DSSubtotaller& owner);
    Status findOrMakeChild(TotallerRecord& record, DSSubtotaller& owner, DSGroupSubtotaller*& group,
                           std::uint32_t& index, bool& isNew);
    /// Whether the record belongs to the open group, as the record before it did, by the bytes of its group values
    /// alone; else notes them for the next record and answers false.
    bool joinsLastRecordsGroup(TotallerRecord& record);
    Status readHierarchyValues(TotallerRecord& record, DSGroupSubtotaller& group);
    Status makeChild(const void* key1, const void* key2, DSSubtotaller& owner, std::uint32_t insertAt,
                     TotallerRecord& record);
    /// A search index of the children by value, for records that come in no order.
    struct GroupKey
    {
        const void* value1;
        const void* value2;
    };
    struct ByValue
    {
        using is_transparent = void;
        bool operator()(const DSGroupSubtotaller* a, const DSGroupSubtotaller* b) const;
        bool operator()(const DSGroupSubtotaller* a, const GroupKey& b) const;
        bool operator()(const GroupKey& a, const DSGroupSubtotaller* b) const;
    };

    DSTotaller& m_totaller;
    const DSGroupSubtotalInfo& m_info;
    DSSubtotaller* m_owner;
    std::vector<std::unique_ptr<DSGroupSubtotaller>> m_children;
    std::uint32_t m_lastHit = noIndex;
    /// While records come in no order, the children are appended, found through these, and ordered when sealed.
    std::set<DSGroupSubtotaller*, ByValue> m_byValue;
    std::unordered_map<std::string, DSGroupSubtotaller*> m_exactValues;
    bool m_isGathering = false;
    /// Of records in arrival order: the bytes of the last record's group values, and the open group that it joined,
    /// with that group's records and the node's groups after it, as long as no other change to them is known.
    struct LastRecordBytes
    {
        std::vector<std::byte> value1;
        std::vector<std::byte> value2;
        const DSGroupSubtotaller* group = nullptr;
        std::uint32_t groupRecords = 0;
        std::size_t groups = 0;
        /// The last record's values were read so: value1 and value2 hold them.
        bool readable = false;
    };
    LastRecordBytes m_lastRecord;
};

} // namespace zentyr
