// What the automation objects of text objects and field objects share: the members of any report object, which
// RDReportObjectProxy answers, written once over their interfaces.
#pragma once

#include "automation/proxies/RDReportObjectProxy.h"

namespace zentyr {

template <class Object, class Interface, class... Others>
class RDTextualObjectProxy : public Proxy<Object, Interface, RDReportObjectProxy, Others...>
{
public:
    explicit RDTextualObjectProxy(Object& object) : Proxy<Object, Interface, RDReportObjectProxy, Others...>(object) {}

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
    STDMETHODIMP get_CanGrow(VARIANT_BOOL* canGrow) override { return this->getCanGrow(canGrow); }
    STDMETHODIMP put_CanGrow(VARIANT_BOOL canGrow) override { return this->putCanGrow(canGrow); }
    STDMETHODIMP get_TextRotationAngle(ZTRotationAngle* angle) override { return this->getTextRotationAngle(angle); }
    STDMETHODIMP put_TextRotationAngle(ZTRotationAngle angle) override { return this->putTextRotationAngle(angle); }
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
};

} // namespace zentyr
