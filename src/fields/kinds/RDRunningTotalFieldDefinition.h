// A total that grows record by record as the report prints: {#Name}. Made by RDFieldManager::addRunningTotalField.
#pragma once

#include "fields/kinds/RDRunningTotalCondition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"

namespace zentyr {

class RDRunningTotalFieldDefinition final : public RDSummaryFieldDefinitionBase
{
    DECLARE_PERSISTENT_CLASS(RDRunningTotalFieldDefinition, RDSummaryFieldDefinitionBase)

public:
    static constexpr FieldKind fieldKind = FieldKind::runningTotal;

    /// Here and in the setters, null stands for no condition.
    explicit RDRunningTotalFieldDefinition(RDFieldManager* owner = nullptr, std::wstring name = {},
                                           const SummaryKey& total = {}, RDRunningTotalCondition* reset = nullptr,
                                           RDRunningTotalCondition* evaluate = nullptr);

    /// When the total starts again from nothing.
    RDRunningTotalCondition& getResetCondition() const { return *m_reset; }
    /// Which records are added.
    RDRunningTotalCondition& getEvaluateCondition() const { return *m_evaluate; }
    void setResetCondition(RDRunningTotalCondition* condition);
    void setEvaluateCondition(RDRunningTotalCondition* condition);

    // Both send Notice::fieldNameChanged for a change, since lists describe the total by its field and operation.
    void setSummarizedField(RDFieldDefinition* field) override;
    void setOperation(SummaryOperation operation, bool recompute = true) override;

    /// "#Total1: Sum of Orders.Amount".
    void getNameAndValueType(std::wstring& name, ValueType& type) const override;
    void collectReferencedFields(FieldCollector& collector) const override;
    bool usesStringExtremeSummary() const override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status resolvePendingReferences(std::span<RDFieldDefinition* const> fields) override;
    /// Finds the groups that the conditions name, once the report has them.
    void finishLoading();
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;

protected:
    void onFirstUse() override;
    void onLastUse() override;
    void announceEnd() override;

private:
    /// Any may be null.
    std::array<RDFieldDefinition*, 4> getConditionFields() const;

    RefPtr<RDRunningTotalCondition> m_reset;
    RefPtr<RDRunningTotalCondition> m_evaluate;
};

} // namespace zentyr
