// The in-memory totaller: it keeps the whole group tree of a data source's records, rooted in a report subtotaller.
// See DSTotallerBase for its use; DSSubtotaller and DSSubgroupNode for the tree.
#pragma once

#include "totals/totallers/DSTotallerBase.h"
#include "totals/totallers/GroupIndex.h"

#include <array>

namespace zentyr {

class DSReportSubtotaller;
class DSSubtotaller;

class DSTotaller : public DSTotallerBase
{
public:
    DSTotaller(RefPtr<DSTotallerInfo> info, const TotallerSetup& setup);
    ~DSTotaller() override;

    Status init() override;
    Status addRecord(TotallerRecord& record) override;
    /// Totals a record that lies at `sourcePosition` of the data source while the totaller numbers its records in an
    /// order of its own (the records of a chart's own conditions): its groups read their names from there.
    Status addRecordAt(TotallerRecord& record, std::uint32_t sourcePosition);
    /// The data source's position of the record being added by addRecordAt; noIndex otherwise.
    std::uint32_t getIncomingSourcePosition() const { return m_incomingSourcePosition; }
    Status finishTotalling(CSStatusSink* sink) override;
    Status mapRecordNumber(std::uint32_t recordNumber, RecordGroupInfo& info) override;
    bool getGroupName(std::uint16_t level, std::uint32_t recordNumber, GroupPath& path, std::wstring* name) override;
    Status getGroupAccessor(std::uint16_t level, std::uint32_t recordNumber, GroupAccessorPtr& accessor,
                            GroupLookup lookup = GroupLookup::ordered) override;
    Status getGroupAccessorByPath(const GroupPath& path, GroupAccessorPtr& accessor) override;

    std::uint32_t getSubtotallerCount() const override;
    std::uint32_t getSubtotallerCountAtLevel(std::uint16_t level) const override;
    void getTotalsSize(std::uint32_t& count, std::uint64_t& size) const override;
    void countSubtotaller(std::uint16_t level) override;
    std::uint32_t getRecordCount() const override;
    bool hasNextGroup(std::uint32_t recordNumber, std::uint16_t level) override;
    Status createSpilledCopy(std::unique_ptr<DSTotallerBase>& copy, CSStatusSink* sink) override;

    /// Records in group order, a description that allows it and no percentage summary in the report.
    bool shouldSpill(bool reportHasPercentageSummary) const;

    // For the tree, its accessors and the spilled totaller

    /// Null before `init`, and once a spilled partner has taken the totals over.
    DSReportSubtotaller* getReportSubtotaller() const { return m_report.get(); }
    /// The record buffer of lookups after reading: the record at a position, from the data source.
    Status readRecordAt(std::uint32_t position, TotallerRecord*& record);
    const DSSummaryValues* getServerGroupValues(std::uint16_t level) const;
    bool levelGathersAllRecords(std::uint16_t level) const;

    /// The group of `level` that holds the record; null with Status::ok when the report holds none. Fills the path.
    Status findGroup(std::uint16_t level, std::uint32_t recordNumber, GroupLookup lookup, DSSubtotaller*& group,
                     GroupPath* path);
    Status findGroupByPath(const GroupPath& path, DSSubtotaller*& group);

    /// Copies of the summaries of the group named by the path and of each of its ancestors, the report's first.
    Status collectPathSummaries(const GroupPath& path, std::vector<std::unique_ptr<DSSummaryValues>>& values,
                                std::vector<bool>& isOthers);
    /// The name of the report's group `index` of level 1; empty when there are no groups.
    Status getTopGroupName(std::uint32_t index, std::wstring& name);

    /// Adds what the groups still open say of a record whose deeper groups are spilled already.
    Status addOpenGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info);

    /// Hands every finished group, deepest levels first, and then the report's totals to the spilled partner, and
    /// forgets the tree.
    Status flushToPartner();

private:
    std::unique_ptr<DSReportSubtotaller> m_report;
    std::array<std::uint32_t, maxGroupLevel + 1> m_levelCounts{1};
    std::vector<const DSSummaryValues*> m_serverGroupValues;
    std::vector<std::uint16_t> m_levelFlags;
    std::uint32_t m_incomingSourcePosition = noIndex;
};

} // namespace zentyr
