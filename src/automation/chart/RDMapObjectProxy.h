// The automation object of a map. It offers the members of any report object, through RDReportObjectProxy; what is
// particular to maps (the region field, the themes, the legend) is edited in the designer only.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"
#include "model/map/RDMapObject.h"

namespace zentyr {

class RDMapObjectProxy final
    : public RDHyperlinkMembers<RDReportObjectMembers<Proxy<RDMapObject, IMapObject, RDReportObjectProxy>>>
{
    DECLARE_CLASS(RDMapObjectProxy, RDReportObjectProxy)

public:
    explicit RDMapObjectProxy(RDMapObject& map) : RDHyperlinkMembers(map) {}

    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override
    {
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    }
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override
    {
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    }

protected:
    /// The border's formulas, and those of the object format that a map has.
    bool acceptsConditionType(std::int32_t type) const override;
};

} // namespace zentyr
