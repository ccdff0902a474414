// The ODBC driver: one logon to a data source.
#pragma once

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/drivers/Database.h"
#include "framework/Handles.h"

#include <atomic>

#include <sqlext.h>

namespace zentyr::qe {

template <SQLSMALLINT type>
void freeOdbcHandle(SQLHANDLE handle)
{
    if (type == SQL_HANDLE_DBC)
        SQLDisconnect(handle);
    SQLFreeHandle(type, handle);
}

template <SQLSMALLINT type>
using OdbcHandle = UniqueHandle<SQLHANDLE, freeOdbcHandle<type>>;

/// ODBC passes integer attributes as pointers.
inline SQLPOINTER attributeValue(std::uintptr_t value)
{
    return reinterpret_cast<SQLPOINTER>(value);
}

struct OdbcLogon
{
    std::wstring connectionString;

    /// Struck from the driver's messages, which may quote the connection string.
    std::vector<std::wstring> secrets;
};

class OdbcDatabase final : public Database
{
public:
    explicit OdbcDatabase(OdbcLogon logon);

    bool isLost() const override { return m_lost; }
    std::vector<TableName> listTables() override;
    std::vector<TableName> listTablesOfKind(bool procedures) override;
    std::wstring catalogue() override;
    std::vector<Column> describeTable(const TableName& table) override;
    std::vector<ProcedureParameter> describeProcedure(const TableName& procedure) override;
    std::span<const QEFunction> functions() override;
    std::vector<Column> describe(const Statement& statement) override;
    std::unique_ptr<Cursor> open(const Request& request) override;

    // For OdbcStatement:

    SQLHDBC handle() const { return m_connection.get(); }

    /// Whether a value can be read whole after it was fetched, cut short, as part of a block.
    bool rereadsWithinBlocks() const { return m_rereadsWithinBlocks; }

    /// The failure that the handle reports. It also notices when the server has gone.
    EngineError failureOf(SQLSMALLINT type, SQLHANDLE handle);

    /// Before a statement runs: whether the driver is to take its whole result at once, where it has a choice.
    void readWholeResults(bool whole);

    /// Held by each statement, so that the connection knows when it is busy.
    std::shared_ptr<void> statementToken() const { return m_statementToken; }

private:
    struct Diagnosis
    {
        std::wstring state;
        std::wstring message;
    };

    void connect();
    void learnDialect();
    Diagnosis diagnose(SQLSMALLINT type, SQLHANDLE handle) const;
    std::wstring masked(std::wstring message) const;
    std::wstring textInformation(SQLUSMALLINT which) const;
    std::vector<TableName> listTables(bool tables, bool procedures);

    template <class Number>
    Number information(SQLUSMALLINT which) const;

    /// This, or a second logon when the driver runs one statement at a time and this one is busy with a report's rows.
    std::shared_ptr<OdbcDatabase> available();

    OdbcLogon m_logon;
    OdbcHandle<SQL_HANDLE_ENV> m_environment;
    OdbcHandle<SQL_HANDLE_DBC> m_connection;
    std::shared_ptr<void> m_statementToken = std::make_shared<int>();
    std::vector<QEFunction> m_functions;
    std::atomic<bool> m_lost = false;
    bool m_rereadsWithinBlocks = false;
    bool m_runsOneStatement = false;
};

} // namespace zentyr::qe
