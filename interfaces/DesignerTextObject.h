// A text object's faces for a designer host that edits its text in place. IDTextObject2 opens an editor over the
// host's window, laid over the object; IDEditTextObject forwards the host's commands to it (undo, clipboard, font,
// alignment, zoom) and closes it, which makes the edited text one "Edit Text" command of the report's history.
// Custom interfaces, reached from the object's automation object. Rectangles are in the pixels of the host's window,
// and a magnification is a numerator over a denominator.
#pragma once

#include "interfaces/ZentyrReports.h"

#include <windows.h>

#include <ole2.h>

namespace zentyr {

struct IDEditTextObject : IUnknown
{
    /// With `save`, the edited text becomes the object's; either way the editor closes.
    virtual HRESULT STDMETHODCALLTYPE deactivateTextObject(VARIANT_BOOL save) = 0;
    virtual HRESULT STDMETHODCALLTYPE setFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE changeZoom(LONG left, LONG top, LONG right, LONG bottom, short numerator,
                                                 short denominator) = 0;
    /// With the name of the step that would be undone (redone).
    virtual HRESULT STDMETHODCALLTYPE canUndo(VARIANT_BOOL* can, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE canRedo(VARIANT_BOOL* can, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE performUndo() = 0;
    virtual HRESULT STDMETHODCALLTYPE performRedo() = 0;
    virtual HRESULT STDMETHODCALLTYPE canCopy(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE canCut(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE performCopy() = 0;
    virtual HRESULT STDMETHODCALLTYPE performCut() = 0;
    virtual HRESULT STDMETHODCALLTYPE canPaste(UINT clipboardFormat, VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE performPaste(UINT clipboardFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE performInsertFiles(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE getFontDesc(ICSFontDescription** description) = 0;
    virtual HRESULT STDMETHODCALLTYPE setFontDesc(ICSFontDescription* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE toggleSelectionBold() = 0;
    virtual HRESULT STDMETHODCALLTYPE toggleSelectionUnderline() = 0;
    virtual HRESULT STDMETHODCALLTYPE toggleSelectionItalics() = 0;
    /// -1 when the paragraphs of the selection differ.
    virtual HRESULT STDMETHODCALLTYPE getSelectionAlignment(ZTAlignment* alignment) = 0;
    virtual HRESULT STDMETHODCALLTYPE setSelectionAlignment(ZTAlignment alignment) = 0;
    virtual HRESULT STDMETHODCALLTYPE setSize(LONG width, LONG height) = 0;
    /// An editor for a drag of fields over the object, unless one is open already.
    virtual HRESULT STDMETHODCALLTYPE startTracking(UINT window, LONG left, LONG top, LONG right, LONG bottom,
                                                    short numerator, short denominator) = 0;
    /// The caret follows the point of the screen.
    virtual HRESULT STDMETHODCALLTYPE tracking(LONG x, LONG y) = 0;
    virtual HRESULT STDMETHODCALLTYPE dropField(VARIANT field) = 0;
    virtual HRESULT STDMETHODCALLTYPE stopTracking() = 0;
    virtual HRESULT STDMETHODCALLTYPE formatText(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE hasEmbeddedFieldSelected(VARIANT_BOOL* selected, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE formatEmbeddedField(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE canClear(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE performClear() = 0;
    virtual HRESULT STDMETHODCALLTYPE dropSpecialVarField(ZTSpecialVarType type) = 0;
};

struct IDTextObject2 : IUnknown
{
    /// Opens the editor over `window` and hands out the interface that drives it.
    virtual HRESULT STDMETHODCALLTYPE activateTextObject(UINT window, LONG left, LONG top, LONG right, LONG bottom,
                                                         short numerator, short denominator,
                                                         IDEditTextObject** editor) = 0;
    virtual HRESULT STDMETHODCALLTYPE isTextObjectInCrossTab(VARIANT_BOOL* inCrossTab) = 0;
    virtual HRESULT STDMETHODCALLTYPE getTextObjectInCrossTabParent(IUnknown** crossTab) = 0;
};

/// What a host hears while a text is edited in place, through the text object's connection point of this interface:
/// the size that the text now asks for, when the object may grow. Not in the type library.
struct IDTextSizeEvents : IUnknown
{
    /// The width and height of the rectangle that the editor asks for.
    virtual HRESULT STDMETHODCALLTYPE textSizeChanged(LONG width, LONG height) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDTextSizeEvents, 0x2B78E411, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
__CRT_UUID_DECL(zentyr::IDEditTextObject, 0x2B78E410, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
__CRT_UUID_DECL(zentyr::IDTextObject2, 0x2B78E40F, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
