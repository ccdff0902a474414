// How a totaller fills the value grid of a chart or a map: in categories (the groups along the axis) and series (the
// bars or lines of each group), whatever the kind keeps where. A category is a column of the grid and a series a row:
// categories are always appended, so two groups of the same name stay two, while a series is found again by its key.
//
// The filler keeps nothing of its own; the grid holds every heading, key and value.
//
//     ValueGridFiller filler(grid);
//     std::int32_t category = 0;
//     RETURN_IF_ERROR(filler.appendCategory(key, L"East", category));
//     RETURN_IF_ERROR(filler.setValue(0, category, 0, bytes, ValueType::number));
#pragma once

#include "fields/ValueType.h"
#include "grids/DSChartValueGrid.h"

#include <cstdint>
#include <string>

namespace zentyr {

class ValueGridFiller
{
public:
    explicit ValueGridFiller(DSGridValueBase& grid) : m_grid(grid) {}

    DSGridValueBase& grid() const { return m_grid; }

    /// A new category with its key (which may be null) and heading.
    Status appendCategory(const RefPtr<DSFieldDataValue>& key, const std::wstring& heading, std::int32_t& index);
    /// The series of an equal key (of the same heading for a null key), else a new one with the heading. `added` says
    /// which.
    Status findOrAddSeries(const RefPtr<DSFieldDataValue>& key, const std::wstring& heading, std::int32_t& index,
                           bool& added);
    /// False, with the place that a new series takes, when no series has the heading.
    bool findSeriesByHeading(const std::wstring& heading, std::int32_t& index) const;
    /// Makes series `index` and those before it exist, and names it when `heading` is given.
    Status ensureSeries(std::int32_t index, const std::wstring* heading = nullptr);
    /// Map grids keep a place for a missing value; chart grids leave it out.
    bool wantsEmptyCells() const { return m_grid.isMapGrid(); }

    /// Adds the value, in the form of its type, into (series, category); null bytes for no value.
    Status setValue(std::int32_t series, std::int32_t category, std::int32_t summary, const void* bytes,
                    ValueType type);

private:
    DSGridValueBase& m_grid;
};

} // namespace zentyr
