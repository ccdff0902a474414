// Binds an OLAP grid to its viewpoint in the engine: opens the viewpoint on the logged-on cube once, lays the axes
// out as the grid's definition says (the dimensions of its rows and columns in their order, the slices on the slicer,
// the members that each selection keeps), pushes the style's suppression of empty members to the axes, and gives each
// row, column and slice condition the engine's dimension that it stands for.
//
//     RETURN_IF_ERROR(openOlapGridViewpoint(grid));   // then the engine object's result holds the grid's cells
//
// The engine numbers an axis's dimensions from the outermost: the grid's last dimension run stands at position 1.
// Every engine failure not named otherwise is "Reading OLAP meta data failed.".
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <string>
#include <string_view>

namespace zentyr {

class Bstr;
class RDGridGroup;
class RDOlapGenerationFieldDefinition;
class RDOlapCubeInfo;
class RDOlapDimensionSelection;
class RDOlapGridDefinition;
class RDOlapGridObject;
class RDOlapGridQualifyDimCondition;
class RDOlapLevelRange;

/// The engine's unique name of a member that a selection names by its path ("\\\\North\\\\Alder"); a text that is the
/// engine's name already stays as it is.
std::wstring engineMemberName(std::wstring_view dimensionUniqueName, std::wstring_view path);
/// The same for a text of the report, which names a member of the top level by its key unless it is a path or the
/// engine's name.
std::wstring cubeMemberForm(std::wstring_view dimensionUniqueName, std::wstring_view text);

/// Succeeds at once where the viewpoint is open already.
Status openOlapGridViewpoint(RDOlapGridObject& grid);
Status arrangeViewpointAxes(RDOlapGridDefinition& definition);

/// The first dimension of the collection whose name or unique name is the key; none is ok with nothing handed out.
Status findEngineItemByName(std::wstring_view key, IOlapDimensions& collection, ComPtr<IOlapDimension>& item);
/// On the rows, the columns or the slicer; Status::notSupported when no axis has it.
Status findDimension(IOlapObject& viewpoint, std::wstring_view key, ComPtr<IOlapDimension>& dimension);
/// The dimensions of an axis of the engine object.
Status getAxisDimensions(IOlapObject& viewpoint, OlapAxisNumber axis, ComPtr<IOlapDimensions>& dimensions);

/// The dimension's name and unique name.
Status getDimensionNames(IOlapDimension& dimension, Bstr& name, Bstr& uniqueName);
/// The lowest and highest level of the members that the dimension shows, read without a trace in the engine's undo
/// history.
Status getLevelRange(IOlapDimension& dimension, const RDOlapCubeInfo* cube, std::int32_t& lowest,
                     std::int32_t& highest);
/// Turns the level range of a dimension into the levels that the grid gives groups: levels count from 1, and a
/// dimension that shows no members (a cube without facts) still has the group of its top level, so that the grid has
/// its cells and shows an empty axis.
void groupLevelsOf(std::int32_t& lowest, std::int32_t& highest);
/// The report's level field of the engine dimension's level; Status::notSupported for a grid outside a report.
Status getLevelFieldOf(const RDOlapGridDefinition& definition, IOlapDimension& dimension, std::int16_t generation,
                       RDOlapGenerationFieldDefinition*& level);
/// Makes a new group show the level of the engine's dimension: its total, its alias, its condition's engine
/// dimension, level field and level range.
void bindNewOlapGroup(RDGridGroup& group, bool showsTotal, IOlapDimension& dimension,
                      RDOlapGenerationFieldDefinition& level, RDOlapLevelRange* range);
/// A row (a column) for each level that the engine shows of the dimension, after the last, sharing `range`.
Status appendRowsForDimension(RDOlapGridDefinition& definition, IOlapDimension& dimension, bool showsTotal,
                              RDOlapLevelRange* range);
Status appendColumnsForDimension(RDOlapGridDefinition& definition, IOlapDimension& dimension, bool showsTotal,
                                 RDOlapLevelRange* range);

/// Has the dimension show the members of the selection, or its default members when the selection lists none.
Status applyDimensionSelection(const RDOlapDimensionSelection* selection, IOlapDimension& dimension,
                               const RDOlapCubeInfo* cube);
/// Makes the condition's member the dimension's current one, or keeps the current one where the cube has no such
/// member, and stores the member's unique name in the condition.
Status selectSliceMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension& dimension,
                         const RDOlapCubeInfo* cube);

} // namespace zentyr
