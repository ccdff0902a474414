// Totals one cross-tab while its records are read, and turns the totals into the cross-tab's grid (DSCrossTabGrid).
//
// The totals are a tree. The whole grid (DSCrossTabSubtotaller) is its root; under it a node of the row groups of
// level 1, each holding a node of those of level 2 and so on down to level R; under each row group of level R a node
// of the column groups of that row, nested down to level R + C: the row's cells. Beside the rows, directly under the
// root, a column node (DSCrossTabColumnNode) of the column groups of the whole grid (DSCrossTabColumnSubtotaller): the
// column totals, which also give the grid its column headings and know how many grid columns each group spans. Only
// the leaves take records; every other group is the merge of its members, made when the totals are finished. Memory
// grows with the cells, not with the records. A record that reaches a cell also goes to that cell's column total,
// which the cell keeps from its making, so that a record finds its column once, within its row.
//
// The owner of the cross-tab's place in the report makes a totaller for each instance of the cross-tab, initialises
// it, feeds it the records, then builds the grid once; the tree is dropped then, and the grid lives on by its
// reference count.
//
//     DSCrossTabTotaller totaller(description, sink); // the sink may be null
//     RETURN_IF_ERROR(totaller.init());
//     RETURN_IF_ERROR(totaller.addRecord(record)); // for each record
//     RETURN_IF_ERROR(totaller.buildGrid());
//     RefPtr<DSCrossTabGrid> grid = totaller.takeGrid(true);
#pragma once

#include "grids/DSCrossTabGrid.h"
#include "totals/crosstab/CrossTabGroupIndex.h"
#include "totals/crosstab/DSCrossTabTotallerInfo.h"

#include <array>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace zentyr {

class DSStatusSink;
class DSCrossTabTotaller;
class DSCrossTabGroupNode;
class DSCrossTabColumnNode;
class DSCrossTabGroupSubtotaller;

/// Groups live in their totaller's memory, which is given back whole with the tree: dropping a group only ends it.
struct DSCrossTabGroupEnd
{
    void operator()(DSCrossTabGroupSubtotaller* group) const;
};
using DSCrossTabGroupPtr = std::unique_ptr<DSCrossTabGroupSubtotaller, DSCrossTabGroupEnd>;
/// So do the nodes under the groups, each made right after its group, beside it in that memory.
struct DSCrossTabNodeEnd
{
    void operator()(DSCrossTabGroupNode* node) const;
};
using DSCrossTabNodePtr = std::unique_ptr<DSCrossTabGroupNode, DSCrossTabNodeEnd>;

/// One row group value, or one column group value inside a row (a cell).
class DSCrossTabGroupSubtotaller
{
public:
    /// The group keeps a copy of its value's `size` bytes; null bytes are the group of nulls.
    DSCrossTabGroupSubtotaller(DSCrossTabGroupNode& parent, const void* bytes, std::size_t size);
    DSCrossTabGroupSubtotaller(const DSCrossTabGroupSubtotaller&) = delete;
    DSCrossTabGroupSubtotaller& operator=(const DSCrossTabGroupSubtotaller&) = delete;
    virtual ~DSCrossTabGroupSubtotaller();

    /// Makes the node of the next level, or, at the last level, the values that take the records.
    Status init();

    DSCrossTabTotaller& getTotaller() const;
    DSCrossTabGroupNode& getParentNode() const { return m_parent; }
    std::uint16_t getLevel() const;
    const ValueBytes& getValue1() const { return m_value; }
    DSSummaryValues& getSummaryValues() { return m_values; }
    DSCrossTabGroupNode* getChildren() const { return m_children.get(); }
    /// True while the level is above the last column level.
    bool hasChildLevel() const;
    /// Only the leaves keep the values of their records; the others are the merge of their members.
    bool keepsSummaryValues() const { return !m_children; }
    /// Negative, zero or positive as this group comes before, with or after a group of the value.
    int compareWithKey(const void* key) const;

