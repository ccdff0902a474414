#include "companions/export/pagefile/EpfBorderGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zentyr {
namespace {

// The shadow is as wide below an object as right of it.
constexpr double shadowWidth = 60;
// The gap of a border whose lines have no width.
constexpr double smallestGap = 20;
// The thinnest line drawn: a line of width 0 still shows.
constexpr double thinnestLine = 1;
// Dashed and dotted lines wider than this are drawn solid.
constexpr std::int32_t widestPatternedLine = 20;

/// Left, top, right and bottom, which the rules of a border's room are written in.
struct Sides
{
    double left = 0, top = 0, right = 0, bottom = 0;

    static Sides of(const EpfRect& rect) { return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }
    EpfRect rect() const { return {left, top, right - left, bottom - top}; }
};

EpfLineStyle styleOf(const EpfBorder& border, EpfEdge edge)
{
    return static_cast<EpfLineStyle>(border.lineStyles[static_cast<int>(edge)]);
}

bool isLined(EpfLineStyle style)
{
    return style != EpfLineStyle::none && style != EpfLineStyle::openEdge;
}

double gapOf(const EpfBorder& border)
{
    return border.lineWidth < 1 ? smallestGap : border.lineWidth;
}

double penOf(const EpfBorder& border)
{
    return std::max<double>(border.lineWidth, thinnestLine);
}

/// The room of a lined edge: nothing for a style that draws nothing, a double line's whole thickness, and one line's
/// width for any other, as the page's own drawing counts it.
double roomOf(const EpfBorder& border, EpfLineStyle style)
{
    if (!isLined(style))
        return 0;
    return style == EpfLineStyle::doubled ? std::max(gapOf(border) + 2.0 * border.lineWidth, thinnestLine)
                                          : penOf(border);
}

/// The object's rectangle after the gap: grown on its lined edges for lines outside it, shrunk for lines inside.
Sides frameOf(const EpfRect& rect, const EpfBorder& border)
{
    Sides frame = Sides::of(rect);
    const auto placement = static_cast<EpfBorderPlacement>(border.placement);
    if (!border.gapOn || (placement != EpfBorderPlacement::outside && placement != EpfBorderPlacement::inside))
        return frame;
    const double gap = placement == EpfBorderPlacement::outside ? gapOf(border) : -gapOf(border);
    const auto lined = [&](EpfEdge edge) { return isLined(styleOf(border, edge)); };
    if (lined(EpfEdge::left))
        frame.left -= gap;
    if (lined(EpfEdge::top))
        frame.top -= gap;
    if (lined(EpfEdge::right) || border.dropShadow)
        frame.right += gap;
    if (lined(EpfEdge::bottom) || border.dropShadow)
        frame.bottom += gap;
    return frame;
}

/// The strip `depth` twips deep from `from` twips in from the edge of `box`.
EpfRect stripOf(const Sides& box, EpfEdge edge, double from, double depth)
{
    switch (edge) {
    case EpfEdge::left: return Sides{box.left + from, box.top, box.left + from + depth, box.bottom}.rect();
    case EpfEdge::right: return Sides{box.right - from - depth, box.top, box.right - from, box.bottom}.rect();
    case EpfEdge::top: return Sides{box.left, box.top + from, box.right, box.top + from + depth}.rect();
    default: return Sides{box.left, box.bottom - from - depth, box.right, box.bottom - from}.rect();
    }
}

} // namespace

EpfBorder epfBorderOfObject(const EpfBorder& border, const EpfObjectHead& head, const EpfObjectFormat& format)
{
    EpfBorder drawn = border;
    if (!format.splitBorder)
        return drawn;
    constexpr auto open = static_cast<std::int16_t>(EpfLineStyle::openEdge);
    if (head.flags & static_cast<std::uint8_t>(EpfObjectFlag::continuedFromPrevious))
        drawn.lineStyles[static_cast<int>(EpfEdge::top)] = open;
    if (head.flags & static_cast<std::uint8_t>(EpfObjectFlag::continuesOnNext))
        drawn.lineStyles[static_cast<int>(EpfEdge::bottom)] = open;
    return drawn;
}

double epfLineThickness(const EpfBorder& border, EpfLineStyle style)
{
    return roomOf(border, style);
}

