/*
 * Runs record exports through the ztxf_odbc module into a database found by its data source name,
 * then reads the tables back to compare them with the SQLite rows that fed the report. ItemsExport
 * and OrdersWithLinesExport each build a report and an option block; run() hands both to
 * RecordExport, and a DataSourceDatabase then looks at the result over a connection of its own.
 * The refusal tests check the error text and that no half-made table stays behind. Table names
 * come from uniqueTable, and a test that leaves a table drops it at its end.
 */
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/DataSourceDatabase.h"
#include "tests/export/LinesSubreport.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// Texts that SQL must take as values, never as SQL: quotes, a statement's end, a comment, text beyond ASCII and
// beyond the basic plane, an empty text and no value at all.
const std::string itemsSql =
    "CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
    "INSERT INTO items VALUES (1, 'plain', 12.5), (2, 'it''s; DROP TABLE items; --', -3.25), (3, 'say \"hi\"', 0),"
    "(4, 'Grüße 日本 😀', 1000000.75), (5, '', NULL), (6, NULL, 99.99);";

// Owns everything that one export points to: `options` holds bare pointers into the four strings,
// so an object of this type has to stay where it was built and outlive run(). `exported` is
// declared last and so is destroyed first, while the report and the strings still stand.
struct ItemsExport
{
    explicit ItemsExport(const std::wstring& table, const DataSourceName& name = postgres())
        : data(itemsSql), dataSource(name.dsn), user(name.user), table(table), password(name.password)
    {
        startWithItemIds(report, data);
        report.placeField(report.detail(), report.column(L"items.name"), {800, 0, 2800, 220});
        report.placeField(report.detail(), report.column(L"items.amount"), {3000, 0, 1200, 220});
        options.dataSourceName = dataSource.c_str();
        options.userId = user.c_str();
        options.password = this->password.c_str();
        // `this->` picks the member: the plain name is the constructor's parameter, whose string
        // may be gone before run() reads the pointer.
        options.tableName = this->table.c_str();
    }
    Status run() { return exported.run(*report.document, L"ztxf_odbc", 101, block()); }
    const ExportOptionBlock* block() const { return reinterpret_cast<const ExportOptionBlock*>(&options); }

    SqliteFixture data;
    TestReport report;
    std::wstring dataSource, user, table, password;
    ExportOdbcOptions options;
    RecordExport exported;
};

TEST(OdbcExport, RecordsGoIntoANewTableTypedByTheirFieldsWithEveryValueAsItIs)
{
    REQUIRE_POSTGRES();
    for (const DataSourceName& name : {postgres(), sqlite()}) {
        SCOPED_TRACE(toUtf8(name.dsn));
        ASSERT_FALSE(name.dsn.empty()) << "scripts/test names the data sources";
        // A name that would end the statement if it were pasted into SQL.
        const std::wstring table = uniqueTable(L"items\"; DROP TABLE x; --");
        ItemsExport items(table, name);
        // Flag is a yes-or-no value and Day a date, so the export has to make more than text and
        // number columns. For id 2 they come back as 0 and 2024-02-02, for id 3 as 1 and
        // 2024-02-03.
        items.report.placeField(items.report.detail(), items.report.addFormula(L"Flag", L"{items.id} > 2"),
                                {4300, 0, 600, 220});
        items.report.placeField(items.report.detail(), items.report.addFormula(L"Day", L"Date(2024, 2, {items.id})"),
                                {5000, 0, 1200, 220});
        ASSERT_OK(items.run()) << errorChainText();
        EXPECT_TRUE(items.exported.finished);
        EXPECT_TRUE(items.exported.output.empty()) << "no file is written";

        const DataSourceDatabase database(name);
        // COALESCE gives the missing name of record 6 as the word NULL, the form in which
        // `database` is expected to show it. The empty name of record 5 stays empty, so the two
        // can't be mistaken for each other.
        const TextRows expected = items.data.rows("SELECT id, COALESCE(name, 'NULL'), amount FROM items ORDER BY id");
        const std::vector<std::string> got =
            database.rows("SELECT id, name, amount FROM " + quotedName(table) + " ORDER BY id");
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t index = 0; index < got.size(); ++index) {
            const std::vector<std::string> want = fieldsOf(expected[index], '|');
            const std::vector<std::string> have = fieldsOf(got[index], '|');
            ASSERT_EQ(have.size(), 3u) << got[index];
            EXPECT_DOUBLE_EQ(std::stod(have[0]), std::stod(want[0]));
            EXPECT_EQ(have[1], want[1]);
            // Both sides must first agree on whether there is an amount; only then are the amounts
            // parsed, since std::stod throws on the word NULL. They are compared by value, as two
            // databases may write one number differently.
            EXPECT_EQ(have[2] == "NULL", want[2] == "NULL") << got[index];
            if (have[2] != "NULL" && want[2] != "NULL")
                EXPECT_DOUBLE_EQ(std::stod(have[2]), std::stod(want[2]));
        }
        const std::vector<std::string> total = database.rows("SELECT SUM(amount), COUNT(*) FROM " + quotedName(table));
        ASSERT_EQ(total.size(), 1u);
        // 12.5 - 3.25 + 0 + 1000000.75 + 99.99 is 1000109.99; record 5 has no amount and adds
        // nothing to the sum, but it counts as a row. The tolerance is there because a double
        // can't hold 99.99 exactly.
        EXPECT_NEAR(std::stod(fieldsOf(total[0], '|')[0]), 1000109.99, 1e-6);
        EXPECT_EQ(fieldsOf(total[0], '|')[1], "6");
        EXPECT_EQ(
            database.rows("SELECT \"Flag\", \"Day\" FROM " + quotedName(table) + " WHERE id IN (2, 3) ORDER BY id"),
            (std::vector<std::string>{"0|2024-02-02", "1|2024-02-03"}));
        // SQLite has no information_schema, so the column types are asked for only where the data
        // source describes its tables. Ordering by position also proves that the columns follow
        // the order in which the fields were placed.
        if (name.describesTables)
            EXPECT_EQ(
                database.rows("SELECT column_name, data_type FROM information_schema.columns WHERE table_name = '" +
                              toUtf8(table) + "' ORDER BY ordinal_position"),
                (std::vector<std::string>{"id|double precision", "name|text", "amount|double precision",
                                          "Flag|smallint", "Day|date"}));
        database.execute("DROP TABLE " + quotedName(table));
    }
}

