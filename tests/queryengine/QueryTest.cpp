// Every query here must give the same rows from each kind of database, and from tables spread over several.
#include "tests/queryengine/EngineTest.h"

#include <limits>

namespace zentyr::test {
namespace {

using enum QEOperator;

// The numeric order matters: nameOf turns each value into an index in its own list of names. With
// spread, customers come from the SQLite file while orders and lines come from PostgreSQL, so a
// query that joins them has to combine two databases.
enum class Backend { sqlite, postgres, sqliteThroughOdbc, spread };

/// The ODBC driver runs outside Windows, and needs the file's name there.
std::wstring hostPathOf(const std::wstring& path)
{
    using Convert = char*(CDECL*)(const wchar_t*);
    // GetProcAddress gives null when kernel32 has no such export, which is how Windows itself is
    // told apart from Wine. The step through void* keeps compilers from warning about a cast
    // between unlike function types, and CDECL must stay, since on 32-bit x86 a wrong calling
    // convention unbalances the stack.
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!convert)
        return path;
    char* converted = convert(path.c_str());
    // Wine allocates the name on the process heap, so HeapFree is the matching release. The guard
    // runs after the returned string has been built from the buffer.
    const ScopeExit freeConverted([&] { HeapFree(GetProcessHeap(), 0, converted); });
    return fromUtf8(converted);
}

class QueryTest : public EngineTest, public testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override
    {
        // Both of these cases fill m_server, and whether it is filled later decides where judge
        // and change send their SQL. The server gets the same salesSql as m_file, so the two hold
        // equal rows.
        if (GetParam() == Backend::postgres || GetParam() == Backend::spread) {
            REQUIRE_POSTGRES();
            m_server.emplace(salesSql);
            m_connection = open(QEDriver::odbc, m_server->connectionText());
        } else if (GetParam() == Backend::sqliteThroughOdbc) {
            m_connection = open(QEDriver::odbc, L"Driver=SQLite3;Database=" + hostPathOf(m_file.path()));
        } else {
            m_connection = open(m_file);
        }
        // For spread, customers gets a second connection that no member stores, so the table
        // itself has to keep it alive. The order of the three calls fixes the places in m_tables:
        // 0 is customers, 1 orders and 2 lines, and later tests index it that way.
        add(GetParam() == Backend::spread ? *open(m_file) : *m_connection, L"customers");
        add(*m_connection, L"orders");
        add(*m_connection, L"lines");
    }

    void TearDown() override
    {
        // m_tables belongs to a base class, so without this it would be destroyed after m_file and
        // m_server. Clearing it here lets the tables and the connection go while their databases
        // still exist.
        m_tables.clear();
        m_connection.reset();
    }

    // The reference answer comes from the database itself, past the engine. The same text runs on
    // SQLite and on PostgreSQL, so it must keep to SQL that both understand.
    TextRows judge(const std::string& sql) { return m_server ? m_server->rows(sql) : m_file.rows(sql); }
    // In the spread case this reaches the server alone. A change to orders, lines or a new table
    // is seen through m_connection, but a change to customers would not be, as that table is read
    // from m_file.
    void change(const std::string& sql) { m_server ? m_server->execute(sql) : m_file.execute(sql); }

    /// The ids of the orders, with their customers, that pass.
    std::string ordersPassing(const ComPtr<IQEFilter>& selection, const QEQueryOptions& options = {})
    {
        // The outer join keeps order 14, which has no matching customer; an inner join would drop
        // it from cases such as a region that is null. Sorting by id makes the joined text
        // predictable, for example "10 11 12".
        const auto query = select({L"orders.id"}, {L"orders.id"},
                                  {link(L"orders.customer", L"customers.id", QEJoin::leftOuter)}, selection);
        // The fatal assertions of GoogleTest return without a value, so in a helper that returns
        // something only the EXPECT kind can be used.
        EXPECT_DONE(query->setOptions(options));
        std::string ids;
        for (const std::string& row : rowsOf(query))
            ids += (ids.empty() ? "" : " ") + row;
        return ids;
    }

    SqliteFixture m_file{salesSql};
    std::optional<PostgresFixture> m_server;
    ComPtr<IQEConnection> m_connection;
};

