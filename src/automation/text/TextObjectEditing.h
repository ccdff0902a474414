// The in-place editing of a text object for a designer host (interfaces/DesignerTextObject.h), on behalf of the text
// object's automation object, which owns it and shares its identity. It owns the editor while one is open, and finds
// the object again on every call: an object that has gone answers E_POINTER.
//
// An editor opened by activateTextObject stays until deactivateTextObject, which makes what was typed one "Edit Text"
// command; one opened by startTracking, for a drag of fields over the object, goes with stopTracking. A field dropped
// into either is an "Edit Text" command at once. Calls that need an editor do nothing without one. The automation
// object's end closes an open editor without saving. The Text Format sheet and the Format Editor of an embedded field
// open through the dialog registry, over the open editor. While an editor that activateTextObject opened is open, the
// hosts connected to the object's IDTextSizeEvents point hear the size that the text asks for, when the object may
// grow.
#pragma once

#include "automation/text/CMCSFontDescription.h"
#include "automation/text/TextSizeCallback.h"
#include "framework/ConnectionPoint.h"
#include "framework/InnerObject.h"
#include "interfaces/DesignerTextObject.h"
#include "pages/text/rich/CSRichTextEditor.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zentyr {

class CSProxy;
class RDTextObject;
struct DialogRequest;
enum class DialogId : std::uint16_t;

class TextObjectEditing final : public InnerObject<IDTextObject2, IDEditTextObject>, public CharFormatTarget
{
public:
    /// `proxy` is the text object's automation object, whose target is the object. The text-size point joins the
    /// proxy's own container, beside the point that tells of property changes.
    TextObjectEditing(IUnknown& outer, CSProxy& proxy);
    ~TextObjectEditing() override;

    /// Whether an editor that activateTextObject opened is open.
    bool isEditing() const { return m_editing; }
    /// Tells the connected hosts the size in twips of the rectangle, in the editor's pixels, that its text asks for:
    /// in the order they connected, until one fails; nothing when the object cannot grow.
    void tellTextSize(const RECT& requested);

    // IDTextObject2
    STDMETHODIMP activateTextObject(UINT window, LONG left, LONG top, LONG right, LONG bottom, short numerator,
                                    short denominator, IDEditTextObject** editor) override;
    STDMETHODIMP isTextObjectInCrossTab(VARIANT_BOOL* inCrossTab) override;
    STDMETHODIMP getTextObjectInCrossTabParent(IUnknown** crossTab) override;

    // IDEditTextObject
    STDMETHODIMP deactivateTextObject(VARIANT_BOOL save) override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP changeZoom(LONG left, LONG top, LONG right, LONG bottom, short numerator, short denominator) override;
    STDMETHODIMP canUndo(VARIANT_BOOL* can, BSTR* name) override;
    STDMETHODIMP canRedo(VARIANT_BOOL* can, BSTR* name) override;
    STDMETHODIMP performUndo() override;
    STDMETHODIMP performRedo() override;
    STDMETHODIMP canCopy(VARIANT_BOOL* can) override;
    STDMETHODIMP canCut(VARIANT_BOOL* can) override;
    STDMETHODIMP performCopy() override;
    STDMETHODIMP performCut() override;
    STDMETHODIMP canPaste(UINT clipboardFormat, VARIANT_BOOL* can) override;
    STDMETHODIMP performPaste(UINT clipboardFormat) override;
    STDMETHODIMP performInsertFiles(UINT window) override;
    STDMETHODIMP getFontDesc(ICSFontDescription** description) override;
    STDMETHODIMP setFontDesc(ICSFontDescription* description) override;
    STDMETHODIMP toggleSelectionBold() override;
    STDMETHODIMP toggleSelectionUnderline() override;
    STDMETHODIMP toggleSelectionItalics() override;
    STDMETHODIMP getSelectionAlignment(ZTAlignment* alignment) override;
    STDMETHODIMP setSelectionAlignment(ZTAlignment alignment) override;
    STDMETHODIMP setSize(LONG width, LONG height) override;
    STDMETHODIMP startTracking(UINT window, LONG left, LONG top, LONG right, LONG bottom, short numerator,
                               short denominator) override;
    STDMETHODIMP tracking(LONG x, LONG y) override;
    STDMETHODIMP dropField(VARIANT field) override;
    STDMETHODIMP stopTracking() override;
    STDMETHODIMP formatText(UINT window) override;
    STDMETHODIMP hasEmbeddedFieldSelected(VARIANT_BOOL* selected, BSTR* name) override;
    STDMETHODIMP formatEmbeddedField(UINT window) override;
    STDMETHODIMP canClear(VARIANT_BOOL* can) override;
    STDMETHODIMP performClear() override;
    STDMETHODIMP dropSpecialVarField(ZTSpecialVarType type) override;

private:
    /// The automation frame, with the object, which must still be there.
    HRESULT call(const std::function<HRESULT(RDTextObject&)>& body);
    /// The same with the open editor; S_OK and nothing done without one.
    HRESULT withEditor(const std::function<HRESULT(RDTextObject&, CSRichTextEditor&)>& body);
    /// The editor's operation, when there is an editor.
    HRESULT act(void (CSRichTextEditor::*operation)());
    /// The editor's answer, when there is an editor; the result is left as passed without one.
    HRESULT answer(bool (CSRichTextEditor::*question)() const, VARIANT_BOOL* result);
    /// Opens a format sheet through the dialog registry.
    static HRESULT openFormatSheet(DialogId id, DialogRequest& request);
    HRESULT openEditor(RDTextObject& text, UINT window, const RECT& rect, short numerator, short denominator);
    /// What the editor holds becomes the object's text, as one "Edit Text" command; nothing when it holds none.
    HRESULT commit(RDTextObject& text, CSRichTextEditor& editor);
    void closeEditor();

    CSCharFormat getSelectionFormat() const override;
    void applySelectionFormat(const CSCharFormat& format) override;

    CSProxy& m_proxy;
    ConnectionPoint m_textSize;
    std::unique_ptr<CSRichTextEditor> m_editor;
    /// While an editor that activateTextObject opened is open; destroyed after it.
    std::unique_ptr<TextSizeCallback> m_sizeCallback;
    bool m_editing = false;
};

} // namespace zentyr
