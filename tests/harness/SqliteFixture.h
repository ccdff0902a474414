// An SQLite database file for a test, and hand-written SQL to judge results by.
//
//     SqliteFixture sales("CREATE TABLE Orders(Id INTEGER, Amount DECIMAL(10,2)); INSERT INTO Orders VALUES (1, 9.5)");
//     report.addTable(sales.path(), L"Orders");
//     EXPECT_EQ(total, sales.number("SELECT sum(Amount) FROM Orders"));
#pragma once

#include "framework/Handles.h"
#include "support/system/Utf8.h"
#include "tests/harness/TempFolder.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace zentyr::test {

/// Rows as UTF-8 text, such as "7|Smith|NULL|19.5", so that a mismatch is easy to read.
using TextRows = std::vector<std::string>;

/// A real as it stands in a row: without trailing zeros, and short enough to hide the noise of summing.
inline std::string numberText(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.13g", number);
    return text;
}

/// The file is removed with the fixture. Any failing SQL fails the running test.
class SqliteFixture
{
public:
    explicit SqliteFixture(const std::string& sql = {}, std::wstring_view fileName = L"data.db")
        : m_path(m_folder.file(fileName))
    {
        EXPECT_EQ(sqlite3_open(toUtf8(m_path).c_str(), m_connection.put()), SQLITE_OK);
        execute("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; " + sql);
    }

    const std::wstring& path() const { return m_path; }
    const TempFolder& folder() const { return m_folder; }
    sqlite3* handle() const { return m_connection.get(); }

    /// Runs any number of statements.
    void execute(const std::string& sql)
    {
        EXPECT_EQ(sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle());
    }

    TextRows rows(const std::string& sql) const
    {
        TextRows rows;
        forEachRow(sql, [&](sqlite3_stmt* row) {
            std::string& text = rows.emplace_back();
            for (int column = 0; column < sqlite3_column_count(row); ++column)
                text += (column > 0 ? "|" : "") + cellText(row, column);
        });
        return rows;
    }

    /// The first column of every row, with 0 for a null.
    std::vector<double> numbers(const std::string& sql) const
    {
        std::vector<double> numbers;
        forEachRow(sql, [&](sqlite3_stmt* row) { numbers.push_back(sqlite3_column_double(row, 0)); });
        return numbers;
    }

    /// The answer of a query that has one row.
    double number(const std::string& sql) const
    {
        const std::vector<double> all = numbers(sql);
        EXPECT_EQ(all.size(), 1u) << sql;
        return all.empty() ? 0 : all.front();
    }

private:
    template <class Visit>
    void forEachRow(const std::string& sql, Visit visit) const
    {
        UniqueHandle<sqlite3_stmt*, sqlite3_finalize> statement;
        int result = sqlite3_prepare_v2(handle(), sql.c_str(), -1, statement.put(), nullptr);
        while (statement && (result = sqlite3_step(statement.get())) == SQLITE_ROW)
            visit(statement.get());
        EXPECT_EQ(result, SQLITE_DONE) << sqlite3_errmsg(handle()) << " in " << sql;
    }

    static std::string cellText(sqlite3_stmt* row, int column)
    {
        const int storage = sqlite3_column_type(row, column);
        if (storage == SQLITE_FLOAT)
            return numberText(sqlite3_column_double(row, column));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return storage == SQLITE_NULL ? "NULL" : text ? text : "";
    }

    TempFolder m_folder;
    std::wstring m_path;
    UniqueHandle<sqlite3*, sqlite3_close_v2> m_connection;
};

} // namespace zentyr::test
