// A row or a column of one piece of a formatted grid: the band of value cells that one heading of the run-time grid
// shows, with the group definition that it belongs to. The grid owns its strips and its cells; a strip lists the cells
// that lie on it, in order, without owning them. Places are twips inside the grid.
//
//     PFGridRow row(&group, 3);     // display row 3 of the value grid
//     row.addCell(cell);
//     row.computeSize(grid.lineWidth(GridLineKind::cellVertical));
//     row.setY(1200);               // the row and its cells
#pragma once

#include "pages/grid/PFGridPageRecords.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class PFGridValueCell;
class RDGridGroup;

class PFGridStrip
{
public:
    PFGridStrip(PFGridAxis axis, const RDGridGroup* group, std::uint32_t headingIndex)
        : m_axis(axis), m_group(group), m_headingIndex(headingIndex)
    {}
    PFGridStrip(const PFGridStrip&) = delete;
    PFGridStrip& operator=(const PFGridStrip&) = delete;
    virtual ~PFGridStrip() = default;

    PFGridAxis getAxis() const { return m_axis; }
    bool isRow() const { return m_axis == PFGridAxis::row; }
    /// The group definition whose heading the strip shows.
    const RDGridGroup* getGroup() const { return m_group; }
    /// The strip's row (column) in the value grid, in display order.
    std::uint32_t getHeadingIndex() const { return m_headingIndex; }

    void addCell(PFGridValueCell& cell) { m_cells.push_back(&cell); }
    /// Takes the cell out of the list, when it is there.
    void removeCell(const PFGridValueCell& cell);
    const std::vector<PFGridValueCell*>& cells() const { return m_cells; }

    /// Along the strip the cells' lengths and the lines `between` them; across it the largest cell. 0 by 0 when empty.
    void computeSize(Twips between);
    /// The strip's coordinate across its axis (a row's y, a column's x), and each of its cells'.
    void setPlace(Twips coordinate);
    /// The other coordinate, for the strip alone.
    void setStart(Twips coordinate);

    Twips x = 0, y = 0, width = 0, height = 0;
    PFGridBox box() const { return {x, y, width, height}; }

private:
    PFGridAxis m_axis;
    const RDGridGroup* m_group;
    std::uint32_t m_headingIndex;
    std::vector<PFGridValueCell*> m_cells;
};

class PFGridRow : public PFGridStrip
{
public:
    PFGridRow(const RDGridGroup* group, std::uint32_t headingIndex) : PFGridStrip(PFGridAxis::row, group, headingIndex)
    {}
};

class PFGridColumn : public PFGridStrip
{
public:
    PFGridColumn(const RDGridGroup* group, std::uint32_t headingIndex)
        : PFGridStrip(PFGridAxis::column, group, headingIndex)
    {}
};

} // namespace zentyr
