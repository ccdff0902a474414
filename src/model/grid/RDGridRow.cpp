#include "model/grid/RDGridRow.h"

#include "model/grid/GridRecords.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"

#include <algorithm>

namespace zentyr {

RDGridCell* RDGridRow::getCellFor(const RDGridGroup* column) const
{
    if (!column)
        return nullptr;
    const auto found =
        std::ranges::find_if(cells(), [&](const RDGridCell* cell) { return cell->getColumn() == column; });
    return found == cells().end() ? nullptr : *found;
}

RDGridGroup* RDGridRow::getNextGroup() const
{
    const RDGridObjectDefinition* definition = getDefinition();
    if (!definition)
        return nullptr;
    const auto& rows = definition->rows();
    const auto found = std::ranges::find(rows, this);
    return found == rows.end() || found + 1 == rows.end() ? nullptr : *(found + 1);
}

void RDGridRow::setY(Twips y)
{
    RDGridGroup::setY(y);
    for (RDGridCell* cell : cells())
        cell->setY(y);
}

void RDGridRow::measure()
{
    TwipsSize size;
    for (RDGridCell* cell : cells()) {
        cell->layout();
        if (size.height == 0)
            size.height = cell->getSize().height;
        size.width += cell->getSize().width;
    }
    const RDGridObject* grid = getGridObject();
    if (size.width > 0 && grid)
        size.width += static_cast<Twips>(cells().size() - 1) * grid->getLineWidth(GridLineKind::cellVertical);
    setSize(size);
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

Status RDGridRow::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(GridRecord::row, [&] { return RDGridGroup::writeRecords(stream); });
}

Status RDGridRow::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(GridRecord::row, [&] { return RDGridGroup::readRecords(stream); });
}

} // namespace zentyr
