// The automation object of a cross-tab. It answers the members of any report object through RDReportObjectProxy (its
// width and height follow from the groups and summaries, so a host cannot set them), and adds the collections of the
// cross-tab's row groups, column groups and summaries, and the options of its style.
//
// Its setters follow the protocol of PropertySetter.h: a host's sinks are asked first, the cross-tab's section must be
// in design, an unchanged value changes nothing, and a change enters the document's history before it is made.
#pragma once

#include "automation/proxies/RDReportObjectProxy.h"
#include "model/crosstab/RDCrossTabObject.h"

namespace zentyr {

class RDCrossTabObjectProxy final
    : public Proxy<RDCrossTabObject, ICrossTabObject, RDReportObjectProxy, IDCrossTabObject>
{
    DECLARE_CLASS(RDCrossTabObjectProxy, RDReportObjectProxy)

public:
    explicit RDCrossTabObjectProxy(RDCrossTabObject& crossTab) : Proxy(crossTab) {}

    STDMETHODIMP get_Name(BSTR* name) override { return RDReportObjectProxy::get_Name(name); }
    STDMETHODIMP put_Name(BSTR name) override { return RDReportObjectProxy::put_Name(name); }
    STDMETHODIMP get_Kind(ZTObjectKind* kind) override { return RDReportObjectProxy::get_Kind(kind); }
    STDMETHODIMP get_Left(LONG* left) override { return RDReportObjectProxy::get_Left(left); }
    STDMETHODIMP put_Left(LONG left) override { return RDReportObjectProxy::put_Left(left); }
    STDMETHODIMP get_Top(LONG* top) override { return RDReportObjectProxy::get_Top(top); }
    STDMETHODIMP put_Top(LONG top) override { return RDReportObjectProxy::put_Top(top); }
    STDMETHODIMP get_Width(LONG* width) override { return RDReportObjectProxy::get_Width(width); }
    STDMETHODIMP get_Height(LONG* height) override { return RDReportObjectProxy::get_Height(height); }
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
    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override
    {
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    }
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override
    {
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    }
    STDMETHODIMP get_CssClass(BSTR* cssClass) override { return RDReportObjectProxy::get_CssClass(cssClass); }
    STDMETHODIMP put_CssClass(BSTR cssClass) override { return RDReportObjectProxy::put_CssClass(cssClass); }
    STDMETHODIMP get_HyperlinkType(ZTHyperlinkType* type) override
    {
        return RDReportObjectProxy::get_HyperlinkType(type);
    }
    STDMETHODIMP put_HyperlinkType(ZTHyperlinkType type) override
    {
        return RDReportObjectProxy::put_HyperlinkType(type);
    }
    STDMETHODIMP get_HyperlinkText(BSTR* text) override { return RDReportObjectProxy::get_HyperlinkText(text); }
    STDMETHODIMP put_HyperlinkText(BSTR text) override { return RDReportObjectProxy::put_HyperlinkText(text); }

    STDMETHODIMP get_SummaryFields(IObjectSummaryFieldDefinitions** summaries) override;
    STDMETHODIMP get_RowGroups(ICrossTabGroups** groups) override;
    STDMETHODIMP get_ColumnGroups(ICrossTabGroups** groups) override;
    STDMETHODIMP get_EnableShowGrid(VARIANT_BOOL* show) override;
    STDMETHODIMP put_EnableShowGrid(VARIANT_BOOL show) override;
    STDMETHODIMP get_EnableShowCellMargins(VARIANT_BOOL* show) override;
    STDMETHODIMP put_EnableShowCellMargins(VARIANT_BOOL show) override;
    STDMETHODIMP get_EnableSuppressEmptyRows(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressEmptyRows(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableSuppressEmptyColumns(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressEmptyColumns(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableKeepColumnsTogether(VARIANT_BOOL* keep) override;
    STDMETHODIMP put_EnableKeepColumnsTogether(VARIANT_BOOL keep) override;
    STDMETHODIMP get_EnableSuppressRowGrandTotals(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressRowGrandTotals(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableSuppressColumnGrandTotals(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressColumnGrandTotals(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_RowGrandTotalColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_RowGrandTotalColor(OLE_COLOR colour) override;
    STDMETHODIMP get_ColumnGrandTotalColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_ColumnGrandTotalColor(OLE_COLOR colour) override;
    STDMETHODIMP get_EnableRepeatRowLabels(VARIANT_BOOL* repeat) override;
    STDMETHODIMP put_EnableRepeatRowLabels(VARIANT_BOOL repeat) override;

    // IDCrossTabObject
    STDMETHODIMP getCursorHitInfo(LONG xOffset, LONG yOffset, IReportObject** object,
                                  ZTGridObjectCursorHitType* hit) override;
    /// A cross-tab's groups rank no top N of their own: always false.
    STDMETHODIMP canDoTopN(BOOL* can) override;

protected:
    /// The border's eight and, of the object format's, suppression, closing at a page break, the tool tip and the
    /// hyperlink: a cross-tab lays itself out, so keeping together, alignment, growing and the style class are its own.
    bool acceptsConditionType(std::int32_t type) const override;

private:
    /// One of the style's options, or another value of the cross-tab, behind the setter protocol.
    template <class Value>
    HRESULT putValue(DISPID member, Value value, Value (*get)(const RDCrossTabObject&),
                     void (*set)(RDCrossTabObject&, Value)) const noexcept;
    HRESULT groups(bool rows, ICrossTabGroups** groups) const noexcept;
};

} // namespace zentyr
