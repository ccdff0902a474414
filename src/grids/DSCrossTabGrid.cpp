#include "grids/DSCrossTabGrid.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "grids/CrossTabGroupSorting.h"
#include "grids/GridMessages.h"
#include "records/source/DSStatusSink.h"
#include "support/errors/ErrorChain.h"

#include <string>

namespace zentyr {

namespace {

/// A summary's share is computed along a row, of the total of a column level, or down a column, of a row level.
enum class PercentageWalk : std::uint8_t { none, downColumns, acrossRows };

// A share of a column's total walks down each column, one of a row's across each row.
PercentageWalk percentageWalkOf(const RDFieldDefinition* field)
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
    if (summary == nullptr)
        return PercentageWalk::none;
    switch (summary->getCrossTabPercentage()) {
    case CrossTabPercentage::shareOfColumn: return PercentageWalk::downColumns;
    case CrossTabPercentage::shareOfRow: return PercentageWalk::acrossRows;
    default: return PercentageWalk::none;
    }
}

} // namespace

Status DSCrossTabGrid::build(CrossTabGridFiller& filler, DSStatusSink* sink)
{
    if (sink)
        sink->showBuildingCrossTabGrid();
    RETURN_IF_ERROR(buildHeadings(filler));
    if (sink)
        sink->showFillingCrossTabGrid();
    RETURN_IF_ERROR(fillCells(filler));
    if (sink)
        sink->showAdjustingCrossTabGrid();
    RETURN_IF_ERROR(CrossTabGroupSorting(*this, filler).apply());
    return linkHeadings();
}

Status DSCrossTabGrid::buildHeadings(CrossTabGridFiller& filler)
{
    const std::uint32_t rowCount = filler.getRowCount();
    const std::uint32_t columnCount = filler.getColumnCount();
    if (rowCount > headingLimit || columnCount > headingLimit) {
        return reportError(GridError::tooManyHeadings, GridError::headingLimitText(headingLimit));
    }
    RETURN_IF_ERROR(setHeadingCounts(rowCount, columnCount));
    RETURN_IF_ERROR(filler.addRowHeadings(*this));
    if (columnCount > 0)
        RETURN_IF_ERROR(setColumnHeadingAt(0, {}, columnCount - 1));
    RETURN_IF_ERROR(filler.addColumnHeadings(*this));
    if (rowCount > 0)
        RETURN_IF_ERROR(setRowHeadingAt(0, {}, rowCount - 1));
    // A filler that left a heading unset has miscounted: the grid would have a hole.
    return hasAllHeadings() ? Status::ok : reportError(Status::notSupported);
}

Status DSCrossTabGrid::fillCells(CrossTabGridFiller& filler)
{
    if (getRowCount() == 0)
        return Status::ok;
    m_currentRow = getRowCount() - 1;
    RETURN_IF_ERROR(filler.addCells(*this));
    if (getRowCount() >= 2)
        RETURN_IF_ERROR(completeRow(getRowCount() - 2));
    return Status::ok;
}

Status DSCrossTabGrid::addCell(std::uint32_t row, std::uint32_t column, DSSummaryValues* values)
{
    if (row >= getRowCount() || column >= getColumnCount())
        return reportError(Status::notSupported);
    // Rows come in order, after the row of the column totals: a row is complete once the next one begins.
    if (row > m_currentRow)
        RETURN_IF_ERROR(completeRow(m_currentRow));
    m_currentRow = row;
    if (values == nullptr)
        return Status::ok;
    DSGridRowHeading& heading = getRow(row);
    auto cell = std::make_unique<DSCrossTabGridCell>(&heading, static_cast<std::uint16_t>(column));
    cell->getValues()->takeOver(*values);
    heading.setCell(static_cast<std::uint16_t>(column), std::move(cell));
    return Status::ok;
}

std::unique_ptr<DSGridCell> DSCrossTabGrid::makeCell(DSGridRowHeading* row, std::uint16_t column) const
{
    return std::make_unique<DSCrossTabGridCell>(row, column);
}

const DSSummaryValues* DSCrossTabGrid::getValues(std::uint32_t row, std::uint32_t column) const
{
    const DSSummaryValues* values = getCell(row, column).getValues();
    return values && values->isAttached() ? values : nullptr;
}

// The member rows of a group row are the rows before it that lie deeper; those exactly one level deeper are its
// direct members, whose cells already hold the merge of theirs.
Status DSCrossTabGrid::completeRow(std::uint32_t row)
{
    if (row == 0 || row >= getRowCount())
        return Status::ok;
    DSGridRowHeading& heading = getRow(row);
    const std::uint16_t level = heading.getLevel();
    for (std::uint32_t column = 0; column < getColumnCount(); ++column) {
        const auto index = static_cast<std::uint16_t>(column);
        if (heading.findCell(index))
            continue;
        std::unique_ptr<DSGridCell> cell;
        for (std::uint32_t member = row; member-- > 0 && getRow(member).getLevel() > level;) {
            if (getRow(member).getLevel() != level + 1)
                continue;
            const DSGridCell* values = getRow(member).findCell(index);
            if (values == nullptr)
                continue;
            if (!cell)
                cell = makeCell(&heading, index);
            RETURN_IF_ERROR(cell->merge(*values));
        }
        if (cell)
            heading.setCell(index, std::move(cell));
    }
    return Status::ok;
}

Status DSCrossTabGrid::mergeRowIntoPrevious(std::uint32_t row)
{
    if (row == 0 || row >= getRowCount())
        return reportError(Status::notSupported);
    DSGridRowHeading& from = getRow(row);
    DSGridRowHeading& into = getRow(row - 1);
    for (std::uint32_t column = 0; column < getColumnCount(); ++column) {
        const auto index = static_cast<std::uint16_t>(column);
        if (from.findCell(index) == nullptr)
            continue;
        if (DSGridCell* there = into.findCell(index)) {
            RETURN_IF_ERROR(there->merge(*from.findCell(index)));
            continue;
        }
        std::unique_ptr<DSGridCell> moved = from.removeCell(index);
        moved->moveTo(&into, index);
        into.setCell(index, std::move(moved));
    }
    removeRow(row);
    return Status::ok;
}

// Backwards along each row (or column), so that every total, which follows what it totals, is met before its members.
Status DSCrossTabGrid::computePercentages()
{
    const std::uint32_t rows = getRowCount();
    const std::uint32_t columns = getColumnCount();
    for (std::size_t summary = 0; summary < m_summaries->size(); ++summary) {
        const PercentageWalk walk = percentageWalkOf((*m_summaries)[summary].getSummaryField());
        if (walk == PercentageWalk::none)
            continue;
        const std::uint32_t outer = walk == PercentageWalk::acrossRows ? rows : columns;
        const std::uint32_t inner = walk == PercentageWalk::acrossRows ? columns : rows;
        for (std::uint32_t i = outer; i-- > 0;) {
            double base = 0.0;
            for (std::uint32_t j = inner; j-- > 0;) {
                const std::uint32_t row = walk == PercentageWalk::acrossRows ? i : j;
                const std::uint32_t column = walk == PercentageWalk::acrossRows ? j : i;
                const std::uint16_t level =
                    walk == PercentageWalk::acrossRows ? getColumn(column).getLevel() : getRow(row).getLevel();
                auto* cell = static_cast<DSCrossTabGridCell*>(getRow(row).findCell(getColumn(column).getIndex()));
                if (cell)
                    RETURN_IF_ERROR(cell->computePercentage(level, summary, base));
            }
        }
    }
    return Status::ok;
}

} // namespace zentyr