/// Orders and, in their details below each name, a subreport of their lines, exported into `table`.
struct OrdersWithLinesExport : ReportWithSubreport
{
    // The report and the subreport come from the base, which is built before `data`, so the tables
    // are attached in the body, when all members exist. As in ItemsExport, the options point into
    // this object's own strings.
    explicit OrdersWithLinesExport(const std::wstring& table) : table(table)
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 1000, 240});
        report.placeField(report.detail(), report.column(L"orders.name"), {1200, 0, 2400, 240});
        report.detail().setHeight(600);
        placeLinesSubreport(report, sub, data, {1440, 240, 6000, 480});
        showItemsAndAmounts(240);
        options.dataSourceName = dataSource.c_str();
        options.userId = user.c_str();
        options.password = password.c_str();
        options.tableName = this->table.c_str();
    }
    Status run()
    {
        return exported.run(*report.document, L"ztxf_odbc", 101, reinterpret_cast<const ExportOptionBlock*>(&options));
    }

    SqliteFixture data{ordersAndLinesSql};
    std::wstring table;
    std::wstring dataSource = PostgresFixture::dataSource(), user = PostgresFixture::user(),
                 password = PostgresFixture::password();
    ExportOdbcOptions options;
    RecordExport exported;
};

TEST(OdbcExport, ASubreportsRecordsGoIntoATableOfTheirOwnNamedAfterTheReportsAndTheSubreport)
{
    REQUIRE_POSTGRES();
    const std::wstring table = uniqueTable(L"orders");
    OrdersWithLinesExport orders(table);
    ASSERT_OK(orders.run()) << errorChainText();
    const DataSourceDatabase database;
    // SQLite's side formats the ids without decimals because rows are compared as text here, and
    // joins its columns with '|' as `database` does.
    EXPECT_EQ(database.rows("SELECT id, name FROM " + quotedName(table) + " ORDER BY id"),
              orders.data.rows("SELECT printf('%.0f', id) || '|' || name FROM orders ORDER BY id"));
    // Each order's lines, once for the order that shows them.
    const std::string lines = quotedName(table + L"_Lines");
    EXPECT_EQ(database.rows("SELECT item, amount FROM " + lines + " ORDER BY item"),
              orders.data.rows("SELECT item || '|' || amount FROM lines ORDER BY item"));
    EXPECT_EQ(database.rows("SELECT SUM(amount) FROM " + lines), orders.data.rows("SELECT SUM(amount) FROM lines"));
    database.execute("DROP TABLE " + quotedName(table));
    database.execute("DROP TABLE " + lines);
}

