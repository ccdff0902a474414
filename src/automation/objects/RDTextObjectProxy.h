// The automation object of a text object, of a field heading and of a text in a cross-tab. It answers the members of
// any report object through RDReportObjectProxy, and adds the text, its font and colour, and the layout of its
// paragraphs. A change of the text is recorded and announced as a change of the object's format.
//
// The font is handed out as an OLE font object, which the proxy keeps until another is given to it. A host that
// changes that font object changes the text's font. A designer host edits the text in place through the interfaces of
// TextObjectEditing.
#pragma once

#include "automation/objects/ProxyFontHolder.h"
#include "automation/objects/RDTextualObjectProxy.h"
#include "automation/text/TextObjectEditing.h"
#include "model/objects/text/RDTextObject.h"

namespace zentyr {

class RDTextObjectProxy final : public RDTextualObjectProxy<RDTextObject, ITextObject>
{
    DECLARE_CLASS(RDTextObjectProxy, RDReportObjectProxy)

public:
    explicit RDTextObjectProxy(RDTextObject& text);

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

    /// The font object that a designer gave the object's font is the one this proxy listens to from now on.
    HRESULT keepFontObject(IDispatch& font) override { return m_font.attach(font); }
    void letGoOfFontObject() override { static_cast<void>(m_font.attach(nullptr)); }

protected:
    /// The in-place editing interfaces, then the base's.
    IUnknown* findInterface(REFIID interfaceId) override;

private:
    /// A host changed the font object: the text takes its font. Nothing is asked and nothing enters the history.
    HRESULT fontObjectChanged() const;

    /// A change of the text: steps of its own, then the history, the views and the modified mark.
    HRESULT changeText(DISPID member, EditPermission permission, EditGate gate,
                       const std::function<AutomationResult()>& validate,
                       const std::function<AutomationResult()>& apply) const noexcept;
    HRESULT getIndent(IndentKind kind, LONG* indent) const noexcept;
    HRESULT putIndent(IndentKind kind, LONG indent) const noexcept;

    mutable ProxyFontHolder m_font{[this] { return fontObjectChanged(); }};
    TextObjectEditing m_editing{static_cast<IReportObject&>(*this), *this};
};

} // namespace zentyr
