// A totaller description: for the report and for each group level, which summaries the level keeps and where each
// takes its values from, how its groups are ordered, cut and named, and how far percentages reach. It is built once
// before the records of a run are read, from the record layout, and then only read: by the totaller, the spilled
// totaller and every subtotaller, which share it by reference count.
//
//     RefPtr<DSTotallerInfo> info;
//     RETURN_IF_ERROR(DSTotallerInfo::build(info, layout, {.serverSummarized = false, .firstTotalledLevel = 0}));
//
// Each level lists the cross-tabs placed in its sections (the report's header and footer for level 0, a group's header
// and footer for its level): one grid of each is totalled for every instance of the level. Charts and maps totalled
// with a level are not collected yet.
#pragma once

#include "fields/FieldRef.h"
#include "model/groups/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "totals/totallers/TotallerLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class DSTotallerInfo;
class RDCrossTabObject;
class RDDetailValueGridDefinition;
class RDReportObject;

/// The deepest group level that totals know.
inline constexpr std::uint16_t maxGroupLevel = 25;

/// How the first pass wants the totals built.
struct TotallerBuildOptions
{
    /// Each record is already a group of the innermost level, with its summaries computed by the server.
    bool serverSummarized = false;
    /// Outer summaries are merged from the same summaries of deeper levels rather than fed with every record.
    bool mergeFromDeeperLevels = true;
    /// Levels above it take no records.
    std::uint16_t firstTotalledLevel = 0;
};

/// What one level keeps: the report's (DSReportSubtotalInfo) or a group's (DSGroupSubtotalInfo).
class DSSubtotalInfo
{
public:
    DSSubtotalInfo(const DSSubtotalInfo&) = delete;
    DSSubtotalInfo& operator=(const DSSubtotalInfo&) = delete;
    virtual ~DSSubtotalInfo() = default;

    virtual std::uint16_t getLevel() const = 0;
    virtual bool isHierarchical() const { return false; }
    /// The level is fed by records, rather than by rolling up from a deeper level.
    bool takesRecords() const;

    const DSTotallerInfo& getTotallerInfo() const { return *m_totallerInfo; }
    /// Never null.
    const RefPtr<DSSummaryInfoList>& getSummaries() const { return m_summaries; }
    /// The indexes of the summaries fed from this level's records.
    const std::vector<std::uint32_t>& getRecordFedSummaries() const { return m_recordFed; }
    /// The indexes of the summaries merged from the groups of `level`; empty for a level that feeds none.
    std::span<const std::uint32_t> getLevelFedSummaries(std::uint16_t level) const;
    /// The copies of percentage summaries kept here so that a deeper level's percentages have their base; may be null.
    const RefPtr<DSSummaryInfoList>& getPercentageBases() const { return m_percentageBases; }

    // Grids totalled with the level's groups: see the header's note.

    bool hasCrossTabs() const { return !m_crossTabs.empty(); }
    std::size_t getCrossTabCount() const { return m_crossTabs.size(); }
    /// In the report's order of cross-tabs.
    const std::vector<RDCrossTabObject*>& getCrossTabs() const { return m_crossTabs; }
    std::size_t getChartCount() const { return 0; }

protected:
    DSSubtotalInfo(const DSTotallerInfo& totallerInfo);

    /// Describes the level's summaries and builds the index lists.
    Status build(const TotallerLayout& layout, const TotallerBuildOptions& options);

private:
    Status describeSummary(const TotallerLayout& layout, const TotallerBuildOptions& options,
                           RDSummaryFieldDefinitionBase& summary);
    Status addPercentageBaseCopy(const TotallerLayout& layout, const TotallerBuildOptions& options,
                                 const DSSummaryInfo& info, RDSummaryFieldDefinitionBase& summary);
    void buildIndexLists(std::uint16_t levelCount);
    friend class DSTotallerInfo;

    const DSTotallerInfo* m_totallerInfo;
    RefPtr<DSSummaryInfoList> m_summaries = DSSummaryInfoList::create();
    std::vector<std::uint32_t> m_recordFed;
    std::vector<std::vector<std::uint32_t>> m_levelFed;
    RefPtr<DSSummaryInfoList> m_percentageBases;
    /// Percentage base copies that other levels added to this one; their index lists are made with the level's own.
    std::vector<std::pair<std::size_t, std::uint16_t>> m_pendingBaseCopies;
    std::vector<RDCrossTabObject*> m_crossTabs;
};