TEST(OdbcExport, ASubreportsTableThatExistsIsRefusedAndTheReportsTableGoesToo)
{
    REQUIRE_POSTGRES();
    const std::wstring table = uniqueTable(L"orders");
    const std::string lines = quotedName(table + L"_Lines");
    const DataSourceDatabase database;
    database.execute("CREATE TABLE " + lines + " (note TEXT); INSERT INTO " + lines + " VALUES ('mine')");
    // The export logs on over a connection of its own, which can't see a table that another
    // transaction still holds open, so the table has to be committed first.
    database.execute("COMMIT");
    OrdersWithLinesExport orders(table);
    // The report's own table doesn't exist yet, so the clash lies only in the name ending in
    // _Lines, and the whole export has to fail on it.
    EXPECT_FALSE(succeeded(orders.run()));
    EXPECT_NE(errorChainText().find("exists already"), std::string::npos) << errorChainText();
    EXPECT_EQ(database.rows("SELECT note FROM " + lines), std::vector<std::string>{"mine"});
    EXPECT_EQ(
        database.rows("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = '" + toUtf8(table) + "'"),
        std::vector<std::string>{"0"});
    database.execute("DROP TABLE " + lines);
}

TEST(OdbcExport, ATableThatExistsIsRefusedAndLeftAsItIs)
{
    REQUIRE_POSTGRES();
    // A name in capitals and small letters, which the data source keeps as it stands.
    const std::wstring table = uniqueTable(L"Kept");
    const DataSourceDatabase database;
    // PostgreSQL folds a name without quotes to small letters, so each statement needs quotedName
    // to reach this very table.
    database.execute("CREATE TABLE " + quotedName(table) + " (note TEXT); INSERT INTO " + quotedName(table) +
                     " VALUES ('mine')");
    database.execute("COMMIT");
    ItemsExport items(table);
    EXPECT_FALSE(succeeded(items.run()));
    EXPECT_NE(errorChainText().find("exists already"), std::string::npos) << errorChainText();
    EXPECT_EQ(database.rows("SELECT note FROM " + quotedName(table)), std::vector<std::string>{"mine"});
    database.execute("DROP TABLE " + quotedName(table));
}

TEST(OdbcExport, ARowThatTheDataSourceRefusesLeavesNoTable)
{
    REQUIRE_POSTGRES();
    // The fourth record's amount is too large for the amount column: the rows before it were inserted already.
    const std::wstring table = uniqueTable(L"partial");
    ItemsExport items(table);
    // Record 1 gives 1.25e14 and record 3 gives 0, but record 4 gives 1000000.75 * 10^13, about
    // 1.0e19. The failure therefore comes in the middle of the inserts, not at the first row.
    items.report.placeField(items.report.detail(),
                            items.report.addFormula(L"Scaled", L"CCur({items.amount}) * 10000000000000"),
                            {4300, 0, 1600, 220});
    EXPECT_FALSE(succeeded(items.run()));
    EXPECT_NE(errorChainText().find("refused a row"), std::string::npos) << errorChainText();
    const DataSourceDatabase database;
    EXPECT_EQ(
        database.rows("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = '" + toUtf8(table) + "'"),
        std::vector<std::string>{"0"});
}

TEST(OdbcExport, ARefusedLogOnSaysSoWithoutThePasswordAndMakesNoTable)
{
    REQUIRE_POSTGRES();
    const std::wstring table = uniqueTable(L"refused");
    DataSourceName wrong = postgres();
    wrong.password = L"not the password 7x!";
    ItemsExport items(table, wrong);
    EXPECT_FALSE(succeeded(items.run()));
    const std::string text = errorChainText();
    EXPECT_NE(text.find("refused the connection"), std::string::npos) << text;
    EXPECT_EQ(text.find("not the password"), std::string::npos) << text;
    // The options that the module gives back hold no password.
    RecordExport prepared;
    // prepare sets up the job with the same wrong password and still succeeds, so the options can
    // be read back without a log-on that works.
    ASSERT_OK(prepared.prepare(*items.report.document, L"ztxf_odbc", 101, items.block())) << errorChainText();
    ExportOptionBlock* encoded = nullptr;
    std::uint16_t length = 0;
    ASSERT_EQ(prepared.library->encodeOptions(prepared.sink.job, &encoded, &length), 0);
    ASSERT_NE(encoded, nullptr);
    ExportOdbcOptions given;
    // This copies the block with its pointers, not the texts behind them, so `tableName` has to be
    // compared before freeOptions gives the block back to the module.
    std::memcpy(&given, encoded, sizeof given);
    // Members of the packed block are read into values of their own, aligned.
    const wchar_t* password = given.password;
    const wchar_t* tableName = given.tableName;
    EXPECT_EQ(password, nullptr);
    ASSERT_NE(tableName, nullptr);
    EXPECT_EQ(std::wstring(tableName), table);
    (void)prepared.library->freeOptions(101, encoded);
    // True marks a job that did not finish; this one was prepared but never run.
    prepared.library->termJob(prepared.sink.job, true);
    const DataSourceDatabase database;
    EXPECT_EQ(
        database.rows("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = '" + toUtf8(table) + "'"),
        std::vector<std::string>{"0"});
}

} // namespace
} // namespace zentyr::test
