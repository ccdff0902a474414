#include "ui/tracking/CSTrackerPainter.h"

#include "framework/Handles.h"

namespace zentyr::ui {
namespace {

constexpr COLORREF defaultHatchBackground = RGB(0x88, 0x88, 0x88);
constexpr COLORREF defaultHatchForeground = RGB(0, 0, 0);

/// The brush and pen that all painters share, made on first use and deleted when the process ends.
struct SharedTrackerObjects
{
    SharedTrackerObjects()
    {
        // Eight rows of an 8 by 8 monochrome picture, one word each: the visible bytes 0x11, 0x22, 0x44, 0x88 make a
        // diagonal line every fourth pixel.
        static constexpr WORD hatchRows[8] = {0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888};
        const BitmapHandle pattern(CreateBitmap(8, 8, 1, 1, hatchRows));
        if (pattern)
            hatch.reset(CreatePatternBrush(pattern.get()));
        dotted.reset(CreatePen(PS_DOT, 0, RGB(0, 0, 0)));
    }
    BrushHandle hatch;
    PenHandle dotted;
};

SharedTrackerObjects& shared()
{
    static SharedTrackerObjects objects;
    return objects;
}

/// Puts the brush's pattern back in line with the device context's origin before it is selected.
HBRUSH alignedHatch()
{
    HBRUSH hatch = shared().hatch.get();
    if (hatch)
        UnrealizeObject(hatch);
    return hatch;
}

class TextColour : ScopeBound
{
public:
    TextColour(HDC dc, COLORREF text, COLORREF background)
        : m_dc(dc), m_text(SetTextColor(dc, text)), m_background(SetBkColor(dc, background))
    {}
    ~TextColour()
    {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_background);
    }

private:
    HDC m_dc;
    COLORREF m_text, m_background;
};

class MixMode : ScopeBound
{
public:
    MixMode(HDC dc, int mode) : m_dc(dc), m_previous(SetROP2(dc, mode)) {}
    ~MixMode() { SetROP2(m_dc, m_previous); }

private:
    HDC m_dc;
    int m_previous;
};

} // namespace

CSTrackerPainter::CSTrackerPainter(HDC dc, COLORREF background, COLORREF foreground)
    : m_dc(dc), m_background(background), m_foreground(foreground)
{
    static_cast<void>(shared());
}

void CSTrackerPainter::drawFrame(const RECT& rect, bool dotted)
{
    const DcSelection pen(m_dc, dotted && shared().dotted ? shared().dotted.get() : GetStockObject(BLACK_PEN));
    const DcSelection brush(m_dc, GetStockObject(NULL_BRUSH));
    const MixMode mix(m_dc, R2_COPYPEN);
    Rectangle(m_dc, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
}

void CSTrackerPainter::fillHatched(const RECT& rect)
{
    const TextColour colours(m_dc, m_foreground == defaultTrackerColour ? defaultHatchForeground : m_foreground,
                             m_background == defaultTrackerColour ? defaultHatchBackground : m_background);
    const DcSelection pen(m_dc, GetStockObject(NULL_PEN));
    const DcSelection brush(m_dc, alignedHatch());
    const DcBackgroundMode mode(m_dc, TRANSPARENT);
    const MixMode mix(m_dc, R2_MASKNOTPEN);
    // A null pen leaves the right and bottom edge unpainted, so the hatch covers left + 1 .. right - 1.
    Rectangle(m_dc, rect.left + 1, rect.top + 1, rect.right, rect.bottom);
}

void CSTrackerPainter::drawHatchedBorder(const RECT& outer, const RECT& inner)
{
    const TextColour colours(m_dc, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT));
    const DcSelection brush(m_dc, alignedHatch());
    const DcBackgroundMode mode(m_dc, OPAQUE);
    const int outerWidth = outer.right - outer.left, innerHeight = inner.bottom - inner.top;
    PatBlt(m_dc, outer.left, outer.top, outerWidth, inner.top - outer.top, PATCOPY);
    PatBlt(m_dc, outer.left, inner.bottom, outerWidth, outer.bottom - inner.bottom, PATCOPY);
    PatBlt(m_dc, outer.left, inner.top, inner.left - outer.left, innerHeight, PATCOPY);
    PatBlt(m_dc, inner.right, inner.top, outer.right - inner.right, innerHeight, PATCOPY);
}

void CSTrackerPainter::fillHighlight(const RECT& rect)
{
    FillRect(m_dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void CSDragRectInverter::moveDragRect(const RECT& from, const RECT& to)
{
    const WindowDc dc(m_window);
    if (!dc)
        return;
    const auto invertOutside = [&](const RECT& shown, const RECT& other) {
        if (IsRectEmpty(&shown) || EqualRect(&shown, &other))
            return;
        const RegionHandle part(CreateRectRgnIndirect(&shown));
        const RegionHandle cut(CreateRectRgnIndirect(&other));
        if (!part || !cut)
            return;
        if (!IsRectEmpty(&other))
            CombineRgn(part.get(), part.get(), cut.get(), RGN_DIFF);
        InvertRgn(dc.get(), part.get());
    };
    invertOutside(to, from);
    invertOutside(from, to);
}

} // namespace zentyr::ui
