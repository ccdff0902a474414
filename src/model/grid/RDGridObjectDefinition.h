// What a grid consists of: its row groups, its column groups and the cells at their crossings, each cell holding the
// summary objects shown there. The grid object that shows the definition is its owner and lays it out; every
// structural change here ends by telling it (recalcLayout).
//
// An abstract base: the cross-tab's and the OLAP grid's definitions derive from it, make the concrete groups and
// cells, supply the style and answer the layout questions that the base answers with fixed values. The base keeps rows,
// columns and cells consistent as groups are inserted, appended, removed, swapped and pivoted, and as summaries come
// and go in every cell.
//
// Holders count: the grid object holds the definition, and releasing the last holder deletes it. The definition owns
// its groups and cells; a group owns neither.
//
// Conventions:
// - A group takes part in the cell matrix only while it shows its total; its matrix position is its index among
//   those of its list that do.
// - The cells list holds the matrix column by column: cell (r, c) stands at c * (matrix rows) + r.
// - A row lists its cells from the first column to the last, a column from the first row to the last.
// - The reference cell lies at the last row and the last column; a new cell copies its summary objects.
//
//     RETURN_IF_ERROR(definition.appendRow(std::move(row)));   // cells are made for every column that shows a total
//     RETURN_IF_ERROR(definition.addSummary(summaryField));    // a summary object in every cell
#pragma once

#include "fields/ValueType.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class ObjectInGridFmtOptions;
class RDFieldDefinition;
class RDGridCell;
class RDGridColumn;
class RDGridGroup;
class RDGridObject;
class RDGridRow;
class RDGridStyle;
class RDReportObject;

/// Where a group was found.
struct GridGroupPlace
{
    bool isRow = false;
    std::size_t index = 0;
};

/// Where a new cell goes in the cell list of its row or column.
inline constexpr int atEnd = -1;

class RDGridObjectDefinition : public CSObject
{
    DECLARE_CLASS(RDGridObjectDefinition, CSObject)

public:
    RDGridObjectDefinition(const RDGridObjectDefinition&) = delete;
    RDGridObjectDefinition& operator=(const RDGridObjectDefinition&) = delete;
    /// Deletes the rows (last first), the columns, then the cells.
    ~RDGridObjectDefinition() override;

    RDGridObject* getOwner() const { return m_owner; }
    void setOwner(RDGridObject* owner) { m_owner = owner; }

    // Holders

    void hold() { ++m_holders; }
    /// Deletes the definition when it lets go of the last holder.
    void release();
    std::uint16_t holderCount() const { return m_holders; }

    // What the kinds answer

    virtual RDGridStyle* getStyle() const = 0;
    virtual std::uint16_t getRowLabelColumnCount() const { return 0; }
    virtual std::uint16_t getColumnLabelRowCount() const { return 0; }
    virtual bool hasSummaryLabelRow() const { return false; }
    virtual bool hasSummaryLabelColumn() const { return false; }
    virtual std::uint16_t getCellMatrixColumnCount() const { return 0; }
    virtual std::uint16_t getCellMatrixRowCount() const { return 0; }
    /// The grand-total groups that stand before the groups proper: 1 in a cross-tab, 0 in an OLAP grid.
    virtual std::uint16_t getTotalGroupOffset() const { return 0; }

    // Dimensions: in the base all rows form one row dimension and all columns one column dimension.