class DSReportSubtotalInfo final : public DSSubtotalInfo
{
public:
    explicit DSReportSubtotalInfo(const DSTotallerInfo& totallerInfo) : DSSubtotalInfo(totallerInfo) {}
    std::uint16_t getLevel() const override { return 0; }
};

/// One summary that ranks the groups of a level.
struct GroupSortSummary
{
    RDSummaryFieldDefinitionBase* summary = nullptr;
    bool descending = false;
};

class DSGroupSubtotalInfo final : public DSSubtotalInfo
{
public:
    DSGroupSubtotalInfo(const DSTotallerInfo& totallerInfo, std::uint16_t level);

    std::uint16_t getLevel() const override { return m_level; }
    bool isHierarchical() const override { return m_options.isHierarchical(); }
    /// Hierarchical, with a parent and an id field that are both set and different.
    bool buildsHierarchy() const;

    const RDGroupOptions& getOptions() const { return m_options; }
    RDGroupAreaPair* getAreaPair() const { return m_areaPair; }

    // The values that group the records

    /// For a specified order, the field that numbers the named groups; otherwise the condition field.
    RDFieldDefinition* getConditionField() const { return m_conditionField.get(); }
    /// The formula that numbers the groups of a specified order, and the group of the records beyond a first or last N
    /// (null when the options have none).
    RDFieldDefinition* getSpecifiedOrderField() const;
    /// Only for a specified order whose other records keep their own groups: the condition field.
    RDFieldDefinition* getSecondField() const { return m_secondField.get(); }
    /// Where the records keep the condition field and the second field, as the records last told it.
    FieldPlaceHint& conditionFieldHint() const { return m_conditionHint; }
    FieldPlaceHint& secondFieldHint() const { return m_secondHint; }
    /// How two group values compare: the condition, the direction and the report's texts.
    const ValueOrder& getOrder() const { return m_order; }
    const ValueOrder& getSecondOrder() const { return m_secondOrder; }
    ValueType getConditionType() const { return m_conditionType; }
    ValueType getSecondType() const { return m_secondType; }
    SortDirection getSortDirection() const { return m_options.getSortDirection(); }
    bool keepsOriginalOrder(bool recordsInGroupOrder = false) const
    {
        return recordsInGroupOrder || getSortDirection() == SortDirection::original;
    }
    bool discardsOthers() const { return m_discardOthers; }
    bool othersKeepOwnGroups() const { return m_othersKeepOwnGroups; }

    // Ranking and cutting the groups

    std::int16_t getTopN() const { return m_topN; }
    bool getDiscardOthers() const { return m_options.getDiscardOthers(); }
    bool getIncludeTies() const { return m_options.getIncludeTies(); }
    /// 0 for none; only without a count.
    double getPercentage() const { return m_percentage; }
    const std::vector<GroupSortSummary>& getSortSummaries() const { return m_sortSummaries; }
    bool hasSortSummaries() const { return !m_sortSummaries.empty(); }
    /// The name of the group of the records beyond a top or bottom selection.
    std::wstring getOthersName() const;

    // The place in a saved record of the group's number, for a level in original order.

    struct OriginalOrderSlot
    {
        std::uint16_t offset = 0;
        std::uint16_t slot = 0;
        bool isSet = false;
    };
    const OriginalOrderSlot& getOriginalOrderSlot() const { return m_originalOrderSlot; }
    void setOriginalOrderSlot(std::uint16_t offset, std::uint16_t slot) { m_originalOrderSlot = {offset, slot, true}; }

    /// The smallest level whose summaries are merged from this one's; this level when none is.
    std::uint16_t getRollUpLevel() const { return m_rollUpLevel; }

    RDFieldDefinition* getHierarchyParentField() const { return m_options.getParentIDField(); }
    RDFieldDefinition* getHierarchyIdField() const { return m_options.getInstanceIDField(); }

private:
    Status buildGroup(const TotallerLayout& layout, const TotallerBuildOptions& options);
    void takeGroupOptions(const RDGroupOptions& options, const StringComparison& strings);
    friend class DSTotallerInfo;

    std::uint16_t m_level;
    RDGroupAreaPair* m_areaPair = nullptr;
    RDGroupOptions m_options;
    FieldRef<> m_conditionField;
    FieldRef<> m_secondField;
    mutable FieldPlaceHint m_conditionHint;
    mutable FieldPlaceHint m_secondHint;
    ValueType m_conditionType = ValueType::unknown;
    ValueType m_secondType = ValueType::unknown;
    ValueOrder m_order;
    ValueOrder m_secondOrder;
    bool m_discardOthers = false;
    bool m_othersKeepOwnGroups = false;
    std::int16_t m_topN = 0;
    double m_percentage = 0;
    std::vector<GroupSortSummary> m_sortSummaries;
    OriginalOrderSlot m_originalOrderSlot;
    std::uint16_t m_rollUpLevel = 0;
};

