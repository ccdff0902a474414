/*
 * One list owns the cells while row and column strips refer to them by raw pointer, so a cell must
 * leave its strips' use before it is destroyed. Cells are added first, then strips are sized, then
 * positioned from those sizes, and then the objects are placed.
 */
#include "pages/grid/PFGridCellMesh.h"

#include "pages/formatted/PFFormattedReportObject.h"

#include <algorithm>

namespace zentyr {

void PFGridCellMesh::clear()
{
    m_rows.clear();
    m_columns.clear();
    m_cells.clear();
}

void PFGridCellMesh::add(std::unique_ptr<PFGridValueCell> cell, std::uint16_t row, std::uint16_t column,
                         std::unique_ptr<PFGridStrip> newRow, std::unique_ptr<PFGridStrip> newColumn)
{
    // A new strip goes at the end, so indexes must arrive without gaps: with two rows present, row
    // 2 opens the third. The caller must pass a strip whenever hasRow or hasColumn is false.
    if (!hasRow(row))
        m_rows.push_back(std::move(newRow));
    if (!hasColumn(column))
        m_columns.push_back(std::move(newColumn));
    cell->row = row;
    cell->column = column;
    m_rows[row]->addCell(*cell);
    m_columns[column]->addCell(*cell);
    m_cells.push_back(std::move(cell));
}

void PFGridCellMesh::sizeStrips(Twips verticalLine, Twips horizontalLine)
{
    for (const auto& row : m_rows)
        row->computeSize(verticalLine);
    for (const auto& column : m_columns)
        column->computeSize(horizontalLine);
}

void PFGridCellMesh::positionStrips(TwipsPoint corner, Twips verticalLine, Twips horizontalLine)
{
    std::erase_if(m_rows, [](const auto& row) { return row->cells().empty(); });
    Twips y = corner.y;
    for (const auto& row : m_rows) {
        row->setPlace(y);
        row->setStart(corner.x);
        // With corner.y 100, a line of 20 and heights 200 and 300, the rows start at 100 and 320.
        y += horizontalLine + row->height;
    }
    Twips x = corner.x;
    for (const auto& column : m_columns) {
        column->setPlace(x);
        column->setStart(corner.y);
        x += verticalLine + column->width;
    }
}

void PFGridCellMesh::placeObjects() const
{
    for (const auto& cell : m_cells)
        for (const auto& object : cell->objects())
            if (object) {
                object->setOrigin({cell->x + object->getX(), cell->y + object->getY()});
                object->updateOuterRect();
            }
}

void PFGridCellMesh::keepRows(std::size_t kept, Twips horizontalLine)
{
    // Without this return, a larger count would make resize append null rows.
    if (kept >= m_rows.size())
        return;
    for (std::size_t row = kept; row < m_rows.size(); ++row)
        for (PFGridValueCell* cell : m_rows[row]->cells()) {
            // Unlinking comes before the erase below, which destroys the cell; the column would
            // otherwise keep a dangling pointer for computeSize to meet.
            m_columns[cell->column]->removeCell(*cell);
            std::erase_if(m_cells, [cell](const auto& owned) { return owned.get() == cell; });
        }
    m_rows.resize(kept);
    for (const auto& column : m_columns)
        column->computeSize(horizontalLine);
}

} // namespace zentyr
