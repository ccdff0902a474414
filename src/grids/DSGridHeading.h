// A row or column heading of a run-time value grid: the group that it stands for, where it sits, and, once the grid
// has linked its headings, the heading that it belongs to and the headings that belong to it.
//
// A row heading also owns the row's cells, in column order: first in an array with one entry for each column of the
// grid, gaps included, where a cell is found at its column's entry; once compacted, packed without gaps, where it is
// found by bisection. A row that is filled again after compacting stays packed, so a cell is never stored over
// another column's.
//
//     DSGridRowHeading& row = grid.getRow(index);
//     DSGridCell* cell = row.findCell(column); // null where the row has no cell
#pragma once

#include "fields/values/ValueBytes.h"
#include "grids/DSGridCell.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class DSValueGrid;

enum class GridHeadingFlag : std::uint16_t {
    /// The heading gathers the groups that a top N left out.
    others = 1,
    /// The heading is no visible row or column.
    hidden = 2,
    /// An OLAP grid's heading of a member that holds other headings of its axis: an outer dimension's or an ancestor.
    outer = 4,
};

/// Why the last page layout showed a heading or left it out: the layout decides each heading once and keeps the
/// decision on it, so that every piece of the page and the export's cell table see the same.
enum class GridHeadingReason : std::uint16_t {
    shown = 1,
    grandTotal = 2, ///< a grand total that the grid suppresses
    subtotal = 3,   ///< the total of a group that suppresses its subtotals
    empty = 4,      ///< every cell is empty and the grid suppresses empty rows or columns
};

/// What a filler gives a heading.
struct GridHeadingContent
{
    /// The group's value, the value of its second condition field, and its name.
    std::array<ValueBytes, 3> values;
    bool isHidden = false;
    bool isOuter = false;
    std::array<std::wstring, 3> texts;
};

class DSGridHeading
{
public:
    DSGridHeading(std::uint16_t level, std::uint16_t index, GridHeadingContent content)
        : m_level(level),
          m_index(index),
          m_values(std::move(content.values)),
          m_texts(std::move(content.texts)),
          m_flags(static_cast<std::uint16_t>((content.isHidden ? static_cast<unsigned>(GridHeadingFlag::hidden) : 0u) |
                                             (content.isOuter ? static_cast<unsigned>(GridHeadingFlag::outer) : 0u)))
    {}
    DSGridHeading(const DSGridHeading&) = delete;
    DSGridHeading& operator=(const DSGridHeading&) = delete;
    virtual ~DSGridHeading() = default;

    virtual bool isRow() const { return false; }

    /// 0 for a grand total, n for a group of the n-th row (or column) group.
    std::uint16_t getLevel() const { return m_level; }
    /// Its place among the grid's rows (or columns), kept when rows are sorted or removed.
    std::uint16_t getIndex() const { return m_index; }
    void setIndex(std::uint16_t index) { m_index = index; }

    /// The group's value; null for a total, for the group of nulls and for the others.
    const ValueBytes& getValue(std::size_t which = 0) const { return m_values[which]; }
    void setValue(std::size_t which, ValueBytes value) { m_values[which] = std::move(value); }
    const std::wstring& getText(std::size_t which) const { return m_texts[which]; }
    bool has(GridHeadingFlag flag) const { return (m_flags & static_cast<std::uint16_t>(flag)) != 0; }
    bool isHidden() const { return has(GridHeadingFlag::hidden); }
    bool isOthers() const { return has(GridHeadingFlag::others); }
    bool isOuter() const { return has(GridHeadingFlag::outer); }
    /// Makes the heading the others of its block: it stands for no single group any more.
    void makeOthers();

    // The page layout's decision

    /// Undecided until a layout decides; a new layout starts by forgetting.
    void forgetLayoutDecision() { m_layoutHidden = undecided, m_layoutReason = GridHeadingReason::shown; }
    void setLayoutDecision(bool hidden, GridHeadingReason reason)
    {
        m_layoutHidden = hidden ? 1 : 0;
        m_layoutReason = reason;
    }
    bool isLayoutDecided() const { return m_layoutHidden != undecided; }
    bool isLayoutHidden() const { return m_layoutHidden == 1; }
    GridHeadingReason getLayoutReason() const { return m_layoutReason; }

    // Set when the grid links its headings

    DSGridHeading* getParent() const { return m_parent; }
    /// Members of the same kind of group (the grid's per-level value is equal), and of another kind.
    const std::vector<DSGridHeading*>& getSameKindChildren() const { return m_sameKindChildren; }
    const std::vector<DSGridHeading*>& getOtherKindChildren() const { return m_otherKindChildren; }
    void unlink();
    void setParent(DSGridHeading* parent) { m_parent = parent; }
    /// Puts the child at the front (the back) of the list, unless it is there already.
    void addChildAtFront(DSGridHeading& child, bool isSameKind);
    void addChildAtBack(DSGridHeading& child, bool isSameKind);

private:
    static constexpr std::uint16_t undecided = 0xFFFF;

    std::uint16_t m_level;
    std::uint16_t m_index;
    std::uint16_t m_layoutHidden = undecided;
    GridHeadingReason m_layoutReason = GridHeadingReason::shown;
    std::array<ValueBytes, 3> m_values;
    std::array<std::wstring, 3> m_texts;
    std::uint16_t m_flags;
    DSGridHeading* m_parent = nullptr;
    std::vector<DSGridHeading*> m_sameKindChildren;
    std::vector<DSGridHeading*> m_otherKindChildren;
};

class DSGridColumnHeading final : public DSGridHeading
{
public:
    using DSGridHeading::DSGridHeading;
};

class DSGridRowHeading final : public DSGridHeading
{
public:
    DSGridRowHeading(DSValueGrid& grid, std::uint16_t level, std::uint16_t index, GridHeadingContent content)
        : DSGridHeading(level, index, std::move(content)), m_grid(grid)
    {}

    bool isRow() const override { return true; }
    DSValueGrid& getGrid() const { return m_grid; }

    /// Stores the cell at its column, in place of the cell that was there.
    void setCell(std::uint16_t column, std::unique_ptr<DSGridCell> cell);
    /// Null when the row has no cell in the column.
    DSGridCell* findCell(std::uint16_t column) const;
    /// Gives up the cell, which the caller then owns; null when there is none.
    std::unique_ptr<DSGridCell> removeCell(std::uint16_t column);
    /// Packs the cells at the front of an array just large enough for them.
    void compactCells();
    /// Finishes every cell, up to the first failure.
    Status finishCells();
    /// Drops the row's cells and makes an entry for each of `count` columns, all empty.
    void allocateCells(std::size_t count);
    /// Takes the cells, in column order and without gaps, in place of the row's cells.
    void setCells(std::vector<std::unique_ptr<DSGridCell>> cells);
    /// The number of the row's last cell; none when the row has no cell.
    Status lastCellNumber(const RDFieldDefinition& summary, std::optional<double>& number) const;
    /// The cells, in column order, with gaps as null.
    const std::vector<std::unique_ptr<DSGridCell>>& getCells() const { return m_cells; }

private:
    /// The position of the column's cell in a packed row, or of the first cell after it.
    std::size_t packedPosition(std::uint16_t column) const;

    DSValueGrid& m_grid;
    std::vector<std::unique_ptr<DSGridCell>> m_cells;
    /// Every cell at its column's entry; else packed.
    bool m_isByColumn = true;
};

} // namespace zentyr
