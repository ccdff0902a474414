// The automation object of a text object, of a field heading and of a text in a cross-tab. It answers the members of
// any report object through RDReportObjectProxy, and adds the text, its font and colour, and the layout of its
// paragraphs. A change of the text is recorded and announced as a change of the object's format.
//
// The font is handed out as an OLE font object, which the proxy keeps until another is given to it. A host that
// changes that font object changes the text's font.
#pragma once

#include "automation/proxies/RDReportObjectProxy.h"
#include "model/objects/text/RDTextObject.h"

namespace zentyr {

class RDTextObjectProxy final : public Proxy<RDTextObject, ITextObject, RDReportObjectProxy>
{
    DECLARE_CLASS(RDTextObjectProxy, RDReportObjectProxy)

public:
    explicit RDTextObjectProxy(RDTextObject& text);
    ~RDTextObjectProxy() override;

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
    STDMETHODIMP get_TextRotationAngle(ZTRotationAngle* angle) override { return getTextRotationAngle(angle); }
    STDMETHODIMP put_TextRotationAngle(ZTRotationAngle angle) override { return putTextRotationAngle(angle); }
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
    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override;

    STDMETHODIMP get_TextColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_TextColor(OLE_COLOR colour) override;
    STDMETHODIMP get_Font(IFontDisp** font) override;
    STDMETHODIMP putref_Font(IFontDisp* font) override;
    STDMETHODIMP get_Text(BSTR* text) override;
    STDMETHODIMP get_HorAlignment(ZTAlignment* alignment) override;
    STDMETHODIMP put_HorAlignment(ZTAlignment alignment) override;
    STDMETHODIMP get_SuppressIfDuplicated(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_SuppressIfDuplicated(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_MaxNumberOfLines(short* lines) override;
    STDMETHODIMP put_MaxNumberOfLines(short lines) override;
    STDMETHODIMP SetText(BSTR text) override;
    STDMETHODIMP get_CharacterSpacing(LONG* spacing) override;
    STDMETHODIMP put_CharacterSpacing(LONG spacing) override;
    STDMETHODIMP get_LineSpacing(double* spacing) override;
    STDMETHODIMP get_LineSpacingType(ZTLineSpacingType* type) override;
    STDMETHODIMP SetLineSpacing(double spacing, ZTLineSpacingType type) override;
    STDMETHODIMP get_FirstLineIndent(LONG* indent) override { return getIndent(IndentKind::firstLine, indent); }
    STDMETHODIMP put_FirstLineIndent(LONG indent) override { return putIndent(IndentKind::firstLine, indent); }
    STDMETHODIMP get_LeftIndent(LONG* indent) override { return getIndent(IndentKind::left, indent); }
    STDMETHODIMP put_LeftIndent(LONG indent) override { return putIndent(IndentKind::left, indent); }
    STDMETHODIMP get_RightIndent(LONG* indent) override { return getIndent(IndentKind::right, indent); }
    STDMETHODIMP put_RightIndent(LONG indent) override { return putIndent(IndentKind::right, indent); }
    STDMETHODIMP get_FieldElements(IDispatch** elements) override;

private:
    class FontSink;

    /// Keeps the font object and listens to it; the one held before is let go.
    HRESULT attachFont(IFontDisp* font) const;
    /// A host changed the font object: the text takes its font. Nothing is asked and nothing enters the history.
    HRESULT fontObjectChanged() const;

    /// A change of the text: steps of its own, then the history, the views and the modified mark.
    HRESULT changeText(DISPID member, EditPermission permission, EditGate gate,
                       const std::function<AutomationResult()>& validate,
                       const std::function<AutomationResult()>& apply) const noexcept;
    HRESULT getIndent(IndentKind kind, LONG* indent) const noexcept;
    HRESULT putIndent(IndentKind kind, LONG indent) const noexcept;

    /// The font object handed out, or null until the first is asked for.
    mutable ComPtr<IFontDisp> m_font;
    mutable ComPtr<IPropertyNotifySink> m_fontSink;
    mutable DWORD m_fontCookie = 0;
};

} // namespace zentyr