    /// The second value and the name of a heading's group, from its first record.
    void setHeadingExtras(ValueBytes second, ValueBytes name);
    /// A cell's column total: the column group of the whole grid that has the cell's value at the cell's level, whose
    /// inner groups total the cell's inner cells.
    void setColumnTotal(DSCrossTabGroupSubtotaller& total);
    /// For a cell, its column total; null for other groups.
    const DSCrossTabGroupSubtotaller* getColumnTotal() const { return m_columnTotal; }
    Status addRecord(TotallerRecord& record);
    /// Fills a group that keeps no values of its own from its members, deepest first, then merges it into `target`
    /// when there is one.
    Status computeTotals(DSSummaryValues* target);
    /// The headings of the group's sub-groups, then its own, at `index`, which advances.
    Status addHeadings(DSCrossTabGrid& grid, std::uint32_t& index) const;
    /// A row group stores its sub-rows or its cells, then its total at (`row`, `column`), and advances `row`; a cell
    /// stores its inner cells, then its own at (`row`, `column`), and advances `column`. `reference` is the column
    /// node that the group's own node is aligned with.
    virtual Status passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference, std::uint32_t& row,
                             std::uint32_t& column);

protected:
    virtual DSCrossTabNodePtr createChildNode();
    GridHeadingContent makeHeading() const;

    DSCrossTabGroupNode& m_parent;
    ValueBytes m_value;
    DSSummaryValues m_values;
    DSCrossTabNodePtr m_children;
    /// The second value and the name of a heading's group, where it has either.
    std::unique_ptr<std::array<ValueBytes, 2>> m_extras;
    /// For a cell, its column total, which takes the records that the cell takes; null for other groups.
    DSCrossTabGroupSubtotaller* m_columnTotal = nullptr;
};

/// A column group of the whole grid: a column total.
class DSCrossTabColumnSubtotaller final : public DSCrossTabGroupSubtotaller
{
public:
    using DSCrossTabGroupSubtotaller::DSCrossTabGroupSubtotaller;

    /// The grid columns that the group covers, itself and its inner column groups; known once its cells are passed.
    std::uint16_t getSpan() const { return m_span; }
    /// Adds the groups of the inner column levels.
    void countColumns(std::uint32_t& count) const;
    /// Stores the column totals of the inner column groups, then its own, and learns its span.
    Status passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference, std::uint32_t& row,
                     std::uint32_t& column) override;

private:
    DSCrossTabNodePtr createChildNode() override;

    std::uint16_t m_span = 0;
};

/// The groups of one level within one group of the level above, in group order: the row groups, or a row's cells.
class DSCrossTabGroupNode
{
public:
    DSCrossTabGroupNode(DSCrossTabTotaller& totaller, std::uint16_t level);
    DSCrossTabGroupNode(const DSCrossTabGroupNode&) = delete;
    DSCrossTabGroupNode& operator=(const DSCrossTabGroupNode&) = delete;
    virtual ~DSCrossTabGroupNode();

    DSCrossTabTotaller& getTotaller() const { return m_totaller; }
    std::uint16_t getLevel() const { return m_level; }
    /// The groups give the grid its headings: the row groups and the column totals, not the cells inside a row.
    bool givesHeadings() const { return m_givesHeadings; }
    std::size_t size() const { return m_children.size(); }
    DSCrossTabGroupSubtotaller& child(std::size_t index) const { return *m_children[index]; }

    /// Finds or makes the record's group and hands the record on.
    Status addRecord(TotallerRecord& record);
    /// Row groups pass their rows; the cells of a row are aligned with `reference`, the column node of their level
    /// under the whole grid: a column that the row lacks stays empty, with all the columns of its inner groups.
    virtual Status passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference, std::uint32_t& row,
                             std::uint32_t& column);
    /// The row groups of this level and of the row levels below it.
    std::uint32_t countRows() const;
    /// For the cells of a row or of a cell, the column node that holds their column totals.
    void setColumnTotals(DSCrossTabGroupNode& columns) { m_columnTotals = &columns; }

