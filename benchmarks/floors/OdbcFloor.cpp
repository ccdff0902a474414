// The floor of reading from a database server: the ODBC driver alone, fetching the rows of a query in blocks, each
// column bound to an array of its values, and taking every value as its type gives it. The driver's cursor is set as
// the query engine sets it for PostgreSQL. Prints the seconds that the query took, from running it to the last row.
// usage: odbc_floor QUERY
// The logon comes from the environment, as scripts/lib/postgres.sh gives it: ZENTYR_PG_DSN, ZENTYR_PG_DATABASE,
// ZENTYR_PG_USER and ZENTYR_PG_PASSWORD, so that no password stands on a command line.
#include "benchmarks/floors/Stopwatch.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// The driver's own attributes: read through a cursor, so many rows a fetch.
constexpr SQLINTEGER postgresUseDeclareFetch = 65539;
constexpr SQLINTEGER postgresRowsPerFetch = 65541;
constexpr SQLINTEGER postgresFetchRows = 2048;

/// As much as the query engine puts in one block of rows, and the widest place it gives a text.
constexpr std::size_t blockBytes = 512 * 1024;
constexpr std::size_t mostRowsInBlock = 512;
constexpr std::size_t widestText = 1024;

struct Column
{
    SQLSMALLINT cType = SQL_C_WCHAR;
    std::size_t width = 0;
    std::vector<unsigned char> values;
    std::vector<SQLLEN> indicators;
};

std::wstring setting(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

/// "NAME=value;": a value that holds ";" or a brace goes in braces, with any closing brace doubled, so that it stays
/// one value of the connection text.
std::wstring item(const wchar_t* name, const std::wstring& value)
{
    if (value.find_first_of(L";{}") == std::wstring::npos)
        return std::wstring(name) + L"=" + value + L";";
    std::wstring text = std::wstring(name) + L"={";
    for (const wchar_t each : value)
        text += each == L'}' ? L"}}" : std::wstring(1, each);
    return text + L"};";
}

Column columnOf(SQLSMALLINT sqlType, SQLULEN size)
{
    switch (sqlType) {
    case SQL_BIT: return {SQL_C_BIT, 1};
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return {SQL_C_SBIGINT, sizeof(long long)};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return {SQL_C_DOUBLE, sizeof(double)};
    case SQL_TYPE_DATE: return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
    case SQL_TYPE_TIMESTAMP: return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    default: return {SQL_C_WCHAR, std::min<std::size_t>((size + 1) * sizeof(wchar_t), widestText)};
    }
}

void fail(SQLSMALLINT type, SQLHANDLE handle, const char* what)
{
    wchar_t state[6] = {}, message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRecW(type, handle, 1, state, &native, message, 1023, &length);
    std::fprintf(stderr, "%s: %ls %ls\n", what, state, message);
    std::exit(1);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: odbc_floor QUERY\n", stderr);
        return 2;
    }
    SQLHENV environment = nullptr;
    SQLHDBC connection = nullptr;
    SQLHSTMT statement = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &environment);
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    std::wstring text = item(L"DSN", setting(L"ZENTYR_PG_DSN")) + item(L"DATABASE", setting(L"ZENTYR_PG_DATABASE")) +
                        item(L"UID", setting(L"ZENTYR_PG_USER")) + item(L"PWD", setting(L"ZENTYR_PG_PASSWORD"));
    if (!SQL_SUCCEEDED(
            SQLDriverConnectW(connection, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        fail(SQL_HANDLE_DBC, connection, "The server cannot be reached");
    SQLSetConnectAttrW(connection, postgresUseDeclareFetch, reinterpret_cast<SQLPOINTER>(SQLLEN{1}), SQL_IS_INTEGER);
    SQLSetConnectAttrW(connection, postgresRowsPerFetch, reinterpret_cast<SQLPOINTER>(SQLLEN{postgresFetchRows}),
                       SQL_IS_INTEGER);
    SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);

    const zentyr::benchmarks::Stopwatch stopwatch;
    if (!SQL_SUCCEEDED(SQLExecDirectW(statement, argv[1], SQL_NTS)))
        fail(SQL_HANDLE_STMT, statement, "The query fails");
    SQLSMALLINT count = 0;
    SQLNumResultCols(statement, &count);
    std::vector<Column> columns;
    std::size_t rowBytes = 1;
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        SQLSMALLINT sqlType = 0, scale = 0, nullable = 0, length = 0;
        SQLULEN size = 0;
        SQLDescribeColW(statement, number, nullptr, 0, &length, &sqlType, &size, &scale, &nullable);
        columns.push_back(columnOf(sqlType, size));
        rowBytes += columns.back().width;
    }
    const std::size_t rows = std::clamp<std::size_t>(blockBytes / rowBytes, 1, mostRowsInBlock);
    SQLULEN fetched = 0;
    SQLSetStmtAttrW(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
    SQLSetStmtAttrW(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        Column& column = columns[number - 1];
        column.values.resize(rows * column.width);
        column.indicators.resize(rows);
        SQLBindCol(statement, number, column.cType, column.values.data(), static_cast<SQLLEN>(column.width),
                   column.indicators.data());
    }

    // Each value is looked at, as a reader of the rows would.
    long long checksum = 0, total = 0;
    while (SQL_SUCCEEDED(SQLFetch(statement))) {
        for (const Column& column : columns) {
            for (SQLULEN row = 0; row < fetched; ++row) {
                const SQLLEN indicator = column.indicators[row];
                if (indicator != SQL_NULL_DATA)
                    checksum += column.values[row * column.width] + (column.cType == SQL_C_WCHAR ? indicator : 0);
            }
        }
        total += static_cast<long long>(fetched);
    }
    const double seconds = stopwatch.seconds();
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    std::printf("rows=%lld\nchecksum=%lld\nseconds=%.3f\n", total, checksum, seconds);
    return 0;
}
