// OdbcTableJob writes the records of a report into a new table of an ODBC data source: one row a record, of the
// field objects of its details from left to right, as separated values has them. The job connects when it starts,
// with the data source's name, user and password, and forgets the password once connected: neither the options that
// it gives back nor its messages hold it (but for one typed in its dialog, below). A table of the name that exists
// already is refused and left as it is. The table is created with a column for each field, named after the field and
// typed from its values (whole numbers, numbers, amounts, flags as 0 and 1, dates, times, dates with times, texts), and
// each record is inserted through a prepared statement whose values are bound, never written into the SQL; the table's
// name and the columns' are quoted as the data source quotes names. A subreport in the details writes its details'
// records into a table of its own, named after the report's table and the subreport ("Orders_Lines"), made in the same
// way when the subreport is first exported, and refused in the same way when it exists. Everything is one transaction:
// an export that fails or is cancelled rolls it back, and drops the tables should the data source keep them, so that no
// partial table is left.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "framework/Handles.h"
#include "interfaces/ExportOptionBlocks.h"

#include <windows.h>

#include <sql.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class OdbcTableJob final : public RecordFormatJob
{
public:
    /// Null options, or a block of another size, name no data source, which the job refuses when it starts.
    /// A password that the user typed in the module's dialog (`typedPassword`) goes back with the options that the
    /// dialog chose until the job has connected, so that the export which the dialog prepared can log on; one that a
    /// caller gave is never given back.
    OdbcTableJob(const ExportOdbcOptions* options, const ReportRecord* report, bool typedPassword = false);
    ~OdbcTableJob() override;

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    ExportResult processRecord(const ExportRecordPosition& position) override;
    ExportResult end() override;

    /// A column's name made of a field's: a database field's column alone, letters, digits and underscores.
    static std::wstring columnNameOf(const FieldRecord* field, std::size_t position);

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                  const ObjectRecord& object) override;

private:
    template <SQLSMALLINT type>
    static void freeHandle(SQLHANDLE handle);
    template <SQLSMALLINT type>
    using Handle = UniqueHandle<SQLHANDLE, freeHandle<type>>;

    /// How a column is declared and bound.
    struct Column
    {
        RecordColumn place;
        /// Which area of the details it stands in.
        std::size_t areaIndex = 0;
        std::wstring name;
        const wchar_t* declaration = L"";
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
    };
    /// A table that the export makes and fills: the report's, or a subreport's.
    struct Table
    {
        std::wstring name;
        /// The report whose details give the rows.
        const ReportRecord* report = nullptr;
        std::vector<const AreaPairRecord*> detailAreas;
        std::vector<Column> columns;
        Handle<SQL_HANDLE_STMT> insert;
        std::vector<std::wstring> values;
        std::vector<SQLLEN> lengths;
        bool created = false;
    };

    /// The job of a subreport: its rows go into its table, on the connection of `root`.
    OdbcTableJob(OdbcTableJob& root, const ReportRecord* subreport);

    ExportResult connect();
    bool tableExists(const std::wstring& name, bool& exists);
    /// Refuses a table of the name that exists, else creates it with a column for each field of its details.
    ExportResult createTable(Table& table);
    /// The table of this job's rows, created at its first record: the report's, or its subreport's.
    ExportResult ensureTable();
    /// The values of one area's columns at the current record, while the area is entered, or of those of section
    /// `only` while it is; null where not `shown`.
    ExportResult readValues(Table& table, std::size_t areaIndex, bool shown, const SectionRecord* only = nullptr);
    ExportResult insertRecord(Table& table);
    /// The rows of the details at a record: each area's fields read while the area is entered.
    ExportResult writeRecord(Table& table);
    /// Ends the transaction; on failure the tables go too.
    void rollBack();
    std::wstring quoted(const std::wstring& name) const;
    /// What the data source said of its last failure on `handle`.
    static std::wstring diagnostics(SQLSMALLINT type, SQLHANDLE handle);
    ExportResult refused(const std::wstring& what, SQLSMALLINT type, SQLHANDLE handle);

    /// The job that exports the report: this one, or the one whose subreport this job exports.
    OdbcTableJob* m_root = this;
    /// This job's table, held by the root.
    Table* m_rows = nullptr;
    std::wstring m_dataSource;
    std::wstring m_user;
    std::wstring m_password;
    std::wstring m_tableName;
    Handle<SQL_HANDLE_ENV> m_environment;
    Handle<SQL_HANDLE_DBC> m_connection;
    wchar_t m_quote = L'"';
    Table m_table;
    /// The subreports' tables, in the order of their first records.
    std::vector<std::unique_ptr<Table>> m_subreportTables;
    bool m_typedPassword = false;
    bool m_committed = false;
};

} // namespace zentyr