TEST_P(QueryTest, JoinsThreeTablesWhateverTheOrderOfTheLinks)
{
    // The links are given from the far end and each the other way round than the reference SQL, so
    // the result must not depend on how they are listed. A minus before a sort field means
    // descending, as the reference's DESC shows.
    const auto query = select({L"customers.name", L"orders.placed", L"orders.amount", L"lines.item"},
                              {L"-orders.id", L"lines.quantity"},
                              {link(L"orders.id", L"lines.orderid"), link(L"customers.id", L"orders.customer")});
    const TextRows expected =
        judge("SELECT c.name, o.placed, o.amount, l.item FROM customers c JOIN orders o ON c.id = o.customer "
              "JOIN lines l ON o.id = l.orderid ORDER BY o.id DESC, l.quantity");
    // Without this check two empty results would count as equal. There are five lines, and one of
    // them reaches no customer, which leaves four rows.
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(rowsOf(query), expected);
}

TEST_P(QueryTest, JoinsOfEveryKindAndComparison)
{
    const std::pair<QEJoin, std::string> joins[] = {{QEJoin::inner, "INNER"},
                                                    {QEJoin::leftOuter, "LEFT"},
                                                    {QEJoin::rightOuter, "RIGHT"},
                                                    {QEJoin::fullOuter, "FULL"}};
    const std::pair<QELinkComparison, std::string> comparisons[] = {
        {QELinkComparison::equal, "="},   {QELinkComparison::notEqual, "<>"},
        {QELinkComparison::less, "<"},    {QELinkComparison::lessOrEqual, "<="},
        {QELinkComparison::greater, ">"}, {QELinkComparison::greaterOrEqual, ">="}};
    // Four kinds of join with six comparisons make 24 queries, each set against the same join
    // written by hand.
    for (const auto& [join, keyword] : joins) {
        for (const auto& [comparison, symbol] : comparisons) {
            // The nulls are placed explicitly because the databases differ: SQLite takes null for
            // the lowest value and PostgreSQL for the highest. The engine is expected to treat
            // null as lowest, so it comes first ascending and last descending.
            const std::string sql = "SELECT c.id, o.id FROM customers c " + keyword + " JOIN orders o ON c.id " +
                                    symbol + " o.customer ORDER BY 1 NULLS FIRST, 2 DESC NULLS LAST";
            // PostgreSQL itself has no full join without an equality.
            const bool serverRefuses = join == QEJoin::fullOuter && comparison != QELinkComparison::equal;
            // For the five full joins without an equality, the reference comes from m_file, which
            // holds the same rows as the server. The engine's own query still runs against the
            // tested backend and has to give the rows all the same.
            EXPECT_EQ(rowsOf(select({L"customers.id", L"orders.id"}, {L"customers.id", L"-orders.id"},
                                    {link(L"customers.id", L"orders.customer", join, comparison)})),
                      serverRefuses ? m_file.rows(sql) : judge(sql))
                << sql;
        }
    }
}

TEST_P(QueryTest, AnOuterJoinKeepsItsSideWhenItIsReachedBackwards)
{
    // The parentheses in the reference matter. Customer 4, whose order has no lines, and customer
    // 5, who has no orders, must each stay as one row with a null item; joining lines last with an
    // inner join would lose both.
    const auto query =
        select({L"lines.item", L"customers.id"}, {L"customers.id", L"lines.quantity"},
               {link(L"lines.orderid", L"orders.id"), link(L"customers.id", L"orders.customer", QEJoin::leftOuter)});
    EXPECT_EQ(rowsOf(query),
              judge("SELECT l.item, c.id FROM customers c LEFT JOIN (orders o JOIN lines l ON l.orderid = o.id) "
                    "ON c.id = o.customer ORDER BY c.id, l.quantity"));
}

TEST_P(QueryTest, JoinsOnlyTheTablesThatAreUsedOrLinkThem)
{
    const auto links = {link(L"customers.id", L"orders.customer"), link(L"orders.id", L"lines.orderid")};
    // Only customers is used here, so the links must not bring in the other tables: five customers
    // give five rows, where the full chain would give four.
    EXPECT_EQ(rowsOf(select({L"customers.id"}, {}, links)).size(), 5u);
    // With no links the tables are multiplied, so five customers and five lines give 25 rows.
    EXPECT_EQ(rowsOf(select({L"customers.id", L"lines.item"})).size(), 25u);

    const auto query = select({L"customers.id"}, {L"customers.id"}, links);
    // A used field takes part in the joins without becoming a column. Using lines also pulls in
    // orders, which links it to customers, and customer 1 now appears once for each of two lines.
    ASSERT_DONE(query->addUsedField(field(L"lines.item")));
    EXPECT_THAT(rowsOf(query), ElementsAre("1", "1", "2", "3"));
    // Duplicates are judged by the shown columns alone, so the two rows of customer 1 become one
    // although their lines differ.
    query->setDistinct(true);
    EXPECT_THAT(rowsOf(query), ElementsAre("1", "2", "3"));
}

