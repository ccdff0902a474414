// A rectangle tracker: the selection frame of a rectangle with its resize handles, drawn in chosen colours. The
// designer marks the selected line of a grid with one.
//
//     CSRectTracker tracker(lineRect, TrackerStyle::dottedLine | TrackerStyle::resizeOutside, defaultTrackerColour,
//                           defaultTrackerColour);
//     tracker.draw(dc);
//
// The tracker owns nothing but its rectangle, style and colours; it draws through a painter of the process-wide
// factory (`getTrackerPainterFactory`), made for each drawing and deleted after it.
#pragma once

#include "ui/tracking/CSTrackerPainter.h"

#include <windows.h>

#include <cstdint>

namespace zentyr::ui {

/// The style bits of a tracker. `hatchInsideToo` and `hatchedBorderToo` are accepted by the constructor and drawn as
/// `hatchInside` and `hatchedBorder`.
namespace TrackerStyle {
constexpr unsigned solidLine = 1;
constexpr unsigned dottedLine = 2;
constexpr unsigned hatchedBorder = 4;
constexpr unsigned resizeInside = 8;
constexpr unsigned resizeOutside = 16;
constexpr unsigned hatchInside = 32;
constexpr unsigned hatchInsideToo = 64;
constexpr unsigned hatchedBorderToo = 128;
} // namespace TrackerStyle

/// The eight handles, numbered as trackers number them: the corners clockwise from the top left, then the middles of
/// the top, right, bottom and left sides.
enum class TrackerHandle : int { topLeft, topRight, bottomRight, bottomLeft, top, right, bottom, left };
constexpr int trackerHandleCount = 8;

class CSRectTracker
{
public:
    CSRectTracker(const RECT& rect, unsigned style, COLORREF first, COLORREF second);
    virtual ~CSRectTracker() = default;

    RECT m_rect{};
    unsigned m_style = 0;
    int m_handleSize = 4; ///< pixels
    COLORREF m_firstColour;
    COLORREF m_secondColour;

    /// Draws the frame, hatch and handles that the style asks for, in the device context's own pixels.
    void draw(HDC dc) const;

    /// The bits of the handles shown (bit n for handle n): the side handles alone when the rectangle is too small to
    /// leave room between them.
    virtual unsigned handleMask() const;
    /// The normalised rectangle with its outline, hatched border and outer handles.
    RECT trueRect() const;
    /// Where a handle lies, for the normalised rectangle.
    RECT handleRect(TrackerHandle handle) const;
    /// The rectangle with its corners ordered.
    RECT normalisedRect() const;

    /// Drag feedback while the rectangle moves: the frame between the new rectangle and the one drawn before is
    /// inverted in the factory's first colour, 3 pixels wide unless the border is hatched. The previous rectangle is
    /// remembered; `endDrag` takes the last frame away.
    virtual void drawTrackerRect(const RECT& rect, HDC dc);
    void endDrag(HDC dc);

private:
    int borderWidth() const;

    RECT m_lastDrag{};
    bool m_dragShown = false;
};

} // namespace zentyr::ui
