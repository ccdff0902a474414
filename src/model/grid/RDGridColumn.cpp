#include "model/grid/RDGridColumn.h"

#include "model/grid/GridRecords.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"

#include <algorithm>

namespace zentyr {

RDGridCell* RDGridColumn::getCellFor(const RDGridGroup* row) const
{
    if (!row)
        return nullptr;
    const auto found = std::ranges::find_if(cells(), [&](const RDGridCell* cell) { return cell->getRow() == row; });
    return found == cells().end() ? nullptr : *found;
}

RDGridGroup* RDGridColumn::getNextGroup() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    if (!definition)
        return nullptr;
    const auto& groups = definition->columns();
    const auto found = std::ranges::find(groups, this);
    return found == groups.end() || found + 1 == groups.end() ? nullptr : *(found + 1);
}

void RDGridColumn::setX(Twips x)
{
    RDGridGroup::setX(x);
    for (RDGridCell* cell : cells())
        cell->setX(x);
}

void RDGridColumn::measure()
{
    TwipsSize size;
    for (RDGridCell* cell : cells()) {
        cell->layout();
        if (size.width == 0)
            size.width = cell->getSize().width;
        size.height += cell->getSize().height;
    }
    const RDGridObject* grid = getGridObject();
    if (size.height > 0 && grid)
        size.height += static_cast<Twips>(cells().size() - 1) * grid->getLineWidth(GridLineKind::rowLabelHorizontal);
    setSize(size);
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

Status RDGridColumn::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(GridRecord::column, [&] { return RDGridGroup::writeRecords(stream); });
}

Status RDGridColumn::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(GridRecord::column, [&] { return RDGridGroup::readRecords(stream); });
}

} // namespace zentyr
