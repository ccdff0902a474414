#include "model/grid/RDGridColumn.h"

#include "model/grid/GridPainter.h"
#include "model/grid/GridRecords.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"

#include <algorithm>

namespace zentyr {

RDGridCell* RDGridColumn::getCellFor(const RDGridGroup* row) const
{
    return findCellCrossing(row);
}

RDGridGroup* RDGridColumn::getNextGroup() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    return definition ? nextIn(definition->columns()) : nullptr;
}

void RDGridColumn::setX(Twips x)
{
    RDGridGroup::setX(x);
    for (RDGridCell* cell : cells())
        cell->setX(x);
}

void RDGridColumn::measure()
{
    measureCells(false, GridLineKind::rowLabelHorizontal);
}

void RDGridColumn::placeObjects(Twips x, Twips y)
{
    const RDGridObject* grid = getGridObject();
    const Twips h = getHorizontalInset() + getHorizontalMargin();
    const Twips v = getVerticalInset() + getVerticalMargin();
    const Twips total = getTotalOuterHeight();
    if (RDReportObject* label = getLabel()) {
        Twips top = y - getLabelOuterHeight() - total + v;
        if (total != 0 && grid)
            top -= grid->getLineWidth(GridLineKind::columnLabelHorizontal);
        label->setPosition({x + h, top});
    }
    if (RDReportObject* totalLabel = getTotalLabel())
        totalLabel->setPosition({getPositionInGrid().x + h, y - total + v});
}

bool RDGridColumn::resizeObject(const RDReportObject& object, const TwipsRect& rect)
{
    return RDGridGroup::resizeObject(object, rect);
}

void RDGridColumn::setCellsRect(const TwipsRect& rect)
{
    RDGridGroup::setCellsRect(rect);
}

void RDGridColumn::setLabelWidth(Twips width)
{
    fitObjectsToWidth();
    if (RDReportObject* label = getLabel())
        label->setWidth(width - horizontalAllowance());
}

// Designer drawing

namespace {

TwipsRect movedBy(const TwipsRect& rect, TwipsPoint origin)
{
    return rect.movedBy({origin.x, origin.y});
}

/// The first group after the grand total of a cross-tab, and the first of any other grid, has no line before it.
bool isFirstProperGroup(const RDGridGroup& group, const RDGridObject& grid)
{
    return group.getDrawingPosition() == (grid.isCrossTab() ? 1 : 0);
}

} // namespace

void RDGridColumn::drawBand(CSDrawContext& context, TwipsPoint origin, bool noFill)
{
    if (showsTotal())
        fillArea(context, movedBy(getRect(), origin), noFill);
}

void RDGridColumn::drawHeading(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const bool noFill = mode != normalDrawing;
    if (getTotalLabel() && getHeadingSize().height > 0 && getTotalLabel()->getWidth() > 0 &&
        getTotalLabel()->getHeight() > 0)
        fillArea(context, movedBy(getTotalRect(), origin), noFill);
    if (getLabel())
        fillArea(context, movedBy(getLabelRect(), origin), noFill);
    drawHeadingObjects(context, origin, mode);
}

void RDGridColumn::drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid || !getLabel())
        return;
    const TwipsRect area = movedBy(getLabelRect(), origin);
    // The vertical line beside the label, the width of the lines between the cells; the horizontal one above it.
    const Twips beside = grid->getLineWidth(GridLineKind::cellVertical);
    const GridLineKind across = GridLineKind::columnLabelVertical;
    drawGridLineBand(context, {area.right, area.top, area.right + beside, area.bottom},
                     grid->lines().getLineStyle(across), grid->lineColour(across, mode));
    if (!isFirstProperGroup(*this, *grid)) {
        const GridLineKind before = GridLineKind::columnLabelHorizontal;
        const Twips width = grid->getLineWidth(before);
        drawGridLineBand(context, {area.left, area.top - width, area.right, area.top},
                         grid->lines().getLineStyle(before), grid->lineColour(before, mode));
    }
}

void RDGridColumn::drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge)
{
    const RDGridObject* grid = getGridObject();
    if (!grid)
        return;
    constexpr Twips edgeInset = 3;
    const TwipsRect area = movedBy(getLabelRect(), origin);
    const Twips y = farEdge ? area.bottom : area.top;
    drawPenLine(context, grid->lines().getLineStyle(GridLineKind::columnLabelHorizontal),
                grid->lineColour(GridLineKind::columnLabelHorizontal, normalDrawing), {area.left + edgeInset, y},
                {area.right, y});
}

void RDGridColumn::drawCellBandLine(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid || cells().empty())
        return;
    const TwipsRect band = movedBy(getRect(), origin);
    const GridLineKind kind = GridLineKind::cellVertical;
    drawGridLineBand(context,
                     {band.right, band.top, band.right + grid->getLineWidth(kind),
                      band.bottom + grid->getLineWidth(GridLineKind::cellBottom)},
                     grid->lines().getLineStyle(kind), grid->lineColour(kind, mode));
}

Status RDGridColumn::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(GridRecord::column, [&] { return RDGridGroup::writeRecords(stream); });
}

Status RDGridColumn::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(GridRecord::column, [&] { return RDGridGroup::readRecords(stream); });
}

} // namespace zentyr
