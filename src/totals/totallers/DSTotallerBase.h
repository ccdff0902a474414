// A totaller receives the records of one data source while they are read and keeps the totals of the report and of
// every group: the group tree. Afterwards it answers which group holds a record, where a record of report order lies in
// the order in which records were delivered, what a group is called, and how many groups there are.
//
// The data source owns its totaller and holds it by this interface. DSTotaller keeps the tree in memory;
// DSSpilledTotaller keeps finished groups in a spill file, and is the form in which totals are saved. A wrapped pair
// is two partners: the spilled totaller, which the data source holds, feeds the in-memory one while records are read.
//
//     GroupAccessorPtr group;
//     RETURN_IF_ERROR(totaller.getGroupAccessor(1, recordNumber, group));
#pragma once

#include "totals/totallers/DSGroupAccessor.h"
#include "totals/totallers/DSTotallerInfo.h"
#include "totals/totallers/TotallerDataSource.h"

#include <functional>
#include <memory>

namespace zentyr {

class CSStatusSink;
class CrossTabPassTotals;
class DSCrossTabGrid;
class DSGridValueBase;
class DSSpilledTotaller;
class RDCrossTabObject;
class RDReportObject;

/// How a group is found for a record: by stepping from the last one found, for callers that go in order, or afresh.
enum class GroupLookup { ordered, plain };

class DSTotallerBase
{
public:
    DSTotallerBase(const DSTotallerBase&) = delete;
    DSTotallerBase& operator=(const DSTotallerBase&) = delete;
    virtual ~DSTotallerBase();

    const DSTotallerInfo& getInfo() const { return *m_info; }
    const RefPtr<DSTotallerInfo>& getInfoRef() const { return m_info; }
    TotallerDataSource* getDataSource() const { return m_dataSource; }
    DSTotallerBase* getPartner() const { return m_partner; }

    virtual Status init() = 0;
    /// Once a record, in reading order.
    virtual Status addRecord(TotallerRecord& record) = 0;
    /// Once, when all records have been added. The sink hears of long steps, and may be null.
    virtual Status finishTotalling(CSStatusSink* sink) = 0;

    /// Where the record of report order `recordNumber` lies, and which groups begin and end with it.
    virtual Status mapRecordNumber(std::uint32_t recordNumber, RecordGroupInfo& info) = 0;
    /// False when the record number is beyond the records or the group cannot be found. Fills the path down to `level`,
    /// and the group's name when `name` is not null.
    virtual bool getGroupName(std::uint16_t level, std::uint32_t recordNumber, GroupPath& path, std::wstring* name) = 0;

    /// The accessor of the group of `level` that holds the record; null, with Status::ok, when the report holds none.
    virtual Status getGroupAccessor(std::uint16_t level, std::uint32_t recordNumber, GroupAccessorPtr& accessor,
                                    GroupLookup lookup = GroupLookup::ordered) = 0;
    virtual Status getGroupAccessorByPath(const GroupPath& path, GroupAccessorPtr& accessor) = 0;
    Status getAccessorGroupValue(std::wstring& text, ValueBytes& value, DSGroupAccessor& accessor)
    {
        return accessor.getGroupValue(text, value);
    }

    // Grids totalled with groups

    /// Gives the grid of a cross-tab for the instance at the record: the one that the report keeps, or one totalled.
    using CrossTabGridLookup = std::function<Status(RDCrossTabObject& crossTab, RefPtr<DSCrossTabGrid>& grid)>;
    /// Fills the value grid of a chart or a map for the instance of its object that holds the record of report order
    /// `recordNumber`, as the object's value-grid definition asks. A chart of a cross-tab copies its values from the
    /// grid that `crossTabs` gives. On failure TotallerError::valueGrid on top of the cause; what was filled stays.
    virtual Status buildValueGrid(std::uint32_t recordNumber, DSGridValueBase& grid,
                                  const CrossTabGridLookup& crossTabs);
    /// The grid of the cross-tab for the group of `level` that holds the record of report order `recordNumber` (the
    /// whole report for level 0): the one totalled during the pass for a cross-tab of the report, else one totalled
    /// now from the group's records. Null, with Status::ok, when the report holds no records.
    Status getCrossTabGrid(std::uint16_t level, std::uint32_t recordNumber, RDReportObject& crossTab,
                           RefPtr<DSCrossTabGrid>& grid);

    // Counts