TEST_P(QueryTest, SelectsAsHandWrittenSqlDoes)
{
    // Order 11 passes through the name Brown and order 12 through its amount of 250. Order 10 is
    // also Brown's but was placed in January, so it would slip in if the inner "any" were not kept
    // together as one group.
    const auto selection = junction(
        QEJunction::all, {condition(L"orders.placed", greaterOrEqual, moment(L"2024-02-01")),
                          junction(QEJunction::any, {condition(L"orders.amount", greater, Variant(100)),
                                                     condition(L"customers.name", equal, Variant(L"Brown"))})});
    const TextRows expected =
        judge("SELECT o.id, c.name FROM customers c JOIN orders o ON c.id = o.customer "
              "WHERE o.placed >= '2024-02-01' AND (o.amount > 100 OR c.name = 'Brown') ORDER BY 1");
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_EQ(rowsOf(select({L"orders.id", L"customers.name"}, {L"orders.id"},
                            {link(L"customers.id", L"orders.customer")}, selection)),
              expected);
}

TEST_P(QueryTest, ConditionsCompareAsAReportDoes)
{
    struct Case
    {
        const wchar_t* field;
        QEOperator test;
        Variant values;
        const char* expected;
        // The default lets a row of the table leave this out, so just the cases that end in true
        // ignore case.
        bool ignoreCase = false;
    };
    // The rows show the rules. Null passes no comparison, so order 14, with neither amount nor
    // customer, is missing even from notEqual and notStartsWith. The two false arguments of a
    // range leave out its ends: 0.1 to 19.99 keeps 0.2 and 7.5. An empty bound leaves that side
    // open. In patterns ? and * are the wildcards, while % is an ordinary character and matches no
    // name. Text order follows the locale, so Émile comes before F.
    const Case cases[] = {
        {L"orders.amount", equal, Variant(1999 * 0.01), "10"},
        {L"orders.amount", lessOrEqual, Variant(0.2), "11 13"},
        {L"orders.amount", notEqual, list({Variant(250), Variant(0.1), range(Variant(7), Variant(8))}), "10 13"},
        {L"orders.amount", equal, range(Variant(0.1), Variant(19.99), false, false), "13 15"},
        {L"orders.amount", equal, range(Variant(19.99), {}), "10 12"},
        {L"orders.amount", greater, Variant(static_cast<IUnknown*>(field(L"customers.credit"))), "12 15"},
        {L"orders.amount", isNull, {}, "14"},
        {L"customers.region", isNull, {}, "14 15"},
        {L"orders.paid", equal, Variant(false), "11 14"},
        {L"orders.paid", isNotNull, {}, "10 11 12 14 15"},
        {L"orders.placed", equal, list({moment(L"2024-02-29"), moment(L"2024-01-31")}), "10 12 15"},
        {L"orders.placed", less, moment(L"2024-02-01 12:00:00"), "10 11"},
        {L"orders.shipped", equal, moment(L"2024-02-01 10:00:00"), "10 11"},
        {L"orders.shipped", greater, moment(L"2024-02-01 10:00:00"), "13 14 15"},
        {L"orders.shipped", lessOrEqual, moment(L"2024-02-29 23:59:59"), "10 11 14"},
        {L"customers.region", equal, Variant(L"east"), "12"},
        {L"customers.region", equal, Variant(L"EAST"), "10 11 12", true},
        {L"customers.region", notEqual, Variant(L"EAST"), "13", true},
        {L"customers.name", equal, Variant(L"émile"), "13", true},
        {L"customers.name", equal, Variant(L"O'Neil; --"), "15"},
        {L"customers.name", less, Variant(L"F"), "10 11 12 13"},
        {L"customers.name", startsWith, list({Variant(L"BR"), Variant(L"a")}), "10 11 12", true},
        {L"customers.name", notStartsWith, Variant(L"Br"), "12 13 15"},
        {L"customers.name", like, range(Variant(L"?r*n"), {}), "10 11"},
        {L"customers.name", like, Variant(L"%"), ""},
        {L"customers.name", notLike, Variant(L"*M*"), "10 11 15", true},
        // These cannot be tested, so they must not lose rows.
        {L"orders.paid", equal, {}, "10 11 12 13 14 15"},
        {L"orders.shipped", equal, Variant(L"2024/02/01"), "10 11 12 13 14 15"},
    };
    for (const Case& each : cases) {
        // The index in the message is the distance of each from the start of the array, which
        // works because the loop takes each case by reference; a copy would have an unrelated
        // address.
        EXPECT_EQ(ordersPassing(condition(each.field, each.test, each.values), {.ignoreCase = each.ignoreCase}),
                  each.expected)
            << "case " << &each - cases;
    }
    // Null credit now counts as zero. Order 14 has no customer at all, yet it passes "less than
    // 10", which it could not do while null fails every comparison.
    EXPECT_EQ(ordersPassing(condition(L"customers.credit", less, Variant(10)), {.nullsReadAsDefaults = true}),
              "13 14 15");
}

