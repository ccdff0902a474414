#include "grids/DSCrossTabGrid.h"

#include "grids/GridMessages.h"
#include "support/errors/ErrorChain.h"

#include <string>

namespace zentyr {

Status DSCrossTabGrid::build(CrossTabGridFiller& filler)
{
    RETURN_IF_ERROR(buildHeadings(filler));
    RETURN_IF_ERROR(fillCells(filler));
    finishCells();
    return Status::ok;
}

Status DSCrossTabGrid::buildHeadings(CrossTabGridFiller& filler)
{
    const std::uint32_t rowCount = filler.getRowCount();
    const std::uint32_t columnCount = filler.getColumnCount();
    if (rowCount > headingLimit || columnCount > headingLimit) {
        const std::wstring limit =
            L"The number of rows or columns exceeds its limit, " + std::to_wstring(headingLimit) + L".";
        return reportError(GridError::tooManyHeadings, limit);
    }
    m_rows.clear();
    m_columns.clear();
    m_rows.resize(rowCount);
    m_columns.resize(columnCount);
    RETURN_IF_ERROR(filler.addRowHeadings(*this));
    if (columnCount > 0)
        RETURN_IF_ERROR(setColumnHeadingAt(0, {}, columnCount - 1));
    RETURN_IF_ERROR(filler.addColumnHeadings(*this));
    if (rowCount > 0)
        RETURN_IF_ERROR(setRowHeadingAt(0, {}, rowCount - 1));
    return Status::ok;
}

Status DSCrossTabGrid::setRowHeadingAt(std::uint16_t level, const ValueBytes& value, std::uint32_t index)
{
    if (index >= m_rows.size())
        return reportError(Status::notSupported);
    m_rows[index].heading = {.level = level, .index = static_cast<std::uint16_t>(index), .value = value};
    return Status::ok;
}

Status DSCrossTabGrid::setColumnHeadingAt(std::uint16_t level, const ValueBytes& value, std::uint32_t index)
{
    if (index >= m_columns.size())
        return reportError(Status::notSupported);
    m_columns[index] = {.level = level, .index = static_cast<std::uint16_t>(index), .value = value};
    return Status::ok;
}

Status DSCrossTabGrid::fillCells(CrossTabGridFiller& filler)
{
    if (m_rows.empty())
        return Status::ok;
    m_currentRow = getRowCount() - 1;
    RETURN_IF_ERROR(filler.addCells(*this));
    if (m_rows.size() >= 2)
        RETURN_IF_ERROR(completeRow(getRowCount() - 2));
    return Status::ok;
}

Status DSCrossTabGrid::addCell(std::uint32_t row, std::uint32_t column, DSSummaryValues* values)
{
    if (row >= m_rows.size() || column >= m_columns.size())
        return reportError(Status::notSupported);
    // Rows come in order, after the row of the column totals: a row is complete once the next one begins.
    if (row > m_currentRow)
        RETURN_IF_ERROR(completeRow(m_currentRow));
    m_currentRow = row;
    if (values == nullptr)
        return Status::ok;
    std::vector<std::unique_ptr<DSSummaryValues>>& cells = m_rows[row].cells;
    if (cells.empty())
        cells.resize(m_columns.size());
    cells[column] = std::make_unique<DSSummaryValues>();
    cells[column]->takeOver(*values);
    return Status::ok;
}

const DSSummaryValues* DSCrossTabGrid::getCell(std::uint32_t row, std::uint32_t column) const
{
    const std::vector<std::unique_ptr<DSSummaryValues>>& cells = m_rows[row].cells;
    return column < cells.size() ? cells[column].get() : nullptr;
}

Status DSCrossTabGrid::completeRow(std::uint32_t row)
{
    if (row == 0 || row >= m_rows.size())
        return Status::ok;
    std::vector<std::unique_ptr<DSSummaryValues>>& cells = m_rows[row].cells;
    for (std::uint32_t column = 0; column < m_columns.size(); ++column) {
        if (column < cells.size() && cells[column])
            continue;
        std::unique_ptr<DSSummaryValues> cell;
        RETURN_IF_ERROR(mergeMembersInto(row, column, cell));
        if (!cell)
            continue;
        if (cells.empty())
            cells.resize(m_columns.size());
        cells[column] = std::move(cell);
    }
    return Status::ok;
}

// The member rows of a group row are the rows before it that lie deeper; those exactly one level deeper are its
// direct members, whose cells already hold the merge of theirs.
Status DSCrossTabGrid::mergeMembersInto(std::uint32_t row, std::uint32_t column,
                                        std::unique_ptr<DSSummaryValues>& cell) const
{
    const std::uint16_t level = m_rows[row].heading.level;
    for (std::uint32_t member = row; member-- > 0 && m_rows[member].heading.level > level;) {
        if (m_rows[member].heading.level != level + 1)
            continue;
        const DSSummaryValues* values = getCell(member, column);
        if (values == nullptr)
            continue;
        if (!cell) {
            cell = std::make_unique<DSSummaryValues>();
            cell->attach(m_summaries);
        }
        RETURN_IF_ERROR(cell->mergeAll(*values));
    }
    return Status::ok;
}

void DSCrossTabGrid::finishCells()
{
    for (Row& row : m_rows)
        for (const std::unique_ptr<DSSummaryValues>& cell : row.cells)
            if (cell)
                cell->finish();
}

} // namespace zentyr