    virtual std::uint32_t getSubtotallerCount() const = 0;
    virtual std::uint32_t getSubtotallerCountAtLevel(std::uint16_t level) const = 0;
    /// The number of groups, the report's included, and of the summary values that they keep.
    virtual void getTotalsSize(std::uint32_t& count, std::uint64_t& size) const = 0;
    virtual void countSubtotaller(std::uint16_t /*level*/) {}
    virtual std::uint32_t getRecordCount() const = 0;
    /// False for level 0; otherwise whether the group of `level` that holds the record has a next sibling.
    virtual bool hasNextGroup(std::uint32_t recordNumber, std::uint16_t level) = 0;

    virtual void releaseMemory() {}
    virtual std::uint64_t getSpilledSize() const { return 0; }
    virtual void discardCachedGroups() {}
    virtual bool isReportTotaller() const { return true; }

    /// Gives another totaller of the same totals (a spilled copy) the cross-tabs totalled during the pass.
    void sharePassCrossTabs(DSTotallerBase& other) const { other.m_passCrossTabs = m_passCrossTabs; }
    /// The cross-tab is leaving the report: the totals of the pass, shared with a spilled copy, forget it.
    void forgetPassCrossTab(const RDReportObject& crossTab);

    bool recordsInGroupOrder() const { return m_recordsInGroupOrder; }
    bool finishesGroupsEarly() const { return m_finishGroupsEarly; }

    /// A spilled totaller with the same totals: this one if it is spilled already. On failure
    /// TotallerError::spilledCopy.
    virtual Status createSpilledCopy(std::unique_ptr<DSTotallerBase>& copy, CSStatusSink* sink) = 0;
    /// Whether createSpilledCopy gave this same object back.
    virtual bool isSpilled() const { return false; }

protected:
    DSTotallerBase(RefPtr<DSTotallerInfo> info, TotallerDataSource* dataSource, bool recordsInGroupOrder);

    /// Links two partners both ways.
    static void linkPartners(DSTotallerBase& spilled, DSTotallerBase& inMemory);
    /// Forgets the partner without destroying it.
    void unlinkPartner();

    /// The grid of the cross-tab's instance that this form of the totals keeps; null for none, when it is totalled.
    virtual Status findKeptCrossTabGrid(std::uint16_t level, std::uint32_t recordNumber,
                                        const RDCrossTabObject& crossTab, RefPtr<DSCrossTabGrid>& grid);

    /// Totals the cross-tab from the records of report order `first` to `first + count - 1`.
    Status totalCrossTab(RDCrossTabObject& crossTab, std::uint32_t first, std::uint32_t count,
                         RefPtr<DSCrossTabGrid>& grid);

    RefPtr<DSTotallerInfo> m_info;
    TotallerDataSource* m_dataSource;
    /// The report's cross-tabs totalled while the records are read; shared by a totaller and its spilled copy.
    std::shared_ptr<CrossTabPassTotals> m_passCrossTabs;
    DSTotallerBase* m_partner = nullptr;
    CSStatusSink* m_statusSink = nullptr;
    bool m_recordsInGroupOrder;
    bool m_finishGroupsEarly;
};

/// The server's summaries of the current group of each level, for a report grouped on the server; may be empty.
using ServerGroupValues = std::span<const DSSummaryValues* const>;

/// What the data source gives its totaller besides the description.
struct TotallerSetup
{
    TotallerDataSource* dataSource = nullptr;
    bool recordsInGroupOrder = false;
    /// Entry L holds the server's summaries of the current group of level L; empty when the server does not group.
    ServerGroupValues serverGroupValues;
    /// Entry L set: the groups of level L, which take no records, gather all records of their parent as one.
    std::span<const std::uint16_t> levelFlags;
};

/// The report's totaller, wrapped in a spilled one when records come in group order and the totals allow it.
Status createReportTotaller(std::unique_ptr<DSTotallerBase>& totaller, RefPtr<DSTotallerInfo> info,
                            const TotallerSetup& setup);

/// A spilled totaller read from saved totals at `position` for `length` bytes of `stream`; `earlierPacking` for those
/// that older versions packed with the outside compression module. On failure TotallerError::loadingSpilled on top of
/// the cause.
Status createSpilledTotaller(std::unique_ptr<DSTotallerBase>& totaller, RefPtr<DSTotallerInfo> info,
                             TotallerDataSource& dataSource, CSFileBase& stream, std::uint32_t position,
                             std::uint32_t length, CSStatusSink* sink, bool earlierPacking = false);

/// Replaces the totaller in `slot` by its spilled form and appends that to `stream`, giving where it starts and its
/// length. On failure TotallerError::storing on top of the cause; the slot is empty when the conversion failed.
Status storeTotaller(std::unique_ptr<DSTotallerBase>& slot, CSFileBase& stream, std::uint32_t& start,
                     std::uint32_t& length, CSStatusSink* sink);

} // namespace zentyr
