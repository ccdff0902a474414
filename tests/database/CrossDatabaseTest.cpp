// The report's own query building, against hand-written SQL, on SQLite and on PostgreSQL through ODBC.
#include "database/DBDatabaseDefinition.h"
#include "database/commands/CommandTables.h"
#include "database/query/DSRowsetReader.h"
#include "database/query/QueryBuilder.h"
#include "fields/values/TypedValue.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "records/selection/DSSelectionFilter.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"

#include <climits>

namespace zentyr::test {
namespace {

// The parameter of the suite: each test body runs once for each value.
enum class Backend { sqlite, postgres };

const std::string salesSql = R"(
    CREATE TABLE customers(id INTEGER, name VARCHAR(30), region VARCHAR(10));
    CREATE TABLE orders(id INTEGER, customer INTEGER, amount NUMERIC(10,2));
    CREATE TABLE lines(orderid INTEGER, item VARCHAR(20), quantity INTEGER);
    INSERT INTO customers VALUES (1, 'Brown', 'East'), (2, 'Adams', 'East'), (3, 'Emile', 'West'),
        (4, 'O''Neil; --', 'We''st;'), (5, 'Zorn', 'West');
    INSERT INTO orders VALUES (10, 1, 19.99), (11, 1, 0.10), (12, 2, 250), (13, 3, 0.20), (14, 9, NULL), (15, 4, 7.5);
    CREATE TABLE "odd""; --name"("odd""; col" INTEGER, "it's" VARCHAR(5));
    INSERT INTO "odd""; --name" VALUES (1, 'a'), (2, 'b;''c');
    INSERT INTO lines VALUES (10, 'nut', 5), (10, 'bolt', 2), (12, 'nut', 100), (13, 'washer', 1), (99, 'lost', 1);
)";

// Gets the same rows in two ways and compares them as text: rowsOf goes through the report's query
// builder and reader, judge sends hand-written SQL to the fixture. SetUp fills one of m_file and
// m_server by the parameter, and the rest of the class tells the backend from m_server.
class CrossDatabase : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        std::wstring text;
        if (GetParam() == Backend::postgres) {
            REQUIRE_POSTGRES();
            m_server.emplace(salesSql);
            text = m_server->connectionText();
        } else {
            m_file.emplace(salesSql);
            appendConnectionItem(text, QEPropertyName::dataFile, m_file->path());
        }
        report.definition().setFieldDatabase(nullptr);
        ASSERT_OK(QEPropertyBagRef::create(text, connection));
        // The SQLite case sets no driver and relies on the one that a new bag has. The driver is
        // set before opening, and the tables can be looked up only afterwards.
        if (GetParam() == Backend::postgres)
            ASSERT_OK(connection.setDatabaseDll(QEDriver::odbc));
        ASSERT_OK(connection.openConnection());
        for (const wchar_t* name : {L"customers", L"orders", L"lines"}) {
            QEObjectRef table;
            ASSERT_OK(connection.findTable(name, table));
            ASSERT_OK(database.addTable(table));
        }
    }

    TextRows judge(const std::string& sql) const { return m_server ? m_server->rows(sql) : m_file->rows(sql); }

    // The arguments read from left to right: from is the table whose rows leftOuter keeps, and
    // less means from < to. A failed ASSERT returns from this function, not from the test that
    // called it.
    void link(std::wstring_view from, std::wstring_view to, QEJoin join = QEJoin::inner,
              QELinkComparison comparison = QELinkComparison::equal)
    {
        IQEField* fromField = nullptr;
        IQEField* toField = nullptr;
        ASSERT_OK(database.findField(from, fromField));
        ASSERT_OK(database.findField(to, toField));
        ASSERT_OK(database.createLink(*fromField, *toField, {.join = join, .comparison = comparison}));
    }

    RDDatabaseFieldDefinition& column(std::wstring_view name) { return report.column(name); }

    /// Through the definition's query builder and its rowset reader, in the judge's notation.
    TextRows rowsOf(const QueryRequest& request)
    {
        DBQueryInfo query(database);
        DSRowsetReader reader(database);
        EXPECT_OK(buildDatabaseQuery(request, query));
        // The failure is recorded before the empty result is returned, because an empty result
        // could otherwise equal that of the judge.
        if (const Status status = query.execute(reader); failed(status)) {
            ADD_FAILURE() << "the query failed with " << static_cast<int>(status);
            return {};
        }
        // The first slot holds the presence bits, and field i has its value at (i + 1) * 1024.
        // Three fields lie at 1024, 2048 and 3072 in a record of 4096 bytes. A value must fit its
        // slot, since the next one follows directly.
        constexpr std::uint32_t slot = 1024;
        std::vector<RecordFieldEntry> entries;
        for (const RDFieldDefinition* field : request.resultFields) {
            const auto index = static_cast<std::uint32_t>(entries.size());
            entries.push_back(
                {.field = field, .presenceBit = static_cast<std::uint16_t>(index), .offset = (index + 1) * slot});
        }
        // Comes before the first read. The loop above leaves the type of the entries unset, and
        // cellText goes by it.
        reader.bindFields(entries);
        std::vector<std::byte> record((entries.size() + 1) * slot);
        TextRows rows;
        // After execute the reader already stands on the first row, so a row is read before moving
        // on. A query without rows is at its end at once and gives an empty list.
        for (; !reader.isAtEnd(); ignoreStatus(reader.moveNext())) {
            // Clears the presence bits and texts of the row before, so that a null cannot show up
            // as the previous row's value.
            std::ranges::fill(record, std::byte{});
            EXPECT_OK(reader.readRowIntoRecord(entries, record.data(), nullptr));
            std::string& row = rows.emplace_back();
            // The first entry is known by its address and gets no separator, which gives rows such
            // as Brown|10|bolt.
            for (const RecordFieldEntry& entry : entries)
                row += (&entry == entries.data() ? "" : "|") + cellText(entry, record.data());
        }
        return rows;
    }

    static std::string cellText(const RecordFieldEntry& entry, const std::byte* record)
    {
        // Division and remainder bind tighter than the shift, and the shift tighter than the &.
        // Bit 10 is therefore bit 2 of byte 1, shifted down and masked.
        const bool isPresent =
            (record[entry.presenceBit / CHAR_BIT] >> entry.presenceBit % CHAR_BIT & std::byte{1}) != std::byte{0};
        if (!isPresent)
            return "NULL";
        const std::byte* value = record + entry.offset;
        // The text is read up to its terminating zero.
        if (entry.type == ValueType::string)
            return toUtf8(reinterpret_cast<const wchar_t*>(value));
        // Numbers are held multiplied by a scale, which is divided out to match the judge: an
        // amount of 0.5 is held as 50.
        return numberText(valueToNumber(entry.type, value) / numberScale);
    }

    // Declared before report and connection and so destroyed after them: the database outlives
    // whatever uses it.
    std::optional<SqliteFixture> m_file;
    std::optional<PostgresFixture> m_server;
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEPropertyBagRef connection;
};

