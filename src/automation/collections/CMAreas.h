// The areas of a report, from its top to its bottom, by position or by code ("RH", "PH", "GH2", "D", "GF2", "RF",
// "PF"). It holds only the document, and finds the areas again on every call.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDReportDocument;
class RDArea;

class CMAreas final : public Collection<CMAreas, IAreas>
{
    DECLARE_CLASS(CMAreas, CSCollection)

public:
    explicit CMAreas(RDReportDocument& document);
    CMAreas(const CMAreas& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(VARIANT index, IArea** area) override;
    STDMETHODIMP get_Parent(IReport** report) override;

private:
    HRESULT findArea(const VARIANT& index, RDArea*& area) const;

    RDReportDocument* m_document;
};

} // namespace zentyr
