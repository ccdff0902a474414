// The run-time grid of an OLAP grid instance: the row and column headings that the cube's result axes give and, in
// each row heading, a cell for each column where the cube has a value. The OLAP grid manager fills it: the column
// headings once, the row headings batch by batch as pages ask for more rows, and the cells of each block that a page
// or an export shows.
//
// A cell holds the cube's value times 100 (see DSOlapGridCell); a position where the cube has no value has no cell.
//
// A heading holds the member's label as its value, and as its texts the member's unique name, the engine's filter text
// and its sort text (those two only on the headings of the innermost dimension). Its level is the place of the
// member's generation among the grid's groups: the group of the member's dimension plus the generation less the one
// that group shows.
//
//     RefPtr<DSOlapGrid> grid = DSOlapGrid::create(shape);
//     DSOlapGridCell* cell = grid->findCell(row, column); // null where the cube has no value
#pragma once

#include "grids/DSValueGrid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

struct DSGridCellRange;

/// A member that an axis of an OLAP grid has a heading of.
struct DSOlapLevelEntry
{
    std::wstring uniqueName;
    std::int32_t generation = 0;
};

/// What the reading of one axis keeps between batches of positions, a slot for each of the axis's dimensions: the
/// label last seen of each (none before the first position: an empty caption is a label like any other), and the
/// members that have headings, in the order they were made.
struct DSOlapAxisWork
{
    std::vector<std::optional<std::wstring>> lastLabels;
    std::vector<std::vector<DSOlapLevelEntry>> levelEntries;
};

/// A cell of an OLAP grid. The value is kept as the cube gives it times 100, as money is kept in hundredths: a whole
/// number or a double times 100, a currency's count of ten-thousandths divided by 100.
class DSOlapGridCell final : public DSGridCell
{
public:
    using DSGridCell::DSGridCell;

    double getStoredValue() const { return m_value; }
    void setStoredValue(double value) { m_value = value; }
    /// The cube's value: the stored one divided by 100.
    Status getNumber(const RDFieldDefinition& summary, std::optional<double>& number) const override;
    /// The stored value, in the number type of the grid's summary field, which keeps numbers times 100 too.
    Status getValue(const RDFieldDefinition& summary, const void*& bytes) const override;

private:
    double m_value = 0.0;
};

class DSOlapGrid final : public DSValueGrid
{
public:
    static RefPtr<DSOlapGrid> create(GridShape shape) { return makeRef<DSOlapGrid>(std::move(shape)); }
    explicit DSOlapGrid(GridShape shape) : DSValueGrid(std::move(shape)) {}

    using DSValueGrid::appendColumnHeading;
    using DSValueGrid::appendRowHeading;

    /// A heading of one of the cube's positions that shows: one whose cells the cube gives. A heading of an outer
    /// member (one of an outer dimension of the axis, or an ancestor that the axis shows above its members) heads the
    /// positions after it and has no cells of its own.
    static bool holdsCells(const DSGridHeading& heading) { return !heading.isHidden() && !heading.isOuter(); }
    /// The rows (columns) that hold cells: the cube's positions of the axis that have headings and show.
    std::uint32_t getCellRowCount() const;
    std::uint32_t getCellColumnCount() const;

    /// The cell of row heading `row` (hidden ones counted) in column heading `column`; null for none.
    DSOlapGridCell* findCell(std::uint32_t row, std::uint16_t column) const;
    /// The cell, made when the row has none in the column.
    DSOlapGridCell& ensureCell(std::uint32_t row, std::uint16_t column);
    void removeCell(std::uint32_t row, std::uint16_t column);
    /// Drops every cell of every row, keeping the headings.
    void removeAllCells();
    /// Gives the rows that a batch of row headings added, from the range's row heading cursor on, a cell where they
    /// must have one before their values are read, so that every row of a position holds a cell: in the first batch
    /// (`firstRow` 1) the first such new row in every column of a position, then each such row of level 0 in the
    /// first column of a position. A cell that is there already keeps its value; a new one holds 0. The rows of
    /// outer members get none: the cube gives them no value to replace it.
    void addCellsToNewRows(const DSGridCellRange& range);

    /// Both axes have been read from the cube at least once.
    bool areAxesRead() const { return m_areAxesRead; }
    void setAxesRead() { m_areAxesRead = true; }
    /// Every row heading has been read: the cube is not asked for headings again.
    bool areAllRowsRead() const { return m_areAllRowsRead; }
    void setAllRowsRead() { m_areAllRowsRead = true; }
    /// Every cell of every heading has been read since the last heading came: an export takes the grid as it is.
    bool areAllCellsRead() const { return m_areAllCellsRead; }
    void setAllCellsRead(bool read) { m_areAllCellsRead = read; }

    DSOlapAxisWork& axisWork(bool rows) { return rows ? m_rowWork : m_columnWork; }

private:
    std::unique_ptr<DSGridCell> makeCell(DSGridRowHeading* row, std::uint16_t column) const override;
    /// The cube lists a member before the members of the levels below it.
    bool membersFollowTheirParent() const override { return true; }

    bool m_areAxesRead = false;
    bool m_areAllRowsRead = false;
    bool m_areAllCellsRead = false;
    DSOlapAxisWork m_rowWork;
    DSOlapAxisWork m_columnWork;
};

} // namespace zentyr