TEST_P(CrossDatabase, CutsATextThatIsLongerThanItsFieldBetweenCharacters)
{
    // The field holds four UTF-16 units: a letter and one of the two faces, each of which takes two.
    const std::string sql = "CREATE TABLE notes(note VARCHAR(4)); "
                            "INSERT INTO notes VALUES ('a\xF0\x9F\x98\x80\xF0\x9F\x98\x80')";
    // The text takes 1 + 2 + 2 = 5 units. A cut at four would leave half of the second face, so
    // the letter and one face, three units, are expected.
    m_server ? m_server->execute(sql) : m_file->execute(sql);
    QEObjectRef table;
    ASSERT_OK(connection.findTable(L"notes", table));
    ASSERT_OK(database.addTable(table));
    EXPECT_EQ(rowsOf({.resultFields = {&column(L"notes.note")}}), TextRows{"a\xF0\x9F\x98\x80"});
}

TEST_P(CrossDatabase, JoinsThreeLinkedTables)
{
    // The links are made from the far end, while the judge starts at customers. The order in which
    // they are added must not change the rows.
    link(L"orders.id", L"lines.orderid");
    link(L"customers.id", L"orders.customer");
    auto* name = &column(L"customers.name");
    auto* order = &column(L"orders.id");
    auto* item = &column(L"lines.item");
    // Gives Brown|10|bolt, Brown|10|nut, Adams|12|nut and Emile|13|washer. Rows are compared in
    // order, so both sides sort by the same two columns.
    EXPECT_EQ(rowsOf({.resultFields = {name, order, item}, .sortItems = {{order}, {item}}}),
              judge("SELECT c.name, o.id, l.item FROM customers c JOIN orders o ON c.id = o.customer "
                    "JOIN lines l ON o.id = l.orderid ORDER BY o.id, l.item"));
}

