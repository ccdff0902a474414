// What summaries and running totals share: an operation on a field, and the value type that follows from the two.
//
// A total only describes what is to be computed; the totaller does the accumulating. It keeps a use of its fields for
// as long as it lives.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/SummaryKey.h"

namespace zentyr {

class RDSummaryFieldDefinitionBase : public RDFieldDefinition
{
    DECLARE_CLASS(RDSummaryFieldDefinitionBase, RDFieldDefinition)

public:
    /// Null once the field has been deleted.
    RDFieldDefinition* getSummarizedField() const { return m_field.get(); }
    RDFieldDefinition* getSecondSummarizedField() const { return m_secondField.get(); }
    SummaryOperation getOperation() const { return m_operation; }
    std::uint16_t getOperationParameter() const { return m_parameter; }
    HierarchicalSummaryType getHierarchicalType() const { return m_hierarchicalType; }
    CrossTabPercentage getCrossTabPercentage() const { return m_crossTabPercentage; }
    /// The group whose total is 100; 0 for the grand total.
    std::int16_t getPercentageLevel() const { return m_percentageLevel; }
    /// A percentage of a group's total or of the grand total.
    bool isPercentageFlagSet() const { return m_isPercentage; }
    /// That, or a percentage of a cross-tab's total.
    bool isPercentage() const { return m_isPercentage || m_crossTabPercentage != CrossTabPercentage::none; }

    /// All of the above, and the place if the total has one.
    virtual SummaryKey getKey() const;
    /// 0 for a grand total, 1 in the outermost group, and so on; -1 for a total that belongs to no area pair.
    virtual int getGroupLevel() const { return -1; }
    /// Whether the two compute the same, wherever they do.
    bool isSameSummary(const RDSummaryFieldDefinitionBase& other) const;

    virtual void setSummarizedField(RDFieldDefinition* field) { m_field.set(field); }
    void setSecondSummarizedField(RDFieldDefinition* field) { m_secondField.set(field); }
    /// With `recompute` the value type follows, and the dependents hear of a change in it.
    virtual void setOperation(SummaryOperation operation, bool recompute = true);
    void setOperationParameter(std::uint16_t parameter) { m_parameter = parameter; }
    void setHierarchicalType(HierarchicalSummaryType type) { m_hierarchicalType = type; }
    /// Makes the total a percentage of the total of the group at `level` (0 the grand total), or an ordinary one.
    /// With `recompute` the value type follows (a percentage is a number, whatever it is a share of), and the
    /// dependents hear of a change in it.
    void setPercentage(bool isPercentage, std::int16_t level, bool recompute = false);
    /// Makes a cross-tab's total a percentage of its row's or column's total at `level` (0 the grand total), or an
    /// ordinary one.
    void setCrossTabPercentage(CrossTabPercentage percentage, std::int16_t level)
    {
        m_crossTabPercentage = percentage;
        m_percentageLevel = percentage != CrossTabPercentage::none ? level : std::int16_t{0};
    }

    /// Works out the value type, and tells nobody.
    Status refresh() override;
    EvaluationTime getEvaluationTime() const override { return EvaluationTime::whilePrintingRecords; }
    void collectReferencedFields(FieldCollector& collector) const override;
    bool dependsOnSinglyUsedDatabaseField() const override;
    bool usesStringExtremeSummary() const override;
    bool isTemplateField() const override;
    /// A total becomes a count when its field no longer suits the operation, and ends with its field.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status resolvePendingReferences(std::span<RDFieldDefinition* const> fields) override;
    Status store(CSArchive& archive) const override;

protected:
    /// The references of the base's record, which come first among the pending ones.
    static constexpr std::size_t storedFieldCount = 2;

    /// Ignores the key's place.
    RDSummaryFieldDefinitionBase(FieldKind kind, RDFieldManager* owner, std::wstring name, const SummaryKey& key);

    /// "NthLargest (3, {Orders.Amount}": the call without its group and its closing parenthesis, or else nothing.
    std::wstring getOpenCall() const;
    /// "Sum of Amount", from the names given. Empty when `fieldName` is.
    std::wstring describe(const std::wstring& fieldName, const std::wstring& secondFieldName) const;

    void setPercentageFlag(bool isPercentage) { m_isPercentage = isPercentage; }
    void refreshAndNotify();
    /// Tells the dependents that the total is gone. May destroy it.
    virtual void announceEnd();

private:
    void followChangeOf(const RDFieldDefinition& field);

    FieldRef<> m_field{this};
    FieldRef<> m_secondField{this};
    SummaryOperation m_operation;
    std::uint16_t m_parameter;
    std::int16_t m_percentageLevel;
    CrossTabPercentage m_crossTabPercentage;
    HierarchicalSummaryType m_hierarchicalType;
    bool m_isPercentage;
};

} // namespace zentyr
