// A grid of pointers in rows and columns, such as the summary values of a chart. It does not own what they point to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zentyr {

template <class T>
class CSPointerTable
{
public:
    /// All cells start empty.
    CSPointerTable(std::size_t rows, std::size_t columns) : m_rows(rows, Row(columns)) {}

    std::size_t getRowCount() const { return m_rows.size(); }
    std::size_t getColumnCount() const { return m_rows.empty() ? 0 : m_rows.front().size(); }

    /// The cell must lie inside the table.
    T* getCell(std::size_t row, std::size_t column) const { return m_rows[row][column]; }
    void setCell(T* value, std::size_t row, std::size_t column) { m_rows[row][column] = value; }

    /// These insert empty cells before the index, or append them if it is past the end.
    void insertRow(std::size_t index)
    {
        m_rows.insert(m_rows.begin() + std::min(index, m_rows.size()), Row(getColumnCount()));
    }

    void insertColumn(std::size_t index)
    {
        for (Row& row : m_rows)
            row.insert(row.begin() + std::min(index, row.size()), nullptr);
    }

    /// These do nothing past the end.
    void removeRow(std::size_t index)
    {
        if (index < getRowCount())
            m_rows.erase(m_rows.begin() + index);
    }

    void removeColumn(std::size_t index)
    {
        if (index >= getColumnCount())
            return;
        for (Row& row : m_rows)
            row.erase(row.begin() + index);
    }

private:
    using Row = std::vector<T*>;

    std::vector<Row> m_rows;
};

} // namespace zentyr