TEST_P(QueryTest, TextsCompareWithoutTheirTrailingBlanksOfEveryKind)
{
    // A no-break space and an ideographic space are blanks to a report too.
    change("CREATE TABLE notes(id INTEGER, note VARCHAR(10)); INSERT INTO notes VALUES (1, 'abc'), (2, 'abc  '), "
           "(3, 'abc\xC2\xA0'), (4, 'abc\xE3\x80\x80'), (5, 'ab'), (6, 'abcd')");
    add(*m_connection, L"notes");
    struct Case
    {
        QEOperator test;
        Variant values;
        const char* expected;
        bool ignoreCase = false;
    };
    // Blanks are dropped from the given value as well as from the stored one, and a tab counts
    // too. The range from "ab" to "abc" therefore keeps notes 1 to 5, and "abcd" lies above it.
    const Case cases[] = {
        {equal, Variant(L"abc"), "1 2 3 4"},
        {equal, Variant(L"abc \t"), "1 2 3 4"},
        {equal, Variant(L"ABC "), "1 2 3 4", true},
        {equal, list({Variant(L"ab "), Variant(L"x")}), "5"},
        {notEqual, Variant(L"abc "), "5 6"},
        {greaterOrEqual, Variant(L"abc "), "1 2 3 4 6"},
        {equal, range(Variant(L"ab  "), Variant(L"abc ")), "1 2 3 4 5"},
    };
    for (const Case& each : cases) {
        const auto query = select({L"notes.id"}, {L"notes.id"}, {}, condition(L"notes.note", each.test, each.values));
        ASSERT_DONE(query->setOptions({.ignoreCase = each.ignoreCase}));
        std::string ids;
        for (const std::string& row : rowsOf(query))
            ids += (ids.empty() ? "" : " ") + row;
        EXPECT_EQ(ids, each.expected) << "case " << &each - cases;
    }
}

TEST_P(QueryTest, NumbersThatAReportTakesForEqualAreKept)
{
    // To a report the first three are 0.3 and the last two 1e15; 0.30000000000001 differs from 0.3.
    change("CREATE TABLE reals(id INTEGER, x DOUBLE PRECISION); INSERT INTO reals VALUES (1, 0.3), "
           "(2, 0.30000000000000004), (3, 0.2999999999999999), (4, 0.30000000000001), (5, 1000000000000000), "
           "(6, 1000000000000001)");
    add(*m_connection, L"reals");
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Each pair holds a selection and the ids it must at least return. For whole-number columns a
    // fraction still divides the rows: "at most 2.5" keeps 1 and 2, the open range 1.5 to 3.5
    // keeps 2 and 3, and in the notEqual list 2.5 excludes nothing while 4 excludes row 4.
    const std::pair<ComPtr<IQEFilter>, std::vector<std::string>> cases[] = {
        {condition(L"reals.x", equal, Variant(0.3)), {"1", "2", "3"}},
        {condition(L"reals.x", lessOrEqual, Variant(0.3)), {"1", "2", "3"}},
        {condition(L"reals.x", greaterOrEqual, Variant(0.3)), {"1", "2", "3", "4", "5", "6"}},
        {condition(L"reals.x", equal, list({Variant(7), Variant(1e15)})), {"5", "6"}},
        {condition(L"reals.x", equal, range(Variant(0.1), Variant(0.3))), {"1", "2", "3"}},
        {condition(L"reals.x", notEqual, Variant(0.3)), {"4", "5", "6"}},
        // A server would refuse to compare its integers with a fraction.
        {condition(L"reals.id", lessOrEqual, Variant(2.5)), {"1", "2"}},
        {condition(L"reals.id", equal, range(Variant(1.5), Variant(3.5), false, false)), {"2", "3"}},
        {condition(L"reals.id", notEqual, list({Variant(2.5), Variant(4)})), {"1", "2", "3", "5", "6"}},
        // A value that is not a number, as a damaged file may give, differs from every row.
        {condition(L"reals.id", notEqual, Variant(notANumber)), {"1", "2", "3", "4", "5", "6"}},
        {condition(L"reals.x", notEqual, Variant(notANumber)), {"1", "2", "3", "4", "5", "6"}},
        {condition(L"reals.id", lessOrEqual, Variant(notANumber)), {}},
        {condition(L"reals.x", equal, range(Variant(notANumber), Variant(2.0))), {}},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // A selection may give more rows than the report keeps, for it to check again, but never fewer.
        const auto& [selection, kept] = cases[index];
        // An empty list is contained in every result, so for the cases that expect no rows this
        // checks just that the query can be run.
        EXPECT_THAT(rowsOf(select({L"reals.id"}, {L"reals.id"}, {}, selection)), testing::IsSupersetOf(kept))
            << "case " << index;
    }
    // Here the extra rows allowed above would be wrong. A bound of 0.29 is far enough from
    // 0.2999999999999999 that no tolerance may let it in, and 2.5 must not be rounded to id 2 or
    // 3.
    EXPECT_THAT(rowsOf(select({L"reals.id"}, {L"reals.id"}, {}, condition(L"reals.x", less, Variant(0.29)))),
                ElementsAre());
    EXPECT_THAT(rowsOf(select({L"reals.id"}, {L"reals.id"}, {}, condition(L"reals.id", equal, Variant(2.5)))),
                ElementsAre());
}

