// The run-time grid of a cross-tab: row headings, column headings and cells that hold the summary values of one row
// group and one column group.
//
// A cross-tab totaller fills it through CrossTabGridFiller. Headings are in post-order: the headings of a group's
// members come before the group's own, which stands for its total, and the last row and the last column are the
// grand totals (level 0). A cell that the filler left empty in the row of an outer group is completed with the merge
// of the cells of its direct member rows in that column. Then the rows of each level are sorted and cut as their
// groups ask (CrossTabGroupSorting), every cell is finished, the percentages are computed, and the headings linked.
//
//     RefPtr<DSCrossTabGrid> grid = DSCrossTabGrid::create(shape, summaries);
//     RETURN_IF_ERROR(grid->build(filler));
//     const DSGridCell& cell = grid->getCell(row, column); // the cursor cell where there is none
//
// The grid is shared by reference count and used by one thread at a time.
#pragma once

#include "grids/CrossTabGroupSort.h"
#include "grids/DSValueGrid.h"
#include "totals/summaries/DSSummaryValues.h"

#include <cstdint>

namespace zentyr {

class DSCrossTabGrid;
class DSStatusSink;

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
    /// The sorting of row group `level` (1 .. the row group count).
    virtual CrossTabGroupSort getRowGroupSort(std::uint16_t level) const = 0;

protected:
    ~CrossTabGridFiller() = default;
};

class DSCrossTabGrid final : public DSValueGrid
{
public:
    /// No cross-tab shows more rows or more columns.
    static constexpr std::uint32_t headingLimit = 65535;

    static RefPtr<DSCrossTabGrid> create(GridShape shape, RefPtr<DSSummaryInfoList> summaries)
    {
        return makeRef<DSCrossTabGrid>(std::move(shape), std::move(summaries));
    }
    DSCrossTabGrid(GridShape shape, RefPtr<DSSummaryInfoList> summaries)
        : DSValueGrid(std::move(shape)), m_summaries(std::move(summaries))
    {}

    /// Headings, cells, the completion of the group rows, group sorting, percentages and the links of the headings.
    /// The sink, when there is one, hears each step begin.
    Status build(CrossTabGridFiller& filler, DSStatusSink* sink = nullptr);

    // For the filler

    using DSValueGrid::setColumnHeadingAt;
    using DSValueGrid::setRowHeadingAt;
    /// Takes over the values of the set, which is left empty; null stores no cell.
    Status addCell(std::uint32_t row, std::uint32_t column, DSSummaryValues* values);

    // Reading

    const DSSummaryInfoList& getSummaries() const { return *m_summaries; }
    const RefPtr<DSSummaryInfoList>& getSummaryList() const { return m_summaries; }
    /// The summaries that the cells keep, in place of those given before; set before the grid is filled.
    void setSummaryList(RefPtr<DSSummaryInfoList> summaries) { m_summaries = std::move(summaries); }
    /// The summary values at the place, or null where there is no cell (the summaries are then empty).
    const DSSummaryValues* getValues(std::uint32_t row, std::uint32_t column) const;

    // For the sorting pass

    /// Merges row `row` into the row before it and removes it.
    Status mergeRowIntoPrevious(std::uint32_t row);
    /// Replaces each cell's percentage summaries by their shares of their base.
    Status computePercentages();

private:
    std::unique_ptr<DSGridCell> makeCell(DSGridRowHeading* row, std::uint16_t column) const override;
    /// The grand total lists its members, which stand at the top of their tree.
    bool isParentLevelUnlinked(std::uint16_t level) const override { return level == 0; }

    Status buildHeadings(CrossTabGridFiller& filler);
    Status fillCells(CrossTabGridFiller& filler);
    Status completeRow(std::uint32_t row);

    RefPtr<DSSummaryInfoList> m_summaries;
    std::uint32_t m_currentRow = 0;
};

} // namespace zentyr
