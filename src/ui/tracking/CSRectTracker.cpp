/*
 * Draws a selection frame with resize handles around a rectangle, and inverts a moving frame on
 * the screen during a drag. Drawing takes the public rectangle, style and handle size as they are
 * at the time of the call, and the geometry methods work on a copy with ordered corners. The drag
 * methods keep their own state, the last frame and whether it is shown, and leave m_rect alone.
 * They erase by inverting the same pixels again, so a drag has to finish with endDrag.
 */
#include "ui/tracking/CSRectTracker.h"

#include "framework/Handles.h"
#include "ui/tracking/CSTrackerPainterFactory.h"

#include <cstdlib>

namespace zentyr::ui {
namespace {

/// Below this many pixels between the corner handles, the middle ones leave no room and the corners go.
constexpr int minimumHandleGap = 5;
// Bit n stands for handle n, so 0xF0 keeps bits 4 to 7, the middles of the four sides.
constexpr unsigned allHandles = 0xFF, sideHandles = 0xF0;
/// The width of the drag frame when the border is not hatched.
constexpr int dragBorder = 3;

/// Inverts with a brush the frame of `width` pixels inside a rectangle.
void invertFrame(HDC dc, const RECT& rect, int width, HBRUSH brush)
{
    // PATINVERT combines brush and screen by exclusive or, so a second identical call restores the
    // pixels. The upright strips leave out the corners, which would otherwise be inverted twice
    // and vanish: a frame 50 high and 3 wide has upright strips of 44.
    const DcSelection selected(dc, brush);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    PatBlt(dc, rect.left, rect.top, w, width, PATINVERT);
    PatBlt(dc, rect.left, rect.bottom - width, w, width, PATINVERT);
    PatBlt(dc, rect.left, rect.top + width, width, h - 2 * width, PATINVERT);
    PatBlt(dc, rect.right - width, rect.top + width, width, h - 2 * width, PATINVERT);
}

} // namespace

// The "Too" bits are translated only here; setting them in m_style later has no effect on drawing.
CSRectTracker::CSRectTracker(const RECT& rect, unsigned style, COLORREF first, COLORREF second)
    : m_rect(rect), m_style(style), m_firstColour(first), m_secondColour(second)
{
    if (style & TrackerStyle::hatchInsideToo)
        m_style |= TrackerStyle::hatchInside;
    if (style & TrackerStyle::hatchedBorderToo)
        m_style |= TrackerStyle::hatchedBorder;
}

RECT CSRectTracker::normalisedRect() const
{
    RECT rect = m_rect;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

// Leaves room for three handles plus the gap in both directions. With handles of 4 pixels, a side
// of 17 leaves 5 and shows all eight, while 16 leaves 4 and drops the corners.
unsigned CSRectTracker::handleMask() const
{
    const int handles = 3 * m_handleSize;
    const int width = std::abs(m_rect.right - m_rect.left), height = std::abs(m_rect.bottom - m_rect.top);
    return width - handles < minimumHandleGap || height - handles < minimumHandleGap ? sideHandles : allHandles;
}

// For a rectangle from 10 to 50 across and handles of 4, the left and right handles start at 10
// and 46 inside, or at 6 and 50 outside; the middle one starts at 28 either way. If both resize
// styles are set, outside wins.
RECT CSRectTracker::handleRect(TrackerHandle handle) const
{
    const RECT rect = normalisedRect();
    const int size = m_handleSize;
    // Outside handles lie beyond the rectangle's edges, inside ones within them.
    const bool outside = (m_style & TrackerStyle::resizeOutside) != 0;
    const int left = outside ? rect.left - size : rect.left, right = outside ? rect.right : rect.right - size;
    const int top = outside ? rect.top - size : rect.top, bottom = outside ? rect.bottom : rect.bottom - size;
    const int middleX = rect.left + (rect.right - rect.left - size) / 2;
    const int middleY = rect.top + (rect.bottom - rect.top - size) / 2;
    POINT at{};
    switch (handle) {
    case TrackerHandle::topLeft: at = {left, top}; break;
    case TrackerHandle::topRight: at = {right, top}; break;
    case TrackerHandle::bottomRight: at = {right, bottom}; break;
    case TrackerHandle::bottomLeft: at = {left, bottom}; break;
    case TrackerHandle::top: at = {middleX, top}; break;
    case TrackerHandle::right: at = {right, middleY}; break;
    case TrackerHandle::bottom: at = {middleX, bottom}; break;
    case TrackerHandle::left: at = {left, middleY}; break;
    }
    return {at.x, at.y, at.x + size, at.y + size};
}

int CSRectTracker::borderWidth() const
{
    return (m_style & TrackerStyle::hatchedBorder) ? m_handleSize : 0;
}

// Takes the largest margin and not the sum, because outer handles and the hatched border share the
// same band: with handles of 4, either or both grow the rectangle by 4.
RECT CSRectTracker::trueRect() const
{
    RECT rect = normalisedRect();
    int grow = 1; // the outline lies one pixel outside
    if (m_style & TrackerStyle::resizeOutside)
        grow = std::max(grow, m_handleSize);
    grow = std::max(grow, borderWidth());
    InflateRect(&rect, grow, grow);
    return rect;
}

void CSRectTracker::draw(HDC dc) const
{
    const SavedDcState saved(dc);
    // Resets the mapping mode and origins so that the rectangle's coordinates count as device
    // pixels, whatever the caller had set.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    const auto painter = getTrackerPainterFactory().createPainter(dc, m_firstColour, m_secondColour);
    if (!painter)
        return;
    const RECT rect = normalisedRect();
    if (m_style & (TrackerStyle::solidLine | TrackerStyle::dottedLine))
        painter->drawFrame(rect, (m_style & TrackerStyle::dottedLine) != 0);
    if (m_style & TrackerStyle::hatchInside)
        painter->fillHatched(rect);
    if (m_style & TrackerStyle::hatchedBorder) {
        RECT outer = rect;
        InflateRect(&outer, borderWidth(), borderWidth());
        painter->drawHatchedBorder(outer, rect);
    }
    // Handles come last, since outer ones lie on the band that the hatched border has just filled.
    if (m_style & (TrackerStyle::resizeInside | TrackerStyle::resizeOutside)) {
        const unsigned mask = handleMask();
        for (int handle = 0; handle < trackerHandleCount; ++handle)
            if (mask & (1u << handle))
                painter->fillHighlight(handleRect(static_cast<TrackerHandle>(handle)));
    }
}

// Uses the device context's current mapping, unlike draw. Mapping, style and handle size must stay
// the same through a drag, because the old frame is erased with a width worked out afresh.
void CSRectTracker::drawTrackerRect(const RECT& rect, HDC dc)
{
    RECT shown = rect;
    if (shown.left > shown.right)
        std::swap(shown.left, shown.right);
    if (shown.top > shown.bottom)
        std::swap(shown.top, shown.bottom);
    const int width = (m_style & TrackerStyle::hatchedBorder) ? borderWidth() : dragBorder;
    // Inverting the same frame again would erase it, so an unchanged rectangle is left alone.
    if (m_dragShown && EqualRect(&shown, &m_lastDrag))
        return;
    const auto colours = getTrackerPainterFactory().createColours();
    const BrushHandle brush(CreateSolidBrush(colours->first()));
    // The old frame is removed before the new one is drawn; on the first call of a drag there is
    // none.
    if (m_dragShown)
        invertFrame(dc, m_lastDrag, width, brush.get());
    invertFrame(dc, shown, width, brush.get());
    m_lastDrag = shown;
    m_dragShown = true;
}

// Inverts the last frame once more to remove it. Without a frame on the screen it does nothing, so
// a second call has no effect.
void CSRectTracker::endDrag(HDC dc)
{
    if (!m_dragShown)
        return;
    const int width = (m_style & TrackerStyle::hatchedBorder) ? borderWidth() : dragBorder;
    const auto colours = getTrackerPainterFactory().createColours();
    const BrushHandle brush(CreateSolidBrush(colours->first()));
    invertFrame(dc, m_lastDrag, width, brush.get());
    m_dragShown = false;
}

} // namespace zentyr::ui
