// The proxy of a running total: its fields, its operation, and the conditions on which it takes in a record and starts
// again. Every change tells the views and marks the report as modified.
#pragma once

#include "automation/fields/KindProxies.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"

namespace zentyr {

class RDRunningTotalFieldDefinitionProxy final
    : public KindProxy<RDRunningTotalFieldDefinition, IRunningTotalFieldDefinition, ztRunningTotalField>
{
    DECLARE_CLASS(RDRunningTotalFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_RunningTotalFieldName(BSTR* name) override;
    STDMETHODIMP get_SummarizedField(IDispatch** field) override;
    STDMETHODIMP SetSummarizedField(VARIANT field) override;
    STDMETHODIMP get_SecondarySummarizedField(IDispatch** field) override;
    STDMETHODIMP SetSecondarySummarizedField(VARIANT field) override;
    STDMETHODIMP get_SummaryOperationParameter(long* parameter) override;
    STDMETHODIMP put_SummaryOperationParameter(long parameter) override;
    STDMETHODIMP get_SummaryType(ZTSummaryType* type) override;
    STDMETHODIMP put_SummaryType(ZTSummaryType type) override;
    STDMETHODIMP get_EvaluateCondition(ZTRunningTotalCondition* condition) override;
    STDMETHODIMP SetNoEvaluateCondition() override;
    STDMETHODIMP get_ResetCondition(ZTRunningTotalCondition* condition) override;
    STDMETHODIMP SetNoResetCondition() override;
    STDMETHODIMP get_EvaluateGroupNumber(short* number) override;
    STDMETHODIMP put_EvaluateGroupNumber(short number) override;
    STDMETHODIMP get_ResetGroupNumber(short* number) override;
    STDMETHODIMP put_ResetGroupNumber(short number) override;
    STDMETHODIMP get_EvaluateConditionField(IDispatch** field) override;
    STDMETHODIMP SetEvaluateConditionField(VARIANT field) override;
    STDMETHODIMP get_ResetConditionField(IDispatch** field) override;
    STDMETHODIMP SetResetConditionField(VARIANT field) override;
    STDMETHODIMP get_EvaluateConditionFormula(BSTR* text) override;
    STDMETHODIMP put_EvaluateConditionFormula(BSTR text) override;
    STDMETHODIMP get_ResetConditionFormula(BSTR* text) override;
    STDMETHODIMP put_ResetConditionFormula(BSTR text) override;
    STDMETHODIMP get_HierarchicalSummaryType(ZTHierarchicalSummaryType* type) override;
    STDMETHODIMP put_HierarchicalSummaryType(ZTHierarchicalSummaryType type) override;

private:
    enum class Which { evaluate, reset };

    /// A change's body, after the checks of a change; on success the views hear of it and the report is marked.
    template <class Body>
    HRESULT change(Body&& body) const noexcept;
    HRESULT setField(const VARIANT& field, bool secondary) const noexcept;

    static RDRunningTotalCondition& conditionOf(const RDRunningTotalFieldDefinition& total, Which which);
    HRESULT readConditionKind(Which which, ZTRunningTotalCondition* kind) const noexcept;
    HRESULT clearCondition(Which which) const noexcept;
    HRESULT readGroupNumber(Which which, short* number) const noexcept;
    HRESULT setGroupNumber(Which which, short number) const noexcept;
    HRESULT readConditionField(Which which, IDispatch** field) const noexcept;
    HRESULT setConditionField(Which which, const VARIANT& field) const noexcept;
    HRESULT readConditionFormula(Which which, BSTR* text) const noexcept;
    HRESULT setConditionFormula(Which which, BSTR text) const noexcept;
};

/// Whether an operation suits a field: a memo is only counted, and a field that is no number takes only the
/// operations that need no arithmetic.
bool suitsSummarizedField(SummaryOperation operation, const RDFieldDefinition& field);

} // namespace zentyr
