// Fills the value grid of a chart or a map over an OLAP grid straight from the cube: no record is read. The chart's
// view (RDOlapValueGridDefinition::getViewpoint) takes over the grid's filters and sorts, and its row positions
// become the value grid's rows, its column positions the columns, its cells the values.
//
//     RETURN_IF_ERROR(fillOlapChartGrid(grid, view, definition, *values));
//
// When the definition names one dimension for both groups and series, only the columns of the view are read: every
// column position is a row of its own, put under the group of its ancestor at the definition's group level.
// What the engine records while the chart reads is thrown away. A failure leaves the value grid partly filled, for
// its owner to discard.
#pragma once

#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <string>
#include <vector>

namespace zentyr {

class DSGridValueBase;
class RDAnalysisObject;
class RDOlapGridObject;
class RDOlapValueGridDefinition;

/// The values of the chart or map, whose value grid is of the cube kind: nothing when it has no grid or the grid's
/// cube is not logged on.
Status fillOlapChartValues(RDAnalysisObject& object, DSGridValueBase& values);

Status fillOlapChartGrid(RDOlapGridObject& grid, IOlapObject& chartView, const RDOlapValueGridDefinition& definition,
                         DSGridValueBase& values);

/// Adds the source's filters and sorts to the target's, and with `axisFilters` those of its rows and columns.
Status copyOlapViewpointState(IOlapObject& target, IOlapObject& source, bool axisFilters);

/// The texts of the members at `memberLevel` of the dimension whose ancestor at `ancestorLevel` shows `ancestorText`
/// (compared exactly), in the engine's order, appended to `texts`; the grid's view is opened first.
Status listOlapMapMembers(RDOlapGridObject& grid, std::wstring_view dimensionKey, std::int32_t ancestorLevel,
                          std::wstring_view ancestorText, std::int32_t memberLevel, std::vector<std::wstring>& texts);

} // namespace zentyr
