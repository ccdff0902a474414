// The automation objects of lines and boxes. Both answer the members of any report object through
// RDReportObjectProxy, and add the geometry of a drawing: an end point in an end section that may lie further down,
// the thickness and style of the line, extending to the bottom of the end section. A box adds rounded corners, which
// allow no drop shadow and keep the box closed at a page break.
//
// A change of geometry keeps the line or box whole: the section grows to hold what moves down, and the end point
// is measured in the end section.
#pragma once

#include "automation/proxies/RDReportObjectProxy.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"

namespace zentyr {

/// What lines and boxes share, written once over their interfaces.
template <class Object, class Interface>
class RDDrawingObjectProxy : public Proxy<Object, Interface, RDReportObjectProxy>
{
public:
    explicit RDDrawingObjectProxy(Object& object) : Proxy<Object, Interface, RDReportObjectProxy>(object) {}

    STDMETHODIMP get_Name(BSTR* name) override { return RDReportObjectProxy::get_Name(name); }
    STDMETHODIMP put_Name(BSTR name) override { return RDReportObjectProxy::put_Name(name); }
    STDMETHODIMP get_Kind(ZTObjectKind* kind) override { return RDReportObjectProxy::get_Kind(kind); }
    STDMETHODIMP get_Left(LONG* left) override { return RDReportObjectProxy::get_Left(left); }
    STDMETHODIMP get_Top(LONG* top) override { return RDReportObjectProxy::get_Top(top); }
    STDMETHODIMP get_Parent(ISection** section) override { return RDReportObjectProxy::get_Parent(section); }
    STDMETHODIMP get_Suppress(VARIANT_BOOL* suppress) override { return RDReportObjectProxy::get_Suppress(suppress); }
    STDMETHODIMP put_Suppress(VARIANT_BOOL suppress) override { return RDReportObjectProxy::put_Suppress(suppress); }
    STDMETHODIMP get_LineColor(OLE_COLOR* colour) override { return RDReportObjectProxy::get_BorderColor(colour); }
    STDMETHODIMP put_LineColor(OLE_COLOR colour) override { return RDReportObjectProxy::put_BorderColor(colour); }
    STDMETHODIMP get_Right(LONG* right) override;
    STDMETHODIMP get_Bottom(LONG* bottom) override;
    STDMETHODIMP get_LineThickness(LONG* thickness) override;
    STDMETHODIMP put_LineThickness(LONG thickness) override;
    STDMETHODIMP get_ExtendToBottomOfSection(VARIANT_BOOL* extend) override;
    STDMETHODIMP put_ExtendToBottomOfSection(VARIANT_BOOL extend) override;
    STDMETHODIMP get_LineStyle(ZTLineStyle* style) override;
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

protected:
    using Proxy<Object, Interface, RDReportObjectProxy>::target;

    /// The end section's automation object.
    HRESULT getEndSection(ISection** section) const noexcept;
    /// A setter of the drawing's own: E_POINTER without the object, E_ACCESSDENIED unless its section is in design
    /// (when `inDesign`), S_OK with nothing changed when a host's sink refuses the member; then `body`, in which the
    /// setters it hands the change to ask the sinks no more.
    HRESULT ownSetter(DISPID member, bool inDesign, const std::function<AutomationResult()>& body) const noexcept;
    /// Places the drawing from `start` in its own section to `end` in its end section, once the value is found good.
    /// A section that the start or the end would leave grows first.
    HRESULT place(DISPID member, const std::function<AutomationResult()>& validate,
                  const std::function<std::pair<TwipsPoint, TwipsPoint>(const Object&)>& points) const noexcept;
    /// The border copy with that change, through the border path of the base.
    HRESULT changeBorder(DISPID member, const std::function<bool(const RDAdornmentType&)>& isUnchanged,
                         const std::function<void(RDAdornmentType&)>& change) const noexcept
    {
        return this->putBorder(member, isUnchanged, change);
    }
};

class RDLineObjectProxy final : public RDDrawingObjectProxy<RDLineObject, ILineObject>
{
    DECLARE_CLASS(RDLineObjectProxy, RDReportObjectProxy)

public:
    explicit RDLineObjectProxy(RDLineObject& line);

    STDMETHODIMP put_Left(LONG left) override;
    STDMETHODIMP put_Top(LONG top) override;
    STDMETHODIMP put_Right(LONG right) override;
    STDMETHODIMP put_Bottom(LONG bottom) override;
    STDMETHODIMP put_LineStyle(ZTLineStyle style) override;
    STDMETHODIMP get_EndSection(ISection** section) override { return getEndSection(section); }
};

class RDBoxObjectProxy final : public RDDrawingObjectProxy<RDBoxObject, IBoxObject>
{
    DECLARE_CLASS(RDBoxObjectProxy, RDReportObjectProxy)

public:
    explicit RDBoxObjectProxy(RDBoxObject& box);

    STDMETHODIMP put_Left(LONG left) override;
    STDMETHODIMP put_Top(LONG top) override;
    STDMETHODIMP put_Right(LONG right) override;
    STDMETHODIMP put_Bottom(LONG bottom) override;
    STDMETHODIMP put_LineStyle(ZTLineStyle style) override;
    STDMETHODIMP get_HasDropShadow(VARIANT_BOOL* shadow) override
    {
        return RDReportObjectProxy::get_HasDropShadow(shadow);
    }
    STDMETHODIMP put_HasDropShadow(VARIANT_BOOL shadow) override;
    STDMETHODIMP get_FillColor(OLE_COLOR* colour) override { return RDReportObjectProxy::get_BackColor(colour); }
    STDMETHODIMP put_FillColor(OLE_COLOR colour) override { return RDReportObjectProxy::put_BackColor(colour); }
    STDMETHODIMP get_CloseAtPageBreak(VARIANT_BOOL* close) override
    {
        return RDReportObjectProxy::get_CloseAtPageBreak(close);
    }
    STDMETHODIMP put_CloseAtPageBreak(VARIANT_BOOL close) override;
    STDMETHODIMP get_BottomRightSection(ISection** section) override { return getEndSection(section); }
    STDMETHODIMP get_CornerEllipseHeight(LONG* height) override;
    STDMETHODIMP put_CornerEllipseHeight(LONG height) override;
    STDMETHODIMP get_CornerEllipseWidth(LONG* width) override;
    STDMETHODIMP put_CornerEllipseWidth(LONG width) override;

private:
    bool isRounded() const;
    HRESULT putCornerEllipse(DISPID member, LONG value, Twips RDAdornmentType::* extent) const noexcept;
};

} // namespace zentyr
