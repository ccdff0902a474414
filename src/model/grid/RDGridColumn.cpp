/*
 * Moves a column's cells as one and keeps its heading stacked above them. setX shifts the group
 * first and then gives each cell the same left; placeObjects measures upward from the given y,
 * label over total label; drawHeading fills the areas behind both before the objects are drawn
 * over them.
 */
#include "model/grid/RDGridColumn.h"

#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObject.h"

#include <algorithm>

namespace zentyr {

void RDGridColumn::setX(Twips x)
{
    RDGridGroup::setX(x);
    for (RDGridCell* cell : cells())
        cell->setX(x);
}

void RDGridColumn::placeObjects(Twips x, Twips y)
{
    const RDGridObject* grid = getGridObject();
    const Twips h = getHorizontalInset() + getHorizontalMargin();
    const Twips v = getVerticalInset() + getVerticalMargin();
    const Twips total = getTotalOuterHeight();
    if (RDReportObject* label = getLabel()) {
        // With y 1000, both outer heights 300, v 100 and a line of 20, the label's top is 480 and
        // the total label's is 800. Without a total label its height counts as 0 and the line
        // between the two drops out as well.
        Twips top = y - getLabelOuterHeight() - total + v;
        if (total != 0 && grid)
            top -= grid->getLineWidth(GridLineKind::columnLabelHorizontal);
        label->setPosition({x + h, top});
    }
    if (RDReportObject* totalLabel = getTotalLabel())
        totalLabel->setPosition({getPositionInGrid().x + h, y - total + v});
}

void RDGridColumn::setLabelWidth(Twips width)
{
    fitObjectsToWidth();
    if (RDReportObject* label = getLabel())
        label->setWidth(std::max(width - horizontalAllowance(), 0));
}

// Designer drawing

void RDGridColumn::drawHeading(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const bool noFill = mode != normalDrawing;
    if (getTotalLabel() && getHeadingSize().height > 0 && getTotalLabel()->getWidth() > 0 &&
        getTotalLabel()->getHeight() > 0)
        fillArea(context, movedBy(getTotalArea(), origin), noFill);
    if (getLabel())
        fillArea(context, movedBy(getLabelRect(), origin), noFill);
    drawHeadingObjects(context, origin, mode);
}

} // namespace zentyr
