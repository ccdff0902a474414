// How one data source goes into a report's saved data and comes back: its records in the "DataSourceManager" stream.
// The saved records keep their own streams; the totals go, in the spilled totaller's form, into a block of a shared
// "TotallerStream" stream. Totals of another generation, or that cannot be read, are dropped, and the next pass builds
// them again from the saved records.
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
struct DSTotallerStream;
class RDReportDocument;
class SavedDataStreams;

/// Friend of the data sources, whose state it writes and reads.
class DataSourceStore
{
public:
    static Status write(CSRecordStream& stream, DSDataSourceBase& dataSource);
    /// Reads record 54, makes the data source of the kind that it names over the data set's layout and report state,
    /// and reads the rest of its records into it. A reading data source has the document's saved-data streams from
    /// the start, so that its data view counts its uses of them and deciphers its order with the document's key.
    static Status read(CSRecordStream& stream, RDReportDocument& document, DSRecordLayout& layout, DSReportState& state,
                       SavedDataStreams& streams, std::unique_ptr<DSDataSourceBase>& dataSource);
    /// Once the document goes on with the file just saved: the data source, its saved records and its data view take
    /// the streams written into it.
    static Status confirmStore(DSDataSourceBase& dataSource);
    /// At the start of a save: what an earlier save wrote into a file that the document did not take is given up, so
    /// that no save takes streams but its own.
    static void dropWrittenStreams(DSDataSourceBase& dataSource);
    /// Once the document goes on with a file saved without data: the saved streams that the data source read lay in
    /// the file it left, and are given up. Totals held only there are made again from the records.
    static Status leaveStoredStreams(DSDataSourceBase& dataSource);
    /// An older file's constant records, alone in their stream from its start by the report state's lengths, kept
    /// packed on the data source for the conversion of their texts; the stream goes once read, and the next save
    /// writes them into a shared one.
    static Status readOwnConstantRecords(RDReportDocument& document, DSDataSource& dataSource,
                                         std::uint32_t streamNumber);

private:
    static Status writeReading(CSRecordStream& stream, DSDataSource& dataSource);
    static Status readReading(CSRecordStream& stream, RDReportDocument& document, DSDataSource& dataSource);
    /// Writes the totals where the save needs them, in `written`; nothing when they are stale or cannot be had.
    static Status placeTotaller(DSDataSource& dataSource, DSTotallerStream& written);
    /// Converts the totaller to its spilled form and appends that to a new stream.
    static Status compressTotaller(DSDataSource& dataSource, DSTotallerStream& written);
    /// Copies the saved block into a new stream of the storage being written.
    static Status copyTotallerStream(DSDataSource& dataSource, DSTotallerStream& written);
    /// After the data source's part of the save: what was written waits for the document to take the file, or goes.
    static void settleTotaller(DSDataSource& dataSource, const DSTotallerStream& written, bool savedWell);
    static void confirmTotaller(DSDataSource& dataSource);
    static Status writeDrillDown(CSRecordStream& stream, DSDrillDownDataSource& dataSource);
    static Status readDrillDown(CSRecordStream& stream, RDReportDocument& document, DSDrillDownDataSource& dataSource);
};

} // namespace zentyr
