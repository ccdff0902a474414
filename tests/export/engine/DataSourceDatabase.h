// The data sources that scripts/test names for the tests (PostgreSQL's, and SQLite's over a file of its own), and
// their databases read by SQL of a test's own, over ODBC, to judge what an export wrote into them.
#pragma once

#include "support/system/Utf8.h"
#include "tests/harness/PostgresFixture.h"

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zentyr::test {

/// A data source that scripts/test names for the tests: PostgreSQL's, or SQLite's over a file of its own.
struct DataSourceName
{
    std::wstring dsn;
    std::wstring user;
    std::wstring password;
    /// PostgreSQL's describes its tables in information_schema.
    bool describesTables = false;
};

inline DataSourceName postgres()
{
    return {PostgresFixture::dataSource(), PostgresFixture::user(), PostgresFixture::password(), true};
}

inline DataSourceName sqlite()
{
    const wchar_t* dsn = _wgetenv(L"ZENTYR_SQLITE_DSN");
    return {dsn ? dsn : L"", L"", L"", false};
}

/// The data source's own database, where the export's tables go, read by SQL of the test's own.
class DataSourceDatabase
{
public:
    explicit DataSourceDatabase(const DataSourceName& name = postgres())
    {
        SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &m_environment);
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
        DataSourceName copy = name;
        EXPECT_TRUE(SQL_SUCCEEDED(SQLConnectW(m_connection, copy.dsn.data(), SQL_NTS, copy.user.data(), SQL_NTS,
                                              copy.password.data(), SQL_NTS)));
    }
    ~DataSourceDatabase()
    {
        SQLDisconnect(m_connection);
        SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
        SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
    }

    /// The rows of a query, each as its columns' texts apart by "|", NULL for no value.
    std::vector<std::string> rows(const std::string& sql) const
    {
        SQLHSTMT statement = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
        std::vector<std::string> rows;
        if (SQL_SUCCEEDED(SQLExecDirectW(statement, fromUtf8(sql).data(), SQL_NTS))) {
            SQLSMALLINT columns = 0;
            SQLNumResultCols(statement, &columns);
            while (SQL_SUCCEEDED(SQLFetch(statement))) {
                std::string& row = rows.emplace_back();
                for (SQLSMALLINT column = 1; column <= columns; ++column) {
                    wchar_t text[1024] = {};
                    SQLLEN size = 0;
                    SQLGetData(statement, column, SQL_C_WCHAR, text, sizeof text, &size);
                    row += (column > 1 ? "|" : "") + (size == SQL_NULL_DATA ? std::string("NULL") : toUtf8(text));
                }
            }
        } else {
            rows.push_back("failed");
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return rows;
    }
    void execute(const std::string& sql) const { (void)rows(sql); }

private:
    SQLHENV m_environment = nullptr;
    SQLHDBC m_connection = nullptr;
};

/// A name of a table that no other test takes.
inline std::wstring uniqueTable(const std::wstring& stem)
{
    static int made = 0;
    return stem + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount()) + L"_" +
           std::to_wstring(++made);
}

/// A name quoted as SQL quotes names.
inline std::string quotedName(const std::wstring& name)
{
    std::string text = "\"";
    for (const char character : toUtf8(name))
        text += character == '"' ? std::string("\"\"") : std::string(1, character);
    return text + "\"";
}

} // namespace zentyr::test
