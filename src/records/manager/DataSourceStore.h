// How one data source goes into a report's saved data and comes back: its records in the "DataSourceManager" stream.
// The saved records keep their own streams; the totals are not stored, and the next pass builds them again from the
// saved records, as it does for a totaller of another generation.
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
class DSDataSource;
class DSDataSourceBase;
class DSDrillDownDataSource;
class DSRecordLayout;
class DSReportState;
class RDReportDocument;

/// Friend of the data sources, whose state it writes and reads.
class DataSourceStore
{
public:
    static Status write(CSRecordStream& stream, DSDataSourceBase& dataSource);
    /// Reads record 54, makes the data source of the kind that it names over the data set's layout and report state,
    /// and reads the rest of its records into it.
    static Status read(CSRecordStream& stream, RDReportDocument& document, DSRecordLayout& layout, DSReportState& state,
                       std::unique_ptr<DSDataSourceBase>& dataSource);

private:
    static Status writeReading(CSRecordStream& stream, DSDataSource& dataSource);
    static Status readReading(CSRecordStream& stream, RDReportDocument& document, DSDataSource& dataSource);
    static Status writeDrillDown(CSRecordStream& stream, DSDrillDownDataSource& dataSource);
    static Status readDrillDown(CSRecordStream& stream, RDReportDocument& document, DSDrillDownDataSource& dataSource);
};

} // namespace zentyr
