// How one data source goes into a report's saved data and comes back: its records in the "DataSourceManager" stream,
// led by record 54 with its kind, and ended by its own end record.
//
//     record 54    kind, drill-down flag
//     record 43    base records, counts, lengths, validity, stream numbers and offsets   (a drill-down one: 52)
//     ...          parameter set, saved records, formula variables, data view
//     record 47    end                                                              (a drill-down one: 53)
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class CSRecordStream;
class DSDataSourceBase;
class DSRecordLayout;
class DSReportState;

/// Writes the data source's records.
Status writeStoredDataSource(CSRecordStream& stream, DSDataSourceBase& dataSource);

/// Reads record 54, makes the data source of the kind that it names over the data set's layout and report state, and
/// reads the rest of its records into it.
Status readStoredDataSource(CSRecordStream& stream, DSRecordLayout& layout, DSReportState& state,
                            std::unique_ptr<DSDataSourceBase>& dataSource);

} // namespace zentyr
