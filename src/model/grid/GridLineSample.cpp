/*
 * Paints a small sample cross-tab in which each line kind shows its current format, and finds the
 * kind that a click lands on. segmentOf holds the fixed geometry in sample units, and segmentRect
 * shifts it into place and gives it the line's thickness. Drawing and hit testing both take their
 * rectangles from there, so a click matches what is on screen. Sizes are in the logical units of
 * m_dc, whose mapping must be the same for both; pixelSize converts where whole device pixels
 * matter.
 */
#include "model/grid/GridLineSample.h"

#include "framework/Handles.h"

#include <algorithm>
#include <cstdlib>

namespace zentyr {
namespace {

using enum GridLineKind;

/// The sample is a cross-tab whose row labels span x 0..1500 and column labels y 0..1000, moved by this much.
constexpr POINT sampleShift{600, 300};
// Lines that are switched off are still drawn in this pale colour, and hitTestSample finds them
// too, so they can be selected.
constexpr COLORREF undrawnColour = RGB(0xE6, 0xE6, 0xE6);
/// How near a click must come to a line, in device pixels.
constexpr int hitTolerance = 5;

struct Segment
{
    bool horizontal;
    int at;   ///< y of a horizontal segment, x of a vertical one
    int from; ///< along it
    int to;
    // The perpendicular line met at this end, whose thickness moves the end; empty where no line
    // has to be allowed for.
    std::optional<GridLineKind> crossedAtStart;
    std::optional<GridLineKind> crossedAtEnd;
};

// The variant tells apart parallel lines of one kind; kinds with a single line ignore it. For the
// two label kinds with variants, 0 is the grand total's line, which starts further in when totals
// are shortened, and 1 and 2 are the inner ones. The four grand-total kinds have no segment of
// their own.
std::optional<Segment> segmentOf(GridLineKind kind, int variant, bool shortenedTotals)
{
    switch (kind) {
    case rowLabelVertical: return Segment{false, 750, 1000, 2500, columnLabelBottom, {}};
    case rowLabelHorizontal:
        if (variant == 0)
            return Segment{true, 2500, shortenedTotals ? 750 : 0, 1500, rowLabelLeft, {}};
        if (variant > 2)
            return std::nullopt;
        return Segment{true, variant == 1 ? 1500 : 2000, 750, 1500, rowLabelVertical, {}};
    case rowLabelTop: return Segment{true, 1000, 0, 1500, rowLabelLeft, {}};
    case rowLabelBottom: return Segment{true, 3000, 0, 1500, rowLabelLeft, {}};
    case rowLabelLeft: return Segment{false, 0, 1000, 3000, {}, rowLabelBottom};
    case rowLabelRight: return Segment{false, 1500, 1000, 3000, rowLabelTop, rowLabelBottom};
    case columnLabelVertical:
        if (variant == 0)
            return Segment{false, 4500, shortenedTotals ? 500 : 0, 1000, columnLabelHorizontal, {}};
        if (variant > 2)
            return std::nullopt;
        return Segment{false, variant == 1 ? 2500 : 3500, 500, 1000, columnLabelHorizontal, {}};
    case columnLabelHorizontal: return Segment{true, 500, 1500, 4500, columnLabelLeft, columnLabelVertical};
    case columnLabelTop: return Segment{true, 0, 1500, 5500, columnLabelLeft, {}};
    case columnLabelBottom: return Segment{true, 1000, 1500, 5500, {}, columnLabelRight};
    case columnLabelLeft: return Segment{false, 1500, 0, 1000, {}, {}};
    case columnLabelRight: return Segment{false, 5500, 0, 1000, {}, {}};
    case cellVertical: return Segment{false, 2500 + 1000 * variant, 1000, 3000, columnLabelBottom, {}};
    case cellHorizontal: return Segment{true, 1500 + 500 * variant, 1500, 5500, rowLabelRight, {}};
    case cellBottom: return Segment{true, 3000, 1500, 5500, {}, {}};
    case cellRight: return Segment{false, 5500, 1000, 3000, {}, cellBottom};
    default: return std::nullopt;
    }
}

/// The segment of a kind that stands for its grand-total-only choice, and that choice's place in the flags.
std::optional<std::size_t> grandTotalFlagOf(GridLineKind kind, int variant)
{
    // The grand total's line crosses labels and cells at one position: cellHorizontal variant 2
    // lies at 1500 + 500 * 2 = 2500, where rowLabelHorizontal variant 0 lies too. A flag's place
    // is its kind's number less 16.
    if (kind == cellHorizontal && variant == 2)
        return 2; // kind 18
    if (kind == cellVertical && variant == 2)
        return 0; // kind 16
    if (kind == rowLabelHorizontal && variant == 0)
        return 3; // kind 19
    if (kind == columnLabelVertical && variant == 0)
        return 1; // kind 17
    return std::nullopt;
}

/// The order in which the sample is drawn: kinds, each with its variants.
constexpr GridLineKind drawingOrder[] = {
    cellHorizontal,      cellVertical,          rowLabelVertical, rowLabelHorizontal,
    rowLabelTop,         rowLabelBottom,        rowLabelLeft,     rowLabelRight,
    columnLabelVertical, columnLabelHorizontal, columnLabelTop,   columnLabelLeft,
    columnLabelRight,    columnLabelBottom,     cellBottom,       cellRight,
};

bool hasVariants(GridLineKind kind)
{
    return kind == rowLabelHorizontal || kind == columnLabelVertical || kind == cellVertical || kind == cellHorizontal;
}

} // namespace

SIZE GridLineSample::pixelSize() const
{
    // Two device points one pixel apart are converted and subtracted. The absolute value allows
    // for a mapping with a flipped axis, and the minimum of 1 keeps the divisions in drawSegment
    // from dividing by 0.
    POINT points[2] = {{0, 0}, {1, 1}};
    DPtoLP(m_dc, points, 2);
    return {std::max(1L, std::labs(points[1].x - points[0].x)), std::max(1L, std::labs(points[1].y - points[0].y))};
}

int GridLineSample::bandOf(GridLineKind kind, bool horizontal) const
{
    const SIZE pixel = pixelSize();
    return std::max<int>(m_lines.getLineWidth(kind), horizontal ? pixel.cy : pixel.cx);
}

RECT GridLineSample::segmentRect(GridLineKind kind, int variant) const
{
    const std::optional<Segment> segment = segmentOf(kind, variant, m_lines.hasShortenedTotals());
    // Callers test segmentOf themselves, since this answer cannot be told from a real segment.
    if (!segment)
        return m_sample;
    const int left = m_sample.left + sampleShift.x;
    const int top = m_sample.top + sampleShift.y;
    const int thickness = bandOf(kind, segment->horizontal);
    // A crossing line is met first: the segment starts after its band and runs on over the one at its end.
    const int from =
        segment->from + (segment->crossedAtStart ? bandOf(*segment->crossedAtStart, !segment->horizontal) : 0);
    // A rowLabelRight from 1000 to 3000, with a top line of 40 and a bottom line of 20, runs from
    // 1040 to 3020 if a pixel is no larger than 20. The crossing line is perpendicular, hence the
    // negated direction.
    const int to = segment->to + (segment->crossedAtEnd ? bandOf(*segment->crossedAtEnd, !segment->horizontal) : 0);
    if (segment->horizontal)
        return {left + from, top + segment->at, left + to, top + segment->at + thickness};
    return {left + segment->at, top + from, left + segment->at + thickness, top + to};
}

void GridLineSample::drawSegment(GridLineKind kind, int variant, const GrandTotalOnlyFlags& grandTotalOnly) const
{
    const std::optional<Segment> segment = segmentOf(kind, variant, m_lines.hasShortenedTotals());
    if (!segment)
        return;
    RECT rect = segmentRect(kind, variant);
    const SIZE pixel = pixelSize();
    rect.right = std::max(rect.right, rect.left + pixel.cx);
    rect.bottom = std::max(rect.bottom, rect.top + pixel.cy);
    const std::optional<std::size_t> flag = grandTotalFlagOf(kind, variant);
    // A kind that is switched off still shows the one variant whose grand-total flag is set.
    const bool drawn = m_lines.isLineDrawn(kind) || (flag && grandTotalOnly[*flag]);
    const RDGridLineFormat& format = m_lines.getLine(kind);
    // Only this style shows its thickness. At 15 units a pixel, a line of 40 becomes 40 / 15 * 15
    // = 30, two full pixels, and a thinner one gets at least one.
    if (drawn && format.getStyle() == GridLineStyle::single) {
        // The bar is as thick as whole device pixels allow.
        if (segment->horizontal)
            rect.bottom = rect.top + std::max<LONG>(pixel.cy, (rect.bottom - rect.top) / pixel.cy * pixel.cy);
        else
            rect.right = rect.left + std::max<LONG>(pixel.cx, (rect.right - rect.left) / pixel.cx * pixel.cx);
        const BrushHandle brush(CreateSolidBrush(format.getColour()));
        FillRect(m_dc, &rect, brush.get());
        return;
    }
    const int penStyle = !drawn                                       ? PS_DOT
                         : format.getStyle() == GridLineStyle::dashed ? PS_DASH
                         : format.getStyle() == GridLineStyle::dotted ? PS_DOT
                                                                      : PS_SOLID;
    // Width 0 gives a pen of one pixel under any mapping, which the dashed and dotted styles need.
    // It is deselected at the end, before its handle goes out of scope.
    const PenHandle pen(CreatePen(penStyle, 0, drawn ? format.getColour() : undrawnColour));
    const HGDIOBJ previous = SelectObject(m_dc, pen.get());
    MoveToEx(m_dc, rect.left, rect.top, nullptr);
    if (segment->horizontal)
        LineTo(m_dc, rect.right, rect.top);
    else
        LineTo(m_dc, rect.left, rect.bottom);
    SelectObject(m_dc, previous);
}

void GridLineSample::drawSamples(std::optional<GridLineKind> selected, const GrandTotalOnlyFlags& grandTotalOnly) const
{
    for (GridLineKind kind : drawingOrder) {
        for (int variant = 0; variant < (hasVariants(kind) ? variantCount : 1); ++variant)
            drawSegment(kind, variant, grandTotalOnly);
    }
    if (!selected)
        return;
    // The selected kind is drawn again so that it lies over the lines crossing it, with a frame
    // two pixels outside each variant. DrawFocusRect inverts, so drawing the same frame twice
    // would remove it.
    for (int variant = 0; variant < (hasVariants(*selected) ? variantCount : 1); ++variant) {
        drawSegment(*selected, variant, grandTotalOnly);
        if (!segmentOf(*selected, variant, m_lines.hasShortenedTotals()))
            continue;
        RECT frame = segmentRect(*selected, variant);
        const SIZE pixel = pixelSize();
        InflateRect(&frame, 2 * pixel.cx, 2 * pixel.cy);
        DrawFocusRect(m_dc, &frame);
    }
}

std::optional<GridLineKind> GridLineSample::hitTestSample(POINT devicePoint) const
{
    POINT point = devicePoint;
    DPtoLP(m_dc, &point, 1);
    const SIZE pixel = pixelSize();
    const int toleranceX = hitTolerance * pixel.cx;
    const int toleranceY = hitTolerance * pixel.cy;
    // Kinds are tried by number, not in drawing order, and the first match wins where lines meet.
    for (std::size_t index = 0; index < gridLineListedKindCount; ++index) {
        const GridLineKind kind = gridLineKindAt(index);
        for (int variant = 0; variant < variantCount; ++variant) {
            const std::optional<Segment> segment = segmentOf(kind, variant, m_lines.hasShortenedTotals());
            if (!segment)
                continue;
            const RECT rect = segmentRect(kind, variant);
            // A thick solid line must be hit inside its bar; the others are hit near their top or
            // left edge. At 15 units a pixel the tolerance is 75, so a solid line of 100 needs a
            // point within it, while one of 40 accepts 75 to either side of its edge.
            if (m_lines.getLineStyle(kind) == GridLineStyle::single && m_lines.getLineWidth(kind) > toleranceX) {
                if (PtInRect(&rect, point))
                    return kind;
            } else if (segment->horizontal) {
                if (point.x >= rect.left && point.x <= rect.right && std::abs(point.y - rect.top) <= toleranceY)
                    return kind;
            } else if (point.y >= rect.top && point.y <= rect.bottom && std::abs(point.x - rect.left) <= toleranceX) {
                return kind;
            }
        }
    }
    return std::nullopt;
}

} // namespace zentyr