TEST_P(CrossDatabase, KeepsTheRowsOfAnOuterJoin)
{
    link(L"customers.id", L"orders.customer", QEJoin::leftOuter);
    auto* customer = &column(L"customers.id");
    auto* order = &column(L"orders.id");
    // Customer 5 stays as 5|NULL, while order 14, whose customer is not in the table, drops out.
    EXPECT_EQ(rowsOf({.resultFields = {customer, order}, .sortItems = {{customer}, {order}}}),
              judge("SELECT c.id, o.id FROM customers c LEFT OUTER JOIN orders o ON c.id = o.customer "
                    "ORDER BY c.id, o.id"));
}

TEST_P(CrossDatabase, JoinsOfEveryKindAndComparisonKeepTheirRows)
{
    using enum QEJoin;
    using enum QELinkComparison;
    const struct
    {
        QEJoin join;
        QELinkComparison comparison;
        const char* sql;
    } cases[] = {
        {rightOuter, equal, "RIGHT OUTER JOIN orders o ON c.id = o.customer"},
        {fullOuter, equal, "FULL OUTER JOIN orders o ON c.id = o.customer"},
        {inner, notEqual, "JOIN orders o ON c.id <> o.customer"},
        {leftOuter, less, "LEFT OUTER JOIN orders o ON c.id < o.customer"},
        {inner, lessOrEqual, "JOIN orders o ON c.id <= o.customer"},
        {rightOuter, greater, "RIGHT OUTER JOIN orders o ON c.id > o.customer"},
    };
    auto* customer = &column(L"customers.id");
    auto* order = &column(L"orders.id");
    for (const auto& [join, comparison, sql] : cases) {
        // Without this, the link of the round before would still be there beside the new one.
        database.deleteAllLinks();
        link(L"customers.id", L"orders.customer", join, comparison);
        // The databases place nulls differently by default. IS NOT NULL is false for a null, and
        // false sorts before true, so the judge puts nulls first on both, as the report does.
        EXPECT_EQ(rowsOf({.resultFields = {customer, order}, .sortItems = {{customer}, {order}}}),
                  judge(std::string("SELECT c.id, o.id FROM customers c ") + sql +
                        " ORDER BY c.id IS NOT NULL, c.id, o.id IS NOT NULL, o.id"))
            << sql;
    }
}

TEST_P(CrossDatabase, SelectsAsTheSqlDoes)
{
    using enum ConditionOperator;
    link(L"customers.id", L"orders.customer");
    auto& amount = column(L"orders.amount");
    auto& region = column(L"customers.region");
    auto* order = &column(L"orders.id");
    // Field values are given at a hundred times the amount, so 50 and 30000 stand for 0.5 and 300.
    // Orders 10, 12 and 15 fall between them.
    const double low = 50, high = 30000;
    const std::wstring quoted = L"We'st;";
    DSSelectionFilter filter;
    filter.addCondition({&amount, between, {makeFieldValue(amount, &low), makeFieldValue(amount, &high)}});
    EXPECT_EQ(rowsOf({.resultFields = {order}, .sortItems = {{order}}, .selection = &filter}),
              judge("SELECT o.id FROM orders o JOIN customers c ON c.id = o.customer "
                    "WHERE o.amount BETWEEN 0.5 AND 300 ORDER BY o.id"));

    // A filter of its own, since a condition added to the first one would join the range on the
    // amount.
    DSSelectionFilter byRegion;
    byRegion.addCondition({&region, equal, {makeFieldValue(region, quoted.c_str())}});
    // Gives order 15. The region is not among the result fields, so customers must be joined for
    // the condition's sake.
    EXPECT_EQ(rowsOf({.resultFields = {order}, .sortItems = {{order}}, .selection = &byRegion}),
              judge("SELECT o.id FROM orders o JOIN customers c ON c.id = o.customer "
                    "WHERE c.region = 'We''st;' ORDER BY o.id"));
}

