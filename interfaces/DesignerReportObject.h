// A report object's face for a designer host: its rectangles, moving, resizing and drawing it, its format dialogs,
// font, alignment and drawing order, and the clipboard. Every change is a named command of the report's history,
// unlike the property puts of IReportObject. A custom interface, reached from the object's automation object;
// coordinates are twips.
#pragma once

#include "interfaces/ZentyrReports.h"

#include <windows.h>

#include <ole2.h>

namespace zentyr {

/// Where moveObjectOrder takes an object among those of its section.
enum ZTObjectMoveDirection : LONG {
    ztMoveForward = 0,
    ztMoveBackward = 1,
    ztMoveToFront = 2,
    ztMoveToBack = 3,
};

struct IDReportObject : IUnknown
{
    /// With the border.
    virtual HRESULT STDMETHODCALLTYPE getFullRect(LONG* left, LONG* top, LONG* right, LONG* bottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE getContentRect(LONG* left, LONG* top, LONG* right, LONG* bottom) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeObjectBounds(LONG left, LONG top, LONG right, LONG bottom,
                                                         ISection* endSection, LONG endX, LONG endY) = 0;
    virtual HRESULT STDMETHODCALLTYPE formatObject(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE drawObject(UINT_PTR deviceContext, short scaleNumerator, short scaleDenominator,
                                                 LONG x, LONG y) = 0;
    virtual HRESULT STDMETHODCALLTYPE moveObject(ISection* section, LONG x, LONG y, ISection* endSection, LONG endX,
                                                 LONG endY) = 0;
    virtual HRESULT STDMETHODCALLTYPE canMove(VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE canResize(VARIANT_BOOL* can) = 0;
    // These change the copy that a line or box has while its section is formatted, and nothing else.
    virtual HRESULT STDMETHODCALLTYPE setLineBoxWidth(LONG width) = 0;
    virtual HRESULT STDMETHODCALLTYPE setLineBoxHeight(LONG height) = 0;
    virtual HRESULT STDMETHODCALLTYPE setLineBoxTop(LONG top) = 0;
    virtual HRESULT STDMETHODCALLTYPE formatChart(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE formatCrossTab(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE formatSubreport(UINT window) = 0;
    /// Field objects only; for another object the output is left as passed.
    virtual HRESULT STDMETHODCALLTYPE getAlignment(ZTAlignment* alignment) = 0;
    virtual HRESULT STDMETHODCALLTYPE getFont(IDispatch** font) = 0;
    virtual HRESULT STDMETHODCALLTYPE setAlignment(ZTAlignment alignment) = 0;
    /// `font` is a standard font object.
    virtual HRESULT STDMETHODCALLTYPE setFont(IDispatch* font) = 0;
    virtual HRESULT STDMETHODCALLTYPE canMoveObjectOrder(ZTObjectMoveDirection direction, VARIANT_BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE moveObjectOrder(ZTObjectMoveDirection direction) = 0;
    /// The height for an object without a baseline.
    virtual HRESULT STDMETHODCALLTYPE getObjectBaseline(LONG* baseline) = 0;
    virtual HRESULT STDMETHODCALLTYPE copyToClipboard() = 0;
    virtual HRESULT STDMETHODCALLTYPE getToolTipText(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE isConnectedToRepository(VARIANT_BOOL* connected) = 0;
    virtual HRESULT STDMETHODCALLTYPE disconnectRepository() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDReportObject, 0x2B78E403, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
