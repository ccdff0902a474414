// The records of a query: the rowset that the query engine gives for the report state's fields, server groups, sort
// keys and pushed-down selection, read into each record at the slots that the state laid out. A data source makes one
// when reading from the database begins and destroys it when reading ends.
#pragma once

#include "database/query/DBQueryInfo.h"
#include "database/query/DSRowsetReader.h"
#include "records/buffers/DSRecordValues.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSpilledFieldStore.h"
#include "records/source/DSRecordSource.h"

#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class DBDatabaseDefinition;
class DSDataSourceParameters;
class DSReportState;

class DSDatabaseRecordSource final : public DSRecordSource
{
public:
    /// Builds the query; nothing is executed yet. The parameter values of the run, when given, are those that its
    /// commands and stored procedures take.
    static Status create(DBDatabaseDefinition& database, DSReportState& state,
                         std::unique_ptr<DSDatabaseRecordSource>& source,
                         const DSDataSourceParameters* parameters = nullptr);

    /// Executes the query, unless the selection can never be true or nothing is to be read.
    Status open(bool caseInsensitive);
    bool selectsNothing() const { return m_query.selectsNothing(); }
    Status getSqlStatements(std::vector<std::wstring>& statements) const { return m_query.getSqlText(statements); }

    Status fetch(DSRecordBuffer& record, bool& taken) override;
    Status fetchMemoAndBlobFields(DSRecordBuffer& record) override;
    bool isSorted() const override { return m_serverSorts; }
    /// The texts of the record last fetched that are too long for it, each with its slot's offset.
    std::span<const SRLongValue> longValues() const override { return m_longValues; }
    std::span<const SpilledFieldValue> spilledValues() const override { return m_spilled; }
    bool zeroesValueBlock() const override { return true; }

private:
    DSDatabaseRecordSource(DBDatabaseDefinition& database, DSReportState& state);

    DBQueryInfo m_query;
    DSReportState& m_state;
    std::unique_ptr<DSRowsetReader> m_reader;
    std::vector<RecordFieldEntry> m_entries;
    std::vector<LongTextValue> m_longTexts;
    std::vector<std::vector<std::byte>> m_longBytes;
    std::vector<SRLongValue> m_longValues;
    /// For each entry, its number among the memo and BLOB fields.
    std::vector<std::uint16_t> m_memoOrdinals;
    /// The entries of the memo and BLOB fields, whose values lie beside the record.
    std::vector<std::size_t> m_longEntries;
    std::vector<std::vector<std::byte>> m_memoBytes;
    std::vector<std::uint16_t> m_memoIds;
    std::vector<SpilledFieldValue> m_spilled;
    /// The value block of the last row read and what each entry wrote into it.
    DSRecordValues::StoredBlockMark m_blockMark;
    const std::uint8_t* m_blockBytes = nullptr;
    std::vector<std::uint32_t> m_writtenBytes;
    bool m_started = false;
    bool m_serverSorts = false;
};

} // namespace zentyr
