/*
 * Lays out a miniature grid inside a box, then either paints its lines with GDI or finds the line
 * under a point. Both jobs build a SampleGrid from the box and take their lines from segmentsOf,
 * so a click matches what was painted as long as both get the same box. Painting runs from back to
 * front: white ground, mark, listed kinds, grand-total lines. Nothing is kept between calls.
 */
#include "ui/grid-format/GridLinesSample.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zentyr::ui {
namespace {

using Kind = GridLineKind;

/// A click this near a line, in pixels, lands on it.
constexpr int nearEnough = 3;
/// The mark around the line being edited, in pixels.
constexpr int markWidth = 5;
/// Twips in a pixel at 96 dots per inch.
constexpr int twipsPerPixel = 15;

/// Where the parts of the sample grid lie: the columns' and the rows' edges, the last pair holding the grand total.
struct SampleGrid
{
    int left, labelsMiddle, labelsRight, right;
    std::array<int, 4> columns; ///< the cells' vertical edges, from the row labels' right on
    int top, headingsMiddle, headingsBottom, bottom;
    std::array<int, 4> rows; ///< the cells' horizontal edges, from the column labels' bottom on

    // A RECT's right and bottom lie just outside it, so taking 5 there and 4 at the left and top
    // leaves four pixels on each side for the mark and a doubled line's second stroke.
    explicit SampleGrid(const RECT& box)
        : left(box.left + 4), right(box.right - 5), top(box.top + 4), bottom(box.bottom - 5)
    {
        // Labels take two fifths of each direction and the cells the rest. A box from 0 to 309
        // gives left 4, right 304 and width 300, hence labelsMiddle 64, labelsRight 124 and
        // columns 124, 184, 244 and 304.
        const int width = right - left, height = bottom - top;
        labelsRight = left + width * 2 / 5;
        labelsMiddle = left + width / 5;
        headingsBottom = top + height * 2 / 5;
        headingsMiddle = top + height / 5;
        for (int at = 0; at < 4; ++at) {
            // Multiplying before dividing makes the last edge land exactly on right, whatever the
            // remainder.
            columns[static_cast<std::size_t>(at)] = labelsRight + (right - labelsRight) * at / 3;
            rows[static_cast<std::size_t>(at)] = headingsBottom + (bottom - headingsBottom) * at / 3;
        }
    }
};

struct Segment
{
    POINT from, to;
};

/// The segments of a kind; of a grand-total kind, the one along the grand total alone.
std::vector<Segment> segmentsOf(const SampleGrid& grid, Kind kind)
{
    const auto vertical = [](int x, int y1, int y2) { return Segment{{x, y1}, {x, y2}}; };
    const auto horizontal = [](int y, int x1, int x2) { return Segment{{x1, y}, {x2, y}}; };
    const auto& c = grid.columns;
    const auto& r = grid.rows;
    switch (kind) {
    case Kind::rowLabelVertical: return {vertical(grid.labelsMiddle, grid.headingsBottom, grid.bottom)};
    case Kind::rowLabelHorizontal:
        // The outer row label spans both rows, so the line between them starts at labelsMiddle;
        // the one above the grand total crosses both levels.
        return {horizontal(r[1], grid.labelsMiddle, grid.labelsRight), horizontal(r[2], grid.left, grid.labelsRight)};
    case Kind::rowLabelTop: return {horizontal(grid.headingsBottom, grid.left, grid.labelsRight)};
    case Kind::rowLabelBottom: return {horizontal(grid.bottom, grid.left, grid.labelsRight)};
    case Kind::rowLabelLeft: return {vertical(grid.left, grid.headingsBottom, grid.bottom)};
    case Kind::rowLabelRight: return {vertical(grid.labelsRight, grid.headingsBottom, grid.bottom)};
    case Kind::columnLabelVertical:
        return {vertical(c[1], grid.headingsMiddle, grid.headingsBottom),
                vertical(c[2], grid.top, grid.headingsBottom)};
    case Kind::columnLabelHorizontal: return {horizontal(grid.headingsMiddle, c[0], c[2])};
    case Kind::columnLabelTop: return {horizontal(grid.top, c[0], grid.right)};
    case Kind::columnLabelBottom: return {horizontal(grid.headingsBottom, c[0], grid.right)};
    case Kind::columnLabelLeft: return {vertical(c[0], grid.top, grid.headingsBottom)};
    case Kind::columnLabelRight: return {vertical(grid.right, grid.top, grid.headingsBottom)};
    case Kind::cellVertical:
        return {vertical(c[1], grid.headingsBottom, grid.bottom), vertical(c[2], grid.headingsBottom, grid.bottom)};
    case Kind::cellHorizontal: return {horizontal(r[1], c[0], grid.right), horizontal(r[2], c[0], grid.right)};
    case Kind::cellBottom: return {horizontal(grid.bottom, c[0], grid.right)};
    case Kind::cellRight: return {vertical(grid.right, grid.headingsBottom, grid.bottom)};
    case Kind::grandTotalCellVertical: return {vertical(c[2], grid.headingsBottom, grid.bottom)};
    case Kind::grandTotalColumnLabelVertical: return {vertical(c[2], grid.top, grid.headingsBottom)};
    case Kind::grandTotalCellHorizontal: return {horizontal(r[2], c[0], grid.right)};
    case Kind::grandTotalRowLabelHorizontal: return {horizontal(r[2], grid.left, grid.labelsRight)};
    }
    return {};
}

/// The grand-total kinds, in the order of GrandTotalLines, with the listed kind whose format each takes.
constexpr std::array<std::pair<Kind, Kind>, 4> grandTotals = {{
    {Kind::grandTotalCellVertical, Kind::cellVertical},
    {Kind::grandTotalColumnLabelVertical, Kind::columnLabelVertical},
    {Kind::grandTotalCellHorizontal, Kind::cellHorizontal},
    {Kind::grandTotalRowLabelHorizontal, Kind::rowLabelHorizontal},
}};

int penStyleOf(GridLineStyle style)
{
    switch (style) {
    case GridLineStyle::dashed: return PS_DASH;
    case GridLineStyle::dotted: return PS_DOT;
    default: return PS_SOLID;
    }
}

void drawSegments(HDC dc, const std::vector<Segment>& segments, const RDGridLineFormat& format)
{
    // Whole pixels, rounded down but at least one: 40 twips give 2, and 10 give 0, raised to 1.
    const int width = std::max(1, format.getWidth() / twipsPerPixel);
    // GDI draws dashes and dots only with a pen one pixel wide, so the format's width counts for
    // single lines alone.
    const HPEN pen = CreatePen(format.getStyle() == GridLineStyle::single ? PS_SOLID : penStyleOf(format.getStyle()),
                               format.getStyle() == GridLineStyle::single ? width : 1, format.getColour());
    const HGDIOBJ old = SelectObject(dc, pen);
    for (const Segment& segment : segments) {
        MoveToEx(dc, segment.from.x, segment.from.y, nullptr);
        // LineTo leaves out its end point, so the end moves one pixel further along the line.
        LineTo(dc, segment.to.x + (segment.from.x == segment.to.x ? 0 : 1),
               segment.to.y + (segment.from.y == segment.to.y ? 0 : 1));
        if (format.getStyle() == GridLineStyle::doubled) {
            // The second stroke lies two pixels to the right of a vertical line or below a
            // horizontal one.
            const int dx = segment.from.x == segment.to.x ? 2 : 0, dy = segment.from.y == segment.to.y ? 2 : 0;
            MoveToEx(dc, segment.from.x + dx, segment.from.y + dy, nullptr);
            LineTo(dc, segment.to.x + dx, segment.to.y + dy);
        }
    }
    // A pen must not be deleted while a device context still holds it, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Clamps the point onto the segment and takes the larger of the two offsets. For a vertical line
// at x 64 from y 50 to 200, the point (66, 203) is 2 and 3 away, which makes 3: still a hit.
int distanceTo(const Segment& segment, POINT point)
{
    const int x = std::clamp(point.x, std::min(segment.from.x, segment.to.x), std::max(segment.from.x, segment.to.x));
    const int y = std::clamp(point.y, std::min(segment.from.y, segment.to.y), std::max(segment.from.y, segment.to.y));
    return std::max(std::abs(point.x - x), std::abs(point.y - y));
}

} // namespace

void drawGridLinesSample(HDC dc, const RECT& box, const RDGridLines& lines, std::optional<GridLineKind> current,
                         const GrandTotalLines& grandTotalsOnly)
{
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const SampleGrid grid(box);
    // The mark goes down before the lines, so that a drawn line stays visible on top of it.
    if (current) {
        const HPEN mark = CreatePen(PS_SOLID, markWidth, GetSysColor(COLOR_HIGHLIGHT));
        const HGDIOBJ old = SelectObject(dc, mark);
        for (const Segment& segment : segmentsOf(grid, *current)) {
            MoveToEx(dc, segment.from.x, segment.from.y, nullptr);
            LineTo(dc, segment.to.x, segment.to.y);
        }
        SelectObject(dc, old);
        DeleteObject(mark);
    }
    for (std::size_t at = 0; at < gridLineListedKindCount; ++at) {
        const auto kind = static_cast<Kind>(at);
        if (lines.isLineDrawn(kind))
            drawSegments(dc, segmentsOf(grid, kind), lines.getLine(kind));
    }
    // The flag alone decides here, not isLineDrawn: with cellVertical off and the first flag set,
    // only the line at c[2] appears, in cellVertical's format.
    for (std::size_t at = 0; at < grandTotals.size(); ++at)
        if (grandTotalsOnly[at])
            drawSegments(dc, segmentsOf(grid, grandTotals[at].first), lines.getLine(grandTotals[at].second));
}

// The lines' own settings are not consulted, so a click also finds a line that is currently not
// drawn. Where segments cross or coincide, the lowest kind wins, and the grand-total kinds are not
// tried.
std::optional<GridLineKind> gridLineAt(const RECT& box, POINT point)
{
    const SampleGrid grid(box);
    for (std::size_t at = 0; at < gridLineListedKindCount; ++at) {
        const auto kind = static_cast<Kind>(at);
        for (const Segment& segment : segmentsOf(grid, kind))
            if (distanceTo(segment, point) <= nearEnough)
                return kind;
    }
    return std::nullopt;
}

} // namespace zentyr::ui
