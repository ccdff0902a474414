// A small sales cube for the engine's tests: customers in regions, and sales by year, quarter and month with an
// amount and an id to count, on SQLite or on the PostgreSQL server that scripts/test starts. Its figures are judged by
// SQL that the test writes itself.
#pragma once

#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/olap/OlapTest.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace zentyr::test {

/// The same statements run on both databases: 240 sales of 7 customers in 3 regions over three years.
inline const std::string salesCubeSql = R"(
CREATE TABLE customers(id INTEGER PRIMARY KEY, region VARCHAR(20), name VARCHAR(40));
INSERT INTO customers VALUES (1, 'North', 'Alder'), (2, 'North', 'Birch'), (3, 'South', 'Cedar'),
    (4, 'South', 'Dogwood'), (5, 'South', 'Elm'), (6, 'West', 'Fir'), (7, 'West', 'Gum');
CREATE TABLE sales(id INTEGER PRIMARY KEY, customer_id INTEGER, year INTEGER, quarter INTEGER, month INTEGER,
    amount DECIMAL(10, 2));
INSERT INTO sales
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240),
    m(i, month) AS (SELECT i, 1 + (i * 5) % 12 FROM n)
    SELECT i, 1 + (i * 3) % 7, 2020 + (i * 7) % 3, (month + 2) / 3, month, ((i * 37) % 1000) / 4.0 FROM m;
)";

/// The cube over it, as a cube file holds it.
inline const std::string salesCubeFile = R"(zentyr-cube 1
# Sales by customer and by time.
cube "Sales"
fact sales
measure "Amount" sum amount
measure "Sales" count id
dimension "Customer"
link customers id customer_id
level "Region" region
level "Customer" name
dimension "Time"
level "Year" year
level "Quarter" quarter
level "Month" month
)";

/// The sales cube file with the first `from` in it changed to `to`: a measure's aggregation, a dimension's name.
inline std::string salesCubeWith(std::string_view from, std::string_view to, std::string cube = salesCubeFile)
{
    cube.replace(cube.find(from), from.size(), to);
    return cube;
}

inline void writeTextFile(const std::wstring& path, const std::string& text)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_TRUE(file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

enum class SalesDatabase { sqlite, postgres };

inline std::string PrintToString(SalesDatabase database)
{
    return database == SalesDatabase::sqlite ? "SQLite" : "PostgreSQL";
}

/// The sales in a database of the kind asked, with the cube file beside them.
class SalesCube
{
public:
    explicit SalesCube(SalesDatabase database, const std::string& cubeFile = salesCubeFile)
    {
        if (database == SalesDatabase::sqlite)
            m_sqlite = std::make_unique<SqliteFixture>(salesCubeSql);
        else
            m_postgres = std::make_unique<PostgresFixture>(salesCubeSql);
        m_cubeFile = m_folder.file(L"sales.cube");
        writeTextFile(m_cubeFile, cubeFile);
    }

    /// The connection text of the cube, with more items at its end.
    std::wstring connectionText(std::wstring_view more = {}) const
    {
        std::wstring text = m_sqlite ? L"olap:sqlite:" : L"olap:odbc:";
        text += L"CUBEFILE=\"" + m_cubeFile + L"\";";
        if (m_sqlite) {
            text += L"DATASOURCE=\"" + m_sqlite->path() + L"\"";
        } else {
            text += L"DATASOURCE=\"" + PostgresFixture::dataSource() + L"\";DATABASE=\"" + m_postgres->database() +
                    L"\";USER=\"" + PostgresFixture::user() + L"\";PWD=\"";
            for (const wchar_t character : PostgresFixture::password())
                text.append(character == L'"' ? 2 : 1, character);
            text += L"\"";
        }
        return text + std::wstring(more);
    }

    const std::wstring& cubeFile() const { return m_cubeFile; }
    /// The file of the SQLite database; empty on PostgreSQL.
    std::wstring databaseFile() const { return m_sqlite ? m_sqlite->path() : L""; }

    /// Rows of the SQL as text, "North|2021|1234.5|17".
    TextRows rows(const std::string& sql) const { return m_sqlite ? m_sqlite->rows(sql) : m_postgres->rows(sql); }

    void execute(const std::string& sql) const
    {
        if (m_sqlite)
            m_sqlite->execute(sql);
        else
            m_postgres->execute(sql);
    }

private:
    TempFolder m_folder;
    std::wstring m_cubeFile;
    std::unique_ptr<SqliteFixture> m_sqlite;
    std::unique_ptr<PostgresFixture> m_postgres;
};

} // namespace zentyr::test