protected:
    DSCrossTabGroupNode(DSCrossTabTotaller& totaller, std::uint16_t level, bool givesHeadings);
    virtual DSCrossTabGroupPtr createChild(const void* bytes, std::size_t size);
    /// A group of type `Group` in the totaller's memory.
    template <typename Group>
    DSCrossTabGroupPtr makeGroup(const void* bytes, std::size_t size);

private:
    Status findOrMakeChild(TotallerRecord& record, DSCrossTabGroupSubtotaller*& found);
    /// Found again by the next record of the same value.
    void rememberFound(const CrossTabGroupIndex::Slot& slot);
    /// For a node of cells, a value not met before: the record's column total tells whether the row has its cell.
    Status findOrMakeCell(TotallerRecord& record, DSCrossTabGroupSubtotaller*& found);
    Status passRowCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode& reference, std::uint32_t row,
                        std::uint32_t& column);

    DSCrossTabTotaller& m_totaller;
    std::uint16_t m_level;
    bool m_givesHeadings;
    std::vector<DSCrossTabGroupPtr> m_children;
    /// Finds the group of a record by the bytes of its value, without comparing values: every value met so far.
    CrossTabGroupIndex m_index;
    /// The slot that the last record found, tried before hashing: records that arrive in the report's order meet
    /// the same outer group one after another. Every insert is remembered, so the slot stays good.
    const CrossTabGroupIndex::Slot* m_lastFound = nullptr;
    /// The size and the first bytes of that slot's value, kept here: a record of another value is told apart
    /// without reading the slot, which lies elsewhere in the tree's memory.
    std::size_t m_lastSize = 0;
    std::uint64_t m_lastPrefix = 0;
    /// For a node of cells, the column node whose groups are the column totals of its cells; null for other nodes.
    DSCrossTabGroupNode* m_columnTotals = nullptr;
    /// For a node of cells, the column total of each cell, in the cells' order. A new cell is placed among the row's
    /// cells by comparing the column totals, which every record of the grid visits, not the cells, which lie all over
    /// the tree's memory.
    std::pmr::vector<DSCrossTabGroupSubtotaller*> m_childTotals;
};

/// A node of the column groups of the whole grid.
class DSCrossTabColumnNode final : public DSCrossTabGroupNode
{
public:
    DSCrossTabColumnNode(DSCrossTabTotaller& totaller, std::uint16_t level) : DSCrossTabGroupNode(totaller, level, true)
    {}

    DSCrossTabColumnSubtotaller& columnChild(std::size_t index) const
    {
        return static_cast<DSCrossTabColumnSubtotaller&>(child(index));
    }
    /// The sum of the children's spans; known once their cells are passed.
    std::uint32_t getSpanTotal() const { return m_spanTotal; }
    /// Adds the column groups of this level and of the levels below it.
    void countColumns(std::uint32_t& count) const;
    Status passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference, std::uint32_t& row,
                     std::uint32_t& column) override;

private:
    DSCrossTabGroupPtr createChild(const void* bytes, std::size_t size) override;

    std::uint32_t m_spanTotal = 0;
};

/// The whole grid: the root of the tree.
class DSCrossTabSubtotaller
{
public:
    explicit DSCrossTabSubtotaller(DSCrossTabTotaller& totaller) : m_totaller(totaller) {}

    /// The node of the row groups of level 1 when there are row groups, the values when there are no groups, and
    /// the column node when there are column groups.
    Status init();

    DSCrossTabTotaller& getTotaller() const { return m_totaller; }
    /// True when the cross-tab has row groups.
    bool hasChildLevel() const;
    /// True only for a cross-tab without groups, whose one cell takes every record.
    bool keepsSummaryValues() const;
    DSSummaryValues& getSummaryValues() { return m_values; }
    DSCrossTabGroupNode* getChildren() const { return m_children.get(); }
    DSCrossTabColumnNode* getColumnNode() const { return m_columnNode.get(); }

