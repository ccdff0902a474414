// PFGridCellMesh holds the value cells of one piece of a formatted grid and the row and column strips that they lie
// on: each cell on one row and one column, the strips in the order the piece shows them. The formatted grid adds the
// cells as its layout places them, then sizes and positions the strips, and cuts the rows below a page bottom off;
// the heading builder, the painter and the page records read the strips and cells.
//
// The mesh owns its cells and strips; a strip lists its cells without owning them. Places are twips inside the grid.
//
//     mesh.add(std::move(cell), row, column, std::move(newRow), std::move(newColumn));
//     mesh.sizeStrips(verticalLine, horizontalLine);
//     mesh.positionStrips({left, top}, verticalLine, horizontalLine);
#pragma once

#include "pages/grid/PFGridStrip.h"
#include "pages/grid/PFGridValueCell.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class RDGridGroup;

class PFGridCellMesh
{
public:
    const std::vector<std::unique_ptr<PFGridValueCell>>& cells() const { return m_cells; }
    const std::vector<std::unique_ptr<PFGridStrip>>& rows() const { return m_rows; }
    const std::vector<std::unique_ptr<PFGridStrip>>& columns() const { return m_columns; }

    void clear();
    /// Puts the cell on row `row` and column `column` of the piece. A row (column) that is not there yet opens with
    /// `newRow` (`newColumn`), which the caller makes only then.
    void add(std::unique_ptr<PFGridValueCell> cell, std::uint16_t row, std::uint16_t column,
             std::unique_ptr<PFGridStrip> newRow, std::unique_ptr<PFGridStrip> newColumn);
    bool hasRow(std::uint16_t row) const { return row < m_rows.size(); }
    bool hasColumn(std::uint16_t column) const { return column < m_columns.size(); }
    /// Each strip as long as its cells with the lines between them, and as wide as its widest cell.
    void sizeStrips(Twips verticalLine, Twips horizontalLine);
    /// Drops the rows without cells, then stacks the rows down from the corner of the value area and the columns
    /// across from it, a line apart.
    void positionStrips(TwipsPoint corner, Twips verticalLine, Twips horizontalLine);
    /// Moves every object of every cell to its cell's place.
    void placeObjects() const;
    /// Keeps the first `kept` rows and drops the others with their cells; the columns are sized again.
    void keepRows(std::size_t kept, Twips horizontalLine);

private:
    std::vector<std::unique_ptr<PFGridValueCell>> m_cells;
    std::vector<std::unique_ptr<PFGridStrip>> m_rows;
    std::vector<std::unique_ptr<PFGridStrip>> m_columns;
};

} // namespace zentyr
