/*
 * Keeps a heading's place in the tree of groups and stores a row's cells in one vector with two
 * layouts. By column, the entry number is the column and gaps are null; packed, there are no nulls
 * and each cell's own column index gives the order. Storing, finding and removing a cell all
 * branch on the layout flag, which compacting, allocating and replacing the cells switch.
 */
#include "grids/DSGridHeading.h"

#include "grids/DSValueGrid.h"

#include <algorithm>

namespace zentyr {

void DSGridHeading::makeOthers()
{
    m_flags |= static_cast<std::uint16_t>(GridHeadingFlag::others);
    for (ValueBytes& value : m_values)
        value.setNull();
}

void DSGridHeading::unlink()
{
    // Only this heading's own pointers are dropped: the children are not owned here, and their
    // parent pointers stay as they are.
    m_parent = nullptr;
    m_sameKindChildren.clear();
    m_otherKindChildren.clear();
}

void DSGridHeading::addChildAtFront(DSGridHeading& child, bool isSameKind)
{
    std::vector<DSGridHeading*>& children = isSameKind ? m_sameKindChildren : m_otherKindChildren;
    if (std::find(children.begin(), children.end(), &child) == children.end())
        children.insert(children.begin(), &child);
}

void DSGridHeading::addChildAtBack(DSGridHeading& child, bool isSameKind)
{
    std::vector<DSGridHeading*>& children = isSameKind ? m_sameKindChildren : m_otherKindChildren;
    if (std::find(children.begin(), children.end(), &child) == children.end())
        children.push_back(&child);
}

// Cells

std::size_t DSGridRowHeading::packedPosition(std::uint16_t column) const
{
    // Needs a packed row, since the comparison dereferences every entry it probes. With cells in
    // columns 1, 4 and 7, column 4 gives 1, column 5 gives 2 and column 9 gives 3, the size, so
    // callers check both the bound and the column found.
    return static_cast<std::size_t>(std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                                     [](const std::unique_ptr<DSGridCell>& cell, std::uint16_t wanted) {
                                                         return cell->getColumnIndex() < wanted;
                                                     }) -
                                    m_cells.begin());
}

void DSGridRowHeading::setCell(std::uint16_t column, std::unique_ptr<DSGridCell> cell)
{
    if (m_isByColumn) {
        if (m_cells.empty())
            m_cells.resize(m_grid.getColumnCount());
        if (column >= m_cells.size())
            m_cells.resize(column + std::size_t{1});
        // A null cell leaves a gap here, whereas a packed row erases the entry.
        m_cells[column] = std::move(cell);
        return;
    }
    const std::size_t position = packedPosition(column);
    if (position < m_cells.size() && m_cells[position]->getColumnIndex() == column) {
        if (cell)
            m_cells[position] = std::move(cell);
        else
            m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(position));
    } else if (cell) {
        // Later searches go by the cell's own column index, so it must already equal `column`; a
        // cell from another position needs `moveTo` first.
        m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(position), std::move(cell));
    }
}

DSGridCell* DSGridRowHeading::findCell(std::uint16_t column) const
{
    if (m_isByColumn)
        return column < m_cells.size() ? m_cells[column].get() : nullptr;
    const std::size_t position = packedPosition(column);
    return position < m_cells.size() && m_cells[position]->getColumnIndex() == column ? m_cells[position].get()
                                                                                      : nullptr;
}

std::unique_ptr<DSGridCell> DSGridRowHeading::removeCell(std::uint16_t column)
{
    if (m_isByColumn)
        return column < m_cells.size() ? std::move(m_cells[column]) : nullptr;
    const std::size_t position = packedPosition(column);
    if (position >= m_cells.size() || m_cells[position]->getColumnIndex() != column)
        return nullptr;
    std::unique_ptr<DSGridCell> cell = std::move(m_cells[position]);
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(position));
    return cell;
}

void DSGridRowHeading::compactCells()
{
    const auto gaps = std::count(m_cells.begin(), m_cells.end(), nullptr);
    // Without gaps, each entry already stands at its column, so the row can stay by column.
    if (gaps == 0)
        return;
    std::erase(m_cells, nullptr);
    m_cells.shrink_to_fit();
    m_isByColumn = false;
}

Status DSGridRowHeading::finishCells()
{
    for (const std::unique_ptr<DSGridCell>& cell : m_cells)
        if (cell)
            RETURN_IF_ERROR(cell->finish());
    return Status::ok;
}

void DSGridRowHeading::allocateCells(std::size_t count)
{
    // Without clearing first, the resize would keep old cells in the leading entries.
    m_cells.clear();
    m_cells.resize(count);
    m_isByColumn = true;
}

void DSGridRowHeading::setCells(std::vector<std::unique_ptr<DSGridCell>> cells)
{
    m_cells = std::move(cells);
    m_isByColumn = false;
}

Status DSGridRowHeading::lastCellNumber(const RDFieldDefinition& summary, std::optional<double>& number) const
{
    number.reset();
    for (auto cell = m_cells.rbegin(); cell != m_cells.rend(); ++cell)
        if (*cell)
            return (*cell)->getNumber(summary, number);
    return Status::ok;
}

} // namespace zentyr
