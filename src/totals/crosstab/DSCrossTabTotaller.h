// Totals one cross-tab while its records are read, and turns the totals into the cross-tab's grid (DSCrossTabGrid).
//
// The totals are a tree: under the root (the whole grid) the row groups of level 1, each holding those of level 2 and
// so on down to level R; under each row group of level R the column groups of that row, nested down to level R + C:
// the row's cells. Beside the rows, directly under the root, the column groups of the whole grid: the column totals,
// which also give the grid its column headings. Only the leaves take records; every other group is the merge of its
// members, made when the totals are finished. Memory grows with the cells, not with the records.
//
// The owner of the cross-tab's place in the report makes a totaller for each instance of the cross-tab, feeds it the
// records, then builds the grid once; the tree is dropped then, and the grid lives on by its reference count.
//
//     DSCrossTabTotaller totaller(definition, sink); // the sink may be null
//     RETURN_IF_ERROR(totaller.addRecord(record)); // for each record
//     RefPtr<DSCrossTabGrid> grid;
//     RETURN_IF_ERROR(totaller.buildGrid(grid));
#pragma once

#include "grids/DSCrossTabGrid.h"
#include "totals/crosstab/CrossTabTotalling.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentyr {

class DSStatusSink;

class DSCrossTabTotaller final : private CrossTabGridFiller
{
public:
    /// The sink, when there is one, hears each step of building the grid.
    explicit DSCrossTabTotaller(CrossTabTotalling& definition, DSStatusSink* sink = nullptr);
    ~DSCrossTabTotaller();
    DSCrossTabTotaller(const DSCrossTabTotaller&) = delete;
    DSCrossTabTotaller& operator=(const DSCrossTabTotaller&) = delete;

    /// Status::notSupported once the grid is built.
    Status addRecord(TotallerRecord& record);
    /// Finishes the totals and builds the grid from them, once. The totaller takes no more records. Once the
    /// definition says that the totals are being discarded, there is no grid, and no error.
    Status buildGrid(RefPtr<DSCrossTabGrid>& grid);

private:
    struct DSCrossTabGroupSubtotaller;
    struct BytesHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    /// The groups of one level within one group of the level above, in group order.
    struct DSCrossTabGroupNode
    {
        std::uint16_t level = 0;
        std::vector<std::unique_ptr<DSCrossTabGroupSubtotaller>> groups;
        /// Finds the group of a record by the bytes of its value, without comparing values: every value met so far.
        std::unordered_map<std::string, DSCrossTabGroupSubtotaller*, BytesHash, std::equal_to<>> byBytes;
        /// The number of grid columns that the groups cover, each with its members; set in the column totals.
        std::uint32_t span = 0;
    };
    struct DSCrossTabGroupSubtotaller
    {
        ValueBytes value;
        DSSummaryValues values;
        std::unique_ptr<DSCrossTabGroupNode> members;
        /// The second value and the name of a heading's group, where it has either.
        std::unique_ptr<std::array<ValueBytes, 2>> extras;
    };

    std::uint16_t lastLevel() const { return m_rowGroups + m_columnGroups; }
    std::unique_ptr<DSCrossTabGroupNode> createChildNode(std::uint16_t level) const;
    Status addToGroup(DSCrossTabGroupSubtotaller& group, std::uint16_t level, TotallerRecord& record);
    Status addToNode(DSCrossTabGroupNode& node, TotallerRecord& record, bool isHeading);
    Status findOrMakeGroup(DSCrossTabGroupNode& node, const ValueBytes& value, TotallerRecord& record, bool isHeading,
                           DSCrossTabGroupSubtotaller*& found);
    GridHeadingContent headingOf(const DSCrossTabGroupSubtotaller& group) const;
    Status addToLeaf(DSCrossTabGroupSubtotaller& group, TotallerRecord& record);

    Status finishTotalling();
    Status computeTotals(DSCrossTabGroupSubtotaller& group);

    std::uint32_t getRowCount() const override;
    std::uint32_t getColumnCount() const override;
    Status addRowHeadings(DSCrossTabGrid& grid) override;
    Status addColumnHeadings(DSCrossTabGrid& grid) override;
    Status addCells(DSCrossTabGrid& grid) override;
    CrossTabGroupSort getRowGroupSort(std::uint16_t level) const override;

    Status addRowHeadingsOf(const DSCrossTabGroupNode& node, DSCrossTabGrid& grid, std::uint32_t& index) const;
    Status addColumnHeadingsOf(const DSCrossTabGroupNode& node, DSCrossTabGrid& grid, std::uint32_t& index) const;
    Status addColumnTotals(DSCrossTabGroupNode& node, DSCrossTabGrid& grid, std::uint32_t row, std::uint32_t& column);
    Status addRows(DSCrossTabGroupNode& node, DSCrossTabGrid& grid, std::uint32_t& row);
    Status passCells(DSCrossTabGroupNode& cells, const DSCrossTabGroupNode& reference, DSCrossTabGrid& grid,
                     std::uint32_t row, std::uint32_t& column);

    CrossTabTotalling& m_definition;
    DSStatusSink* m_sink;
    RefPtr<DSSummaryInfoList> m_summaries;
    const std::uint16_t m_rowGroups;
    const std::uint16_t m_columnGroups;
    DSCrossTabGroupSubtotaller m_root;
    std::unique_ptr<DSCrossTabGroupNode> m_columnTotals;
    /// The record's value at the level being looked up, reused for every record.
    ValueBytes m_value;
    /// The tree has gone into the grid.
    bool m_isBuilt = false;
};

} // namespace zentyr
