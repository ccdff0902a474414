// The values of a chart or a map taken from one summary of a cross-tab of the same report. It watches the cross-tab,
// which may be deleted under it, and finds it again by its grid id after the report is read.
//
// The layout says which of the cross-tab's groups become the groups and which the series:
// 0 rows as groups, 1 columns as groups, 2 rows and columns nested, 3 columns and rows nested.
#pragma once

#include "model/chart/RDValueGridDefinitionBase.h"
#include "support/objects/Notice.h"

namespace zentyr {

class RDCrossTabObject;
class RDFieldDefinition;

class RDCrossTabValueGridDefinition final : public RDValueGridDefinitionBase
{
    DECLARE_CLASS(RDCrossTabValueGridDefinition, RDValueGridDefinitionBase)

public:
    /// A cross-tab tells its watchers that the summary at the notice's index is gone.
    static constexpr Notice summaryRemoved{8};

    explicit RDCrossTabValueGridDefinition(RDReportDefinition* report) : RDValueGridDefinitionBase(report) {}
    RDCrossTabValueGridDefinition(RDReportDefinition* report, RDCrossTabObject* crossTab, std::uint16_t summaryIndex,
                                  std::int32_t layout, bool multiGroup);
    ~RDCrossTabValueGridDefinition() override;

    ValueGridKind getKind() const override { return ValueGridKind::crossTab; }
    using RDValueGridDefinitionBase::asCrossTabValues;
    RDCrossTabValueGridDefinition* asCrossTabValues() override { return this; }
    bool isSingleSeries() const override { return !getMultiGroupSetting(); }
    std::int16_t getConditionLevelCount() const override { return m_multiGroup ? 2 : 1; }
    std::int32_t getLayout() const override;
    bool isComplete() const override { return m_summary != nullptr; }
    Status resolveAfterLoad() override;
    void collectFields(FieldCollector& collector) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    RDCrossTabObject* getGridObject() const { return m_crossTab; }
    /// Moves the watch from the old cross-tab to the new one.
    void setGridObject(RDCrossTabObject* crossTab);
    RDFieldDefinition* getSummary() const { return m_summary; }
    /// Where the summary stands among the cross-tab's, 0 when it is no longer there.
    std::uint16_t getSummaryIndex() const;
    void setSummaryIndex(std::uint16_t index);
    /// The place of the summary as it was stored or set, whether or not the cross-tab still has it.
    std::uint16_t getStoredSummaryIndex() const { return m_summaryIndex; }
    bool getStoredMultiGroup() const { return m_multiGroup; }
    void setMultiGroup(bool multiGroup) { m_multiGroup = multiGroup; }
    /// The stored option, unless the cross-tab has too few groups to nest two.
    bool getMultiGroupSetting() const;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecordBody(CSRecordStream& stream) override;
    Status storeToArchive(CSArchive& archive) const override;
    Status loadFromArchive(CSArchive& archive) override;

private:
    void readSummary();
    bool hasSummary(const RDFieldDefinition& summary) const;

    std::uint8_t m_gridNumber = 0;
    bool m_hasGridObject = false;
    RDCrossTabObject* m_crossTab = nullptr;
    std::uint16_t m_summaryIndex = 0;
    RDFieldDefinition* m_summary = nullptr;
    bool m_multiGroup = false;
};

} // namespace zentyr
