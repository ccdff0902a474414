// The values of a chart or a map taken from the report's own groups inside its placement: a chart in the report header
// charts the first groups, one in the header of group k the groups inside group k. Its conditions are copies of those
// groups' options, and its summary is the report's summary for the innermost of them, so both follow every change of
// the report's grouping.
//
// A report file stores only the number of conditions: they are taken from the report's groups once it is read.
//
//     auto grid = std::make_unique<RDGroupValueGridDefinition>(&report);
//     grid->setAreaPair(section.getAreaPair());
//     RETURN_IF_ERROR(grid->addCondition(report.getGroupAreaPair(0)->getGroupOptions()));
//     grid->addSummaryField(sumOfAmountsByRegion);
#pragma once

#include "fields/FieldUse.h"
#include "fields/SummaryKey.h"
#include "model/chart/RDStandardValueGridDefinition.h"

#include <optional>

namespace zentyr {

class RDAreaPair;

class RDGroupValueGridDefinition final : public RDStandardValueGridDefinition
{
    DECLARE_CLASS(RDGroupValueGridDefinition, RDStandardValueGridDefinition)

public:
    explicit RDGroupValueGridDefinition(RDReportDefinition* report) : RDStandardValueGridDefinition(report) {}
    ~RDGroupValueGridDefinition() override;

    ValueGridKind getKind() const override { return ValueGridKind::group; }
    RDGroupValueGridDefinition* asGroupValues() override { return this; }
    bool isSingleSeries() const override { return getConditionCount() == 1 && getSummaryCount() == 1; }
    bool dependsOnReportGroups() const override { return true; }
    bool canTotalWhileReading() const override { return true; }
    /// Takes the conditions that the file counted from the report's groups.
    Status resolveAfterLoad() override;
    void setAreaPair(const RDAreaPair* pair) override;

    Status replaceCondition(std::size_t index, const RDGroupOptions& options) override;
    Status addCondition(const RDGroupOptions& options) override;
    void removeCondition(std::size_t index) override;
    void deleteAllConditions() override;

    /// The conditions again from the report's groups, as many as were held and the report has.
    Status rebuildConditions();
    /// The summary again for the innermost group of the conditions, with the first one's operation and fields.
    Status recreateSummary();
    /// The report's summary of `key`'s field and operation for the innermost group of the conditions, as the only
    /// summary.
    Status recreateSummaryFrom(SummaryKey key);
    std::uint16_t getPendingConditionCount() const { return m_pendingConditionCount; }

    /// For a chart of a report of version 5, which counts its conditions and stores its summary apart from the
    /// report's: the conditions come from the report's groups and the summary from the report once it is read.
    void setPendingConditionCount(std::uint16_t count) { m_pendingConditionCount = count; }
    void setStoredSummary(const SummaryKey& key);
    const std::optional<SummaryKey>& getStoredSummary() const { return m_storedSummary; }

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    /// Records 287 (level, the summaries, the number of conditions) and 288.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecordBody(CSRecordStream& stream) override;
    Status storeToArchive(CSArchive& archive) const override;
    Status loadFromArchive(CSArchive& archive) override;

private:
    void watchAreaPair(RDAreaPair* pair);
    void unwatchAreaPairs();

    std::uint16_t m_pendingConditionCount = 0;
    /// The group area pair of each condition, which the definition watches.
    std::vector<RDAreaPair*> m_conditionAreaPairs;
    /// The group level of the first percentage met; -1 before.
    std::int16_t m_percentageBaseLevel = -1;
    bool m_hasAreaPair = false;
    /// The summary of the older form until the report's own is made; its field is held meanwhile.
    std::optional<SummaryKey> m_storedSummary;
    FieldHold m_storedSummaryField;
};

} // namespace zentyr