TEST_P(CrossDatabase, ComparesTextsAndNullsAsTheReportDoes)
{
    using enum ConditionOperator;
    // Set before the queries are built, as the comparisons and the sort below depend on it.
    report->options().caseSensitiveSQLData = false;
    auto& name = column(L"customers.name");
    auto* id = &column(L"customers.id");
    // The request holds a pointer to the local filter. That works because rowsOf runs the query
    // and copies the rows out before the lambda returns.
    const auto select = [&](ConditionOperator op, const wchar_t* value) {
        DSSelectionFilter filter;
        filter.addCondition({&name, op, {makeFieldValue(name, value)}});
        return rowsOf({.resultFields = {id}, .sortItems = {{id}}, .selection = &filter});
    };
    EXPECT_EQ(select(equal, L"brown"), judge("SELECT id FROM customers WHERE name = 'Brown'"));
    // Tells the two kinds of comparison apart: by character codes each of these names, starting
    // with a capital, would come before b. Without regard to case, Adams alone does.
    EXPECT_EQ(select(less, L"b"), judge("SELECT id FROM customers WHERE name = 'Adams'"));
    EXPECT_EQ(select(startsWith, L"ZO"), judge("SELECT id FROM customers WHERE name = 'Zorn'"));
    EXPECT_EQ(rowsOf({.resultFields = {&name}, .sortItems = {{&name, QESortDirection::descending}}}),
              judge("SELECT name FROM customers ORDER BY lower(name) DESC"));

    // Nulls come first, as the report's own sort has them.
    auto* amount = &column(L"orders.amount");
    EXPECT_EQ(rowsOf({.resultFields = {amount}, .sortItems = {{amount}}}),
              judge("SELECT amount FROM orders ORDER BY amount IS NOT NULL, amount"));
}

TEST_P(CrossDatabase, GroupsOnTheServer)
{
    link(L"customers.id", L"orders.customer");
    auto& amount = column(L"orders.amount");
    auto* customer = &column(L"orders.customer");
    // No requested field belongs to customers, so this use is what brings the table into the join.
    // Without the join, order 14 would add a group for customer 9.
    const FieldUse joinsCustomers(&column(L"customers.name"));
    auto* sum = &report.addSum(amount);
    RDSummaryFieldDefinition* count = nullptr;
    // count is null until this succeeds, and the request below takes the pointer, so a failure has
    // to end the test here.
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = report->getReportAreaPair(), .field = &amount, .operation = SummaryOperation::count}, count));
    ASSERT_TRUE(database.getCapability(Capability::pushDownGrouping));

    DBQueryInfo query(database);
    const QueryRequest request{.resultFields = {customer, sum, count},
                               .sortItems = {{customer}},
                               .groupFields = {customer},
                               .coversDetails = false};
    // Customer 1 has the amounts 19.99 and 0.10, which gives 1|20.09|2.
    EXPECT_EQ(rowsOf(request), judge("SELECT o.customer, sum(o.amount), count(o.amount) FROM orders o "
                                     "JOIN customers c ON c.id = o.customer GROUP BY o.customer ORDER BY o.customer"));
    // rowsOf keeps its query to itself, so the request is built once more to get at the text.
    // Equal rows alone would not show that the server did the grouping.
    ASSERT_OK(buildDatabaseQuery(request, query));
    std::wstring text;
    ASSERT_OK(getQueryText(query, text));
    EXPECT_NE(text.find(L"GROUP BY"), std::wstring::npos) << toUtf8(text);
}