    virtual std::size_t getFirstRowOfRowDimension(std::size_t /*dimension*/) const { return 0; }
    virtual std::size_t getRowCountOfRowDimension(std::size_t /*dimension*/) const { return getRowCount(); }
    virtual std::size_t getRowDimensionCount() const { return 1; }
    virtual std::size_t getFirstColumnOfColumnDimension(std::size_t /*dimension*/) const { return 0; }
    virtual std::size_t getColumnCountOfColumnDimension(std::size_t /*dimension*/) const { return getColumnCount(); }
    virtual std::size_t getColumnDimensionCount() const { return 1; }
    virtual std::size_t getRowDimensionOfRow(std::size_t /*row*/) const { return 0; }
    virtual std::size_t getColumnDimensionOfColumn(std::size_t /*column*/) const { return 0; }
    /// The outer width of the first row of the last row dimension.
    virtual Twips getRowLabelWidth() const;
    /// The width of the row headings before the cells: in the base, the row label width.
    virtual Twips getRowHeaderExtent() const { return getRowLabelWidth(); }

    // Groups

    const std::vector<RDGridRow*>& rows() const { return m_rows; }
    const std::vector<RDGridColumn*>& columns() const { return m_columns; }
    const std::vector<RDGridCell*>& cells() const { return m_cells; }
    std::size_t getRowCount() const { return m_rows.size(); }
    std::size_t getColumnCount() const { return m_columns.size(); }
    /// Unchecked: callers keep within the counts.
    RDGridRow* getRow(std::size_t index) const { return m_rows[index]; }
    RDGridColumn* getColumn(std::size_t index) const { return m_columns[index]; }
    RDGridRow* getLastRow() const { return m_rows.empty() ? nullptr : m_rows.back(); }
    RDGridColumn* getLastColumn() const { return m_columns.empty() ? nullptr : m_columns.back(); }
    /// Sizes the lists for what a reader is about to add.
    void reserve(std::size_t columns, std::size_t rows, std::size_t cells);

    // Each of these rolls back completely on failure: the group and the cells made for it go again.
    virtual Status insertRow(std::size_t position, std::unique_ptr<RDGridRow> row);
    virtual Status insertColumn(std::size_t position, std::unique_ptr<RDGridColumn> column);
    /// Whether a column inserted at a place is laid out as soon as it stands in its list, before its number and its
    /// level's formats, and not again: a cross-tab's is. A kind that answers false lays it out once it has them.
    virtual bool laysOutInsertedColumnAtOnce() const { return true; }
    Status appendRow(std::unique_ptr<RDGridRow> row);
    Status appendColumn(std::unique_ptr<RDGridColumn> column);
    /// Deletes the group and its cells.
    void removeRow(RDGridRow* row);
    void removeColumn(RDGridColumn* column);
    void removeRowAt(std::size_t index) { removeRow(m_rows[index]); }
    void removeColumnAt(std::size_t index) { removeColumn(m_columns[index]); }
    /// Without telling the owner.
    void swapRows(std::size_t a, std::size_t b);
    void swapColumns(std::size_t a, std::size_t b);
    void renumberRows();
    void renumberColumns();
    /// Takes the group out of its place and puts it at another, its cells staying where they are in the lists of the
    /// other axis; without telling the owner. Unchecked: both are within the groups.
    void moveRow(std::size_t from, std::size_t to);
    void moveColumn(std::size_t from, std::size_t to);
    /// Takes a group that a reader made, as it stands, at the end of its list.
    void adoptRow(std::unique_ptr<RDGridRow> row);
    void adoptColumn(std::unique_ptr<RDGridColumn> column);

    /// Exchanges rows and columns: each row becomes a column with its cells, heading objects, name and colour, and
    /// each column a row. Status::memoryFull, and the grid as it was, when a group of the other axis cannot be made.
    virtual Status pivot();

    // Cells

    RDGridCell* findCell(const RDGridRow* row, const RDGridColumn* column) const;
    RDGridCell* getReferenceCell() const { return findCell(getLastRow(), getLastColumn()); }
    RDGridCell* cellAt(std::size_t row, std::size_t column) const;
    std::size_t getMatrixRowIndex(const RDGridGroup* row) const;
    std::size_t getMatrixColumnIndex(const RDGridGroup* column) const;
    RDGridRow* getMatrixRow(std::size_t index) const;
    RDGridColumn* getMatrixColumn(std::size_t index) const;
    /// Gives the cell copies of the reference cell's summaries and links it in (atEnd, or a position in the lists).
    Status addCell(std::unique_ptr<RDGridCell> cell, RDGridRow* row, RDGridColumn* column, int positionInColumn,
                   int positionInRow);
    /// Takes a cell that a reader made and linked.
    void adoptCell(std::unique_ptr<RDGridCell> cell);

