// Objects with data of their own (subreports, and through their own objects charts, maps, cross-tabs and OLAP grids)
// need that data for each record or group of the report that holds them. This walks a data source's records, or its
// groups, in report order and has each such object prepare its data there. In checking mode it stops at the first
// object that is not ready; in running mode it prepares them all.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSObject;
class DSDataSource;
class DSRecordWindow;
class SubreportRole;

/// Whether a preparation only looks, or does the work.
enum class PreparationMode { check, run };

/// The walk over one data source. `collector` is the caller's context, handed to every object. `allReady` is cleared
/// when an object is not ready. 31638 wraps any failure.
Status prepareSubreportData(DSDataSource& dataSource, CSObject& collector, bool& allReady, bool active,
                            PreparationMode mode);

/// Prepares the data source of one subreport object for the parent's current record, making or running it as needed.
Status prepareSubreportObject(DSDataSource& parent, SubreportRole& object, CSObject& collector, DSRecordWindow& window,
                              bool& allReady, PreparationMode mode, std::uint16_t passStamp);

} // namespace zentyr