    /// Leaves out a record that a group in specified order discards; else the row groups take it, and with them the
    /// column totals of its cells, or, without row groups, the column totals.
    Status addRecord(TotallerRecord& record);
    /// Fills the totals bottom-up: the rows into the grand total, the column totals from their inner groups, and, for
    /// a cross-tab with column groups alone, the grand total from the outermost column totals.
    Status finishTotals();

private:
    DSCrossTabTotaller& m_totaller;
    DSSummaryValues m_values;
    std::unique_ptr<DSCrossTabGroupNode> m_children;
    std::unique_ptr<DSCrossTabColumnNode> m_columnNode;
};

class DSCrossTabTotaller final : private CrossTabGridFiller
{
public:
    /// The sink, when there is one, hears each step of building the grid.
    explicit DSCrossTabTotaller(DSCrossTabTotallerInfo& description, DSStatusSink* sink = nullptr);
    ~DSCrossTabTotaller();
    DSCrossTabTotaller(const DSCrossTabTotaller&) = delete;
    DSCrossTabTotaller& operator=(const DSCrossTabTotaller&) = delete;

    /// Starts a new tree, in place of any earlier one.
    Status init();
    /// Status::notSupported before init and once the grid is built.
    Status addRecord(TotallerRecord& record);
    /// Fills every total that is the merge of its members.
    Status finishTotalling();
    /// Finishes the totals and builds the grid from them, once. The totaller takes no more records. Once the
    /// description says that the totals are being discarded, there is no grid, and no error.
    Status buildGrid();
    /// The grid built, or null; with `detach`, the totaller forgets it.
    RefPtr<DSCrossTabGrid> takeGrid(bool detach);
    /// The cross-tab object that the description describes; null where it describes none.
    const RDCrossTabObject* getGridObject() const { return m_description.getGridObject(); }

    // For the tree

    DSCrossTabTotallerInfo& getDescription() const { return m_description; }
    const RefPtr<DSSummaryInfoList>& getSummaries() const { return m_summaries; }
    std::uint16_t getRowGroupCount() const { return m_rowGroups; }
    std::uint16_t getColumnGroupCount() const { return m_columnGroups; }
    std::uint16_t getLastLevel() const { return m_rowGroups + m_columnGroups; }
    /// The record's value at the level being looked up, reused for every record.
    ValueBytes& getValueBuffer() { return m_value; }
    /// The column groups of the whole grid; null without column groups.
    DSCrossTabColumnNode* getColumnNode() const { return m_root ? m_root->getColumnNode() : nullptr; }
    /// Where the tree's groups and their look-up entries live: a cell costs no allocation of its own, and the whole
    /// tree is given back at once.
    std::pmr::memory_resource& getMemory() { return m_memory; }

private:
    std::uint32_t getRowCount() const override;
    std::uint32_t getColumnCount() const override;
    Status addRowHeadings(DSCrossTabGrid& grid) override;
    Status addColumnHeadings(DSCrossTabGrid& grid) override;
    Status addCells(DSCrossTabGrid& grid) override;
    CrossTabGroupSort getRowGroupSort(std::uint16_t level) const override;
    /// Drops the tree and gives its memory back.
    void dropTree();

    DSCrossTabTotallerInfo& m_description;
    DSStatusSink* m_sink;
    RefPtr<DSSummaryInfoList> m_summaries;
    const std::uint16_t m_rowGroups;
    const std::uint16_t m_columnGroups;
    /// Before the tree, which it outlives.
    std::pmr::monotonic_buffer_resource m_memory;
    std::unique_ptr<DSCrossTabSubtotaller> m_root;
    RefPtr<DSCrossTabGrid> m_grid;
    ValueBytes m_value;
    /// The tree has gone into the grid.
    bool m_isBuilt = false;
};

} // namespace zentyr
