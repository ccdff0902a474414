// EpfBorderGeometry says where a border's lines, background and shadow lie around an object, as the server draws them
// on a printer: a drawer that fills what it gives in the border's colours puts each line where the printed page has
// it. Whether the lines stand outside the object's edges, inside them or mirrored (as a line's do) is the border's
// placement; a gap of the line's width parts them from the edges when the border asks for one.
//
// Everything is in twips on the page, without a device's rounding. A width of 0 still gives a line of one twip.
#pragma once

#include "companions/export/pagefile/EpfPageLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentyr {

enum class EpfLineStyle : std::int16_t {
    none = 0,
    single = 1,
    doubled = 2,
    dashed = 3,
    dotted = 4,
    blank = 5,
    /// An edge cut by a page break: no line, and the shadow runs to it.
    openEdge = 6,
};

enum class EpfBorderPlacement : std::int16_t {
    outside = 0,
    inside = 1,
    /// Outside, each edge as thick as the opposite edge's line: how a line object's border lies.
    outsideMirrored = 2,
};

/// The edges in the order of a border's line styles.
enum class EpfEdge { left, right, top, bottom };

struct EpfBorderGeometry
{
    /// A strip of one line along one edge: filled, or for a patterned style stroked along its length.
    struct Band
    {
        EpfEdge edge = EpfEdge::top;
        EpfLineStyle style = EpfLineStyle::single; ///< single, dashed or dotted
        EpfRect rect;
    };

    /// The object's rectangle after the gap: where the background is filled.
    EpfRect frame;
    std::vector<Band> bands;
    /// Lines inside a frame too small to hold them cover it: the one band is the frame.
    bool covered = false;

    /// A box whose four edges share one style and whose corners are rounded is one outline, with its background
    /// inside it in place of the frame's; it has no bands.
    struct Outline
    {
        /// Where the outline's pen runs: its middle.
        EpfRect rect;
        double cornerWidth = 0, cornerHeight = 0; ///< the ellipse of a corner, whole
        double pen = 0;
        /// single, dashed or dotted; none for an outline that only bounds the background.
        EpfLineStyle style = EpfLineStyle::none;
    };
    std::optional<Outline> outline;
    /// The shadow's bars, filled in the border's colour.
    std::vector<EpfRect> shadow;
    /// The rectangle whose edges each edge's lines run in from, and how far they run: the room that they take.
    EpfRect lineBox;
    double thickness[4] = {}; ///< by EpfEdge
};

/// The border that an object's record draws: where a page break cuts an object whose border is split there, the cut
/// edge is open.
EpfBorder epfBorderOfObject(const EpfBorder& border, const EpfObjectHead& head, const EpfObjectFormat& format);

/// Where the border of an object at `rect` draws.
EpfBorderGeometry epfBorderGeometry(const EpfRect& rect, const EpfBorder& border);

/// The thickness of a line of the style, in twips: the line's width, or for a double line two widths and the gap.
double epfLineThickness(const EpfBorder& border, EpfLineStyle style);

/// The strip that a grid's line covers: a thick line's rectangle, filled whatever its style, or a hairline in its
/// style, one twip deep below or right of its position, as a border of width 0 draws. The band's edge is `top` for a
/// line across, `left` for one down.
EpfBorderGeometry::Band epfGridLineBand(const EpfGridLine& line);

/// How a border fills its background, by its fill style. A hatch is drawn as the printed page's hatched brush draws
/// it on a page shown at 96 pixels to the inch: lines a pixel wide every eighth pixel, counted from the page's corner,
/// in the background's colour, and white between them.
enum class EpfFill { none, solid, horizontal, vertical, cross, rising, falling, diagonalCross };

/// A hatch's tile is this many pixels square, each pixel this many twips.
inline constexpr int epfHatchTilePixels = 8;
inline constexpr double epfHatchPixelTwips = 15;

/// None without a background colour, and for a fill style that names no fill.
EpfFill epfFillOf(const EpfBorder& border);
/// Whether the pixel (x, y) of a hatch's tile, counted from the tile's top left, lies on one of its lines.
bool epfHatchInks(EpfFill fill, int x, int y);

} // namespace zentyr
