// The run-time table behind a cross-tab or an OLAP grid: its row headings, its column headings and, in each row
// heading, the cells of that row. A filler sets the headings and the cells; the grid then links the headings into a
// tree for each side and, when the style puts totals first, computes the order in which they are shown.
//
// A position without a cell still answers: the grid's cursor cell stands for every missing cell, moved to the
// position asked for, so a caller must not keep it across calls to getCell.
//
//     const DSGridCell& cell = grid.getCell(row, column, true); // in display order
//     const DSGridHeading& heading = grid.getRow(row, true);
//
// A grid is shared by reference count and used by one thread at a time.
#pragma once

#include "grids/DSGridHeading.h"
#include "grids/GridShape.h"
#include "support/Status.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSValueGrid : public RefCounted
{
public:
    explicit DSValueGrid(GridShape shape) : m_shape(std::move(shape)) {}

    const GridShape& getShape() const { return m_shape; }

    // For the filler

    /// Empties the grid and gives it room for the headings, none of which is set yet.
    Status setHeadingCounts(std::uint32_t rowCount, std::uint32_t columnCount);
    Status setRowHeadingAt(std::uint16_t level, GridHeadingContent content, std::uint32_t index);
    Status setColumnHeadingAt(std::uint16_t level, GridHeadingContent content, std::uint32_t index);
    Status appendRowHeading(std::uint16_t level, GridHeadingContent content);
    Status appendColumnHeading(std::uint16_t level, GridHeadingContent content);

    // Reading

    std::uint32_t getRowCount() const { return static_cast<std::uint32_t>(m_rows.size()); }
    std::uint32_t getColumnCount() const { return static_cast<std::uint32_t>(m_columns.size()); }
    std::uint32_t getVisibleRowCount() const;
    std::uint32_t getVisibleColumnCount() const;
    /// With `inDisplayOrder`, the heading shown at that place, which differs only when totals come first. The index is
    /// below the count.
    DSGridRowHeading& getRow(std::uint32_t index, bool inDisplayOrder = false) const;
    DSGridColumnHeading& getColumn(std::uint32_t index, bool inDisplayOrder = false) const;
    /// The cell at the place, or the cursor cell standing there when it has none.
    const DSGridCell& getCell(std::uint32_t row, std::uint32_t column, bool inDisplayOrder = false) const;
    /// Whether the cell is the one that stands for missing cells.
    bool isCursorCell(const DSGridCell& cell) const { return &cell == m_cursorCell.get(); }

    /// The top headings of the row and column trees, once linked.
    const std::vector<DSGridHeading*>& getRowRoots() const { return m_rowRoots; }
    const std::vector<DSGridHeading*>& getColumnRoots() const { return m_columnRoots; }

    // Once filled

    /// The switches under which the last page layout decided the rows and columns that it leaves out; its decisions
    /// on the headings hold only while the grid object's switches are these.
    const std::vector<bool>& getLayoutSwitches() const { return m_layoutSwitches; }
    void setLayoutSwitches(std::vector<bool> switches) { m_layoutSwitches = std::move(switches); }

    /// Links the headings into a tree for each side, and computes the display order.
    Status linkHeadings();
    void computeDisplayOrder();
    /// Packs every row's cells.
    void compactAll();

    /// Takes the row out and destroys it with its cells; the later rows move up.
    void removeRow(std::uint32_t index);
    /// Puts the rows in the order given, which holds each present row once.
    void reorderRows(const std::vector<DSGridRowHeading*>& order);

protected:
    ~DSValueGrid() override = default;

    /// A new cell of the grid's kind; with no row, the cursor cell.
    virtual std::unique_ptr<DSGridCell> makeCell(DSGridRowHeading* row, std::uint16_t column) const = 0;
    /// A heading of a level whose parent is not linked to it (its parent still lists it).
    virtual bool isParentLevelUnlinked(std::uint16_t /*level*/) const { return false; }
    /// Whether a heading's members follow it, as a cube's axis lists them; else they come before it, as the totals
    /// of a cross-tab follow the groups they total.
    virtual bool membersFollowTheirParent() const { return false; }

    /// Whether every row and column has its heading.
    bool hasAllHeadings() const;

    /// Shows the heading at `counter` of the display order, which advances, then its members: those of another kind
    /// of group first, then those of the same kind.
    virtual void appendRowToDisplay(DSGridHeading& heading, std::uint32_t& counter);
    virtual void appendColumnToDisplay(DSGridHeading& heading, std::uint32_t& counter);

private:
    template <typename Heading>
    static void linkSide(const std::vector<std::unique_ptr<Heading>>& headings, std::uint16_t groupCount,
                         const std::vector<std::int32_t>& levelValues, std::vector<DSGridHeading*>& roots,
                         const DSValueGrid& grid);
    static void appendToDisplay(DSGridHeading& heading, std::vector<DSGridHeading*>& display, std::uint32_t& counter);

    GridShape m_shape;
    std::vector<std::unique_ptr<DSGridRowHeading>> m_rows;
    std::vector<std::unique_ptr<DSGridColumnHeading>> m_columns;
    std::vector<DSGridHeading*> m_displayRows;
    std::vector<DSGridHeading*> m_displayColumns;
    std::vector<DSGridHeading*> m_rowRoots;
    std::vector<DSGridHeading*> m_columnRoots;
    mutable std::unique_ptr<DSGridCell> m_cursorCell;
    std::vector<bool> m_layoutSwitches;
};

} // namespace zentyr
