#include "model/grid/GridAxisGroup.h"

#include "model/grid/GridPainter.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"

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
    if (showsTotal())
        fillArea(context, movedBy(getRect(), origin), noFill);
}

template <typename Axis>
void GridAxisGroup<Axis>::drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid || !getLabel())
        return;
    const TwipsRect area = Axis::turn(movedBy(getLabelRect(), origin));
    const Twips after = grid->getLineWidth(Axis::afterBand);
    drawGridLineBand(context, Axis::turn(TwipsRect{area.left, area.bottom, area.right, area.bottom + after}),
                     grid->lines().getLineStyle(Axis::afterLabel), grid->lineColour(Axis::afterLabel, mode));
    if (!isFirstProperGroup(*grid)) {
        const Twips width = grid->getLineWidth(Axis::beforeLabel);
        drawGridLineBand(context, Axis::turn(TwipsRect{area.left - width, area.top, area.left, area.bottom}),
                         grid->lines().getLineStyle(Axis::beforeLabel), grid->lineColour(Axis::beforeLabel, mode));
    }
}

template <typename Axis>
void GridAxisGroup<Axis>::drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge)
{
    const RDGridObject* grid = getGridObject();
    if (!grid)
        return;
    constexpr Twips edgeInset = 3;
    const TwipsRect area = Axis::turn(movedBy(getLabelRect(), origin));
    const Twips x = farEdge ? area.right : area.left;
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
    drawGridLineBand(context,
                     Axis::turn(TwipsRect{band.left, band.bottom, band.right + grid->getLineWidth(Axis::bandEnd),
                                          band.bottom + grid->getLineWidth(Axis::afterBand)}),
                     grid->lines().getLineStyle(Axis::afterBand), grid->lineColour(Axis::afterBand, mode));
}

template <typename Axis>
Status GridAxisGroup<Axis>::writeRecords(CSRecordStream& stream) const
{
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
    return getDrawingPosition() == (grid.isCrossTab() ? 1 : 0);
}

template class GridAxisGroup<GridRowAxis>;
template class GridAxisGroup<GridColumnAxis>;

} // namespace zentyr