TEST_P(CrossDatabase, RunsACommandWithAParameter)
{
    ScriptedUser user;
    // Queued before the command table is made, so that the answer is ready whenever the prompt
    // comes.
    user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt& prompt) {
        prompt.values[0]->setDiscreteValue(L"We'st;");
        return Status::ok;
    });
    QEObjectRef command;
    // The parameter stands in two places that need different treatment: on its own it must become
    // a whole literal, 'We''st;', while inside the quotes of LIKE just its text goes in, with the
    // quote doubled.
    ASSERT_OK(addCommandTable(database, connection, L"ByRegion",
                              L"SELECT id, name FROM customers WHERE region = {?Region} OR name LIKE '{?Region}%'",
                              command));
    ASSERT_OK(database.addTable(command));
    auto* id = &column(L"ByRegion.id");
    auto* name = &column(L"ByRegion.name");
    // The value matches the region of customer 4. No name starts with it, so the LIKE part adds
    // nothing.
    EXPECT_EQ(rowsOf({.resultFields = {id, name}, .sortItems = {{id}}}),
              judge("SELECT id, name FROM customers WHERE region = 'We''st;' ORDER BY id"));

    // A value of the query's own takes the place of the one that the table was given.
    Variant zorn(L"Zorn");
    // Zorn is no region but does begin a name, so this time the LIKE part finds customer 5. No
    // second answer is queued, as the value comes with the request.
    EXPECT_EQ(rowsOf({.resultFields = {id, name}, .sortItems = {{id}}, .parameters = {{L"Region", zorn}}}),
              judge("SELECT id, name FROM customers WHERE name LIKE 'Zorn%' ORDER BY id"));
}

TEST_P(CrossDatabase, QuotesAndSemicolonsInAliasesAreOnlyData)
{
    // Put into the SQL without quoting, the double quote would end the identifier and the dashes
    // would turn the rest of the line into a comment.
    const std::wstring alias = L"Cust\"'; --";
    ASSERT_OK(database.renameTableAlias(L"customers", alias));
    // Once renamed, the table's fields are looked up under the alias. The judge uses a plain
    // alias, as the name must not affect the rows.
    link(alias + L".id", L"orders.customer");
    auto* name = &column(alias + L".name");
    auto* order = &column(L"orders.id");
    EXPECT_EQ(rowsOf({.resultFields = {name, order}, .sortItems = {{order}}}),
              judge("SELECT c.name, o.id FROM customers c JOIN orders o ON c.id = o.customer ORDER BY o.id"));
}

TEST_P(CrossDatabase, QuotesAndSemicolonsInTableAndColumnNamesAreOnlyData)
{
    QEObjectRef odd;
    // The name is given as it is stored, with a single double quote that C++ escapes. Doubling it
    // for SQL is left to the code under test.
    ASSERT_OK(connection.findTable(L"odd\"; --name", odd));
    ASSERT_OK(database.addTable(odd));
    auto* number = &column(L"odd\"; --name.odd\"; col");
    auto* text = &column(L"odd\"; --name.it's");
    const std::wstring value = L"b;'c";
    DSSelectionFilter filter;
    // The value holds a semicolon and a quote as well, so literals are tested along with
    // identifiers. The one row that matches is 2|b;'c.
    filter.addCondition({text, ConditionOperator::equal, {makeFieldValue(*text, value.c_str())}});
    EXPECT_EQ(rowsOf({.resultFields = {number, text}, .sortItems = {{number}}, .selection = &filter}),
              judge("SELECT \"odd\"\"; col\", \"it's\" FROM \"odd\"\"; --name\" WHERE \"it's\" = 'b;''c'"));
}

// The empty first argument leaves the suite without a prefix, and the lambda supplies the ending,
// as in CrossDatabase.GroupsOnTheServer/sqlite. GoogleTest wants these endings unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, CrossDatabase, testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return info.param == Backend::sqlite ? "sqlite" : "postgres"; });

} // namespace
} // namespace zentyr::test
