// How one data source goes into a report's saved data and comes back: its records in the "DataSourceManager" stream,
// the values that are the same for every record in "ConstantRecordsStream", and its compressed totaller in
// "TotallerStream". Also reads the archive form of older files, one "DataSource%d" stream a data source.
//
// A data source owns one and hands itself to each call; the store keeps only what the stored form says about the
// data source's layout and where its companion streams are.
//
//     record 54    kind, drill-down flag
//     record 43    base records, counts, lengths, validity, stream numbers and offsets
//     ...          parameter set, saved records, formula variables, data view
//     record 47    end
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class DSDataSourceBase;
class DSDataSource;
class DSDrillDownDataSource;
class DSRecordLayout;
class DSReportState;
class RDReportDocument;

/// What the stored form holds of a data source's layout.
struct DataSourceCounts
{
    std::uint16_t constantDatabaseFields = 0;
    std::uint16_t recurringDatabaseFields = 0;
    std::uint16_t memoBlobFields = 0;
    std::uint16_t constantFormulas = 0;
    std::uint16_t recurringFormulas = 0;
    std::uint16_t specialFields = 0;

    std::uint32_t constantDatabaseLength = 0;
    std::uint32_t databaseRecordLength = 0; ///< At least 4: the last four hold the record number.
    std::uint32_t constantFormulaLength = 0;
    std::uint32_t recurringFormulaLength = 0;
    std::uint32_t specialFieldLength = 0;

    bool hasConstantRecords() const { return constantFormulas > 0 || constantDatabaseFields > 0; }
};

class DataSourceStore
{
public:
    /// The totaller's stored generation; another is dropped and built again by the next pass.
    static constexpr std::uint16_t currentTotallerVersion = 0x900;
    static constexpr std::uint16_t olderTotallerVersion = 0x501;

    DataSourceCounts counts;
    std::vector<std::byte> constantFormulaRecord;
    std::vector<std::byte> constantDatabaseRecord; ///< The special fields' values follow.

    std::uint32_t constantRecordsStream = 0;
    std::uint32_t constantRecordsStart = 0;
    std::uint32_t constantRecordsLength = 0;
    bool constantRecordsInOwnStream = false; ///< Older layout: the stream holds only these, from its start.

    std::uint32_t totallerStream = 0;
    std::uint32_t totallerStart = 0;
    std::uint32_t totallerLength = 0;
    std::uint16_t totallerVersion = currentTotallerVersion;
    bool totallerInOwnStream = false; ///< Older form: the whole stream is the imploded totaller.

    /// The storage that holds the data source's streams; only compared, never called.
    IStorage* documentStorage = nullptr;

    /// Records 54, 43, the nested parts and 47, and the companion streams.
    Status write(DSDataSource& dataSource, CSRecordStream& stream);
    /// What write wrote, from record 43 on; the manager has read record 54.
    Status read(DSDataSource& dataSource, CSRecordStream& stream, DSRecordLayout& layout);
    /// The older archive form.
    Status serialize(DSDataSource& dataSource, CSArchive& archive);

    static Status writeDrillDown(DSDrillDownDataSource& dataSource, CSRecordStream& stream);
    static Status readDrillDown(DSDrillDownDataSource& dataSource, CSRecordStream& stream, DSRecordLayout& layout);
    static Status serializeDrillDown(DSDrillDownDataSource& dataSource, CSArchive& archive);

private:
    Status writeConstantRecords(DSDataSource& dataSource, RDReportDocument& document);
    Status readConstantRecords(DSDataSource& dataSource, RDReportDocument& document);
    Status compressTotaller(DSDataSource& dataSource, RDReportDocument& document, bool hadStream);
    Status copyTotallerStream(DSDataSource& dataSource, RDReportDocument& document, std::uint32_t oldNumber,
                              std::uint32_t oldLength);
    Status convertOlderTotaller(DSDataSource& dataSource, RDReportDocument& document, std::uint32_t oldNumber);
};

/// Reads record 54 and makes the data source of the kind that it names; `word` is the word after the kind.
Status readStoredDataSourceHeader(CSRecordStream& stream, std::unique_ptr<DSDataSourceBase>& dataSource,
                                  std::uint16_t& word);
/// Reads the rest of the data source's stored form, with the layout and report state of its data set.
Status readStoredDataSource(DSDataSourceBase& dataSource, CSRecordStream& stream, DSRecordLayout& layout,
                            DSReportState& state, std::uint16_t word);

} // namespace zentyr
