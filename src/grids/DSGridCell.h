// A cell of a run-time value grid: the values of one row heading in one column.
//
// The base cell holds nothing: it is what a grid answers for a position that has no cell (its cursor cell), so that a
// reader never meets a null cell. A cross-tab cell holds the summary values of its row group and column group. A row
// heading owns its cells (DSGridRowHeading).
//
//     const DSGridCell& cell = grid.getCell(row, column);
//     const void* bytes = nullptr;
//     RETURN_IF_ERROR(cell.getValue(summaryField, bytes)); // null: no value
#pragma once

#include "support/Status.h"
#include "totals/summaries/DSSummaryValues.h"

#include <cstdint>
#include <optional>

namespace zentyr {

class DSGridRowHeading;
class RDFieldDefinition;

class DSGridCell
{
public:
    DSGridCell(DSGridRowHeading* row, std::uint16_t column) : m_row(row), m_column(column) {}
    DSGridCell(const DSGridCell&) = delete;
    DSGridCell& operator=(const DSGridCell&) = delete;
    virtual ~DSGridCell() = default;

    DSGridRowHeading* getRowHeading() const { return m_row; }
    std::uint16_t getColumnIndex() const { return m_column; }
    /// Moves the cell to another position: a grid's cursor cell on every miss, a cell whose row is merged away.
    void moveTo(DSGridRowHeading* row, std::uint16_t column)
    {
        m_row = row;
        m_column = column;
    }

    /// Merges the other's values into these.
    virtual Status merge(const DSGridCell& /*other*/) { return Status::ok; }
    virtual Status finish() { return Status::ok; }
    /// Null bytes for no value.
    virtual Status getValue(const RDFieldDefinition& summary, const void*& bytes) const;
    /// The value as a number, or none.
    virtual Status getNumber(const RDFieldDefinition& summary, std::optional<double>& number) const;
    /// The summary values, or null for a cell that has none.
    virtual DSSummaryValues* getValues() { return nullptr; }
    const DSSummaryValues* getValues() const { return const_cast<DSGridCell*>(this)->getValues(); }

private:
    DSGridRowHeading* m_row;
    std::uint16_t m_column;
};

class DSCrossTabGridCell final : public DSGridCell
{
public:
    using DSGridCell::DSGridCell;

    Status merge(const DSGridCell& other) override;
    Status finish() override;
    Status getValue(const RDFieldDefinition& summary, const void*& bytes) const override;
    Status getNumber(const RDFieldDefinition& summary, std::optional<double>& number) const override;
    DSSummaryValues* getValues() override { return &m_values; }

    /// Replaces summary `index` by its share of `base`, the value of the same summary at the base level, which the
    /// walk over the row (or column) meets first and keeps in `base`. `level` is the level of the cell's other
    /// heading along the walk.
    Status computePercentage(std::uint16_t level, std::size_t index, double& base);

private:
    DSSummaryValues m_values;
};

} // namespace zentyr
