// The automation object of a subreport object. It answers the members of any report object through
// RDReportObjectProxy, and adds the subreport's name, the subreport as a report of its own, the links to the main
// report (CMSubreportLinks), the reimport from the report it came from, and the captions among its condition
// formulas. A designer reaches the links dialog and the reimport that asks first through IDSubreportObject.
#pragma once

#include "automation/proxies/RDReportObjectProxy.h"
#include "model/objects/subreport/RDSubreportObject.h"

namespace zentyr {

class RDSubreportObjectProxy final
    : public Proxy<RDSubreportObject, ISubreportObject, RDReportObjectProxy, IDSubreportObject>
{
    DECLARE_CLASS(RDSubreportObjectProxy, RDReportObjectProxy)

public:
    explicit RDSubreportObjectProxy(RDSubreportObject& object);

    STDMETHODIMP get_Name(BSTR* name) override { return RDReportObjectProxy::get_Name(name); }
    STDMETHODIMP put_Name(BSTR name) override { return RDReportObjectProxy::put_Name(name); }
    STDMETHODIMP get_Kind(ZTObjectKind* kind) override { return RDReportObjectProxy::get_Kind(kind); }
    STDMETHODIMP get_Left(LONG* left) override { return RDReportObjectProxy::get_Left(left); }
    STDMETHODIMP put_Left(LONG left) override { return RDReportObjectProxy::put_Left(left); }
    STDMETHODIMP get_Top(LONG* top) override { return RDReportObjectProxy::get_Top(top); }
    STDMETHODIMP put_Top(LONG top) override { return RDReportObjectProxy::put_Top(top); }
    STDMETHODIMP get_Width(LONG* width) override { return RDReportObjectProxy::get_Width(width); }
    STDMETHODIMP put_Width(LONG width) override { return RDReportObjectProxy::put_Width(width); }
    STDMETHODIMP get_Height(LONG* height) override { return RDReportObjectProxy::get_Height(height); }
    STDMETHODIMP put_Height(LONG height) override { return RDReportObjectProxy::put_Height(height); }
    STDMETHODIMP get_LeftLineStyle(ZTLineStyle* style) override
    {
        return RDReportObjectProxy::get_LeftLineStyle(style);
    }
    STDMETHODIMP put_LeftLineStyle(ZTLineStyle style) override { return RDReportObjectProxy::put_LeftLineStyle(style); }
    STDMETHODIMP get_RightLineStyle(ZTLineStyle* style) override
    {
        return RDReportObjectProxy::get_RightLineStyle(style);
    }
    STDMETHODIMP put_RightLineStyle(ZTLineStyle style) override
    {
        return RDReportObjectProxy::put_RightLineStyle(style);
    }
    STDMETHODIMP get_TopLineStyle(ZTLineStyle* style) override { return RDReportObjectProxy::get_TopLineStyle(style); }
    STDMETHODIMP put_TopLineStyle(ZTLineStyle style) override { return RDReportObjectProxy::put_TopLineStyle(style); }
    STDMETHODIMP get_BottomLineStyle(ZTLineStyle* style) override
    {
        return RDReportObjectProxy::get_BottomLineStyle(style);
    }
    STDMETHODIMP put_BottomLineStyle(ZTLineStyle style) override
    {
        return RDReportObjectProxy::put_BottomLineStyle(style);
    }
    STDMETHODIMP get_HasDropShadow(VARIANT_BOOL* shadow) override
    {
        return RDReportObjectProxy::get_HasDropShadow(shadow);
    }
    STDMETHODIMP put_HasDropShadow(VARIANT_BOOL shadow) override
    {
        return RDReportObjectProxy::put_HasDropShadow(shadow);
    }
    STDMETHODIMP get_BackColor(OLE_COLOR* colour) override { return RDReportObjectProxy::get_BackColor(colour); }
    STDMETHODIMP put_BackColor(OLE_COLOR colour) override { return RDReportObjectProxy::put_BackColor(colour); }
    STDMETHODIMP get_BorderColor(OLE_COLOR* colour) override { return RDReportObjectProxy::get_BorderColor(colour); }
    STDMETHODIMP put_BorderColor(OLE_COLOR colour) override { return RDReportObjectProxy::put_BorderColor(colour); }
    STDMETHODIMP get_Parent(ISection** section) override { return RDReportObjectProxy::get_Parent(section); }
    STDMETHODIMP get_Suppress(VARIANT_BOOL* suppress) override { return RDReportObjectProxy::get_Suppress(suppress); }
    STDMETHODIMP put_Suppress(VARIANT_BOOL suppress) override { return RDReportObjectProxy::put_Suppress(suppress); }
    STDMETHODIMP get_CloseAtPageBreak(VARIANT_BOOL* close) override
    {
        return RDReportObjectProxy::get_CloseAtPageBreak(close);
    }
    STDMETHODIMP put_CloseAtPageBreak(VARIANT_BOOL close) override
    {
        return RDReportObjectProxy::put_CloseAtPageBreak(close);
    }
    STDMETHODIMP get_KeepTogether(VARIANT_BOOL* keep) override { return RDReportObjectProxy::get_KeepTogether(keep); }
    STDMETHODIMP put_KeepTogether(VARIANT_BOOL keep) override { return RDReportObjectProxy::put_KeepTogether(keep); }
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
