// Draws the feedback of tracking: hatched fills, hatched borders, dotted or solid frames and highlight fills, on one
// device context that stays its caller's. Painters are made by the tracker painter factory (`CSTrackerPainterFactory`)
// for one tracking operation and deleted by whoever asked for them; each drawing operation puts back the objects and
// modes that it changed.
//
//     auto painter = getTrackerPainterFactory().createPainter(dc, defaultTrackerColour, defaultTrackerColour);
//     painter->drawFrame(selection, true);
//     painter->fillHatched(selection);
//
// Every painter shares one hatch brush (a diagonal line every fourth pixel) and one dotted pen, made by the first
// painter that needs them and kept until the process ends.
#pragma once

#include <windows.h>

namespace zentyr::ui {

/// A colour argument that asks for the painter's own default.
constexpr COLORREF defaultTrackerColour = 0xFFFFFFFF;

class CSTrackerPainter
{
public:
    /// `background` colours the gaps of the hatch, `foreground` its lines; `defaultTrackerColour` for the defaults.
    CSTrackerPainter(HDC dc, COLORREF background, COLORREF foreground);
    CSTrackerPainter(const CSTrackerPainter&) = delete;
    CSTrackerPainter& operator=(const CSTrackerPainter&) = delete;
    virtual ~CSTrackerPainter() = default;

    /// The rectangle enlarged by one pixel on every side, framed with the black pen or the dotted one, not filled.
    virtual void drawFrame(const RECT& rect, bool dotted);
    /// The hatch laid over the rectangle, less its left and top pixel, keeping what lies under the hatch's gaps.
    virtual void fillHatched(const RECT& rect);
    /// The four bands between the outer and the inner rectangle painted with the hatch in the window and highlight
    /// colours.
    virtual void drawHatchedBorder(const RECT& outer, const RECT& inner);
    /// The rectangle filled with the highlight colour (a handle).
    virtual void fillHighlight(const RECT& rect);
    /// A focus frame, which tracking does not show: draws nothing.
    virtual void drawFocus(const RECT&) {}

    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    COLORREF m_background;
    COLORREF m_foreground;
};

/// Moves a drag rectangle on a window by inverting only what changed between the old place and the new.
class CSDragRectInverter
{
public:
    explicit CSDragRectInverter(HWND window) : m_window(window) {}
    virtual ~CSDragRectInverter() = default;

    /// Inverts the part of `to` outside `from` and the part of `from` outside `to`; empty or equal rectangles invert
    /// nothing of themselves.
    virtual void moveDragRect(const RECT& from, const RECT& to);

private:
    HWND m_window;
};

/// The two colours of the tracking style: the drag rectangle's and the hatch's gaps.
class CSTrackerColours
{
public:
    virtual ~CSTrackerColours() = default;
    virtual COLORREF first() const { return RGB(0xC0, 0xC0, 0xC0); }
    virtual COLORREF second() const { return RGB(0xFF, 0xFF, 0xFF); }
};

} // namespace zentyr::ui
