// The dimensions of an OLAP grid that a chart over the grid plots, by the chart's layout, and the number of each
// (the first level that the grid's selection of it keeps, moved on by the number that the chart gave it before).
//
//     ChartDimensions chosen = chooseChartDimensions(OlapChartLayout::rowsAgainstColumns, grid, true, 0, before);
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zentyr {

class RDOlapGridObject;

/// How a chart lays an OLAP grid's dimensions out: one or two of the rows, one or two of the columns, the first row
/// dimension against the first column dimension, or the other way round.
enum class OlapChartLayout : std::int32_t { rows = 0, columns = 1, rowsAgainstColumns = 2, columnsAgainstRows = 3 };

/// The names and numbers of the two dimensions; an empty name and 0 where none is chosen.
struct ChartDimensions
{
    std::array<std::wstring, 2> names;
    std::array<std::int32_t, 2> numbers{};
};

/// The dimensions for the layout (another layout chooses none), the second of one axis only with `useTwo`. With
/// `mode` 1 every number is 0; else a dimension's number is its selection's first level plus the number that
/// `given` holds for its name.
ChartDimensions chooseChartDimensions(std::int32_t layout, const RDOlapGridObject& grid, bool useTwo, std::int32_t mode,
                                      const ChartDimensions& given);

} // namespace zentyr
