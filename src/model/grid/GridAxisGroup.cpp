/*
 * Measures, draws and stores a grid's row and column groups with one body for both axes. A drawing
 * method moves a group's rectangle by the drawing origin, turns it into the row's orientation,
 * works out the line there and turns the result back just before painting; one function serves
 * both ways, since exchanging x and y twice changes nothing. The heading lines depend on the
 * drawing position, which the grid must set on each group beforehand.
 */
#include "model/grid/GridAxisGroup.h"

#include "model/grid/GridPainter.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"

#include <algorithm>
#include <limits>

namespace zentyr {

const std::vector<RDGridRow*>& GridRowAxis::groups(const RDGridObjectDefinition& definition)
{
    return definition.rows();
}

const std::vector<RDGridColumn*>& GridColumnAxis::groups(const RDGridObjectDefinition& definition)
{
    return definition.columns();
}

template <typename Axis>
RDGridCell* GridAxisGroup<Axis>::getCellFor(const RDGridGroup* other) const
{
    return findCellCrossing(other);
}

template <typename Axis>
RDGridGroup* GridAxisGroup<Axis>::getNextGroup() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    return definition ? nextIn(Axis::groups(*definition)) : nullptr;
}

template <typename Axis>
void GridAxisGroup<Axis>::measure()
{
    measureCells(Axis::rows, Axis::betweenCells);
}

template <typename Axis>
void GridAxisGroup<Axis>::drawBand(CSDrawContext& context, TwipsPoint origin, bool noFill)
{
    // A group whose showsTotal is false leaves its band unpainted.
    if (showsTotal())
        fillArea(context, movedBy(getRect(), origin), noFill);
}

template <typename Axis>
void GridAxisGroup<Axis>::drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    const RDGridObjectDefinition* definition = getDefinition();
    if (!grid || !definition)
        return;
    // The headings' outer edges, where the borders draw: the start of the first label column, and the far end of
    // the last band.
    Twips outerStart = std::numeric_limits<Twips>::max(), outerEnd = std::numeric_limits<Twips>::min();
    for (const auto* group : Axis::groups(*definition)) {
        // Empty rectangles are left out, since a label or total without a size would otherwise
        // pull the outer start to wherever its unused rectangle lies.
        for (const TwipsRect& rect : {group->getLabelArea(), group->getTotalRect()})
            if (rect.width() > 0 && rect.height() > 0)
                outerStart = std::min(outerStart, Axis::turn(rect).left);
        outerEnd = std::max(outerEnd, Axis::turn(group->getRect()).bottom);
    }
    // outerStart and outerEnd are free of the drawing origin, while the areas below include it. It
    // has to be subtracted before the two are compared.
    const TwipsPoint turnedOrigin = Axis::turn(origin);
    // The line after an area, as deep as the lines between the bands, or as the far border at the grid's far edge.
    const auto lineAfter = [&](const TwipsRect& area) {
        // With an outerEnd of 2000 and an origin of 100, an area that ends at 2100 is at the edge
        // and one that ends at 1900 is not.
        const bool atEdge = area.bottom - turnedOrigin.y >= outerEnd;
        const Twips depth = grid->getLineWidth(atEdge ? Axis::outerAfter : Axis::afterBand);
        drawGridLineBand(context, Axis::turn(TwipsRect{area.left, area.bottom, area.right, area.bottom + depth}),
                         grid->lines().getLineStyle(Axis::afterLabel), grid->lineColour(Axis::afterLabel, mode));
        // The caller passes the depth on as the reach of the line before the area, so that the two
        // lines meet in a full corner.
        return depth;
    };
    const auto lineBefore = [&](const TwipsRect& area, Twips reach) {
        const Twips width = grid->getLineWidth(Axis::beforeLabel);
        // The band lies wholly outside the area, ending where the area starts, so it covers none
        // of the heading.
        drawGridLineBand(context, Axis::turn(TwipsRect{area.left - width, area.top, area.left, area.bottom + reach}),
                         grid->lines().getLineStyle(Axis::beforeLabel), grid->lineColour(Axis::beforeLabel, mode));
    };
    if (getLabel()) {
        const TwipsRect area = Axis::turn(movedBy(getLabelArea(), origin));
        if (labelAreaMeetsCells()) {
            // An indented label's area spans the labels from the grid's outer edge: the line under it runs on to
            // the cells, and the labels' right border stands between it and them.
            const Twips border = grid->getLineWidth(GridLineKind::rowLabelRight);
            const Twips reach = lineAfter({area.left, area.top, area.right + border, area.bottom});
            drawGridLineBand(context, Axis::turn(TwipsRect{area.right, area.top, area.right + border, area.bottom}),
                             grid->lines().getLineStyle(Axis::beforeLabel), grid->lineColour(Axis::beforeLabel, mode));
            // At the outer start no line is drawn here, because that place belongs to the grid's
            // own border line.
            if (area.left - turnedOrigin.x > outerStart)
                lineBefore(area, reach);
        } else {
            const Twips reach = lineAfter(area);
            if (!isFirstProperGroup(*grid))
                lineBefore(area, reach);
        }
    }
    if (showsTotalArea() && canShowTotal()) {
        const TwipsRect area = Axis::turn(movedBy(getTotalArea(), origin));
        const Twips reach = lineAfter(area);
        // The total label follows the same rule as an indented label: a line before it only when
        // it starts further in than the outermost heading.
        if (area.left - turnedOrigin.x > outerStart)
            lineBefore(area, reach);
    }
}

