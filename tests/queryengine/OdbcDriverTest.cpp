/*
 * Runs queries through the ODBC driver against a PostgreSQL server and checks both the rows that
 * arrive and what is left behind. Each test gets its own server fixture and open connection from
 * SetUp, creates its tables or views through the fixture, and only then adds them to the
 * connection, which looks them up there. Tests of reading ahead use more rows than one block
 * holds, and some count this process's threads or ask the server for open transactions to see that
 * a cursor has ended. The rest cover types, the engine's own sorting, procedures, moved tables,
 * logons and lost connections.
 */
#include "tests/harness/GuardPages.h"
#include "tests/queryengine/EngineTest.h"

#include <windows.h>
#include <tlhelp32.h>

namespace zentyr::test {
namespace {

std::size_t threadsOfThisProcess()
{
    // A thread snapshot covers the whole system whatever process id is passed, so the loop has to
    // compare each thread's owner.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    // Thread32First fails unless dwSize is set beforehand.
    THREADENTRY32 entry{.dwSize = sizeof entry};
    std::size_t count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

/// Rows without end, which the server makes as they are fetched.
constexpr std::wstring_view endlessRows =
    L"SELECT i, 'name ' || i AS name FROM (SELECT generate_series(1, 2000000000) AS i) s";

// Members are destroyed in reverse order, so m_connection lets go of its connection before
// m_server is destroyed.
class OdbcDriverTest : public EngineTest
{
protected:
    void SetUp() override
    {
        REQUIRE_POSTGRES();
        // The fixture is held in an optional because it must not be made before REQUIRE_POSTGRES()
        // has run.
        m_server.emplace();
        m_connection = open(QEDriver::odbc, m_server->connectionText());
    }

    std::optional<PostgresFixture> m_server;
    ComPtr<IQEConnection> m_connection;
};

TEST_F(OdbcDriverTest, MapsDeclaredTypes)
{
    // The values sit at edges: 9007199254740993 is 2^53 + 1, which a double would turn into
    // ...992; 1850 lies before the automation epoch, so its day number there is negative; the
    // emoji takes two UTF-16 units; the times carry fractions of a second. The second row is null
    // in every column.
    m_server->execute(R"(
        CREATE TABLE t(a SMALLINT, b INTEGER, c BIGINT, d NUMERIC(9,2), e REAL, f MONEY, g BOOLEAN, h DATE, i TIME,
                       j TIMESTAMP, k VARCHAR(20), l VARCHAR, m TEXT, n JSON, o BYTEA, p UUID);
        INSERT INTO t VALUES (-7, 8, 9007199254740993, 19.99, 0.1, 5.25, TRUE, '1850-06-01', '23:59:59.5',
                              '2024-02-29 12:34:56.789', '日本😀', 'v', '', '{}', '\x00ff', '00000000-0000-0000-0000-000000000001');
        INSERT INTO t(a) VALUES (NULL))");
    // The server keeps the unquoted name as "t", so this also checks that the lookup disregards
    // case. The fields below go by the alias "t".
    IQETable* table = add(*m_connection, L"public.T");

    using enum QEValueType;
    // Starts without fields; the loop adds them in the table's order, so a cell's index in the row
    // is its column's position, and row()[9] below is column j.
    const auto query = select({});
    std::vector<QEValueType> types;
    for (std::size_t index = 0; index < table->fieldCount(); ++index) {
        types.push_back(table->fieldAt(index)->valueType());
        ASSERT_DONE(query->addResultField(table->fieldAt(index)));
    }
    EXPECT_EQ(types, (std::vector{int16, int32, int64, decimal, number, currency, boolean, date, time, dateTime, string,
                                  string, string, string, blob, string}));
    // 42 is (20 + 1) * 2, the bytes that 20 two-byte characters and a terminator take.
    EXPECT_EQ(field(L"t.k")->length(), 42);
    EXPECT_EQ(field(L"t.l")->length(), qeLongestText);
    EXPECT_STREQ(table->qualifierAt(0), L"public");

    const TextRows rows = rowsOf(query);
    EXPECT_THAT(
        rows, ElementsAre(
                  "-7|8|9007199254740993|19.99|0.1|5.25|1|1850-06-01|23:59:59|2024-02-29 12:34:56|日本😀|v||{}|2 bytes|"
                  "00000000-0000-0000-0000-000000000001",
                  "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"));

    // They are the same after the engine has sorted them itself.
    ASSERT_DONE(query->addSortField(field(L"t.k"), QESortDirection::descending));
    // Nulls sort first when ascending and so last here, which leaves the null row second, as it
    // came. An ascending sort would swap the two rows.
    EXPECT_EQ(rowsOf(query), rows);
    // cellText drops the milliseconds, so the comparison of texts above cannot show whether they
    // came through.
    EXPECT_EQ(execute(query)->row()[9].millisecond, 789);

    // The server would compare these otherwise, or not at all.
    const std::pair<const wchar_t*, Variant> equals[] = {{L"t.e", Variant(0.1)},
                                                         {L"t.f", Variant(5.25)},
                                                         {L"t.n", Variant(L"{}")},
                                                         {L"t.i", moment(L"23:59:59")},
                                                         {L"t.p", Variant(L"00000000-0000-0000-0000-000000000001")}};
    // Each condition must find the first row and leave out the null one. The REAL column shows why
    // the comparison matters: 0.1 in single precision widens to about 0.1000000015, which is not
    // the double 0.1. The time matches 23:59:59 although 23:59:59.5 was stored, since the fraction
    // is dropped.
    for (const auto& [name, value] : equals)
        EXPECT_THAT(rowsOf(select({L"t.a"}, {}, {}, condition(name, QEOperator::equal, value))), ElementsAre("-7"))
            << name;
}

// The blocks after the first are fetched ahead, each with its long values read whole beside it: a text after bytes of
// an odd length, two in one row, a null among them.
TEST_F(OdbcDriverTest, ReadsLongValuesWholeFromAnyPlaceInABlock)
{
    // Body and image grow by row while tail shrinks, so lengths differ from row to row: row 1 has
    // 2 characters, 1 byte and 3000 characters, row 3000 has 3001, 3000 and 1. Every seventh tail
    // is null.
    m_server->execute(
        "CREATE VIEW v AS SELECT i, repeat('é', i) || 'z' AS body, convert_to(repeat('b', i), 'UTF8') AS image, "
        "CASE WHEN i % 7 <> 0 THEN repeat('ü', 3001 - i) END AS tail FROM generate_series(1, 3000) i");
    EXPECT_EQ(add(*m_connection, L"v")->kind(), QETableKind::view);
    const auto rowset = execute(select({L"v.i", L"v.body", L"v.image", L"v.tail"}));
    for (std::size_t count = 1; count <= 3000; ++count) {
        ASSERT_FALSE(rowset->atEnd());
        ASSERT_EQ(rowset->row()[0].integer, static_cast<std::int64_t>(count));
        // Compared inside ASSERT_TRUE, so a failure prints the row number and not thousands of
        // characters.
        ASSERT_TRUE(rowset->row()[1].text == std::wstring(count, L'é') + L'z') << count;
        // One b per row number: a value cut short would give a lower count.
        ASSERT_EQ(std::ranges::count(rowset->row()[2].bytes, std::byte{'b'}), static_cast<std::ptrdiff_t>(count));
        if (count % 7 == 0)
            ASSERT_TRUE(rowset->row()[3].isNull()) << count;
        else
            ASSERT_TRUE(rowset->row()[3].text == std::wstring(3001 - count, L'ü')) << count;
        ASSERT_DONE(rowset->moveNext());
    }
    EXPECT_TRUE(rowset->atEnd());
}

// A block's long values come whole where they first come after rows of short ones, in the last of its texts, and the
// short values around them as they are.
TEST_F(OdbcDriverTest, ReadsLongValuesWholeAmongShortOnes)
{
    // Rows 37, 137, 237 and so on are long, with 637, 737, 837 characters, up to 3537 in row 2937.
    // The 36 rows before the first long one are short.
    m_server->execute("CREATE VIEW w AS SELECT i, 'a' || i AS head, CASE WHEN i % 100 = 37 THEN repeat('x', 600 + i) "
                      "ELSE 'b' || i END AS body FROM generate_series(1, 3000) i");
    add(*m_connection, L"w");
    const auto rowset = execute(select({L"w.i", L"w.head", L"w.body"}));
    for (int count = 1; count <= 3000; ++count) {
        ASSERT_FALSE(rowset->atEnd());
        ASSERT_EQ(rowset->row()[0].integer, count);
        ASSERT_TRUE(rowset->row()[1].text == L"a" + std::to_wstring(count)) << count;
        // Rebuilds the view's rule: row 37 expects 637 times x, row 38 expects "b38".
        const std::wstring body = count % 100 == 37 ? std::wstring(static_cast<std::size_t>(600 + count), L'x')
                                                    : L"b" + std::to_wstring(count);
        ASSERT_TRUE(rowset->row()[2].text == body) << count;
        ASSERT_DONE(rowset->moveNext());
    }
    EXPECT_TRUE(rowset->atEnd());
}

// The rows of the blocks fetched ahead of the failure come first, every one of them, and then the server's error.
TEST_F(OdbcDriverTest, AnErrorInALaterBlockComesAtItsRow)
{
    // Row 5000 divides by zero. It lies in the third fetch, rows 4097 to 6144, so rows 4097 to
    // 4999 never arrive although they are sound themselves.
    m_server->execute("CREATE VIEW v AS SELECT i, 10 / (5000 - i) AS q FROM generate_series(1, 9000) i");
    add(*m_connection, L"v");
    const auto rowset = execute(select({L"v.i", L"v.q"}));
    std::int64_t rows = 0;
    HRESULT result = S_OK;
    // The assertion does the counting: rows goes up once for each row seen, so at the end it is
    // the number of rows delivered. The result of the move that failed ends the loop and is kept
    // for the check below.
    for (; !rowset->atEnd() && result == S_OK; result = rowset->moveNext())
        ASSERT_EQ(rowset->row()[0].integer, ++rows);
    EXPECT_EQ(result, QEResult::failed);
    EXPECT_THAT(lastError(), HasSubstr("division by zero"));
    // The driver takes 2,048 rows at a time from the server's cursor, and the third such fetch fails whole.
    EXPECT_EQ(rows, 4096);

    // PostgreSQL refuses further statements in a transaction that has failed until it is rolled
    // back, so this query also shows that the failure left none open on the connection.
    EXPECT_THAT(rowsOf(select({L"v.i"}, {}, {}, condition(L"v.i", QEOperator::equal, Variant(3)))), ElementsAre("3"));
}

TEST_F(OdbcDriverTest, ACursorLetGoOfMidReadStopsFetching)
{
    m_server->execute("CREATE TABLE t AS SELECT generate_series(1, 2) AS i");
    add(*m_connection, L"t");
    addCommand(*m_connection, endlessRows);
    // Counted after the tables are added, so threads that connecting has started are already in
    // the number.
    const std::size_t threadsBefore = threadsOfThisProcess();
    {
        const GuardPages guard;
        auto rowset = execute(select({L"Command.i", L"Command.name"}));
        // 3000 rows go past the first fetch of 2,048, so reading ahead is under way when the
        // rowset is released.
        for (std::int64_t row = 1; row <= 3000; ++row) {
            ASSERT_EQ(rowset->row()[0].integer, row);
            ASSERT_DONE(rowset->moveNext());
        }
        // The one extra thread is the one that fetches ahead.
        EXPECT_EQ(threadsOfThisProcess(), threadsBefore + 1);
        // The release must wait for the fetching thread to end, because the count is taken
        // straight after it.
        rowset = nullptr;
        EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
    }

    // The connection must be free for another query although the endless one was never read to its
    // end.
    EXPECT_THAT(rowsOf(select({L"t.i"})), ElementsAre("1", "2"));
    // A cursor left open would show its session as "idle in transaction". The session that asks is
    // itself "active" and does not match.
    EXPECT_THAT(
        m_server->rows(
            "SELECT state FROM pg_stat_activity WHERE datname = current_database() AND state LIKE '%transaction%'"),
        ElementsAre());
}

// The engine makes this selection itself, and no row passes it, so it reads on and on before the first.
TEST_F(OdbcDriverTest, AnAsynchronousQueryIsCancelledWhileItsRowsAreFetchedAhead)
{
    m_server->execute("CREATE TABLE t AS SELECT generate_series(1, 2) AS i");
    add(*m_connection, L"t");
    addCommand(*m_connection, endlessRows);
    // Every name begins with "name ", so "x*" matches none and the query cannot finish by itself.
    const auto query =
        select({L"Command.i", L"Command.name"}, {}, {}, condition(L"Command.name", QEOperator::like, Variant(L"x*")));
    ASSERT_DONE(query->setOptions({.asynchronous = true}));
    const std::size_t threadsBefore = threadsOfThisProcess();

    auto rowset = execute(query);
    // One thread reaches the first row, and one fetches ahead of it.
    while (threadsOfThisProcess() < threadsBefore + 2)
        SwitchToThread();
    bool executing = false;
    ASSERT_DONE(rowset->isExecuting(executing));
    EXPECT_TRUE(executing);
    // cancel() has to return only when both threads have ended, as the next line counts them at
    // once. The rowset then stands at its end, with no row to read.
    rowset->cancel();
    EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
    EXPECT_TRUE(rowset->atEnd());

    EXPECT_THAT(rowsOf(select({L"t.i"})), ElementsAre("1", "2"));
}

// Rows that the engine puts in order by a text, thousands of them distinct, some null and some longer than their
// place in a block, come in their order across the blocks; the nulls first, in the order in which they came.
TEST_F(OdbcDriverTest, SortsManyDistinctTextsAcrossBlocks)
{
    // The number in the name runs against i: row 9000 is k00000 and row 1 is k08999, so ascending
    // names mean descending i. The 700 extra characters of every 97th row follow five digits that
    // already differ, so they make the value long without changing its place.
    m_server->execute("CREATE VIEW s AS SELECT i, CASE WHEN i % 11 <> 0 THEN 'k' || lpad((9000 - i)::text, 5, '0') || "
                      "CASE WHEN i % 97 = 0 THEN repeat('x', 700) ELSE '' END END AS name "
                      "FROM generate_series(1, 9000) i");
    add(*m_connection, L"s");
    TextRows expected;
    // The nulls, at multiples of 11, are expected first and in ascending i, the order in which the
    // view makes them.
    for (int i = 11; i <= 9000; i += 11)
        expected.push_back(std::to_string(i) + "|NULL");
    for (int i = 9000; i >= 1; --i) {
        if (i % 11 == 0)
            continue;
        const std::string number = std::to_string(9000 - i);
        // Pads to five digits as the view does: for i = 8990 the number is "10", three zeros go
        // before it, and the name is k00010.
        expected.push_back(std::to_string(i) + "|k" + std::string(5 - number.size(), '0') + number +
                           (i % 97 == 0 ? std::string(700, 'x') : ""));
    }
    EXPECT_EQ(rowsOf(select({L"s.i", L"s.name"}, {L"s.name"})), expected);
}

// Rows of every type that the driver's blocks hold, sorted by the engine by texts, come as they come unsorted: the
// values that lie whole in their blocks go straight into the sort's records, those of blocks with a long value go
// through the row's cells, and both give the same rows; a column shown twice, nulls among them.
TEST_F(OdbcDriverTest, SortsRowsOfEveryTypeAsTheyCome)
{
    // Only rows 1500 to 1510 hold a long text, so the same result has blocks with and without long
    // values. From i = 3 on, n no longer fits 32 bits. The key k is padded with zeros so that its
    // order as text is the order of i; unpadded, "10" would come before "2".
    m_server->execute(R"(
        CREATE VIEW e AS SELECT i, i % 2 = 0 AS b, i * 1000000007::BIGINT AS n, i / 8.0 AS r, DATE '2001-01-01' + i AS d,
            TIME '00:00:01' + i * INTERVAL '17 second' AS t, TIMESTAMP '1999-12-31 23:59:58.123' + i * INTERVAL '1 hour' AS s,
            CASE WHEN i % 5 <> 0 THEN 'text ' || i END AS x, CASE WHEN i % 3 = 0 THEN convert_to('b' || i, 'UTF8') END AS y,
            CASE WHEN i BETWEEN 1500 AND 1510 THEN repeat('w', 800 + i) ELSE 'v' || (i % 7) END AS w,
            lpad(i::text, 5, '0') AS k, CASE WHEN i % 2 = 0 THEN 'even' ELSE 'odd' END AS p
        FROM generate_series(1, 3000) i)");
    add(*m_connection, L"e");
// A macro, because a braced list has no type of its own to be kept in a variable and handed to
// select. Column x stands in it twice, k not at all, and p must stay last for the test of ties
// below.
#define EVERY_FIELD {L"e.i", L"e.b", L"e.n", L"e.r", L"e.d", L"e.t", L"e.s", L"e.x", L"e.y", L"e.w", L"e.x", L"e.p"}
    const TextRows rows = rowsOf(select(EVERY_FIELD));
    ASSERT_EQ(rows.size(), 3000u);
    // By a key that is not shown: every member of every cell as it came.
    const auto sorted = execute(select(EVERY_FIELD, {L"e.k"}));
    // Both rowsets are open at once on one connection and move in step, so each cell is compared
    // with its unsorted twin.
    const auto unsorted = execute(select(EVERY_FIELD));
    for (std::size_t count = 0; count < rows.size(); ++count) {
        ASSERT_FALSE(sorted->atEnd());
        for (std::size_t index = 0; index < unsorted->row().size(); ++index) {
            const QECell& cell = sorted->row()[index];
            const QECell& expected = unsorted->row()[index];
            ASSERT_EQ(cell.kind, expected.kind) << count << ' ' << index;
            // Of a null cell only the kind counts; its other members are not compared.
            if (cell.isNull())
                continue;
            // Compares these members whatever the cell's kind, so both ways through the sort must
            // also agree on those that the kind does not use.
            ASSERT_EQ(std::tie(cell.day, cell.second, cell.millisecond, cell.integer),
                      std::tie(expected.day, expected.second, expected.millisecond, expected.integer))
                << count << ' ' << index;
            ASSERT_EQ(cell.real, expected.real) << count << ' ' << index;
            ASSERT_TRUE(cell.kind == QECellKind::bytes ? std::ranges::equal(cell.bytes, expected.bytes)
                                                       : cell.text == expected.text)
                << count << ' ' << index;
        }
        ASSERT_DONE(sorted->moveNext());
        ASSERT_DONE(unsorted->moveNext());
    }
    EXPECT_TRUE(sorted->atEnd());
    // By one that ties: the ties keep the order in which they came.
    TextRows byParity = rows;
    // "even" comes before "odd", and a stable partition keeps each half in its order: rows 2, 4,
    // up to 3000, then 1, 3, up to 2999. The match on the row's end relies on p being the last
    // field.
    std::ranges::stable_partition(byParity, [](const std::string& row) { return row.ends_with("|even"); });
    EXPECT_EQ(rowsOf(select(EVERY_FIELD, {L"e.p"})), byParity);
#undef EVERY_FIELD
}

// A short text's length counts characters: its longest values come whole, whatever their characters take in bytes, and
// more rows than a block holds bring every place of the block into play.
TEST_F(OdbcDriverTest, ReadsShortTextsWholeAtTheirDeclaredLength)
{
    // Each text fills its declared length but takes more bytes in UTF-8: 'ééé' has 3 characters in
    // 6 bytes, the Japanese text 6 in 18, and the six emoji take 24 bytes or 12 UTF-16 units.
    // CHAR(4) pads 'a' with three spaces.
    m_server->execute(R"(
        CREATE TABLE t(i INTEGER, a VARCHAR(3), b VARCHAR(6), c CHAR(4), d VARCHAR(1));
        INSERT INTO t SELECT i, 'ééé', '日本語の文字', 'ЖЖЖЖ', 'ß' FROM generate_series(1, 1200) i;
        INSERT INTO t VALUES (0, 'abc', '😀😀😀😀😀😀', 'a', NULL))");
    add(*m_connection, L"t");
    // Row 0 was inserted last, and the sort brings it to the front. After it, a row's index in the
    // list equals its i.
    const auto rowset = execute(select({L"t.i", L"t.a", L"t.b", L"t.c", L"t.d"}, {L"t.i"}));
    const TextRows rows = readAll(*rowset);
    ASSERT_EQ(rows.size(), 1201u);
    EXPECT_EQ(rows.front(), "0|abc|😀😀😀😀😀😀|a   |NULL");
    for (std::size_t index = 1; index < rows.size(); ++index)
        ASSERT_EQ(rows[index], std::to_string(index) + "|ééé|日本語の文字|ЖЖЖЖ|ß") << index;
}

TEST_F(OdbcDriverTest, OtherQueriesRunAndFailWhileRowsAreBeingRead)
{
    m_server->execute("CREATE TABLE t AS SELECT i FROM generate_series(1, 10000) i; CREATE TABLE gone(i INTEGER)");
    add(*m_connection, L"t");
    add(*m_connection, L"gone");
    // Dropped only after it was added, so the engine still knows its field and the failure comes
    // when the query is run.
    m_server->execute("DROP TABLE gone");

    // Stays open, with rows still to come, while the next two queries run on the same connection.
    const auto outer = execute(select({L"t.i"}));
    EXPECT_THAT(rowsOf(select({L"t.i"}, {}, {}, condition(L"t.i", QEOperator::equal, Variant(5)))), ElementsAre("5"));
    EXPECT_EQ(failureOf(select({L"gone.i"})), QEResult::rowsetFailed);
    // All 10000 rows must still arrive: neither the query that worked nor the one that failed may
    // end the outer cursor.
    EXPECT_EQ(readAll(*outer).size(), 10000u);
    // outer still exists here, so reading to the end must be enough to close its transaction.
    EXPECT_THAT(
        m_server->rows(
            "SELECT state FROM pg_stat_activity WHERE datname = current_database() AND state LIKE '%transaction%'"),
        ElementsAre());
}

TEST_F(OdbcDriverTest, RunsStoredProcedures)
{
    m_server->execute(
        "CREATE FUNCTION multiples(step NUMERIC, how_many INTEGER, since DATE) RETURNS TABLE(n NUMERIC, due DATE) "
        "AS 'SELECT i * step, since + i FROM generate_series(1, how_many) i' LANGUAGE SQL");
    IQETable* procedure = add(*m_connection, L"multiples");
    ASSERT_EQ(procedure->kind(), QETableKind::storedProcedure);
    ASSERT_EQ(procedure->parameterCount(), 3u);
    QETableChanges changes;
    // Verifying is what adds the procedure's columns; without it the fields named in the query
    // below would not be there to find.
    ASSERT_DONE(procedure->verify(QEVerify::update, changes));
    EXPECT_EQ(changes, QETableChanges{.fieldsAdded = true});

    const auto query = select({L"multiples.due", L"multiples.n"}, {L"-multiples.n"});
    ASSERT_DONE(query->setParameterValue(procedure->findParameter(L"step"), Variant(1.5)));
    // The parameter is an INTEGER and the value a double, so it has to be converted on the way.
    ASSERT_DONE(query->setParameterValue(procedure->findParameter(L"how_many"), Variant(2.0)));
    ASSERT_DONE(query->setParameterValue(procedure->findParameter(L"since"), moment(L"2024-02-28")));
    // With step 1.5 the function makes 1.5 due on 29 February and 3 due on 1 March, 2024 being a
    // leap year. Sorting n downwards puts the 3 first.
    EXPECT_THAT(rowsOf(query), ElementsAre("2024-03-01|3", "2024-02-29|1.5"));
}

// A table is looked for among the server's tables alone, a stored procedure among its procedures alone.
TEST_F(OdbcDriverTest, VerifyingFindsATableThatMovedAndTellsOfOneThatWent)
{
    m_server->execute("CREATE TABLE moving(i INTEGER); CREATE SCHEMA elsewhere; "
                      "CREATE FUNCTION doubled(n INTEGER) RETURNS TABLE(d INTEGER) AS 'SELECT 2 * n' LANGUAGE SQL");
    IQETable* table = add(*m_connection, L"moving");
    IQETable* procedure = add(*m_connection, L"doubled");
    // Changes the table behind the engine's back in two ways, so that one verification has to
    // report both.
    m_server->execute("ALTER TABLE moving ADD COLUMN j INTEGER; ALTER TABLE moving SET SCHEMA elsewhere");

    QETableChanges changes;
    ASSERT_DONE(table->verify(QEVerify::update, changes));
    // Compares the whole structure, so any other change reported would fail the test as well.
    EXPECT_EQ(changes, (QETableChanges{.tableMoved = true, .fieldsAdded = true}));
    EXPECT_STREQ(table->qualifierAt(0), L"elsewhere");
    ASSERT_DONE(procedure->verify(QEVerify::update, changes));
    EXPECT_FALSE(changes.tableGone);

    // The update above made the table point to its new schema, so dropping it there leaves nothing
    // to be found.
    m_server->execute("DROP TABLE elsewhere.moving; DROP FUNCTION doubled");
    ASSERT_DONE(table->verify(QEVerify::compare, changes));
    EXPECT_TRUE(changes.tableGone);
    ASSERT_DONE(procedure->verify(QEVerify::compare, changes));
    EXPECT_TRUE(changes.tableGone);
}

TEST_F(OdbcDriverTest, SaysWhyItCannotConnect)
{
    const std::wstring logon = m_server->connectionText();
    // The first password contains a semicolon and what looks like a Database item. The quotes must
    // keep it together as one value. The last case needs no server at all, as the driver's name is
    // unknown.
    const std::pair<std::wstring, HRESULT> cases[] = {
        {logon + L"Password=\"wrong;Database=postgres\"", QEResult::logonFailed},
        {logon + L"Password=a", QEResult::logonFailed},
        {logon + L"Password=", QEResult::logonFailed},
        {logon + L"PreQEServerName=Nowhere", QEResult::dataNotAccessible},
        {logon + L"Port=1", QEResult::connectionFailed},
        {L"Driver=No such driver", QEResult::driverNotLoaded},
    };
    for (const auto& [text, expected] : cases) {
        // Each case gets a connection of its own, so no failure carries over into the next or
        // touches m_connection.
        EXPECT_EQ(describe(QEDriver::odbc, text)->connect(), expected) << toUtf8(text);
        // There must be a message, and it must not give away the quoted password.
        EXPECT_THAT(lastError(), testing::AllOf(Not(""), Not(HasSubstr("wrong;"))));
    }
}

TEST_F(OdbcDriverTest, MasksAPasswordInItsMessagesOnlyWhereItStandsAsAWholeValue)
{
    const std::wstring logon = m_server->connectionText();
    const std::string user = toUtf8(PostgresFixture::user());
    // Each case has the text the message must show and the text it must not. In the second the
    // password is two letters from within the user's name: for a user "tester" it would be "es",
    // and "tester" must still be readable. In the third the password "p" also occurs in
    // "specified", which must stay whole.
    const std::tuple<std::wstring, std::string, std::string> cases[] = {
        // The server names the user, whose name is here the password too.
        {logon + L"Password=" + PostgresFixture::user(), "user \"***\"", user},
        {logon + L"Password=" + PostgresFixture::user().substr(1, 2), user, "***"},
        {logon + L"PreQEServerName=Nowhere;Password=p", "specified", "***"},
    };
    for (const auto& [text, shown, hidden] : cases) {
        EXPECT_NE(describe(QEDriver::odbc, text)->connect(), S_OK) << toUtf8(text);
        EXPECT_THAT(lastError(), testing::AllOf(HasSubstr(shown), Not(HasSubstr(hidden)))) << toUtf8(text);
    }
}

TEST_F(OdbcDriverTest, TakesAdoConnectionStrings)
{
    // A connection string within another: it holds semicolons of its own, so it is added below
    // through appendConnectionItem and not by joining the texts.
    std::wstring inner = L"DSN=" + PostgresFixture::dataSource() + L';';
    appendConnectionItem(inner, L"PWD", PostgresFixture::password());
    std::wstring text = L"Provider=MSDASQL.1;Persist Security Info=False;User ID=" + PostgresFixture::user() +
                        L";Initial Catalog=" + m_server->database() + L';';
    appendConnectionItem(text, L"Extended Properties", inner);

    // Nothing here holds the connection after this statement, so the command must keep it alive
    // for the query that follows.
    addCommand(*open(L"ado", text), L"SELECT current_database() AS name");
    // The server's answer shows that the database in Initial Catalog is the one that was opened.
    EXPECT_THAT(rowsOf(select({L"Command.name"})), ElementsAre(toUtf8(m_server->database())));
}

TEST_F(OdbcDriverTest, ALostConnectionIsAnErrorAndCanBeOpenedAgain)
{
    // Far more rows than are fetched at a time, so many are still on the server when the
    // connection is cut.
    m_server->execute("CREATE TABLE t AS SELECT i, 'x' || i AS name FROM generate_series(1, 20000) i");
    add(*m_connection, L"t");

    // The second query's rows pass through the engine's own selection.
    for (const auto& query :
         {select({L"t.i"}), select({L"t.i"}, {}, {}, condition(L"t.name", QEOperator::like, Variant(L"x*")))}) {
        // Opens the connection again after the first round has lost it. Both queries were built
        // before the loop, so the second must work over a new logon.
        ASSERT_DONE(m_connection->connect());
        const auto rowset = execute(query);
        m_server->dropOtherConnections();
        HRESULT result = S_OK;
        // The loop ends only because the failing move also puts the rowset at its end; result then
        // holds that move's code.
        while (!rowset->atEnd())
            result = rowset->moveNext();
        EXPECT_EQ(result, QEResult::failed);
        EXPECT_THAT(lastError(), HasSubstr("was lost"));
        EXPECT_EQ(m_connection->state(), QEConnectionState::notConnected);
    }

    ASSERT_DONE(m_connection->connect());
    m_server->dropOtherConnections();
    // A connection lost between queries is noticed when the next one starts, and gives another
    // code than one lost while rows are read.
    EXPECT_EQ(failureOf(select({L"t.i"})), QEResult::logonFailed);
    ASSERT_DONE(m_connection->connect());
    EXPECT_EQ(rowsOf(select({L"t.i"})).size(), 20000u);
}

TEST_F(OdbcDriverTest, AsynchronousQueriesFinishOrAreCancelled)
{
    IQETable* command = addCommand(*m_connection, L"SELECT 7 AS n FROM pg_sleep({?Seconds})",
                                   {{.name = L"Seconds", .type = QEValueType::number}});
    const auto query = select({L"Command.n"});
    ASSERT_DONE(query->setOptions({.asynchronous = true}));

    // The server would sleep for an hour, so the test ends in good time only if cancel() stops the
    // statement and does not wait for it.
    ASSERT_DONE(query->setParameterValue(command->parameterAt(0), Variant(3600)));
    auto rowset = execute(query);
    bool executing = false;
    ASSERT_DONE(rowset->isExecuting(executing));
    EXPECT_TRUE(executing);
    rowset->cancel();

    ASSERT_DONE(query->setParameterValue(command->parameterAt(0), Variant(0.3)));
    // executing is still true from the cancelled run, so the loop asks at least once. It then
    // polls until the short sleep is over.
    for (rowset = execute(query); executing;)
        ASSERT_DONE(rowset->isExecuting(executing));
    EXPECT_THAT(readAll(*rowset), ElementsAre("7"));
}

TEST_F(OdbcDriverTest, SharesALogonOnlyWithThoseWhoMayHaveIt)
{
    const std::wstring logon = m_server->connectionText();
    ComPtr<IQEConnection> match;
    // Each item differs from the open connection in one respect, the password, the user or the
    // database, and any of them must prevent a match.
    for (const wchar_t* difference : {L"Password=guess", L"UserId=admin", L"PreQEDatabaseName=postgres"})
        EXPECT_EQ(
            m_engine->findMatchingConnection(describe(QEDriver::odbc, logon + difference).get(), false, match.put()),
            DISP_E_BADINDEX);

    const auto loaded = describe(QEDriver::odbc, m_connection->connectionText());
    // The same description is refused with true and matched with false, so the flag alone decides
    // here.
    EXPECT_EQ(m_engine->findMatchingConnection(loaded.get(), true, match.put()), DISP_E_BADINDEX);
    ASSERT_DONE(m_engine->findMatchingConnection(loaded.get(), false, match.put()));
    EXPECT_EQ(match, m_connection);
    // connect() was never called on loaded: matching gave it the logon of m_connection.
    EXPECT_EQ(loaded->state(), QEConnectionState::connected);

    std::span<const QEFunction> functions;
    // Needs a working logon, so it shows that the shared one can be used and is not just reported.
    ASSERT_DONE(loaded->getFunctions(functions));
    EXPECT_FALSE(functions.empty());

    // The logon is shared and not copied, so closing it through one connection closes it for the
    // other.
    m_connection->disconnect();
    EXPECT_EQ(loaded->state(), QEConnectionState::notConnected);
}

} // namespace
} // namespace zentyr::test
