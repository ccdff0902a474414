// Painting a border: its background, its lines or its rounded outline, and its shadow, in device units.
#include "formats/object/RDAdornmentType.h"
#include "framework/Handles.h"
#include "support/drawing/CSDrawContext.h"
#include "support/system/Platform.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

// blankLine counts as lined here: computeDeviceRects gives it the width of a single line, although
// draw paints nothing for it.
bool isLined(LineStyle style)
{
    return style != LineStyle::noLine && style != LineStyle::openEdge;
}

/// Wider dashes and dots than this are drawn solid.
constexpr Twips widestPatternedLine = 20;

/// The GDI objects that one drawing makes, each at its first use, and deletes at its end.
class BorderPens
{
public:
    explicit BorderPens(COLORREF colour) : m_colour(colour) {}
    // A copy would hold the same handles, and both destructors would delete them.
    BorderPens(const BorderPens&) = delete;
    BorderPens& operator=(const BorderPens&) = delete;
    // GDI does not delete a pen that is still selected into a device context, so draw selects the
    // stock black pen before its BorderPens goes out of scope.
    ~BorderPens()
    {
        for (HGDIOBJ object :
             {static_cast<HGDIOBJ>(m_brush), static_cast<HGDIOBJ>(m_dash), static_cast<HGDIOBJ>(m_dot)})
            if (object)
                DeleteObject(object);
    }

    // Null when GDI cannot make the brush. fillBand then paints nothing, and the next call tries
    // again.
    HBRUSH brush()
    {
        if (!m_brush)
            m_brush = CreateSolidBrush(m_colour);
        return m_brush;
    }
    HPEN pen(LineStyle style)
    {
        // A reference, so that the new handle lands in the member that the destructor deletes. Any
        // style but dashedLine gets the dotted pen; draw asks for these two styles alone.
        HPEN& pen = style == LineStyle::dashedLine ? m_dash : m_dot;
        // GDI draws the dashes and dots of such a pen at a width of one device unit; a wider one
        // comes out solid.
        if (!pen)
            pen = CreatePen(style == LineStyle::dashedLine ? PS_DASH : PS_DOT, 1, m_colour);
        return pen;
    }

private:
    COLORREF m_colour;
    HBRUSH m_brush = nullptr;
    HPEN m_dash = nullptr;
    HPEN m_dot = nullptr;
};

// The caller owns the brush and deletes it. Null means that the style has no brush or that GDI
// could not make one. A hatch brush colours its lines alone: the space between them takes the
// background colour of the device context, or stays as it is in transparent mode.
HBRUSH createFillBrush(FillStyle style, COLORREF colour)
{
    switch (style) {
    case FillStyle::solid: return CreateSolidBrush(colour);
    case FillStyle::horizontalHatch: return CreateHatchBrush(HS_HORIZONTAL, colour);
    case FillStyle::verticalHatch: return CreateHatchBrush(HS_VERTICAL, colour);
    case FillStyle::crossHatch: return CreateHatchBrush(HS_CROSS, colour);
    case FillStyle::risingHatch: return CreateHatchBrush(HS_BDIAGONAL, colour);
    case FillStyle::fallingHatch: return CreateHatchBrush(HS_FDIAGONAL, colour);
    case FillStyle::diagonalCrossHatch: return CreateHatchBrush(HS_DIAGCROSS, colour);
    default: return nullptr;
    }
}

/// Systems that draw with 16-bit coordinates need the bands clamped to them.
void fillBand(HDC dc, RECT band, HBRUSH brush)
{
    // A brush that could not be made ends here, so callers pass the result of BorderPens::brush
    // unchecked.
    if (!brush)
        return;
    // An edge at 40000 becomes 32767 here instead of wrapping round to a negative coordinate.
    if (isWindows9x())
        for (LONG* edge : {&band.left, &band.top, &band.right, &band.bottom})
            *edge = std::clamp<LONG>(*edge, -32768, 32767);
    FillRect(dc, &band, brush);
}

enum class Edge { top, right, bottom, left };

// The strip lies within the rectangle and runs its full length, so neighbouring strips overlap at
// the corners and leave no notch. With outer {0, 0, 100, 50} and px 2, the right strip is {98, 0,
// 100, 50}.
RECT bandOf(const RECT& outer, Edge edge, LONG px, LONG py)
{
    switch (edge) {
    case Edge::top: return {outer.left, outer.top, outer.right, outer.top + py};
    case Edge::right: return {outer.right - px, outer.top, outer.right, outer.bottom};
    case Edge::bottom: return {outer.left, outer.bottom - py, outer.right, outer.bottom};
    default: return {outer.left, outer.top, outer.left + px, outer.bottom};
    }
}

