// Names the instance of a grid object that a record window shows: the key of the object's instance at the window's
// current record. A cross-tab placed in a group's header or footer has one instance for each group of that level,
// named by the number of the group (its first record in report order); placed anywhere else it has one instance for
// the whole report, named by the number 0. A chart or a map is named by each of the report's groups around its grid
// (those outside its grid's level): by the value of the summary that ranks the group, truncated to a whole number (200
// for a group that no summary ranks, nothing when the summary has no value), and by the group's condition value as
// text (formatValueForKey; empty when none comes back). So a changed chart keeps to its group's values when the groups
// come in another order. An OLAP grid is named by the member of each of its slice conditions, in their order: the
// first value of the report's fields that stand for the dimension's levels, else the value of the report's parameter
// that gives the member (nothing when it has none), else the condition's own member; values and members are written
// as the cube names its members. Any other object gets empty lists. The key's data source is the one that reads the
// window's records.
//
//     DSObjectInstanceKey key;
//     RETURN_IF_ERROR(buildObjectInstanceKey(key, window, crossTab));
//     DSObjectInstance* instance = nullptr;
//     RETURN_IF_ERROR(instances.findInstance(key, instance));
#pragma once

#include "grids/DSObjectInstanceKey.h"
#include "support/Status.h"

namespace zentyr {

class DSRecordWindow;

/// Status::notSupported when the window has no data source, and for a group's cross-tab, chart or map when it has no
/// current record or the group of the record cannot be found; Status::notSupported too for a slice condition whose
/// parameter the report lacks.
Status buildObjectInstanceKey(DSObjectInstanceKey& key, DSRecordWindow& window, RDReportObject& object);

class DSObjectInstance;

/// The instance that the report keeps of the object at the window's current record, found by its key; null where the
/// window reads no data source, or its data source keeps no instances.
Status findKeptInstance(DSRecordWindow* window, RDReportObject& object, DSObjectInstance*& instance);

} // namespace zentyr
