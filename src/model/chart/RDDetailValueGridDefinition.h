// The values of a chart or a map taken from the records under its placement, by conditions of its own: up to three
// copies of group options that group the records, or one category for each record (named by a label field), or the
// summaries themselves as the groups. Its summaries are its own: summary fields over its conditions, which the
// definition owns and writes in full into the chart's record. Sort fields order the groups of the first and second
// condition by one of those summaries.
//
//     auto grid = std::make_unique<RDDetailValueGridDefinition>(&report);
//     grid->setForEachRecord(true);
//     grid->setLabelField(&customerName);
//     RETURN_IF_ERROR(grid->addSummaryOf(amount, SummaryOperation::sum));
#pragma once

#include <span>

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/GroupAxis.h"
#include "model/chart/RDStandardValueGridDefinition.h"
#include "model/groups/RDSortField.h"
#include "fields/SummaryOperation.h"

namespace zentyr {

class RDDetailValueGridDefinition final : public RDStandardValueGridDefinition, public GroupAxis
{
    DECLARE_CLASS(RDDetailValueGridDefinition, RDStandardValueGridDefinition)

public:
    /// No chart groups its records by more conditions.
    static constexpr std::size_t conditionLimit = 3;

    explicit RDDetailValueGridDefinition(RDReportDefinition* report) : RDStandardValueGridDefinition(report) {}
    ~RDDetailValueGridDefinition() override;

    ValueGridKind getKind() const override { return ValueGridKind::detail; }
    bool isSingleSeries() const override;
    bool usesPrintTimeSummaries() const override;
    bool hasPercentageSummaries() const override;
    bool isUsable() const override { return canTotalWhileReading(); }
    /// The report reads its records in order, and nothing that the chart groups by or sums is known only while
    /// printing.
    bool canTotalWhileReading() const override;
    void collectFields(FieldCollector& collector) const override;
    /// The conditions take their numbers from the definition's id.
    void setId(std::uint16_t id) override;

    // Summaries: each has an option, 0 while its values are summarized.

    void setSummaryField(std::size_t index, RDFieldDefinition* field) override;
    void addSummaryField(RDFieldDefinition* field) override;
    void removeSummaryField(std::int16_t index) override;
    void clearSummaryFields() override;
    /// Its option moves with it.
    void moveSummaryField(std::size_t from, std::size_t to) override;
    /// Makes a summary of the chart's own over its conditions and adds it.
    Status addSummaryOf(RDFieldDefinition& field, SummaryOperation operation);
    const std::vector<std::int32_t>& getSummaryOptions() const { return m_summaryOptions; }
    std::size_t getSummaryFlagCount() const override { return m_summaryOptions.size(); }
    std::int32_t getSummaryFlag(std::size_t index) const override { return m_summaryOptions[index]; }
    void setSummaryFlag(std::size_t index, std::int32_t flag) override { m_summaryOptions[index] = flag; }

    // Conditions

    Status replaceCondition(std::size_t index, const RDGroupOptions& options) override;
    /// Refused past the third.
    Status addCondition(const RDGroupOptions& options) override;
    /// The sort fields of a removed first condition go with it, and those of the second follow it into first place.
    void removeCondition(std::size_t index) override;
    /// Drops the sort fields of the conditions with them.
    void deleteAllConditions() override;
    /// The first two conditions trade places, each with its sort fields.
    void swapFirstConditions();
    std::uint16_t getFirstConditionNumber() const { return m_firstConditionNumber; }
    std::uint16_t getSecondConditionNumber() const { return m_secondConditionNumber; }

    /// One category for each record, named by the label field; drops every condition.
    bool getForEachRecord() const override { return m_forEachRecord; }
    void setForEachRecord(bool forEachRecord) override;
    RDFieldDefinition* getLabelField() const { return m_labelField.get(); }
    void setLabelField(RDFieldDefinition* field) { m_labelField.reset(field); }

    /// The groups of the first (or second) condition in the order of a summary.
    void addFirstConditionSortField(std::unique_ptr<RDSortField> sort) { m_firstSorts.push_back(std::move(sort)); }
    void addSecondConditionSortField(std::unique_ptr<RDSortField> sort) { m_secondSorts.push_back(std::move(sort)); }
    const std::vector<std::unique_ptr<RDSortField>>& getFirstConditionSortFields() const { return m_firstSorts; }
    const std::vector<std::unique_ptr<RDSortField>>& getSecondConditionSortFields() const { return m_secondSorts; }
    void clearConditionSortFields();
    /// Takes the sort fields that order by the summary out of both lists, as when the summary came to total another
    /// field.
    void dropSortsOf(const RDFieldDefinition* summary);

    // The groups along which its own summaries total

    std::size_t getGroupCount() const override { return getConditionCount(); }
    RDFieldDefinition* getGroupField(std::size_t index) const override { return getConditionField(index); }
    std::wstring getGroupValueText(std::size_t /*index*/) const override { return {}; }

    /// For a chart of a report of version 5: the field that it grouped on, or null, and the fields or summaries that
    /// it showed. `kept` are the objects that only the chart stored, which it holds until they are converted.
    void setLegacyLayout(RDFieldDefinition* condition, std::span<RDFieldDefinition* const> fields,
                         std::vector<std::unique_ptr<CSObject>> kept);
    std::size_t getLegacyFieldCount() const { return m_legacyFields.size(); }
    RDFieldDefinition* getLegacyConditionField() const { return m_legacyConditionField.get(); }
    /// Makes the older layout a chart's own summaries of the fields that it showed and a condition on the field that
    /// it grouped on, as the report's group on that field has it where the report has one.
    Status resolveAfterLoad() override;

    /// Record 294, the summaries, the conditions, the two sort-field lists (records 319 and 320) and record 295.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecordBody(CSRecordStream& stream) override;
    Status storeToArchive(CSArchive& archive) const override;
    Status loadFromArchive(CSArchive& archive) override;

private:
    using SortFields = std::vector<std::unique_ptr<RDSortField>>;

    /// A condition in specified order gets the formula that numbers its groups, named after its condition number.
    void attachCondition(std::size_t index);
    Status writeSortFields(CSRecordStream& stream, const SortFields& sorts) const;
    Status readSortFields(CSRecordStream& stream, SortFields& sorts);
    Status storeSortFields(CSArchive& archive, const SortFields& sorts) const;
    Status loadSortFields(CSArchive& archive, SortFields& sorts);
    /// A summary of its own, read in full; the definition owns it.
    Status readOwnSummary(CSRecordStream& stream);

    bool m_forEachRecord = false;
    std::vector<std::int32_t> m_summaryOptions;
    SortFields m_firstSorts;
    SortFields m_secondSorts;
    std::uint16_t m_firstConditionNumber = 0;
    std::uint16_t m_secondConditionNumber = 0;
    FieldUse m_labelField;
    std::vector<FieldHold> m_legacyFields;
    FieldHold m_legacyConditionField;
    std::vector<std::unique_ptr<CSObject>> m_legacyObjects;
    /// The summaries that the definition made or read: those of its own conditions.
    std::vector<std::unique_ptr<RDFieldDefinition>> m_ownSummaries;
};

} // namespace zentyr