/// The second line of a double edge, the gap's width from the line along the outer-line rectangle: for lines inside
/// the frame along the frame itself, for lines outside it where the double line's thickness ends.
RECT secondLineOf(const BorderDeviceRects& rects, BorderPlacement placement, Edge edge, POINT twice, LONG px, LONG py)
{
    if (placement == BorderPlacement::inside)
        return bandOf(rects.inner, edge, px, py);
    // With the same widths outside the frame, the outer line covers -6 to -4 and the shift is 6 -
    // 2 = 4, so the second line covers -2 to 0 and touches the frame. Where the pen is thicker
    // than the whole double line, the shift stops at 0 and both lines coincide.
    const LONG dx = std::max<LONG>(std::max<LONG>(twice.x, 1) - px, 0);
    const LONG dy = std::max<LONG>(std::max<LONG>(twice.y, 1) - py, 0);
    RECT band = bandOf(rects.outer, edge, px, py);
    switch (edge) {
    case Edge::top: OffsetRect(&band, 0, dy); break;
    case Edge::right: OffsetRect(&band, -dx, 0); break;
    case Edge::bottom: OffsetRect(&band, 0, -dy); break;
    default: OffsetRect(&band, dx, 0); break;
    }
    return band;
}

/// A one-pixel line along the edge, clockwise; LineTo leaves out the end point.
void drawPatternedEdge(HDC dc, const RECT& outer, Edge edge)
{
    // The right and bottom of a RECT lie one pixel past its content, hence the - 1. For {0, 0,
    // 100, 50} the top edge covers x 0 to 99, the right one y 0 to 49 at x 99, the bottom one x 99
    // down to 1 and the left one y 49 down to 1. Each end point left out is drawn by the next
    // edge, so no corner stays open.
    POINT from{}, to{};
    switch (edge) {
    case Edge::top: from = {outer.left, outer.top}, to = {outer.right, outer.top}; break;
    case Edge::right: from = {outer.right - 1, outer.top}, to = {outer.right - 1, outer.bottom}; break;
    case Edge::bottom: from = {outer.right - 1, outer.bottom - 1}, to = {outer.left, outer.bottom - 1}; break;
    default: from = {outer.left, outer.bottom - 1}, to = {outer.left, outer.top}; break;
    }
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

} // namespace

// Returns three nested outlines and the shadow's offset: the object's rectangle with its gap, the
// rectangle of the inner line and that of the outer one. draw takes its strips from these, so a
// change here moves the lines, the rounded outline and the shadow together.
BorderDeviceRects RDAdornmentTypeInstance::computeDeviceRects(const TwipsRect& rect, const CSDrawContext& context) const
{
    const POINT single = context.scalePoint({singleLineThickness(), singleLineThickness()});
    const POINT twice = context.scalePoint({doubleLineThickness(), doubleLineThickness()});
    // Horizontal and vertical resolution may differ, so each axis has its own width. The minimum
    // of 1 keeps a thin line from vanishing where it scales to 0.
    const LONG s1x = std::max<LONG>(single.x, 1), s1y = std::max<LONG>(single.y, 1);
    const LONG s2x = std::max<LONG>(twice.x, 1), s2y = std::max<LONG>(twice.y, 1);
    // tx and ty give the full thickness of an edge, with both lines and the gap of a double one;
    // lx and ly give the thickness of one line. Edges that are not lined take no room in either.
    const auto tx = [&](LineStyle style) { return !isLined(style) ? 0 : style == LineStyle::doubleLine ? s2x : s1x; };
    const auto ty = [&](LineStyle style) { return !isLined(style) ? 0 : style == LineStyle::doubleLine ? s2y : s1y; };
    const auto lx = [&](LineStyle style) { return isLined(style) ? s1x : 0; };
    const auto ly = [&](LineStyle style) { return isLined(style) ? s1y : 0; };

    BorderDeviceRects rects;
    const RECT frame = context.mapRect(insetForGap(rect));
    rects.frame = frame;
    switch (placement) {
    case BorderPlacement::outside:
        // With the frame's left at 100, a line of 2 and a double thickness of 6, a double edge
        // gives inner 98 and outer 94, and a single edge gives 98 for both.
        rects.inner = {frame.left - lx(leftLineStyle), frame.top - ly(topLineStyle), frame.right + lx(rightLineStyle),
                       frame.bottom + ly(bottomLineStyle)};
        rects.outer = {frame.left - tx(leftLineStyle), frame.top - ty(topLineStyle), frame.right + tx(rightLineStyle),
                       frame.bottom + ty(bottomLineStyle)};
        break;
    case BorderPlacement::inside:
        rects.inner = frame;
        // The two terms cancel out for a single line, so its outer edge stays on the frame. A
        // double one moves inwards by the difference: 100 - 2 + 6 = 104.
        rects.outer = {frame.left - lx(leftLineStyle) + tx(leftLineStyle),
                       frame.top - ly(topLineStyle) + ty(topLineStyle),
                       frame.right - tx(rightLineStyle) + lx(rightLineStyle),
                       frame.bottom - ty(bottomLineStyle) + ly(bottomLineStyle)};
        break;
    default:
        // Placements that the editors never make are drawn as the mirrored one.
        rects.inner = frame;
        // Each side grows by the thickness of the opposite edge's style: a double left edge of 6
        // moves the right side out by 6. getOuterRect swaps the sides in the same way.
        rects.outer = {frame.left - tx(rightLineStyle), frame.top - ty(bottomLineStyle),
                       frame.right + tx(leftLineStyle), frame.bottom + ty(topLineStyle)};
        break;
    }
    rects.shadowOffset = context.scalePoint({shadowWidth, shadowWidth});
    return rects;
}

