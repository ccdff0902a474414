/*
 * Keeps the cube's values as cells inside the row headings: finds them, makes them on demand,
 * removes them, and counts the headings that have any. The count methods and addCellsToNewRows
 * leave it to holdsCells to tell the cube's positions from outer or hidden headings.
 * addCellsToNewRows works from the range's cursor to the last row, so the batch's row headings
 * have to be appended before it is called.
 */
#include "grids/DSOlapGrid.h"

#include "grids/DSGridCellRange.h"

namespace zentyr {

namespace {

constexpr double storedScale = 100.0;

} // namespace

Status DSOlapGridCell::getNumber(const RDFieldDefinition& /*summary*/, std::optional<double>& number) const
{
    number = m_value / storedScale;
    return Status::ok;
}

Status DSOlapGridCell::getValue(const RDFieldDefinition& /*summary*/, const void*& bytes) const
{
    // The pointer leads into the cell itself, so it is good only while the cell lives and shows
    // any later change of the value.
    bytes = &m_value;
    return Status::ok;
}

std::unique_ptr<DSGridCell> DSOlapGrid::makeCell(DSGridRowHeading* row, std::uint16_t column) const
{
    // findCell casts without a check, so a cell that belongs to a row has to be a DSOlapGridCell;
    // only one without a row may be of the base type.
    if (!row)
        return std::make_unique<DSGridCell>(nullptr, column);
    return std::make_unique<DSOlapGridCell>(row, column);
}

DSOlapGridCell* DSOlapGrid::findCell(std::uint32_t row, std::uint16_t column) const
{
    return static_cast<DSOlapGridCell*>(getRow(row).findCell(column));
}

DSOlapGridCell& DSOlapGrid::ensureCell(std::uint32_t row, std::uint16_t column)
{
    if (DSOlapGridCell* cell = findCell(row, column))
        return *cell;
    DSGridRowHeading& heading = getRow(row);
    auto cell = std::make_unique<DSOlapGridCell>(&heading, column);
    DSOlapGridCell& made = *cell;
    heading.setCell(column, std::move(cell));
    return made;
}

void DSOlapGrid::removeCell(std::uint32_t row, std::uint16_t column)
{
    static_cast<void>(getRow(row).removeCell(column));
}

void DSOlapGrid::removeAllCells()
{
    for (std::uint32_t row = 0; row < getRowCount(); ++row)
        getRow(row).allocateCells(0);
}

std::uint32_t DSOlapGrid::getCellRowCount() const
{
    std::uint32_t count = 0;
    for (std::uint32_t row = 0; row < getRowCount(); ++row)
        count += holdsCells(getRow(row)) ? 1 : 0;
    return count;
}

std::uint32_t DSOlapGrid::getCellColumnCount() const
{
    std::uint32_t count = 0;
    for (std::uint32_t column = 0; column < getColumnCount(); ++column)
        count += holdsCells(getColumn(column)) ? 1 : 0;
    return count;
}

void DSOlapGrid::addCellsToNewRows(const DSGridCellRange& range)
{
    std::uint32_t row = range.rowHeadingCursor;
    while (row < getRowCount() && !holdsCells(getRow(row)))
        ++row;
    if (row >= getRowCount())
        return;
    // With column 0 outer, columns 1 and 2 holding cells, and rows 0 and 1 both of level 0, the
    // first batch gives row 0 cells in columns 1 and 2, and row 1 a cell in column 1 only.
    if (range.firstRow == 1) {
        for (std::uint16_t column = 0; column < getColumnCount(); ++column)
            if (holdsCells(getColumn(column)))
                ensureCell(row, column);
        ++row;
    }
    std::uint16_t firstColumn = 0;
    while (firstColumn < getColumnCount() && !holdsCells(getColumn(firstColumn)))
        ++firstColumn;
    if (firstColumn >= getColumnCount())
        return;
    for (; row < getRowCount(); ++row)
        if (holdsCells(getRow(row)) && getRow(row).getLevel() == 0)
            ensureCell(row, firstColumn);
}

} // namespace zentyr
