#include "grids/ValueGridFiller.h"

namespace zentyr {

namespace {

/// Categories stand in the columns of a chart grid; a map grid counts them as its rows.
std::int32_t categoryCount(const DSGridValueBase& grid)
{
    return grid.isMapGrid() ? grid.getRowCount() : grid.getColumnCount();
}

std::int32_t seriesCount(const DSGridValueBase& grid)
{
    return grid.isMapGrid() ? grid.getColumnCount() : grid.getRowCount();
}

} // namespace

Status ValueGridFiller::appendCategory(const RefPtr<DSFieldDataValue>& key, const std::wstring& heading,
                                       std::int32_t& index)
{
    index = categoryCount(m_grid);
    std::int32_t keyIndex = 0;
    m_grid.addColumnValue(key, keyIndex);
    // The heading makes the column: a chart grid grows its table, a map grid its list of headings.
    return m_grid.setColumnLabel(index, heading);
}

Status ValueGridFiller::findOrAddSeries(const RefPtr<DSFieldDataValue>& key, const std::wstring& heading,
                                        std::int32_t& index, bool& added)
{
    added = false;
    // A group without a value is found again by its name.
    if (!key && findSeriesByHeading(heading, index))
        return Status::ok;
    added = m_grid.addRowValue(key, index);
    if (!added)
        return Status::ok;
    index = seriesCount(m_grid);
    return m_grid.setRowLabel(index, heading);
}

bool ValueGridFiller::findSeriesByHeading(const std::wstring& heading, std::int32_t& index) const
{
    return m_grid.findRow(heading, index, false);
}

Status ValueGridFiller::ensureSeries(std::int32_t index, const std::wstring* heading)
{
    if (m_grid.isMapGrid()) {
        // A map's series are its headings: one without a heading has no place to keep.
        while (heading && seriesCount(m_grid) <= index)
            RETURN_IF_ERROR(m_grid.setRowLabel(seriesCount(m_grid), seriesCount(m_grid) == index ? *heading : L""));
        return Status::ok;
    }
    while (seriesCount(m_grid) <= index)
        RETURN_IF_ERROR(m_grid.insertRow(seriesCount(m_grid)));
    return heading ? m_grid.setRowLabel(index, *heading) : Status::ok;
}

Status ValueGridFiller::setValue(std::int32_t series, std::int32_t category, std::int32_t summary, const void* bytes,
                                 ValueType type)
{
    return m_grid.setValueFromData(series, category, summary, bytes, static_cast<std::int32_t>(type));
}

} // namespace zentyr