// Paints from back to front: the background, then the lines over it, then the shadow. Without an
// output device context it does nothing.
void RDAdornmentTypeInstance::draw(const TwipsRect& rect, CSDrawContext& context, COLORREF borderColourOverride,
                                   COLORREF backColourOverride) const
{
    HDC dc = context.outputDc();
    if (!dc)
        return;
    RDAdornmentTypeInstance working;
    working.copyChangedFrom(*this);

    // RoundRect draws the whole outline with one pen, so all four edges must share a style. Other
    // borders are drawn edge by edge with square corners, even where a corner ellipse is set.
    const bool rounded =
        working.leftLineStyle == working.rightLineStyle && working.leftLineStyle == working.topLineStyle &&
        working.leftLineStyle == working.bottomLineStyle && working.leftLineStyle != LineStyle::blankLine &&
        working.cornerEllipseWidth != 0 && working.cornerEllipseHeight != 0;
    BorderDeviceRects rects = working.computeDeviceRects(rect, context);
    const POINT ellipse = context.scalePoint({working.cornerEllipseWidth, working.cornerEllipseHeight});
    const POINT pen = context.scalePoint({working.penWidth(), working.penWidth()});
    const LONG px = std::max<LONG>(pen.x, 1), py = std::max<LONG>(pen.y, 1);
    const POINT twice = context.scalePoint({working.doubleLineThickness(), working.doubleLineThickness()});
    const COLORREF savedBackground = GetBkColor(dc);

    COLORREF borderColour = working.borderColour;
    COLORREF backColour = working.backColour;
    // The border override switches both colours. The background override is ignored without it,
    // and with it a background override of noBackColour leaves the object unfilled.
    if (borderColourOverride != noBackColour) {
        borderColour = borderColourOverride;
        backColour = backColourOverride;
    }
    const bool filled = backColour != noBackColour && fillStyle != FillStyle::none;
    BorderPens pens(borderColour);

    // A rounded border is filled by RoundRect itself; filling the frame here as well would show
    // square corners behind the round ones.
    if (filled && !rounded)
        if (HBRUSH brush = createFillBrush(working.fillStyle, backColour)) {
            FillRect(dc, &rects.frame, brush);
            DeleteObject(brush);
        }

    // In a frame narrower or lower than one line, strips drawn inwards would reach past the
    // opposite side. With px 3 and a frame 2 wide, the frame is filled in the border colour
    // instead. This comes before the rounded case.
    const bool small = working.placement == BorderPlacement::inside &&
                       (rects.frame.right - rects.frame.left < px || rects.frame.bottom - rects.frame.top < py);
    if (small) {
        fillBand(dc, rects.frame, pens.brush());
    } else if (rounded) {
        const LineStyle top = working.topLineStyle;
        if (filled || isLined(top)) {
            HBRUSH brush = filled ? createFillBrush(working.fillStyle, backColour) : nullptr;
            HPEN outline = nullptr;
            // The top style stands for all four edges, which are equal here.
            switch (top) {
            case LineStyle::dashedLine: outline = CreatePen(PS_DASH, py, borderColour); break;
            case LineStyle::dottedLine: outline = CreatePen(PS_DOT, py, borderColour); break;
            // A double line has no rounded form: it becomes one solid outline of the pen's
            // thickness.
            case LineStyle::singleLine:
            case LineStyle::doubleLine: outline = CreatePen(PS_SOLID, py, borderColour); break;
            // Edges without a line get here only with a fill. RoundRect draws an outline in any
            // case, so this one takes the background colour; width 0 means one pixel.
            default: outline = CreatePen(PS_SOLID, 0, backColour); break;
            }
            // RoundRect fills its interior with the selected brush. The hollow stock brush leaves
            // the interior as it was when there is no fill.
            const HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
            const HGDIOBJ oldPen = outline ? SelectObject(dc, outline) : nullptr;
            // The pen's outer edge then lies on the outer-line rectangle.
            const LONG half = (py + 1) / 2;
            RoundRect(dc, rects.outer.left + half, rects.outer.top + half, rects.outer.right - half,
                      rects.outer.bottom - half, ellipse.x, ellipse.y);
            // Both objects must leave the device context before they are deleted.
            SelectObject(dc, oldBrush);
            if (oldPen)
                SelectObject(dc, oldPen);
            if (brush)
                DeleteObject(brush);
            if (outline)
                DeleteObject(outline);
        }
    } else {
        // Filled by the first patterned edge and kept to the end of this block, so one change of
        // mode serves all four edges and is over before the shadow is drawn.
        std::optional<DcBackgroundMode> transparent;
        const std::pair<Edge, LineStyle> edges[] = {{Edge::top, working.topLineStyle},
                                                    {Edge::right, working.rightLineStyle},
                                                    {Edge::bottom, working.bottomLineStyle},
                                                    {Edge::left, working.leftLineStyle}};
        for (const auto& [edge, style] : edges) {
            switch (style) {
            case LineStyle::singleLine: fillBand(dc, bandOf(rects.outer, edge, px, py), pens.brush()); break;
            case LineStyle::doubleLine: {
                // Two lines with the gap between them. Where the outer line has no room, only the inner one is left.
                const RECT band = bandOf(rects.outer, edge, px, py);
                // The strip is empty when its rectangle has no length left. In a frame 8 wide with
                // double edges inside, a line of 2 and a thickness of 6, the left moves to 4 and
                // the right to 4, so the top strip has no width.
                if (IsRectEmpty(&band)) {
                    fillBand(dc, bandOf(rects.inner, edge, px, py), pens.brush());
                    break;
                }
                fillBand(dc, band, pens.brush());
                fillBand(dc, secondLineOf(rects, working.placement, edge, twice, px, py), pens.brush());
                break;
            }
            case LineStyle::dashedLine:
            case LineStyle::dottedLine:
                // A pattern comes from a pen one pixel wide, so a wider line is filled as a solid
                // strip to keep its thickness. A width of exactly 20 still gets its pattern.
                if (lineWidth > widestPatternedLine) {
                    fillBand(dc, bandOf(rects.outer, edge, px, py), pens.brush());
                } else if (HPEN patterned = pens.pen(style)) {
                    SelectObject(dc, patterned);
                    // The gaps between dashes and dots show what lies beneath; what is drawn after the border
                    // gets the mode that it had before.
                    if (!transparent)
                        transparent.emplace(dc, TRANSPARENT);
                    drawPatternedEdge(dc, rects.outer, edge);
                }
                break;
            // noLine, openEdge and blankLine paint nothing.
            default: break;
            }
        }
    }

    // The outer rectangle of a double line inside the frame is smaller than the frame, and a
    // shadow starting from it would lie on the object.
    if (working.placement == BorderPlacement::inside)
        rects.outer = rects.frame;
    // Takes a patterned pen out of the device context so that BorderPens can delete it. The black
    // pen stays selected when draw returns.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (working.dropShadow) {
        const RECT& outer = rects.outer;
        const POINT shadow = rects.shadowOffset;
        // The shadow falls to the right and down. For outer {0, 0, 100, 50} and an offset of 4,
        // the right strip is {100, 4, 104, 54} and the bottom one {4, 50, 104, 54}. At an open
        // edge the right strip ends level with the rectangle, and an open bottom has no strip of
        // its own.
        const LONG top = working.topLineStyle == LineStyle::openEdge ? outer.top : outer.top + shadow.y;
        const LONG bottom = working.bottomLineStyle == LineStyle::openEdge ? outer.bottom : outer.bottom + shadow.y;
        fillBand(dc, {outer.right, top, outer.right + shadow.x, bottom}, pens.brush());
        if (working.bottomLineStyle != LineStyle::openEdge)
            fillBand(dc, {outer.left + shadow.x, outer.bottom, outer.right + shadow.x, outer.bottom + shadow.y},
                     pens.brush());
    }
    SetBkColor(dc, savedBackground);
}

} // namespace zentyr
