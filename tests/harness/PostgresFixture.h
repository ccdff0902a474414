// A database of a test's own on the PostgreSQL server that scripts/test starts, and hand-written SQL to judge results
// by. It speaks ODBC itself, and shares no code with the query engine.
#pragma once

#include "interfaces/QueryEngineConnection.h"
#include "tests/harness/SqliteFixture.h"

#include <sqlext.h>

/// Skips the running test when the test program was started without the server.
#define REQUIRE_POSTGRES()                                                                                             \
    if (::zentyr::test::PostgresFixture::dataSource().empty())                                                         \
    GTEST_SKIP() << "PostgreSQL is not running; scripts/test starts it"

namespace zentyr::test {

/// Any failing SQL fails the running test. The database is dropped when the fixture goes, so that a test program's
/// databases do not pile up on the server's disk.
class PostgresFixture
{
public:
    static std::wstring dataSource() { return setting(L"ZENTYR_PG_DSN"); }
    static std::wstring user() { return setting(L"ZENTYR_PG_USER"); }
    static std::wstring password() { return setting(L"ZENTYR_PG_PASSWORD"); }

    explicit PostgresFixture(const std::string& sql = {})
    {
        static int made = 0;
        m_database = L"test_" + std::to_wstring(GetCurrentProcessId()) + L'_' + std::to_wstring(GetTickCount()) + L'_' +
                     std::to_wstring(++made);
        SQLAllocHandle(SQL_HANDLE_ENV, nullptr, m_environment.put());
        SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        connect(setting(L"ZENTYR_PG_DATABASE"));
        execute("CREATE DATABASE " + toUtf8(m_database));
        connect(m_database);
        if (!sql.empty())
            execute(sql);
    }

    PostgresFixture(const PostgresFixture&) = delete;
    PostgresFixture& operator=(const PostgresFixture&) = delete;

    /// Sessions that the code under test left open on the database are ended with it; a drop that fails leaves the
    /// database to go with the server, and fails no test.
    ~PostgresFixture()
    {
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment.get(), m_connection.put());
        if (!SQL_SUCCEEDED(SQLDriverConnectW(m_connection.get(), nullptr,
                                             logonText(setting(L"ZENTYR_PG_DATABASE")).data(), SQL_NTS, nullptr, 0,
                                             nullptr, SQL_DRIVER_NOPROMPT)))
            return;
        Handle<SQL_HANDLE_STMT> statement;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection.get(), statement.put());
        SQLExecDirectW(statement.get(),
                       fromUtf8("DROP DATABASE IF EXISTS " + toUtf8(m_database) + " WITH (FORCE)").data(), SQL_NTS);
    }

    const std::wstring& database() const { return m_database; }

    /// For the query engine's ODBC driver.
    std::wstring connectionText() const
    {
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::serverName, dataSource());
        appendConnectionItem(text, QEPropertyName::databaseName, m_database);
        appendConnectionItem(text, QEPropertyName::userId, user());
        appendConnectionItem(text, QEPropertyName::password, password());
        return text;
    }

    /// Runs any number of statements.
    void execute(const std::string& sql) const { run(sql); }

    TextRows rows(const std::string& sql) const
    {
        const Handle<SQL_HANDLE_STMT> statement = run(sql);
        SQLSMALLINT columnCount = 0;
        SQLNumResultCols(statement.get(), &columnCount);
        TextRows rows;
        while (SQL_SUCCEEDED(SQLFetch(statement.get()))) {
            std::string& text = rows.emplace_back();
            for (SQLSMALLINT column = 1; column <= columnCount; ++column)
                text += (column > 1 ? "|" : "") + cellText(statement.get(), column);
        }
        return rows;
    }

    /// Ends every other session on the database, as a failing network would.
    void dropOtherConnections() const
    {
        execute("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                "WHERE datname = current_database() AND usename = current_user AND pid <> pg_backend_pid()");
    }

private:
    template <SQLSMALLINT type>
    static void freeHandle(SQLHANDLE handle)
    {
        if (type == SQL_HANDLE_DBC)
            SQLDisconnect(handle);
        SQLFreeHandle(type, handle);
    }

    template <SQLSMALLINT type>
    using Handle = UniqueHandle<SQLHANDLE, freeHandle<type>>;

    static std::wstring setting(const wchar_t* name)
    {
        const wchar_t* value = _wgetenv(name);
        return value ? value : L"";
    }

    static std::string messageOf(SQLSMALLINT type, SQLHANDLE handle)
    {
        wchar_t state[SQL_SQLSTATE_SIZE + 1] = {};
        wchar_t message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLINTEGER code = 0;
        SQLSMALLINT length = 0;
        SQLGetDiagRecW(type, handle, 1, state, &code, message, SQL_MAX_MESSAGE_LENGTH, &length);
        return toUtf8(message);
    }

    static std::string cellText(SQLHSTMT statement, SQLSMALLINT column)
    {
        wchar_t text[4096] = {};
        SQLLEN size = 0;
        SQLLEN type = 0;
        SQLColAttributeW(statement, column, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
        SQLGetData(statement, column, SQL_C_WCHAR, text, sizeof text, &size);
        if (size == SQL_NULL_DATA)
            return "NULL";
        const bool isReal = type == SQL_NUMERIC || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_REAL;
        return isReal ? numberText(std::wcstod(text, nullptr)) : toUtf8(text);
    }

    static std::wstring logonText(const std::wstring& database)
    {
        std::wstring text = L"DSN=" + dataSource() + L";DATABASE=" + database + L";UID=" + user() + L";PWD={";
        for (const wchar_t character : password())
            text.append(character == L'}' ? 2 : 1, character);
        return text + L'}';
    }

    void connect(const std::wstring& database)
    {
        std::wstring text = logonText(database);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment.get(), m_connection.put());
        EXPECT_TRUE(SQL_SUCCEEDED(SQLDriverConnectW(m_connection.get(), nullptr, text.data(), SQL_NTS, nullptr, 0,
                                                    nullptr, SQL_DRIVER_NOPROMPT)))
            << messageOf(SQL_HANDLE_DBC, m_connection.get());
    }

    Handle<SQL_HANDLE_STMT> run(const std::string& sql) const
    {
        Handle<SQL_HANDLE_STMT> statement;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection.get(), statement.put());
        const SQLRETURN result = SQLExecDirectW(statement.get(), fromUtf8(sql).data(), SQL_NTS);
        EXPECT_TRUE(SQL_SUCCEEDED(result) || result == SQL_NO_DATA)
            << messageOf(SQL_HANDLE_STMT, statement.get()) << " in " << sql;
        return statement;
    }

    std::wstring m_database;
    Handle<SQL_HANDLE_ENV> m_environment;
    Handle<SQL_HANDLE_DBC> m_connection;
};

} // namespace zentyr::test
