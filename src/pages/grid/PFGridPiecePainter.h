// PFGridPiecePainter draws one piece of a formatted grid on a drawing context: the fills of the strips and of the
// heading cells, the objects of the value and heading cells, then every line of the piece over them. It draws only
// what meets the context's clip box, widened by the widest line that a grid draws so that a border just outside the
// box is drawn again whole; a context without a clip box gets everything.
//
// The lines are the ones that the page records carry (PFFormattedGridObject::drawForExport), in the same order, so
// that the printed page and an export draw the same grid. The grid owns what is drawn; the painter lives for one draw.
//
//     PFGridPiecePainter painter(grid, context, origin);
//     RETURN_IF_ERROR(painter.draw(mode, flag));
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <optional>

namespace zentyr {

class CSDrawContext;
class PFFormattedGridObject;
class PFGridHeadingCell;
class PFGridStrip;

/// No grid line is wider than this; a clip box is widened by it on each side.
inline constexpr Twips widestGridLine = 360;

/// The box widened by `by` on each side, saturating at the ends of the range instead of overflowing.
TwipsRect widenedClip(const TwipsRect& box, Twips by);

class PFGridPiecePainter
{
public:
    /// `origin`: where the piece's corner lies on the context.
    PFGridPiecePainter(const PFFormattedGridObject& grid, CSDrawContext& context, TwipsPoint origin);

    Status draw(int mode, int flag);

    /// Where a heading cell's fill reaches: over the separator at its right and below it, so that fills meet under
    /// the lines. Inside the grid.
    TwipsRect headingFill(const PFGridHeadingCell& cell) const;

private:
    bool meets(const TwipsRect& inside) const;
    void fillStrip(const PFGridStrip& strip, bool last);
    void fillStrips(bool rows);
    void fillGrandTotalAgain(bool rows);
    void fillHeading(const PFGridHeadingCell& cell);
    void drawLines();

    const PFFormattedGridObject& m_grid;
    CSDrawContext& m_context;
    TwipsPoint m_origin;
    std::optional<TwipsRect> m_clip; ///< in the context's twips; none: draw everything
};

} // namespace zentyr
