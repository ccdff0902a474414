/*
 * Runs the query engine against real SQLite files that each test builds from SQL, and checks what
 * comes back through the engine's interfaces. A test makes a SqliteFixture, opens a connection on
 * it, puts tables or commands into the test's own list, then builds queries with select and reads
 * them with rowsOf or by stepping a rowset. Expected results are literals, SQLite's own answer to
 * plain SQL, or an order worked out in the test.
 */
#include "tests/queryengine/EngineTest.h"
#include "support/system/Utf8.h"

#include <algorithm>
#include <tuple>

namespace zentyr::test {
namespace {

using SqliteDriverTest = EngineTest;

TEST_F(SqliteDriverTest, MapsDeclaredTypesAndEveryStoredForm)
{
    // The last two columns declare no type, so what is stored decides: 1.5 makes m a number, 'x'
    // beside 3 makes n a string. 9007199254740993 is 2^53 + 1, which a double cannot hold.
    // 1709210096 is seconds since 1970 and 2460369.5 a Julian day, both on 2024-02-29.
    SqliteFixture file(R"(
        CREATE TABLE t(a SMALLINT, b INTEGER, c DECIMAL(9,2), d MONEY, e BOOLEAN, f DATE, g TIME, h DATETIME,
                       i NVARCHAR(20), j TEXT, k CLOB, l BLOB, m, n);
        INSERT INTO t VALUES (-7, 9007199254740993, 19.99, 5, 'true', '2024-02-29T23:00:00Z', '09:05', 1709210096,
                              '日本😀 ', '', 'long', x'00ff', 1.5, 'x');
        INSERT INTO t(b, e, f, h, l, n) VALUES ('', 0, 2460369.5, '1850-06-01 06:00:00.5+02:00', x'', 3))");
    IQETable* table = add(*open(file), L"T");

    using enum QEValueType;
    const auto query = select({});
    std::vector<QEValueType> types;
    for (std::size_t index = 0; index < table->fieldCount(); ++index) {
        types.push_back(table->fieldAt(index)->valueType());
        ASSERT_DONE(query->addResultField(table->fieldAt(index)));
    }
    EXPECT_EQ(types, (std::vector{int32, int64, decimal, currency, boolean, date, time, dateTime, string, string, memo,
                                  blob, number, string}));
    // The length is in bytes and includes the terminating zero: (20 + 1) characters of 2 bytes
    // make 42.
    EXPECT_EQ(field(L"t.i")->length(), 42);
    EXPECT_EQ(field(L"t.j")->length(), qeLongestText);
    // The +02:00 offset is not applied and the half second is dropped, while the blank after the
    // emoji stays. An empty text is an empty string in the TEXT column but NULL in the INTEGER
    // one.
    EXPECT_THAT(
        rowsOf(query),
        ElementsAre("-7|9007199254740993|19.99|5|1|2024-02-29|09:05:00|2024-02-29 12:34:56|日本😀 ||long|2 bytes|1.5|x",
                    "NULL|NULL|NULL|NULL|0|2024-02-29|NULL|1850-06-01 06:00:00|NULL|NULL|NULL|0 bytes|NULL|3"));

    // Whichever way a value was stored, it is selected as it is read.
    EXPECT_EQ(rowsOf(select({L"t.a"}, {}, {}, condition(L"t.f", QEOperator::equal, moment(L"2024-02-29")))).size(), 2u);
    // SQLite ranks any text above every number, so a bare comparison would also take the second
    // row, whose b is ''. It reads as NULL, which leaves one row.
    EXPECT_EQ(rowsOf(select({L"t.a"}, {}, {}, condition(L"t.b", QEOperator::greater, Variant(0)))).size(), 1u);
}

TEST_F(SqliteDriverTest, GivesCellsAsAutomationValues)
{
    SqliteFixture file("CREATE TABLE t(a DECIMAL, b DATETIME, c TEXT, d BLOB, e REAL);"
                       "INSERT INTO t VALUES (19.99, '1899-12-29 06:00', '', x'0102', NULL)");
    add(*open(file), L"t");
    const auto rowset = execute(select({L"t.a", L"t.b", L"t.c", L"t.d", L"t.e"}));
    Variant values[5];
    for (std::size_t index = 0; index < std::size(values); ++index)
        ASSERT_DONE(rowset->getValue(index, values[index]));

    EXPECT_EQ(std::tuple(values[0].vt, values[0].decVal.Lo64, values[0].decVal.scale),
              std::tuple(VT_DECIMAL, 1999u, 2));
    // Automation dates count days from 1899-12-30, and the time of day adds to the size of a
    // negative day: 06:00 on the day before is -1.25, not -0.75.
    EXPECT_EQ(values[1].date, -1.25);
    EXPECT_NE(values[2].bstrVal, nullptr);
    EXPECT_THAT(SafeArrayData<BYTE>(values[3].parray).span(), ElementsAre(1, 2));
    EXPECT_TRUE(values[4].isNull());

    // The count stays unknown, -1, until the rowset has moved past its last row; from there on no
    // cell can be asked for.
    EXPECT_EQ(rowset->rowCount(), -1);
    ASSERT_DONE(rowset->moveNext());
    EXPECT_EQ(rowset->rowCount(), 1);
    EXPECT_EQ(rowset->getValue(0, values[0]), DISP_E_BADINDEX);
}

TEST_F(SqliteDriverTest, AValueOfTheWrongTypeIsAnErrorAndNotANull)
{
    // The first row is good in every column, so execute succeeds and the step to the second row
    // fails: on a word in a numeric column, a 30th of February, and 5000000000, which needs more
    // than 16 bits.
    SqliteFixture file("CREATE TABLE t(n NUMERIC, d DATE, s SMALLINT);"
                       "INSERT INTO t VALUES (1, '2024-01-01', 1), ('many', '2024-02-30', 5000000000)");
    add(*open(file), L"t");
    for (const wchar_t* name : {L"t.n", L"t.d", L"t.s"}) {
        const auto rowset = execute(select({name}));
        EXPECT_EQ(rowset->moveNext(), QEResult::failed);
        EXPECT_THAT(lastError(), HasSubstr(toUtf8(name + 2)));
        EXPECT_TRUE(rowset->atEnd());
    }
}

TEST_F(SqliteDriverTest, SumsMoneyExactlyAndFindsComputedRealsAgain)
{
    // 1000 rows of 0.07 make 70.00, or 7000 hundredths, a sum that adding doubles one by one can
    // miss.
    SqliteFixture file(
        "CREATE TABLE t AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "SELECT 0.07 AS price, i / 7.0 AS share FROM n");
    add(*open(file), L"t");
    const auto total = select({});
    ASSERT_DONE(total->addResultField(summary(QESummaryOperation::sum, L"t.price").get()));
    EXPECT_EQ(execute(total)->row()[0].hundredths(), 7000);

    // A drill-down sends a group's value back after it has been through the report's hundredths.
    const auto shares = execute(select({L"t.share"}));
    for (int count = 0; count < 60; ++count, shares->moveNext()) {
        // Going through hundredths and back can change the last bits of a value such as 1/7. The
        // equality has to allow for that, yet narrowly enough to find one row out of 1000.
        const auto same = condition(L"t.share", QEOperator::equal, Variant(shares->row()[0].hundredths() * 0.01));
        EXPECT_EQ(rowsOf(select({L"t.share"}, {}, {}, same)).size(), 1u) << count;
    }
}

TEST_F(SqliteDriverTest, NeverCreatesOrChangesAFile)
{
    SqliteFixture file(salesSql, L"it's; a=b.db");
    const std::uint8_t notADatabase[200] = {'n', 'o'};
    writeFileBytes(file.folder().file(L"text.db"), notADatabase);
    // SQLite's default open creates a missing file and reads the header only when first needed.
    // Here connect itself must fail, both for the missing file and for 200 bytes that lack the
    // header.
    for (const wchar_t* name : {L"missing.db", L"text.db"}) {
        EXPECT_EQ(describe(L"", L"Data File=" + file.folder().file(name))->connect(), QEResult::dataNotAccessible);
        EXPECT_THAT(lastError(), HasSubstr(toUtf8(name)));
    }

    ComPtr<IQETable> command;
    ASSERT_DONE(open(file)->createTable(QETableKind::command, L"Command", command.put()));
    // Each text is accepted when set and refused by verify: a DELETE that returns rows as a query
    // does, a second statement after a SELECT, and a VACUUM that would write a new file.
    for (const std::wstring& sql :
         {std::wstring(L"DELETE FROM lines RETURNING item"), std::wstring(L"SELECT 1; DROP TABLE lines"),
          L"VACUUM INTO '" + file.folder().file(L"copy.db") + L"'"}) {
        QETableChanges changes;
        ASSERT_DONE(command->setCommandText(sql));
        EXPECT_EQ(command->verify(QEVerify::update, changes), QEResult::rowsetFailed);
    }
    EXPECT_THAT(file.folder().contents(), ElementsAre(L"it's; a=b.db", L"text.db"));
    EXPECT_EQ(file.number("SELECT count(*) FROM lines"), 5);
}

// A command's text given as the bytes of its UTF-16 units and its zero unit is the text: its markers become
// parameters, and it reads what the text reads. Bytes that are no such text change nothing.
TEST_F(SqliteDriverTest, ACommandGivenAsTheBytesOfItsUtf16UnitsReadsAsItsText)
{
    SqliteFixture file("CREATE TABLE t(name TEXT); INSERT INTO t VALUES ('Émile 😀'), ('Zorn')");
    ComPtr<IQETable> command;
    ASSERT_DONE(open(file)->createTable(QETableKind::command, L"Command", command.put()));
    m_tables.push_back(command);
    // "SELECT name FROM t WHERE name <> {?N}", unit by unit, little-endian, then the zero unit.
    const std::wstring text = L"SELECT name FROM t WHERE name <> {?N}";
    std::vector<std::uint8_t> bytes;
    for (const wchar_t unit : text)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    ASSERT_EQ(bytes.size(), (text.size() + 1) * 2);
    const auto asArray = [](std::vector<std::uint8_t> content) {
        return Variant::adoptArray(SafeArray::ofBytes(content).detach(), VT_UI1);
    };
    ASSERT_DONE(command->setCommandBytes(asArray(bytes)));
    EXPECT_STREQ(command->commandText(), text.c_str());
    ASSERT_EQ(command->parameterCount(), 1u);
    EXPECT_STREQ(command->parameterAt(0)->name(), L"N");
    ASSERT_DONE(command->parameterAt(0)->setValue(Variant(L"Zorn")));
    QETableChanges changes;
    ASSERT_DONE(command->verify(QEVerify::update, changes));
    EXPECT_EQ(rowsOf(select({L"Command.name"})), file.rows("SELECT name FROM t WHERE name <> 'Zorn'"));

    std::vector<std::uint8_t> odd = bytes;
    odd.pop_back();
    std::vector<std::uint8_t> unended(bytes.begin(), bytes.end() - 2);
    std::vector<std::uint8_t> inner = bytes;
    inner[2] = inner[3] = 0;
    // The 37 units and the zero unit make 76 bytes. Refused are 75, ending in half a unit; 74,
    // without the zero unit; 76 with a zero as the second character; an empty array; and variants
    // that hold no byte array.
    for (const Variant& wrong :
         {asArray(odd), asArray(unended), asArray(inner), asArray({}), Variant(L"SELECT 1"), Variant(7)}) {
        EXPECT_EQ(command->setCommandBytes(wrong), E_INVALIDARG);
        EXPECT_STREQ(command->commandText(), text.c_str());
    }
}

// A table whose name holds a dot, given apart from its location, is read by that whole name, and the schema is what
// stands before it.
TEST_F(SqliteDriverTest, ATableNamedApartFromItsLocationKeepsTheDotsOfItsName)
{
    SqliteFixture file(R"(CREATE TABLE "orders.csv"(id INTEGER); INSERT INTO "orders.csv" VALUES (1), (2))");
    const auto connection = open(file);
    ComPtr<IQETable> table;
    ASSERT_DONE(connection->createNamedTable(QETableKind::table, L"orders.csv", L"orders.csv", table.put()));
    EXPECT_STREQ(table->qualifiedName(), L"orders.csv");
    m_tables.push_back(table);
    QETableChanges changes;
    // This looks the table up in the database. Were the name split at its dot, a table csv in a
    // schema orders would be sought and reported gone.
    ASSERT_DONE(table->verify(QEVerify::update, changes));
    EXPECT_FALSE(changes.tableGone);
    EXPECT_EQ(rowsOf(select({std::wstring(table->alias()) + L".id"})), file.rows(R"(SELECT id FROM "orders.csv")"));

    // {name, location, qualified name}
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> named[] = {
        {L"orders.csv", L"main.`orders.csv`", L"main.orders.csv"},
        {L"Orders", L"sales.dbo.Orders", L"dbo.Orders"},
        {L"Totals)", L"dbo.Totals", L"dbo.Totals"}, // not the location's end: the location alone counts
        {L"", L"dbo.Orders", L"dbo.Orders"},
    };
    // These tables are not verified, so they need not exist. Only the part just before the name
    // counts as schema: main.`orders.csv` loses its quotes but keeps main, and sales.dbo.Orders
    // loses sales.
    for (const auto& [name, location, qualified] : named) {
        ComPtr<IQETable> made;
        ASSERT_DONE(connection->createNamedTable(QETableKind::table, name, location, made.put()));
        EXPECT_STREQ(made->qualifiedName(), qualified) << toUtf8(location);
    }
}

// A sort keeps its rows in a buffer that grows many times over as they come: every row comes out once, in order.
TEST_F(SqliteDriverTest, ASortOfManyRowsGivesEachRowOnceInOrder)
{
    constexpr int rows = 20000;
    constexpr int step = 7919; // prime to the count, so that every name is made once, in no useful order
    // The SQL repeats the count and the step as literals, which must change together with the
    // constants above. Id 1 gets 07919, id 2 gets 15838, and id 3, from 23757 % 20000, gets 03757.
    SqliteFixture file(R"(
        CREATE TABLE t(id INTEGER, name TEXT);
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
        INSERT INTO t SELECT i, printf('name %05d', (i * 7919) % 20000) FROM n)");
    add(*open(file), L"T");
    std::vector<std::pair<std::string, int>> expected;
    for (int id = 1; id <= rows; ++id) {
        char name[16];
        std::snprintf(name, sizeof name, "name %05d", static_cast<int>((static_cast<long long>(id) * step) % rows));
        expected.emplace_back(name, id);
    }
    std::ranges::sort(expected, std::greater<>());
    TextRows wanted;
    for (const auto& [name, id] : expected)
        wanted.push_back(name + "|" + std::to_string(id));
    EXPECT_EQ(rowsOf(select({L"t.name", L"t.id"}, {L"-t.name"})), wanted);
}

// Texts sort by keys that compare byte by byte; the keys must give the user's order whatever the database's encoding,
// ties on the first sort field broken by the second, a descending one.
TEST_F(SqliteDriverTest, TextsSortInTheUsersOrderInEveryEncoding)
{
    struct Row
    {
        int id;
        const wchar_t* name; // null for NULL
        const wchar_t* city;
    };
    // Names repeat so that the city has to decide: rows 1, 9 and 10 are all "b", with cities e, X
    // and é, and come out as 9, 10, 1 where é sorts between e and X. The null names lead, 8 before
    // 11, since x is above e.
    const std::vector<Row> rows = {{1, L"b", L"e"},
                                   {2, L"B", L"x"},
                                   {3, L"a", L"X"},
                                   {4, L"\u00e1", L"\u00e9"},
                                   {5, L"Zeta", L"e"},
                                   {6, L"\u00e4hm", L"x"},
                                   {7, L"A", L"e"},
                                   {8, nullptr, L"x"},
                                   {9, L"b", L"X"},
                                   {10, L"b", L"\u00e9"},
                                   {11, nullptr, L"e"},
                                   {12, L"a", L"x"},
                                   {13, L"\u65e5\u672c", L"e"},
                                   {14, L"\u4e2d\u6587", L"x"},
                                   {15, L"\u6f22\u5b57", L"e"},
                                   {16, L"\u0416", L"x"},
                                   {17, L"\u00df", L"e"}};
    // The platform's own comparison of the user's locale is the judge; nulls come first.
    const auto order = [](const wchar_t* a, const wchar_t* b) {
        if (!a || !b)
            return (a ? 1 : 0) - (b ? 1 : 0);
        // The platform answers 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL, which
        // is 2, leaves a sign.
        return CompareStringW(LOCALE_USER_DEFAULT, 0, a, -1, b, -1) - CSTR_EQUAL;
    };
    std::vector<Row> sorted = rows;
    // No two rows share both name and city, so an unstable sort still has a single result.
    std::ranges::sort(sorted, [&](const Row& a, const Row& b) {
        const int byName = order(a.name, b.name);
        return byName != 0 ? byName < 0 : order(a.city, b.city) > 0;
    });
    TextRows wanted;
    for (const Row& row : sorted)
        wanted.push_back(std::to_string(row.id));

    std::string values;
    for (const Row& row : rows) {
        values += values.empty() ? "" : ", ";
        values += "(" + std::to_string(row.id) + ", " + (row.name ? "'" + toUtf8(row.name) + "'" : "NULL") + ", '" +
                  toUtf8(row.city) + "')";
    }
    for (const std::string encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        const std::string table = encoding == "UTF-8" ? "narrow" : "wide";
        SqliteFixture file("PRAGMA encoding = '" + encoding + "'; CREATE TABLE " + table +
                           "(id INTEGER, name TEXT, city TEXT); INSERT INTO " + table + " VALUES " + values);
        add(*open(file), fromUtf8(table));
        const std::wstring prefix = fromUtf8(table) + L".";
        EXPECT_EQ(rowsOf(select({prefix + L"id"}, {prefix + L"name", L"-" + prefix + L"city"})), wanted);
    }
}

TEST_F(SqliteDriverTest, AnEndlessQueryCanBeCancelled)
{
    SqliteFixture file(salesSql);
    const auto connection = open(file);
    add(*connection, L"orders");
    // i starts at 1 and only grows, so i < 0 never holds and the query runs on without giving a
    // row.
    addCommand(*connection, L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT id FROM n CROSS "
                            L"JOIN orders WHERE i < 0");
    const auto others = execute(select({L"orders.id"}));

    const auto query = select({L"Command.id"});
    // Executed synchronously, the query would keep the test waiting for a first row that never
    // comes.
    ASSERT_DONE(query->setOptions({.asynchronous = true}));
    const auto rowset = execute(query);
    bool executing = false;
    ASSERT_DONE(rowset->isExecuting(executing));
    EXPECT_TRUE(executing);
    rowset->cancel();
    EXPECT_TRUE(rowset->atEnd());
    // Cancelling ends just the one query: the rowset opened earlier on the same connection still
    // gives all six orders.
    EXPECT_EQ(readAll(*others).size(), 6u);
}

} // namespace
} // namespace zentyr::test