EpfBorderGeometry epfBorderGeometry(const EpfRect& rect, const EpfBorder& border)
{
    EpfBorderGeometry geometry;
    const Sides frame = frameOf(rect, border);
    geometry.frame = frame.rect();

    double room[4] = {};
    for (const EpfEdge edge : {EpfEdge::left, EpfEdge::right, EpfEdge::top, EpfEdge::bottom})
        room[static_cast<int>(edge)] = roomOf(border, styleOf(border, edge));
    const auto roomAt = [&](EpfEdge edge) { return room[static_cast<int>(edge)]; };

    // Outside, the lines end their room's depth out from the frame; inside, they run in from its edges; mirrored,
    // each edge lies as far out as the opposite edge's room.
    Sides box = frame;
    switch (static_cast<EpfBorderPlacement>(border.placement)) {
    case EpfBorderPlacement::outside:
        box = {frame.left - roomAt(EpfEdge::left), frame.top - roomAt(EpfEdge::top),
               frame.right + roomAt(EpfEdge::right), frame.bottom + roomAt(EpfEdge::bottom)};
        break;
    case EpfBorderPlacement::inside: break;
    default:
        // Placements that the editors never make lie as the mirrored one.
        box = {frame.left - roomAt(EpfEdge::right), frame.top - roomAt(EpfEdge::bottom),
               frame.right + roomAt(EpfEdge::left), frame.bottom + roomAt(EpfEdge::top)};
        break;
    }
    geometry.lineBox = box.rect();
    std::copy(std::begin(room), std::end(room), geometry.thickness);

    const double pen = penOf(border);
    const EpfLineStyle shared = styleOf(border, EpfEdge::left);
    const bool rounded = border.cornerWidth != 0 && border.cornerHeight != 0 && shared != EpfLineStyle::blank &&
                         std::ranges::all_of(border.lineStyles, [&](std::int16_t style) {
                             return static_cast<EpfLineStyle>(style) == shared;
                         });
    const bool small = static_cast<EpfBorderPlacement>(border.placement) == EpfBorderPlacement::inside &&
                       (frame.right - frame.left < pen || frame.bottom - frame.top < pen);
    if (rounded && !small) {
        // One outline whose pen's outer edge lies on the lines' outer edge; a double line is one line.
        const Sides middle{box.left + pen / 2, box.top + pen / 2, box.right - pen / 2, box.bottom - pen / 2};
        const EpfLineStyle style = shared == EpfLineStyle::doubled ? EpfLineStyle::single
                                   : isLined(shared)               ? shared
                                                                   : EpfLineStyle::none;
        geometry.outline = EpfBorderGeometry::Outline{middle.rect(), std::abs(double(border.cornerWidth)),
                                                      std::abs(double(border.cornerHeight)), pen, style};
    } else if (small) {
        geometry.covered = true;
        geometry.bands.push_back({EpfEdge::top, EpfLineStyle::single, geometry.frame});
    } else {
        for (const EpfEdge edge : {EpfEdge::top, EpfEdge::right, EpfEdge::bottom, EpfEdge::left}) {
            const EpfLineStyle style = styleOf(border, edge);
            switch (style) {
            case EpfLineStyle::single: geometry.bands.push_back({edge, style, stripOf(box, edge, 0, pen)}); break;
            case EpfLineStyle::doubled:
                // Two lines with the gap between them fill the double line's room.
                geometry.bands.push_back({edge, EpfLineStyle::single, stripOf(box, edge, 0, pen)});
                geometry.bands.push_back(
                    {edge, EpfLineStyle::single, stripOf(box, edge, std::max(roomAt(edge) - pen, 0.0), pen)});
                break;
            case EpfLineStyle::dashed:
            case EpfLineStyle::dotted:
                geometry.bands.push_back({edge, border.lineWidth > widestPatternedLine ? EpfLineStyle::single : style,
                                          stripOf(box, edge, 0, pen)});
                break;
            default: break;
            }
        }
    }

    if (border.dropShadow) {
        // Inside lines cast their shadow from the frame. An open edge lets the right bar run to it, and takes the
        // bottom bar away.
        const Sides caster =
            static_cast<EpfBorderPlacement>(border.placement) == EpfBorderPlacement::inside ? frame : box;
        const bool openTop = styleOf(border, EpfEdge::top) == EpfLineStyle::openEdge;
        const bool openBottom = styleOf(border, EpfEdge::bottom) == EpfLineStyle::openEdge;
        geometry.shadow.push_back(Sides{caster.right, openTop ? caster.top : caster.top + shadowWidth,
                                        caster.right + shadowWidth,
                                        openBottom ? caster.bottom : caster.bottom + shadowWidth}
                                      .rect());
        if (!openBottom)
            geometry.shadow.push_back(
                Sides{caster.left + shadowWidth, caster.bottom, caster.right + shadowWidth, caster.bottom + shadowWidth}
                    .rect());
    }
    return geometry;
}

EpfFill epfFillOf(const EpfBorder& border)
{
    if (border.background == epfNoColour)
        return EpfFill::none;
    // The fill styles: 0 none, 1 solid, then the six hatches of the platform's brushes in this order.
    constexpr EpfFill byStyle[] = {EpfFill::none,  EpfFill::solid,  EpfFill::horizontal, EpfFill::vertical,
                                   EpfFill::cross, EpfFill::rising, EpfFill::falling,    EpfFill::diagonalCross};
    return border.fillStyle >= 0 && border.fillStyle < static_cast<std::int16_t>(std::size(byStyle))
               ? byStyle[border.fillStyle]
               : EpfFill::none;
}

bool epfHatchInks(EpfFill fill, int x, int y)
{
    // Where the printed page's brushes put their lines in a tile.
    constexpr int last = epfHatchTilePixels - 1;
    const bool across = y == 3, down = x == 4;
    const bool rising = x + y == last, falling = x == y;
    switch (fill) {
    case EpfFill::horizontal: return across;
    case EpfFill::vertical: return down;
    case EpfFill::cross: return across || down;
    case EpfFill::rising: return rising;
    case EpfFill::falling: return falling;
    case EpfFill::diagonalCross: return rising || falling;
    default: return fill == EpfFill::solid;
    }
}

EpfBorderGeometry::Band epfGridLineBand(const EpfGridLine& line)
{
    constexpr double hairline = 1;
    const double left = std::min(line.x1, line.x2), top = std::min(line.y1, line.y2);
    const double width = std::abs(line.x2 - line.x1), height = std::abs(line.y2 - line.y1);
    EpfBorderGeometry::Band band;
    const auto style = static_cast<EpfLineStyle>(line.style.style);
    // Only a hairline keeps its pattern: a thick line is filled, whatever its style.
    const bool patterned = style == EpfLineStyle::dashed || style == EpfLineStyle::dotted;
    band.style = line.isHairline() && patterned ? style : EpfLineStyle::single;
    // A strip wider than it is deep runs across; a hairline runs along the side that its ends share.
    const bool across = line.isHairline() ? line.y1 == line.y2 : width >= height;
    band.edge = across ? EpfEdge::top : EpfEdge::left;
    band.rect = {left, top, line.isHairline() && !across ? hairline : width,
                 line.isHairline() && across ? hairline : height};
    return band;
}

} // namespace zentyr
