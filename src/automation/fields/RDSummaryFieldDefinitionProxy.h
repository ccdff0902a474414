// The proxy of a summary. A percentage summary keeps an ordinary operation and a flag; a host sees it as the operation
// ztSTDPercentage, whose field is the summary divided (the numerator) and whose second field the summary divided by
// (the denominator). The proxy holds a use of both parts while it stands for a percentage.
#pragma once

#include "automation/fields/KindProxies.h"
#include "fields/FieldUse.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"

#include <cstddef>
#include <memory>

namespace zentyr {

class RDCrossTabObject;

class RDSummaryFieldDefinitionProxy final
    : public KindProxy<RDSummaryFieldDefinition, ISummaryFieldDefinition, ztSummaryField>
{
    DECLARE_CLASS(RDSummaryFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    explicit RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition& summary);
    /// Stands for the summary that a cross-tab shows at `position` (from 0), made while another position shows it too,
    /// so that a change of its operation or percentage changes that position alone. It finds the summary at the
    /// position again on every call, and answers E_POINTER once the cross-tab or the position has gone. It belongs to
    /// the references that hosts hold.
    RDSummaryFieldDefinitionProxy(RDSummaryFieldDefinition& summary, IReportObject& crossTab, std::size_t position);

    CSObjectWithProxy* getTarget() const override;

    STDMETHODIMP get_SummaryType(ZTSummaryType* type) override;
    STDMETHODIMP put_SummaryType(ZTSummaryType type) override;
    STDMETHODIMP get_HeaderArea(IArea** area) override;
    STDMETHODIMP get_FooterArea(IArea** area) override;
    STDMETHODIMP get_SummarizedField(IDispatch** field) override;
    STDMETHODIMP SetSummarizedField(VARIANT field) override;
    STDMETHODIMP get_SecondarySummarizedField(IDispatch** field) override;
    STDMETHODIMP SetSecondarySummarizedField(VARIANT field) override;
    STDMETHODIMP get_SummaryOperationParameter(long* parameter) override;
    STDMETHODIMP put_SummaryOperationParameter(long parameter) override;
    STDMETHODIMP get_ForCrossTab(VARIANT_BOOL* forCrossTab) override;
    STDMETHODIMP get_HierarchicalSummaryType(ZTHierarchicalSummaryType* type) override;
    STDMETHODIMP put_HierarchicalSummaryType(ZTHierarchicalSummaryType type) override;

protected:
    bool deleteOnFinalRelease() const override;

private:
    /// The cross-tab whose position the proxy stands for if it shares its summary with another position; else null.
    RDCrossTabObject* sharingCrossTab(const RDSummaryFieldDefinition& summary) const;
    /// The numerator and the denominator of a percentage of a group's or the report's total; none otherwise.
    Status buildPercentageParts();
    /// The parts again when the position now shows another summary than the one they were built for.
    void refreshPercentageParts();
    /// Those of a cross-tab's percentage: the cell's ordinary total, and the field of the group whose total is 100.
    Status buildCrossTabPercentageParts(RDSummaryFieldDefinition& summary);
    /// Those of a chart's or a map's value grid: a summary of the proxy's own over the grid, and the field of the
    /// condition whose total is 100.
    Status buildValueGridPercentageParts(RDSummaryFieldDefinition& summary);
    /// A grid's total becomes a percentage of its row's total, or the operation.
    Status changeGridPercentage(RDSummaryFieldDefinition& summary, bool toPercentage, SummaryOperation operation);
    HRESULT readArea(bool header, IArea** area) const noexcept;
    template <class Body>
    HRESULT change(Body&& body) noexcept;

    /// The numerator of a value grid's percentage, which no field manager keeps; it outlives the use of it.
    std::unique_ptr<RDSummaryFieldDefinition> m_gridNumerator;
    FieldUse m_numerator;
    FieldUse m_denominator;
    /// The summary that the parts were built for.
    const RDSummaryFieldDefinition* m_partsOf = nullptr;
    /// The cross-tab of a proxy that stands for one position; empty for a summary's own proxy.
    ComPtr<IReportObject> m_crossTab;
    std::size_t m_position = 0;
};

} // namespace zentyr