template <typename Axis>
TwipsRect GridAxisGroup<Axis>::getTotalArea() const
{
    TwipsRect area = getTotalRect();
    // An empty rectangle is returned as it is. Otherwise both far sides are cut, whichever the
    // axis: with a grid ending at 5000 and a right border of 20, the area ends at 4980 at most.
    if (const RDGridObject* grid = getGridObject(); grid && area.width() > 0 && area.height() > 0) {
        const TwipsRect bounds = grid->getRect();
        area.right = std::min(area.right, bounds.right - grid->getLineWidth(GridLineKind::cellRight));
        area.bottom = std::min(area.bottom, bounds.bottom - grid->getLineWidth(GridLineKind::cellBottom));
    }
    return area;
}

template <typename Axis>
bool GridAxisGroup<Axis>::showsTotalArea() const
{
    const RDReportObject* total = getTotalLabel();
    const TwipsSize heading = getHeadingSize();
    // The heading's depth runs across the axis: its width for a row, its height for a column.
    return total && (Axis::rows ? heading.width : heading.height) > 0 && total->getWidth() > 0 &&
           total->getHeight() > 0;
}

template <typename Axis>
void GridAxisGroup<Axis>::drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge)
{
    const RDGridObject* grid = getGridObject();
    if (!grid)
        return;
    constexpr Twips edgeInset = 3;
    // This takes the label's own rectangle rather than getLabelArea, so a widened area does not
    // move the edge line.
    const TwipsRect area = Axis::turn(movedBy(getLabelRect(), origin));
    const Twips x = farEdge ? area.right : area.left;
    // The start is inset in turned coordinates: 3 twips below the top for a row, 3 twips in from
    // the left for a column.
    drawPenLine(context, grid->lines().getLineStyle(Axis::beforeLabel),
                grid->lineColour(Axis::beforeLabel, normalDrawing), Axis::turn(TwipsPoint{x, area.top + edgeInset}),
                Axis::turn(TwipsPoint{x, area.bottom}));
}

template <typename Axis>
void GridAxisGroup<Axis>::drawCellBandLine(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid || cells().empty())
        return;
    const TwipsRect band = Axis::turn(movedBy(getRect(), origin));
    // The line starts where the band ends and runs on by the width of the border after the last
    // cell, so that it reaches across that border.
    drawGridLineBand(context,
                     Axis::turn(TwipsRect{band.left, band.bottom, band.right + grid->getLineWidth(Axis::bandEnd),
                                          band.bottom + grid->getLineWidth(Axis::afterBand)}),
                     grid->lines().getLineStyle(Axis::afterBand), grid->lineColour(Axis::afterBand, mode));
}

template <typename Axis>
Status GridAxisGroup<Axis>::writeRecords(CSRecordStream& stream) const
{
    // The qualified call reaches the base class directly; a virtual call from inside the lambda
    // would come back here and nest records without end.
    return stream.writeRecord(Axis::record, [&] { return RDGridGroup::writeRecords(stream); });
}

template <typename Axis>
Status GridAxisGroup<Axis>::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(Axis::record, [&] { return RDGridGroup::readRecords(stream); });
}

template <typename Axis>
bool GridAxisGroup<Axis>::isFirstProperGroup(const RDGridObject& grid) const
{
    // When the grand total leads, it holds position 0 and the first proper group position 1. The
    // position comes from drawGrid's heading loops, so they must run before the heading lines are
    // drawn.
    return getDrawingPosition() == (grid.leadsWithGrandTotal() ? 1 : 0);
}

// The header declares these two instantiations extern and the member bodies are visible only here,
// so another axis would need its own line in both places.
template class GridAxisGroup<GridRowAxis>;
template class GridAxisGroup<GridColumnAxis>;

} // namespace zentyr
