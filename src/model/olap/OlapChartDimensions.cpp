/*
 * Picks up to two dimension selections from a grid's rows and columns by the chart's layout, then
 * gives each its name and a number based on its first level.
 */
#include "model/olap/OlapChartDimensions.h"

#include "model/olap/RDOlapDimensionSelection.h"
#include "model/olap/RDOlapGridObject.h"

namespace zentyr {

namespace {

// Earlier numbers are matched by name, not by place, so a dimension that changes places keeps its
// own. With first level 2 and an earlier number 1 the result is 3; an unknown name gives 2.
std::int32_t dimensionNumber(const RDOlapDimensionSelection& selection, std::int32_t mode, const ChartDimensions& given)
{
    if (mode == 1)
        return 0;
    // The cast keeps the level between 0 and 65535, so it cannot be negative.
    const std::int32_t first = static_cast<std::uint16_t>(selection.firstLevel());
    if (given.names[0] == selection.dimensionName())
        return first + given.numbers[0];
    if (given.names[1] == selection.dimensionName())
        return first + given.numbers[1];
    return first;
}

} // namespace

ChartDimensions chooseChartDimensions(std::int32_t layout, const RDOlapGridObject& grid, bool useTwo, std::int32_t mode,
                                      const ChartDimensions& given)
{
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    std::array<const RDOlapDimensionSelection*, 2> chosen{};
    switch (static_cast<OlapChartLayout>(layout)) {
    case OlapChartLayout::rows:
        chosen = {definition.getRowSelection(0), useTwo ? definition.getRowSelection(1) : nullptr};
        break;
    case OlapChartLayout::columns:
        chosen = {definition.getColumnSelection(0), useTwo ? definition.getColumnSelection(1) : nullptr};
        break;
    case OlapChartLayout::rowsAgainstColumns:
        // The two mixed layouts take the first dimension of each axis and ignore `useTwo`.
        chosen = {definition.getRowSelection(0), definition.getColumnSelection(0)};
        break;
    case OlapChartLayout::columnsAgainstRows:
        chosen = {definition.getColumnSelection(0), definition.getRowSelection(0)};
        break;
    default: break;
    }
    ChartDimensions result;
    // A missing selection leaves its place empty; the other one does not move up.
    for (std::size_t which = 0; which < chosen.size(); ++which)
        if (chosen[which]) {
            result.names[which] = chosen[which]->dimensionName();
            result.numbers[which] = dimensionNumber(*chosen[which], mode, given);
        }
    return result;
}

} // namespace zentyr
