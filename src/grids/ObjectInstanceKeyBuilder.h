// Names the instance of a grid object that a record window shows: the key of the object's instance at the window's
// current record. A cross-tab placed in a group's header or footer has one instance for each group of that level,
// named by the number of the group (its first record in report order); placed anywhere else it has one instance for
// the whole report, named by the number 0. The key's data source is the window's. A chart or a map is named as its
// value grid is (DSGridManager::buildKey): by the group of its grid's level, and the data source that reads the
// window's records.
//
//     DSObjectInstanceKey key;
//     RETURN_IF_ERROR(buildObjectInstanceKey(key, window, crossTab));
//     DSObjectInstance* instance = nullptr;
//     RETURN_IF_ERROR(instances.findInstance(key, instance));
#pragma once

#include "grids/DSChartValueGrid.h"
#include "grids/DSObjectInstanceKey.h"
#include "support/Status.h"

namespace zentyr {

class DSRecordWindow;

/// Status::notSupported when the window has no data source, and for a group's cross-tab, chart or map when it has no
/// current record or the group of the record cannot be found. OLAP grids are not keyed yet.
Status buildObjectInstanceKey(DSObjectInstanceKey& key, DSRecordWindow& window, RDReportObject& object);

/// The key of the instance of a chart or a map whose value grid has the grid key.
DSObjectInstanceKey instanceKeyOf(RDReportObject& object, const DSGridKey& gridKey);

} // namespace zentyr
