/*
 * Places a row's heading objects, fits its label to a height and draws the fills behind both.
 * Horizontal places are worked out leftwards from a given x: the outer width comes off first,
 * then, unless labels are indented, the label's own width. labelAreaMeetsCells() decides which of
 * two rectangles getLabelArea() returns, and drawHeading() fills that rectangle.
 */
#include "model/grid/RDGridRow.h"

#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"

#include <algorithm>

namespace zentyr {

void RDGridRow::setY(Twips y)
{
    RDGridGroup::setY(y);
    for (RDGridCell* cell : cells())
        cell->setY(y);
}

void RDGridRow::placeObjects(Twips x, Twips y)
{
    // Without a grid object the label is placed as if labels were not indented. With x 3000, outer
    // width 1000, h 50, label width 1200 and line width 20, the total label goes to 2050 and the
    // label to 830; with indented labels both go to 2050.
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

void RDGridRow::setLabelHeight(Twips height)
{
    fitObjectsToHeight();
    // A height of 100 with an allowance of 140 gives 0, not -40.
    if (RDReportObject* label = getLabel())
        label->setHeight(std::max(height - verticalAllowance(), 0));
}

TwipsSize RDGridRow::getLabelAreaSize() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    return {definition ? definition->getRowLabelWidth() : 0, getSize().height};
}

// Designer drawing

void RDGridRow::drawHeading(CSDrawContext& context, TwipsPoint origin, int mode)
{
    const RDGridObject* grid = getGridObject();
    if (!grid)
        return;
    const bool noFill = mode != normalDrawing;
    if (getTotalLabel() && getHeadingSize().width > 0 && getTotalLabel()->getWidth() > 0 &&
        getTotalLabel()->getHeight() > 0)
        fillArea(context, movedBy(getTotalArea(), origin), noFill);
    if (getLabel())
        fillArea(context, movedBy(getLabelArea(), origin), noFill);
    // The objects come last, so that the fills do not cover them.
    drawHeadingObjects(context, origin, mode);
}

bool RDGridRow::labelAreaMeetsCells() const
{
    const RDGridObject* grid = getGridObject();
    return grid && grid->getIndentRowLabels() && getDefinition() &&
           getDefinition()->isInLastRowDimension(getPosition());
}

TwipsRect RDGridRow::getLabelArea() const
{
    if (!labelAreaMeetsCells())
        return getLabelRect();
    const TwipsSize size = getLabelAreaSize();
    // labelAreaMeetsCells() has already ruled out a missing grid object.
    const Twips left = getPositionInGrid().x - size.width - getGridObject()->getLineWidth(GridLineKind::rowLabelRight);
    return TwipsRect::at({left, getPositionInGrid().y}, size);
}

} // namespace zentyr
