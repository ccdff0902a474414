// The run-time table behind a cross-tab: its row headings, its column headings and, for each row, the cells that
// hold the summary values of one row group and one column group.
//
// A cross-tab totaller fills the grid through CrossTabGridFiller and the grid is then only read. Headings are in
// post-order: the headings of a group's members come before the group's own, which stands for its total, and the last
// row and the last column are the grand totals (level 0). A cell that the filler left empty in the row of an outer
// group is completed with the merge of the cells of its direct member rows in that column.
//
//     RefPtr<DSCrossTabGrid> grid = DSCrossTabGrid::create(summaries);
//     RETURN_IF_ERROR(grid->build(filler));
//     const DSSummaryValues* cell = grid->getCell(row, column); // null for an empty cell
//
// The grid is shared by reference count and used by one thread at a time.
#pragma once

#include "fields/values/ValueBytes.h"
#include "support/Status.h"
#include "totals/summaries/DSSummaryValues.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSCrossTabGrid;

/// Fills a cross-tab grid: the cross-tab totaller implements it.
class CrossTabGridFiller
{
public:
    virtual std::uint32_t getRowCount() const = 0;
    virtual std::uint32_t getColumnCount() const = 0;
    /// The headings of rows 0 .. count - 2 and of columns 0 .. count - 2; the grid adds the grand totals.
    virtual Status addRowHeadings(DSCrossTabGrid& grid) = 0;
    virtual Status addColumnHeadings(DSCrossTabGrid& grid) = 0;
    /// Passes the cells to `DSCrossTabGrid::addCell`, the row of the column totals first, then the rows in order.
    virtual Status addCells(DSCrossTabGrid& grid) = 0;

protected:
    ~CrossTabGridFiller() = default;
};

/// One row or column of the grid.
struct DSGridHeading
{
    /// 0 for the grand total, n for a group of the n-th row (or column) group.
    std::uint16_t level = 0;
    /// The position among the grid's rows or columns.
    std::uint16_t index = 0;
    /// The value that stands for the group; null for a total and for the group of nulls.
    ValueBytes value;
};

class DSCrossTabGrid final : public RefCounted
{
public:
    /// No cross-tab shows more rows or more columns.
    static constexpr std::uint32_t headingLimit = 65535;

    static RefPtr<DSCrossTabGrid> create(RefPtr<DSSummaryInfoList> summaries)
    {
        return makeRef<DSCrossTabGrid>(std::move(summaries));
    }
    explicit DSCrossTabGrid(RefPtr<DSSummaryInfoList> summaries) : m_summaries(std::move(summaries)) {}

    /// Headings, then cells, then the completion of the group rows; every cell is finished.
    Status build(CrossTabGridFiller& filler);

    // For the filler

    Status setRowHeadingAt(std::uint16_t level, const ValueBytes& value, std::uint32_t index);
    Status setColumnHeadingAt(std::uint16_t level, const ValueBytes& value, std::uint32_t index);
    /// Takes over the values of the set, which is left empty; null stores no cell.
    Status addCell(std::uint32_t row, std::uint32_t column, DSSummaryValues* values);

    // Reading

    std::uint32_t getRowCount() const { return static_cast<std::uint32_t>(m_rows.size()); }
    std::uint32_t getColumnCount() const { return static_cast<std::uint32_t>(m_columns.size()); }
    const DSGridHeading& getRow(std::uint32_t index) const { return m_rows[index].heading; }
    const DSGridHeading& getColumn(std::uint32_t index) const { return m_columns[index]; }
    /// Null for a cell without values.
    const DSSummaryValues* getCell(std::uint32_t row, std::uint32_t column) const;
    const DSSummaryInfoList& getSummaries() const { return *m_summaries; }

private:
    struct Row
    {
        DSGridHeading heading;
        /// By column index; an empty entry is a cell without values.
        std::vector<std::unique_ptr<DSSummaryValues>> cells;
    };

    Status buildHeadings(CrossTabGridFiller& filler);
    Status fillCells(CrossTabGridFiller& filler);
    Status completeRow(std::uint32_t row);
    Status mergeMembersInto(std::uint32_t row, std::uint32_t column, std::unique_ptr<DSSummaryValues>& cell) const;
    void finishCells();

    RefPtr<DSSummaryInfoList> m_summaries;
    std::vector<Row> m_rows;
    std::vector<DSGridHeading> m_columns;
    std::uint32_t m_currentRow = 0;
};

} // namespace zentyr
