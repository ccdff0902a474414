// The members that every kind of report object shares, answered by RDReportObjectProxy. The interface of each kind of
// object derives from the report object's, so each of their proxies must answer these members again, as overrides of
// its own interface's: deriving from this template over the proxy's base answers them once for all.
#pragma once

#include "automation/proxies/RDReportObjectProxy.h"

namespace zentyr {

/// `Base` is the proxy's base, a Proxy over RDReportObjectProxy and the kind's interface. These are all but the size's
/// setters, which an object that lays itself out does not have.
template <class Base>
class RDSelfSizedObjectMembers : public Base
{
public:
    using Base::Base;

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
};

/// The members of any report object, its size's setters among them.
template <class Base>
class RDReportObjectMembers : public RDSelfSizedObjectMembers<Base>
{
public:
    using RDSelfSizedObjectMembers<Base>::RDSelfSizedObjectMembers;

    STDMETHODIMP put_Width(LONG width) override { return RDReportObjectProxy::put_Width(width); }
    STDMETHODIMP put_Height(LONG height) override { return RDReportObjectProxy::put_Height(height); }
};

/// The style class and the hyperlink, which the interfaces of most kinds of object carry.
template <class Base>
class RDHyperlinkMembers : public Base
{
public:
    using Base::Base;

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
