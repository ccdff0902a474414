/*
 * Keeps a lazily filled set of pens, a brush and font metrics for the user interface, and converts
 * between pixels and twips through an information context of the display. The getters share one
 * cache, which releaseGdiObjects empties. The conversions each create a context mapped by
 * setTwipsMapping and let GDI do the arithmetic; only small pixel heights are remembered between
 * calls.
 */
#include "support/drawing/GdiHelpers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zentyr {

namespace {

struct CachedObjects
{
    BrushHandle windowBrush;
    PenHandle highlightPen;
    PenHandle shadowPen;
    PenHandle buttonTextPen;
    std::optional<TEXTMETRICW> defaultFontMetrics;
};

CachedObjects cached;

// Fills the given cache slot on the first call and gives the same pen from then on, so a later
// change of the system colour does not show until the cache is emptied.
HPEN getSystemPen(PenHandle& pen, int systemColour)
{
    if (!pen)
        pen.reset(CreatePen(PS_SOLID, 1, GetSysColor(systemColour)));
    return pen.get();
}

// The lower bound keeps a real height from becoming zero, which pixelsToTwipsY reads as not yet
// measured.
Twips measurePixelHeight(int pixels)
{
    return std::max(pixelsToTwips({0, pixels}).height, 1);
}

} // namespace

HBRUSH getWindowBrush()
{
    if (!cached.windowBrush)
        cached.windowBrush.reset(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
    return cached.windowBrush.get();
}

HPEN getHighlightPen()
{
    return getSystemPen(cached.highlightPen, COLOR_BTNHIGHLIGHT);
}

HPEN getShadowPen()
{
    return getSystemPen(cached.shadowPen, COLOR_BTNSHADOW);
}

HPEN getButtonTextPen()
{
    return getSystemPen(cached.buttonTextPen, COLOR_BTNTEXT);
}

HFONT getDefaultGuiFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

const TEXTMETRICW& getDefaultGuiFontMetrics()
{
    if (!cached.defaultFontMetrics) {
        const WindowDc screen;
        const DcSelection font(screen.get(), getDefaultGuiFont());
        GetTextMetricsW(screen.get(), &cached.defaultFontMetrics.emplace());
    }
    return *cached.defaultFontMetrics;
}

void releaseGdiObjects()
{
    // The metrics go as well, so a getter called after this makes its object afresh.
    cached = {};
}

COLORREF blendColors(COLORREF first, float weight, COLORREF second)
{
    // Written as a negated range test so that a weight that is not a number also gives the first
    // colour.
    if (!(weight >= 0 && weight <= 1))
        return first;
    // In double the products are exact, so two equal channels blend to themselves.
    const auto blend = [share = double{weight}](BYTE a, BYTE b) {
        // The cast drops the fraction. With a weight of 0.25, channels 200 and 100 give 100 * 0.75
        // + 200 * 0.25 = 125.
        return static_cast<BYTE>(b * (1 - share) + a * share);
    };
    return RGB(blend(GetRValue(first), GetRValue(second)), blend(GetGValue(first), GetGValue(second)),
               blend(GetBValue(first), GetBValue(second)));
}

void setTwipsMapping(HDC dc, int zoomPercent)
{
    constexpr int percent = 100;
    // The mode comes first, because the extents can be set only in a mode that allows scaling. At
    // 96 dots per inch and 150 percent, 1440 twips then cover 144 pixels, or 10 twips to a pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, twipsPerInch, twipsPerInch, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX) * zoomPercent / percent,
                     GetDeviceCaps(dc, LOGPIXELSY) * zoomPercent / percent, nullptr);
}

DcHandle createDisplayIC()
{
    DcHandle display(CreateICW(L"DISPLAY", nullptr, nullptr, nullptr));
    if (display)
        setTwipsMapping(display.get());
    return display;
}

POINT twipsToPixels(TwipsPoint point)
{
    POINT converted{point.x, point.y};
    if (const DcHandle display = createDisplayIC())
        LPtoDP(display.get(), &converted, 1);
    return converted;
}

TwipsSize pixelsToTwips(SIZE size)
{
    const DcHandle display = createDisplayIC();
    POINT converted{size.cx, size.cy};
    if (!display || !DPtoLP(display.get(), &converted, 1))
        return {};
    return {std::max<Twips>(converted.x, 0), std::max<Twips>(converted.y, 0)};
}

Twips pixelsToTwipsY(int pixels)
{
    constexpr int mostCachedPixels = 5;
    static std::array<Twips, mostCachedPixels + 1> heights{};

    if (pixels < 0 || pixels > mostCachedPixels)
        return measurePixelHeight(pixels);
    // Slot 0 stays zero, which is the right answer for no pixels; in the other slots zero means
    // that the height has still to be measured.
    if (pixels != 0 && heights[pixels] == 0)
        heights[pixels] = measurePixelHeight(pixels);
    return heights[pixels];
}

} // namespace zentyr