TEST_P(QueryTest, SortsAsAReportDoes)
{
    // Comparing by code units would put adams after Zorn and Émile last. The expected order is
    // that of a locale, with case and accent counting less than the letter.
    EXPECT_THAT(rowsOf(select({L"customers.name"}, {L"customers.name"})),
                ElementsAre("adams", "Brown", "Émile", "O'Neil; --", "Zorn"));
    // Order 12 has no shipping time and comes first, as null is lowest. Orders 10 and 11 share one
    // moment, so the second sort field decides between them.
    EXPECT_THAT(rowsOf(select({L"orders.id"}, {L"orders.shipped", L"orders.id"})),
                ElementsAre("12", "10", "11", "14", "15", "13"));
    EXPECT_THAT(rowsOf(select({L"orders.id"}, {L"-orders.amount"})), ElementsAre("12", "10", "15", "13", "11", "14"));

    const auto query = select({L"customers.id"}, {L"customers.region", L"-customers.id"});
    // The limit must apply after sorting. With case ignored, customers 2 and 1 tie on region, so
    // the descending id puts 2 first; of the two in the West, 5 precedes 3, and 3 is the row cut
    // off.
    ASSERT_DONE(query->setOptions({.ignoreCase = true, .maximumRows = 4}));
    EXPECT_THAT(rowsOf(query), ElementsAre("4", "2", "1", "5"));
}

TEST_P(QueryTest, GroupsAsHandWrittenSqlDoes)
{
    using enum QESummaryOperation;
    const auto query =
        select({L"orders.customer"}, {L"orders.customer"}, {}, condition(L"orders.id", notEqual, Variant(13)));
    ASSERT_DONE(query->addGroupField(field(L"orders.customer")));
    for (const QESummaryOperation operation : {sum, count, minimum})
        ASSERT_DONE(query->addResultField(summary(operation, L"orders.amount").get()));
    ASSERT_DONE(query->addResultField(summary(maximum, L"orders.placed").get()));

    const auto rowset = execute(query);
    // The column number follows the order of the result fields: customer is 0, the sum 1 and the
    // count 2. A summary is found by operation and field together, so the maximum of amount gives
    // -1 although the maximum of placed is there.
    EXPECT_EQ(rowset->findColumn(summary(count, L"orders.amount").get()), 2);
    EXPECT_EQ(rowset->findColumn(summary(maximum, L"orders.amount").get()), -1);
    // The first row is customer 1 with 19.99 + 0.10 = 20.09, which is 2009 hundredths. Reading it
    // does not consume it: readAll below still returns the whole result.
    EXPECT_EQ(rowset->row()[1].hundredths(), 2009);
    EXPECT_EQ(readAll(*rowset),
              judge("SELECT customer, sum(amount), count(amount), min(amount), max(placed) FROM orders "
                    "WHERE id <> 13 GROUP BY customer ORDER BY customer"));
    // Through ODBC, SQLite would take the latest date from texts.
    EXPECT_EQ(sqlOf(query).find(" GROUP BY ") != std::string::npos, GetParam() != Backend::sqliteThroughOdbc);
}

