#include "model/grid/RDGridRow.h"

#include "model/grid/GridPainter.h"
#include "model/grid/GridRecords.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"

#include <algorithm>

namespace zentyr {

RDGridCell* RDGridRow::getCellFor(const RDGridGroup* column) const
{
    return findCellCrossing(column);
}

RDGridGroup* RDGridRow::getNextGroup() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    return definition ? nextIn(definition->rows()) : nullptr;
}

void RDGridRow::setY(Twips y)
{
    RDGridGroup::setY(y);
    for (RDGridCell* cell : cells())
        cell->setY(y);
}

void RDGridRow::measure()
{
    measureCells(true, GridLineKind::cellVertical);
}

void RDGridRow::placeObjects(Twips x, Twips y)
{
    const RDGridObject* grid = getGridObject();
    const Twips h = getHorizontalInset() + getHorizontalMargin();
    const Twips v = getVerticalInset() + getVerticalMargin();
    const Twips outer = getOuterWidth();
    if (RDReportObject* total = getTotalLabel())
        total->setPosition({x - outer + h, getPositionInGrid().y + v});
    if (RDReportObject* label = getLabel()) {
        Twips left = x - outer + h;
        if (!grid || !grid->getIndentRowLabels()) {
            left -= getLabelOuterWidth();
            if (outer != 0 && grid)
                left -= grid->getLineWidth(GridLineKind::rowLabelVertical);
        }
        label->setPosition({left, y + v});
    }
}

bool RDGridRow::resizeObject(const RDReportObject& object, const TwipsRect& rect)
{
    return RDGridGroup::resizeObject(object, rect);
}

void RDGridRow::setCellsRect(const TwipsRect& rect)
{
    RDGridGroup::setCellsRect(rect);
}

void RDGridRow::setLabelHeight(Twips height)
{
    fitObjectsToHeight();
    if (RDReportObject* label = getLabel())
        label->setHeight(height - verticalAllowance());
}

TwipsSize RDGridRow::getLabelAreaSize() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    return {definition ? definition->getRowLabelWidth() : 0, getSize().height};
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

void RDGridRow::drawBand(CSDrawContext& context, TwipsPoint origin, bool noFill)
{
    if (showsTotal())
        fillArea(context, movedBy(getRect(), origin), noFill);
}

void RDGridRow::drawHeading(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid)
        return;
    const bool noFill = mode != normalDrawing;
    if (getTotalLabel() && getHeadingSize().width > 0 && getTotalLabel()->getWidth() > 0 &&
        getTotalLabel()->getHeight() > 0)
        fillArea(context, movedBy(getTotalRect(), origin), noFill);
    if (getLabel()) {
        TwipsRect area = getLabelRect();
        if (grid->getIndentRowLabels() && getDefinition() && getDefinition()->isInLastRowDimension(getPosition())) {
            const TwipsSize size = getLabelAreaSize();
            const Twips left = getPositionInGrid().x - size.width - grid->getLineWidth(GridLineKind::rowLabelRight);
            area = TwipsRect::at({left, getPositionInGrid().y}, size);
        }
        fillArea(context, movedBy(area, origin), noFill);
    }
    drawHeadingObjects(context, origin, mode);
}

void RDGridRow::drawHeadingLines(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid || !getLabel())
        return;
    const TwipsRect area = movedBy(getLabelRect(), origin);
    // The horizontal line under the label, the width of the lines between the cells; the vertical one before it.
    const Twips below = grid->getLineWidth(GridLineKind::cellHorizontal);
    const GridLineKind across = GridLineKind::rowLabelHorizontal;
    drawGridLineBand(context, {area.left, area.bottom, area.right, area.bottom + below},
                     grid->lines().getLineStyle(across), grid->lineColour(across, mode));
    if (!isFirstProperGroup(*this, *grid)) {
        const GridLineKind before = GridLineKind::rowLabelVertical;
        const Twips width = grid->getLineWidth(before);
        drawGridLineBand(context, {area.left - width, area.top, area.left, area.bottom},
                         grid->lines().getLineStyle(before), grid->lineColour(before, mode));
    }
}

void RDGridRow::drawLabelEdge(CSDrawContext& context, TwipsPoint origin, bool farEdge)
{
    const RDGridObject* grid = getGridObject();
    if (!grid)
        return;
    constexpr Twips edgeInset = 3;
    const TwipsRect area = movedBy(getLabelRect(), origin);
    const Twips x = farEdge ? area.right : area.left;
    drawPenLine(context, grid->lines().getLineStyle(GridLineKind::rowLabelVertical),
                grid->lineColour(GridLineKind::rowLabelVertical, normalDrawing), {x, area.top + edgeInset},
                {x, area.bottom});
}

void RDGridRow::drawCellBandLine(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid || cells().empty())
        return;
    const TwipsRect band = movedBy(getRect(), origin);
    const GridLineKind kind = GridLineKind::cellHorizontal;
    drawGridLineBand(context,
                     {band.left, band.bottom, band.right + grid->getLineWidth(GridLineKind::cellRight),
                      band.bottom + grid->getLineWidth(kind)},
                     grid->lines().getLineStyle(kind), grid->lineColour(kind, mode));
}

Status RDGridRow::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(GridRecord::row, [&] { return RDGridGroup::writeRecords(stream); });
}

Status RDGridRow::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(GridRecord::row, [&] { return RDGridGroup::readRecords(stream); });
}

} // namespace zentyr
