// Names the instance of a grid object that a record window shows: the key of the object's instance at the window's
// current record. A cross-tab placed in a group's header or footer has one instance for each group of that level,
// named by the number of the group (its first record in report order); placed anywhere else it has one instance for
// the whole report, named by the number 0. The key's data source is the window's.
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

/// Status::notSupported when the window has no data source or no current record, and when the group of the record
/// cannot be found. Charts, maps and OLAP grids are not keyed yet.
Status buildObjectInstanceKey(DSObjectInstanceKey& key, DSRecordWindow& window, RDReportObject& object);

} // namespace zentyr