class DSTotallerInfo final : public RefCounted
{
public:
    /// Gives null and the failure when it cannot be built: Status::notSupported for a server-summarized report whose
    /// outer summary no deeper level computes.
    static Status build(RefPtr<DSTotallerInfo>& info, const TotallerLayout& layout,
                        const TotallerBuildOptions& options = {});

    /// The description of one instance of a grid object's own totals, with the layout's string comparison: for a
    /// cross-tab, the report level alone, holding the cross-tab; for a chart or a map whose records are grouped by
    /// its own conditions, a level for each condition with the chart's summaries at the innermost.
    /// Status::notSupported for any other object.
    static Status buildForGrid(RefPtr<DSTotallerInfo>& info, RDReportObject& gridObject, const TotallerLayout& layout);
    /// The description of a chart's or a map's records grouped by its own conditions.
    static Status buildForOwnConditions(RefPtr<DSTotallerInfo>& info, const RDDetailValueGridDefinition& details,
                                        const TotallerLayout& layout);

    const TotallerBuildOptions& getOptions() const { return m_options; }
    bool isServerSummarized() const { return m_options.serverSummarized; }
    std::uint16_t getFirstTotalledLevel() const { return m_options.firstTotalledLevel; }
    bool isDetail() const { return false; }
    /// Detail descriptions keep every group's values after the group is finished.
    bool keepsGroupValues() const { return isDetail(); }

    std::uint16_t getGroupCount() const { return static_cast<std::uint16_t>(m_groups.size()); }
    /// The report and its groups.
    std::uint16_t getLevelCount() const { return static_cast<std::uint16_t>(m_groups.size() + 1); }
    /// Null beyond the group count.
    const DSSubtotalInfo* getSubtotalInfo(std::uint16_t level) const;
    const DSReportSubtotalInfo& getReportInfo() const { return *m_report; }
    /// Level 1 to the group count.
    const DSGroupSubtotalInfo* getGroupInfo(std::uint16_t level) const;
    const StringComparison& getStringComparison() const { return m_strings; }

    /// Groups are ranked by summaries, or some level builds a hierarchy: no group is finished before all are known.
    bool needsAllGroups() const;
    /// Groups can leave memory as soon as they end.
    bool allowsSpill() const;

    bool hasCrossTabs() const { return getCrossTabCount() != 0; }
    std::size_t getCrossTabCount() const;
    /// The level whose instances each total a grid of the cross-tab; none for a cross-tab that no level lists.
    std::optional<std::uint16_t> findCrossTabLevel(const RDReportObject& crossTab) const;

    /// 0, or the deepest level of a chain of percentages whose topmost base level this is.
    std::uint16_t getPercentageLimit(std::uint16_t level) const;
    void setPercentageLimit(std::uint16_t level, std::uint16_t limit);

    /// Asks the first pass, for each level in original order, where saved records keep the level's group number.
    /// `slotOf` gives false for a level that keeps none.
    using OriginalOrderSlotQuery =
        std::function<bool(RDGroupAreaPair& pair, std::uint16_t& offset, std::uint16_t& slot)>;
    void prepareOriginalOrder(const OriginalOrderSlotQuery& slotOf);

    /// Some summary in use is a percentage: groups must stay until every base is known.
    bool hasPercentageSummary() const { return m_hasPercentageSummary; }

    /// Some level keeps a summary whose field has lost its last use.
    bool hasUnusedSummary() const;

private:
    DSTotallerInfo() = default;

    Status buildLevels(const TotallerLayout& layout);
    void fileCrossTabs(const TotallerLayout& layout);
    void computePercentageLimits(const TotallerLayout& layout);

    TotallerBuildOptions m_options;
    std::unique_ptr<DSReportSubtotalInfo> m_report;
    std::vector<std::unique_ptr<DSGroupSubtotalInfo>> m_groups;
    StringComparison m_strings;
    std::vector<std::uint16_t> m_percentageLimits;
    bool m_hasPercentageSummary = false;
};

inline bool DSSubtotalInfo::takesRecords() const
{
    return getLevel() >= m_totallerInfo->getFirstTotalledLevel();
}

} // namespace zentyr
