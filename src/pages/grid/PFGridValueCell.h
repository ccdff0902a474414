// A value cell of one piece of a formatted grid: the crossing of a row strip and a column strip, which shows one
// formatted object a report object of its cell definition (null where that object shows nothing). The grid owns its
// cells; a cell owns its objects, whose places are inside the cell until the grid places its contents, and inside the
// grid after.
//
//     auto cell = std::make_unique<PFCrossTabValueCell>(grid, row, column);
//     RETURN_IF_ERROR(cell->format(window, definition, gridCell));
#pragma once

#include "pages/formatted/PFFormattedReportObject.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSGridCell;
class DSRecordWindow;
class RDGridCell;

class PFGridValueCell
{
public:
    /// `gridRow` and `gridColumn` are the cell's place in the value grid, in display order.
    PFGridValueCell(std::uint32_t gridRow, std::uint32_t gridColumn) : m_gridRow(gridRow), m_gridColumn(gridColumn) {}
    PFGridValueCell(const PFGridValueCell&) = delete;
    PFGridValueCell& operator=(const PFGridValueCell&) = delete;
    virtual ~PFGridValueCell() = default;

    /// Formats one object a report object of the cell definition, with the grid cell's values; then takes the
    /// definition's size. `formulaGrid`, when given, is the cell as its objects' formatting formulas see it. A
    /// failure is 29785 on top of its cause.
    virtual Status format(DSRecordWindow* window, CSObject* formulaGrid, const RDGridCell& definition,
                          const DSGridCell& gridCell) = 0;

    std::uint32_t getGridRow() const { return m_gridRow; }
    std::uint32_t getGridColumn() const { return m_gridColumn; }
    /// The indexes of its strips on the piece.
    std::uint16_t row = 0, column = 0;
    Twips x = 0, y = 0, width = 0, height = 0;

    /// One entry a report object of the definition; null where it shows nothing.
    const std::vector<std::unique_ptr<PFFormattedReportObject>>& objects() const { return m_objects; }
    std::vector<std::unique_ptr<PFFormattedReportObject>>& objects() { return m_objects; }

private:
    std::uint32_t m_gridRow;
    std::uint32_t m_gridColumn;
    std::vector<std::unique_ptr<PFFormattedReportObject>> m_objects;
};

/// The value cell of a cross-tab: summary i of the grid cell is shown by report object i of the definition.
class PFCrossTabValueCell final : public PFGridValueCell
{
public:
    using PFGridValueCell::PFGridValueCell;
    Status format(DSRecordWindow* window, CSObject* formulaGrid, const RDGridCell& definition,
                  const DSGridCell& gridCell) override;
};

} // namespace zentyr
