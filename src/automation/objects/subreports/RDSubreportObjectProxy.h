// The automation object of a subreport object. It answers the members of any report object through
// RDReportObjectProxy, and adds the subreport's name, the subreport as a report of its own, the links to the main
// report (CMSubreportLinks), the reimport from the report it came from, and the captions among its condition
// formulas. A designer reaches the links dialog and the reimport that asks first through IDSubreportObject.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"
#include "model/objects/subreport/RDSubreportObject.h"

namespace zentyr {

class RDSubreportObjectProxy final
    : public RDReportObjectMembers<Proxy<RDSubreportObject, ISubreportObject, RDReportObjectProxy, IDSubreportObject>>
{
    DECLARE_CLASS(RDSubreportObjectProxy, RDReportObjectProxy)

public:
    explicit RDSubreportObjectProxy(RDSubreportObject& object);

    STDMETHODIMP get_CanGrow(VARIANT_BOOL* canGrow) override { return getCanGrow(canGrow); }
    STDMETHODIMP put_CanGrow(VARIANT_BOOL canGrow) override { return putCanGrow(canGrow); }
    STDMETHODIMP get_CssClass(BSTR* cssClass) override { return RDReportObjectProxy::get_CssClass(cssClass); }
    STDMETHODIMP put_CssClass(BSTR cssClass) override { return RDReportObjectProxy::put_CssClass(cssClass); }

    STDMETHODIMP get_SubreportName(BSTR* name) override;
    STDMETHODIMP put_SubreportName(BSTR name) override;
    STDMETHODIMP OpenSubreport(IReport** report) override;
    STDMETHODIMP get_EnableOnDemand(VARIANT_BOOL* onDemand) override;
    STDMETHODIMP get_Links(ISubreportLinks** links) override;
    STDMETHODIMP ReimportSubreport(VARIANT_BOOL* reimported) override;
    /// Besides those of any object: 180, the caption's colour; 220 and 221, the captions of an on-demand subreport
    /// and of its preview tab.
    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override;

    // IDSubreportObject
    STDMETHODIMP updateSubreportLinks(UINT parentWindow) override;
    STDMETHODIMP ReimportSubreport(BOOL* reimported) override;
    STDMETHODIMP canReimportSubreport(BOOL* can) override;

private:
    /// The subreport's document, or E_POINTER when the object or its subreport has gone.
    HRESULT subreportDocument(RDReportDocument*& document) const;
    /// Reads the subreport again from its source if that is there; the designer's form looks for a source that has
    /// moved, and asks the user first.
    AutomationResult reimport(bool asksFirst, bool& reimported) const;
};

} // namespace zentyr