    // Summaries

    std::size_t getSummaryCount() const;
    /// Unchecked: there must be a cell.
    RDReportObject* getSummary(std::size_t index) const;
    Status addSummary(RDFieldDefinition& summary);
    virtual void removeSummaryAt(std::size_t index);
    /// Hands the summary objects of the field, one of every cell, to the list.
    void collectSummaryFields(std::vector<RDReportObject*>& list, RDFieldDefinition& summary) const;

    // Questions of the whole

    std::uint16_t getHeadingRowCount(bool withSummaryLabels) const;
    std::uint16_t getHeadingColumnCount(bool withSummaryLabels) const;
    bool isInLastRowDimension(std::size_t row) const;
    /// Ignoring case; the value type is a string's for a group in specified order.
    bool findGroupByAlias(std::wstring_view name, ValueType& type) const;
    bool findGroupByConditionField(const RDFieldDefinition& field, GridGroupPlace& place) const;
    bool findCellWithObject(const RDReportObject& object, RDGridRow*& row, RDGridColumn*& column) const;
    bool hasSpecifiedOrderGroup() const;
    std::wstring getRowAlias(std::size_t index) const;
    std::wstring getColumnAlias(std::size_t index) const;

    // Stored forms. The grid object stores the definition; these are the older report files' lists.

    /// Loads the cells, rows and columns, then points the cells back at their groups.
    Status serializeContent(CSArchive& archive);

protected:
    RDGridObjectDefinition() = default;

    /// A group of the other axis for the pivot, which then has it take over what `source` is (RDGridGroup::takeOver);
    /// null when it cannot be made. Nothing of the grid changes before every group is made.
    virtual std::unique_ptr<RDGridRow> newRowFrom(const RDGridGroup& /*source*/) { return nullptr; }
    virtual std::unique_ptr<RDGridColumn> newColumnFrom(const RDGridGroup& /*source*/) { return nullptr; }
    /// Makes the kind's cell and hands it to addCell. The base makes none.
    virtual Status createCell(RDGridRow& /*row*/, RDGridColumn& /*column*/, int /*positionInColumn*/,
                              int /*positionInRow*/)
    {
        return Status::ok;
    }

    /// Tells the owner to lay out again.
    void notifyOwner() const;
    /// Takes the cell out of the cells list and deletes it; the lists of its groups are the caller's.
    void deleteCell(RDGridCell* cell);
    /// Puts `row` in the place of the row at `index`, pointing that row's cells at it, and hands back the one that
    /// stood there. Unchecked: the index is within the rows.
    std::unique_ptr<RDGridRow> replaceRow(std::size_t index, std::unique_ptr<RDGridRow> row);
    std::unique_ptr<RDGridColumn> replaceColumn(std::size_t index, std::unique_ptr<RDGridColumn> column);

private:
    const ObjectInGridFmtOptions* defaultSummaryFormat(const RDGridCell& cell) const;
    Status applyLevelFormats(RDGridGroup& group, std::size_t level, bool isRow);
    /// Inserts a row or a column at a position, or appends it when there is none.
    template <class Group>
    Status placeGroup(std::unique_ptr<Group> group, std::optional<std::size_t> position);

    RDGridObject* m_owner = nullptr;
    std::uint16_t m_holders = 0;
    std::vector<RDGridRow*> m_rows;       // owned
    std::vector<RDGridColumn*> m_columns; // owned
    std::vector<RDGridCell*> m_cells;     // owned
};

} // namespace zentyr
