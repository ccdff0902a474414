// The COM-style interface through which the map's instance and drawer read and set a map style's settings
// (IMapStyle): a get and a put for each of the title, the kind of theme, the settings of the ranged, dot-density, pie
// and bar themes, and the legend. Its count never deletes the style, which its holders' uses keep; DeleteStyle deletes
// a style that no holder uses any more.
//
// Settings of 16 bits come out widened to 32 (the flags of ranges, pies, the legend and its own titles with their
// sign); a put keeps the low 16 bits, or the whole colour, or a copy of the text.
#pragma once

#include <windows.h>

#include <oaidl.h>

namespace zentyr {

class RDMapStyle;

// {598C2659-4D48-11D4-AD27-00D0B72717EF}
inline constexpr GUID IID_IMapStyle = {0x598c2659, 0x4d48, 0x11d4, {0xad, 0x27, 0x00, 0xd0, 0xb7, 0x27, 0x17, 0xef}};

struct IMapStyle : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutTitle(BSTR title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetKind(long* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutKind(long kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRangeMethod(long* method) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutRangeMethod(long method) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRangeCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutRangeCount(long count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRangeFlag(long* flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutRangeFlag(long flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHighColour(long* colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutHighColour(long colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLowColour(long* colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutLowColour(long colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDotSize(long* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutDotSize(long size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPieSize(long* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutPieSize(long size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPieFlag(long* flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutPieFlag(long flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBarSize(long* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutBarSize(long size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetShowLegend(long* shown) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutShowLegend(long shown) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLegendKind(long* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutLegendKind(long kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLegendTitle(BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutLegendTitle(BSTR title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLegendSubtitle(BSTR* subtitle) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutLegendSubtitle(BSTR subtitle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCustomTitles(long* custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutCustomTitles(long custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteStyle() = 0;
};

} // namespace zentyr
