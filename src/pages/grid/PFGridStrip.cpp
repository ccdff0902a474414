/*
 * Sizes and places a row or column strip from the cells that it lists; one body serves both axes
 * by choosing the member to read or write through isRow().
 */
#include "pages/grid/PFGridStrip.h"

#include "pages/grid/PFGridValueCell.h"

#include <algorithm>

namespace zentyr {

void PFGridStrip::removeCell(const PFGridValueCell& cell)
{
    std::erase(m_cells, &cell);
}

void PFGridStrip::computeSize(Twips between)
{
    if (m_cells.empty()) {
        width = height = 0;
        return;
    }
    Twips along = 0, across = 0;
    for (const PFGridValueCell* cell : m_cells) {
        along += isRow() ? cell->width : cell->height;
        across = std::max(across, isRow() ? cell->height : cell->width);
    }
    // The subtraction is unsigned and would wrap for an empty list, which the early return rules
    // out. Three cells of 100 with lines of 20 give 340.
    along += static_cast<Twips>(m_cells.size() - 1) * between;
    (isRow() ? width : height) = along;
    (isRow() ? height : width) = across;
}

void PFGridStrip::setPlace(Twips coordinate)
{
    (isRow() ? y : x) = coordinate;
    for (PFGridValueCell* cell : m_cells)
        (isRow() ? cell->y : cell->x) = coordinate;
}

void PFGridStrip::setStart(Twips coordinate)
{
    (isRow() ? x : y) = coordinate;
}

} // namespace zentyr