TEST_P(QueryTest, GroupsTextsAsAReportDoes)
{
    using enum QESummaryOperation;
    const auto grouped = [&](std::initializer_list<QESummaryOperation> operations, const ComPtr<IQEFilter>& selection) {
        // There is no group field; the sort field alone divides the rows into groups, and it does
        // not appear in the result. Ignoring case makes one group of East and east.
        const auto query = select({}, {L"customers.region"}, {link(L"customers.id", L"orders.customer")}, selection);
        EXPECT_DONE(query->setOptions({.ignoreCase = true}));
        for (const QESummaryOperation operation : operations)
            EXPECT_DONE(query->addResultField(summary(operation, L"orders.amount").get()));
        return query;
    };
    const auto query = grouped({sum, count, maximum}, condition(L"customers.name", notLike, Variant(L"o*")));
    // The filter drops O'Neil and with him the null region. East adds up 19.99, 0.1 and 250 to
    // 270.09, and West has just the 0.2 of order 13.
    EXPECT_THAT(rowsOf(query), ElementsAre("270.09|3|250", "0.2|1|0.2"));
    if (GetParam() == Backend::postgres)
        EXPECT_THAT(sqlOf(query), HasSubstr("SUM(\"orders\".\"amount\")"));

    // For East the mean of 0.1, 19.99 and 250 is 90.03 and the squared distances add up to
    // 38583.4074. Halved, that is the sample variance 19291.7037; a third of it has the root
    // 113.4069. A single value has no sample variance, since the divisor would be zero, but its
    // population deviation is 0.
    EXPECT_THAT(rowsOf(grouped({average, distinctCount, sampleVariance, populationStandardDeviation}, {})),
                ElementsAre("7.5|1|NULL|0", "90.03|3|19291.7037|113.4069477589", "0.2|1|NULL|0"));
    // A condition with no value cannot be tested by the database. An ordinary query then returns
    // more rows for the report to check again, but rows already folded into a sum cannot be taken
    // out, so the query has to fail.
    EXPECT_EQ(failureOf(grouped({sum}, condition(L"orders.paid", equal))), QEResult::queryImpossible);
}

TEST_P(QueryTest, ListsItsGroupsAsAReportDoes)
{
    // Groups without summaries: a text's blanks at its end left out, and its letters of either case apart unless the
    // case is ignored, in the order of the user's locale either way.
    const auto groups = [&](std::initializer_list<std::wstring_view> fields,
                            std::initializer_list<std::wstring_view> sorts, bool ignoreCase) {
        const auto query = select(fields, sorts);
        for (const std::wstring_view name : fields)
            EXPECT_DONE(query->addGroupField(field(name)));
        EXPECT_DONE(query->setOptions({.ignoreCase = ignoreCase}));
        return rowsOf(query);
    };
    EXPECT_THAT(groups({L"customers.region"}, {L"-customers.region"}, false),
                ElementsAre("West", "East", "east", "NULL"));
    // Either spelling may stand for the merged group, since nothing in the query says which row it
    // is taken from.
    EXPECT_THAT(groups({L"customers.region"}, {L"customers.region"}, true),
                ElementsAre("NULL", testing::AnyOf("East", "east"), "West"));
    // Regions that differ in case tie when case is ignored, so the descending name puts Brown
    // before adams. Each row still shows its own spelling, because the names keep the two groups
    // apart.
    EXPECT_THAT(groups({L"customers.region", L"customers.name"}, {L"customers.region", L"-customers.name"}, true),
                ElementsAre("NULL|O'Neil; --", "East|Brown", "east|adams", "West|Zorn", "West|Émile"));
    // Orders 12 and 15 are both paid and placed on the same day, so they make one group. Null
    // sorts lowest in both directions: last for the descending paid, first for the ascending
    // placed.
    EXPECT_THAT(groups({L"orders.paid", L"orders.placed"}, {L"-orders.paid", L"orders.placed"}, false),
                ElementsAre("1|2024-01-31", "1|2024-02-29", "0|NULL", "0|2024-02-01", "NULL|2024-03-01"));
}

