// The view of a cube that a chart or a map over an OLAP grid reads: a viewpoint of its own on the grid's cube, with
// the group dimension first on the rows and the series dimension first on the columns, each showing the members of
// the level that the chart breaks on, and every other dimension of the rows and columns fixed to its slice member.
//
//     ComPtr<IOlapObject> view;
//     RETURN_IF_ERROR(openOlapChartViewpoint(grid, view));   // empty while the grid's cube is not logged on
//     RETURN_IF_ERROR(layOutOlapChartViewpoint(*view, {.group = L"[Customer]", .groupLevel = 1, ...}));
//
// Every engine failure is "Reading OLAP meta data failed.".
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/OlapSliceConditions.h"
#include "support/Status.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDOlapCubeInfo;
class RDOlapGridObject;

/// What the chart's view shows; the levels are the engine's (1 the top), and 0 leaves a dimension as it stands.
struct OlapChartLayout
{
    std::wstring_view group;
    std::wstring_view series;
    std::int32_t groupLevel = 0;
    std::int32_t seriesLevel = 0;
    const SliceConditions& slices;
    const std::vector<std::wstring>& sliceMemberTexts;
    const RDOlapCubeInfo* cube = nullptr;
};

/// A new viewpoint on the connection that the grid's view reads, under a name of its own; `opened` stays empty when
/// the grid has no open view. "Unable to open OLAP cube." when the engine makes none.
Status openOlapChartViewpoint(const RDOlapGridObject& grid, ComPtr<IOlapObject>& opened);
Status layOutOlapChartViewpoint(IOlapObject& viewpoint, const OlapChartLayout& layout);

/// Has the dimension show every member of the level (from 1), and nothing else.
Status showOlapLevel(IOlapDimension& dimension, std::int32_t level);

} // namespace zentyr
