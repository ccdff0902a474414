// What the instances of charts and maps over an OLAP grid do with the cube: they draw through the viewpoint of their
// value-grid definition, which each instance has show the members of its key's slice before the chart's values are
// read, so that a chart in a group shows that group's part of the cube. An instance of any other chart or map hands
// out no viewpoint and sets no member. These are what an object instance (DSObjectInstance) does with the engine,
// save an OLAP grid's, which has its own.
//
//     ComPtr<IUnknown> viewpoint;
//     RETURN_IF_ERROR(getOlapAnalysisEngineObject(instance, viewpoint.put()));
//     RETURN_IF_ERROR(applyOlapAnalysisSlice(instance, instance.getKey().getGroupValueTexts(), allSet));
//     RETURN_IF_ERROR(applyOlapAnalysisGroupMembers(instance, window));
#pragma once

#include "support/Status.h"

#include <unknwn.h>

#include <string>
#include <vector>

namespace zentyr {

class DSObjectInstance;
class DSRecordWindow;

/// The viewpoint of the definition, opened when it is not yet, with a reference for the caller; null for another
/// object, or when the viewpoint cannot be had.
Status getOlapAnalysisEngineObject(const DSObjectInstance& instance, IUnknown** object);
/// Whether the grid that the chart draws from takes its slice from the report's fields.
Status hasOlapAnalysisSlice(const DSObjectInstance& instance, bool& has);
/// Within a read scope of the cube's undo, has the viewpoint show the members of the grid's slice conditions that
/// `members` names, one a condition; `allSet` is false, and no member is set, when the count differs.
Status applyOlapAnalysisSlice(const DSObjectInstance& instance, const std::vector<std::wstring>& members, bool& allSet);

/// Has the viewpoint show, of each dimension that the grid's field entries name, the members that the entry's field
/// chooses at the window's record: on a dimension of the chart's groups or series, within that one's level, or all
/// its levels where the chart takes the grid's axes; nothing for a grid without field entries.
Status applyOlapAnalysisGroupMembers(const DSObjectInstance& instance, DSRecordWindow& window);

} // namespace zentyr