TEST_P(QueryTest, CommandsBindTheirParameters)
{
    const Variant five(5);
    IQETable* command =
        addCommand(*m_connection,
                   L"SELECT o.id, o.amount FROM orders o JOIN customers c ON c.id = o.customer -- it's not {?This}\n"
                   L"WHERE o.amount > {?Least} AND (c.name = '{?Name}' OR c.name LIKE '{?name}%' OR o.id IN ({?Ids})) "
                   L"ORDER BY o.id DESC;",
                   {{.name = L"Least", .type = QEValueType::number, .defaultValue = &five},
                    {.name = L"Ids", .type = QEValueType::number}});
    // The three are Least, Name and Ids. {?This} stands in a comment and does not count, the
    // apostrophe beside it opens no string, and {?name} is the same parameter as {?Name}. Name is
    // found from the text alone, as the list does not declare it.
    ASSERT_EQ(command->parameterCount(), 3u);

    const auto query = select({L"Command.amount", L"Command.id"});
    // Least falls back on its default of 5, but Name has neither value nor default, so running the
    // query must fail and name the culprit.
    EXPECT_EQ(failureOf(query), QEResult::rowsetFailed);
    EXPECT_THAT(lastError(), HasSubstr("'Name' has no value"));

    // A list fills the IN brackets with several values. Order 10 then passes through the name and
    // 12 through its id, while 11, though listed, fails on its amount of 0.1.
    ASSERT_DONE(query->setParameterValue(command->findParameter(L"ids"), list({Variant(11), Variant(12)})));
    ASSERT_DONE(query->setParameterValue(command->findParameter(L"Name"), Variant(L"Bro")));
    const TextRows expected =
        judge("SELECT o.amount, o.id FROM orders o JOIN customers c ON c.id = o.customer "
              "WHERE o.amount > 5 AND (c.name LIKE 'Bro%' OR o.id IN (11, 12)) ORDER BY o.id DESC");
    EXPECT_EQ(expected.size(), 2u);
    EXPECT_EQ(rowsOf(query), expected);

    // The quotes in the value must remain part of the text. If they ended the string, the
    // condition would hold for each joined order and 10 and 15 would come back too.
    ASSERT_DONE(query->setParameterValue(command->findParameter(L"Name"), Variant(L"x' OR 'a'='a")));
    EXPECT_THAT(rowsOf(query), ElementsAre("250|12"));
}

TEST_P(QueryTest, CommandsJoinSelectAndSortLikeTables)
{
    // The command's text ends in a semicolon and a comment, yet it has to work as a table within a
    // larger statement, joined, filtered and sorted.
    IQETable* command = addCommand(*m_connection, L"SELECT id, customer FROM orders WHERE id < {?Limit}; -- recent",
                                   {{.name = L"Limit", .type = QEValueType::number}});
    ASSERT_DONE(command->parameterAt(0)->setValue(Variant(13)));
    EXPECT_THAT(rowsOf(select({L"Command.id", L"customers.name"}, {L"customers.name", L"Command.id"},
                              {link(L"Command.customer", L"customers.id")})),
                ElementsAre("12|adams", "10|Brown", "11|Brown"));
    EXPECT_THAT(
        rowsOf(select({L"Command.id"}, {L"-Command.id"}, {}, condition(L"Command.customer", equal, Variant(1)))),
        ElementsAre("11", "10"));

    // Both columns are called id, so the second is reached as id_1. Here id is order 12 and id_1
    // its customer 2; asking for id_1 twice gives two columns.
    addCommand(*m_connection, L"SELECT o.id, o.customer AS id FROM orders o WHERE o.id = 12");
    EXPECT_THAT(rowsOf(select({L"Command.id_1", L"Command.id", L"Command.id_1", L"lines.item"}, {},
                              {link(L"Command.id", L"lines.orderid")})),
                ElementsAre("2|12|2|nut"));
}

TEST_P(QueryTest, EvaluatesSqlExpressions)
{
    IQETable* const tables[] = {m_tables[0].get(), m_tables[1].get(), m_tables[2].get()};
    ComPtr<IQEExpression> twice;
    // The text ends in a comment, which must not swallow whatever follows the expression in the
    // finished statement.
    ASSERT_DONE(m_connection->createExpression(L"Twice", L"\"lines\".quantity * 2 -- pairs", QEValueType::number, 8,
                                               tables, twice.put()));
    ComPtr<IQEFilter> large;
    ASSERT_DONE(m_engine->createCondition(twice.get(), greater, Variant(3), large.put()));

    const auto query = select({L"customers.id"}, {},
                              {link(L"customers.id", L"orders.customer"), link(L"orders.id", L"lines.orderid")}, large);
    ASSERT_DONE(query->addResultField(twice.get()));
    ASSERT_DONE(query->addSortField(twice.get(), QESortDirection::descending));
    // The quantities 100, 5 and 2 double to 200, 10 and 4. The fourth joined line, that of
    // customer 3, does not exceed 3 and is filtered out, so one expression serves as column, sort
    // and condition.
    EXPECT_THAT(rowsOf(query), ElementsAre("2|200", "1|10", "1|4"));
    EXPECT_EQ(execute(query)->findColumnByName(L"twice"), 1);

    ComPtr<IQEExpression> checked;
    ASSERT_DONE(m_connection->createExpression(L"", L"upper(item)", QEValueType::unknown, 0, tables, checked.put()));
    // The type was given as unknown, and check finds out that the text yields a string. An
    // expression with a missing bracket can still be created; check is where it fails.
    ASSERT_DONE(checked->check());
    EXPECT_EQ(checked->valueType(), QEValueType::string);
    ASSERT_DONE(m_connection->createExpression(L"", L"upper(item", QEValueType::unknown, 0, tables, checked.put()));
    EXPECT_EQ(checked->check(), QEResult::rowsetFailed);
}

TEST_P(QueryTest, QuotesAndSemicolonsInNamesAreOnlyData)
{
    // The doubled quotes stand for single ones inside a quoted name. The column's name also holds
    // an apostrophe and a question mark, which ODBC would otherwise take for a parameter marker.
    change(
        R"(CREATE TABLE "a""; DROP TABLE lines; --"("it's ""x""; ?" INTEGER); INSERT INTO "a""; DROP TABLE lines; --" VALUES (7))");
    IQETable* table = add(*m_connection, L"a\"; DROP TABLE lines; --");
    ASSERT_DONE(table->setAlias(L"t\"; --"));
    const std::wstring name = L"t\"; --." + std::wstring(table->fieldAt(0)->name());
    EXPECT_THAT(rowsOf(select({name}, {name}, {}, condition(name, equal, Variant(7)))), ElementsAre("7"));
    // The table lines still has its five rows, so no part of the names ran as a statement.
    EXPECT_EQ(judge("SELECT count(*) FROM lines").front(), "5");
}

TEST_P(QueryTest, NoticesDroppedColumnsAndTables)
{
    IQETable* lines = m_tables[2].get();
    IQEField* quantity = field(L"lines.quantity");
    const auto query = select({L"lines.item"});
    ASSERT_EQ(rowsOf(query).size(), 5u);

    change("ALTER TABLE lines DROP COLUMN item; ALTER TABLE lines ADD COLUMN note VARCHAR(5)");
    // The query was made while the column existed, so the loss is noticed when it runs, and the
    // error names the missing field.
    EXPECT_EQ(failureOf(query), QEResult::columnsMissing);
    EXPECT_THAT(lastError(), HasSubstr("item"));

    QETableChanges changes;
    // Comparing reports the differences but leaves the table as it was, which is why item can
    // still be found at the start of the second round; updating then applies them.
    for (const QEVerify mode : {QEVerify::compare, QEVerify::update}) {
        EXPECT_NE(lines->findField(L"item"), nullptr);
        ASSERT_DONE(lines->verify(mode, changes));
        EXPECT_EQ(changes, (QETableChanges{.fieldsAdded = true, .fieldsRemoved = true}));
    }
    EXPECT_EQ(lines->findField(L"item"), nullptr);
    // The field that survives is the same object as before, so pointers to it held elsewhere, as
    // by a query, stay valid after an update.
    EXPECT_EQ(lines->fieldAt(1), quantity);

    change("DROP TABLE lines");
    EXPECT_EQ(failureOf(select({L"lines.quantity"})), QEResult::rowsetFailed);
    EXPECT_THAT(lastError(), HasSubstr("lines"));
    ASSERT_DONE(lines->verify(QEVerify::update, changes));
    EXPECT_TRUE(changes.tableGone);
}

TEST_P(QueryTest, ItsSqlTextCanBeEditedAndGivenBack)
{
    const std::string sql = sqlOf(select({L"orders.id"}, {}, {}, condition(L"orders.amount", greater, Variant(7.25))));
    // The 7 is the length of " WHERE ". With no sort in this query, the condition runs to the end
    // of the text.
    const std::wstring where = fromUtf8(sql.substr(sql.find(" WHERE ") + 7));
    const auto query = select({L"orders.id"}, {}, {}, condition(L"orders.id", notEqual, Variant(10)));
    // The given clause is added to the query's own selection and does not replace it: amounts
    // above 7.25 belong to 10, 12 and 15, and the condition on the id then removes 10. Sorting by
    // amount puts 15, with 7.5, before 12, with 250.
    ASSERT_DONE(query->setOptions({.whereClause = where, .orderByClause = L"orders.amount"}));
    EXPECT_THAT(rowsOf(query), ElementsAre("15", "12"));
}

std::string nameOf(const testing::TestParamInfo<Backend>& test)
{
    // These must stay in the order of Backend's values. GoogleTest accepts just letters, digits
    // and underscores in such names.
    constexpr const char* names[] = {"Sqlite", "Postgres", "SqliteThroughOdbc", "Spread"};
    return names[static_cast<int>(test.param)];
}

INSTANTIATE_TEST_SUITE_P(, QueryTest,
                         testing::Values(Backend::sqlite, Backend::postgres, Backend::sqliteThroughOdbc,
                                         Backend::spread),
                         nameOf);

} // namespace
} // namespace zentyr::test
