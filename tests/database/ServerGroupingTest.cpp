// A report's group totals are the same whether the server groups its records or the report does, also where a table
// that only the details use multiplies the rows.
#include "document/ReportSavedData.h"
#include "fields/values/TypedValue.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <functional>
#include <map>
#include <optional>

namespace zentyr::test {
namespace {

// Order 4 has no lines, and the others one to three.
const std::string salesSql = R"(
    CREATE TABLE orders(id INTEGER, region INTEGER, customer VARCHAR(10), amount NUMERIC);
    CREATE TABLE lines(orderid INTEGER, item VARCHAR(10));
    INSERT INTO orders VALUES (1, 1, 'b', 10), (2, 1, 'a', 20), (3, 2, 'a', 5), (4, 2, 'a', 7), (5, 3, 'c', 1),
        (6, 1, 'b', 4);
    INSERT INTO lines VALUES (1, 'nut'), (1, 'bolt'), (2, 'nut'), (3, 'nut'), (3, 'bolt'), (3, 'washer'), (5, 'pin');
)";

// Gives no number for an empty reference, a failed read or a value without bytes; the order of the
// conditions keeps a null reference from being called. The number is scaled as the field stores
// it: an amount of 10 comes out as 1000, which is why the SQL of the tests multiplies by 100 and
// region numbers are divided by numberScale.
std::optional<double> numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

// Copies the text, so the result stays valid when the caller reuses the reference. The cast
// assumes a string value: the type is not checked, so use it for text fields only.
std::wstring textOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return {};
    return static_cast<const wchar_t*>(bytes);
}

enum class Backend { sqlite, postgres };

// Runs the same reports over the same rows on SQLite and on PostgreSQL. The expected numbers come
// from plain SQL through judge, the report's own from walkRecords, so the two sides share the data
// but not the way of grouping.
class ServerGrouping : public testing::TestWithParam<Backend>
{
protected:
    // The helpers below look at whether `m_server` holds a value, not at the parameter, so this is
    // the one place that decides which database a test uses.
    void SetUp() override
    {
        if (GetParam() == Backend::postgres) {
            REQUIRE_POSTGRES();
            m_server.emplace(salesSql);
        }
    }

    double judge(const std::string& sql) const
    {
        // Takes the first column text of the first row from the server. `at` throws if the query
        // gave no row, so a mistaken query cannot pass as zero.
        return m_server ? std::stod(m_server->rows(sql).at(0)) : m_data.number(sql);
    }

    /// Both tables, on one connection; or each on a connection of its own to the same database, as a script adds
    /// them one by one.
    void addTables(TestReport& report, bool connectionEach = false)
    {
        if (connectionEach) {
            report.definition().setFieldDatabase(nullptr);
            std::wstring text;
            // The connection text for SQLite; with a server its own connection text is used
            // instead.
            appendConnectionItem(text, QEPropertyName::dataFile, m_data.path());
            for (QEObjectRef* table : {&m_orders, &m_lines}) {
                // Declared inside the loop, so each table gets a property bag and an open
                // connection of its own. In the branch for the shared connection it stands before
                // the loop, and both tables are found through the same one.
                QEPropertyBagRef connection;
                ASSERT_OK(QEPropertyBagRef::create(m_server ? m_server->connectionText() : text, connection));
                if (m_server)
                    ASSERT_OK(connection.setDatabaseDll(QEDriver::odbc));
                ASSERT_OK(connection.openConnection());
                // Tells the two members apart by address, so one loop can fill both.
                ASSERT_OK(connection.findTable(table == &m_orders ? L"orders" : L"lines", *table));
                ASSERT_OK(report->getDatabaseDefinition()->addTable(*table));
            }
            return;
        }
        if (!m_server) {
            m_orders = addSqliteTable(report.definition(), m_data, L"orders");
            m_lines = addSqliteTable(report.definition(), m_data, L"lines");
            return;
        }
        report.definition().setFieldDatabase(nullptr);
        QEPropertyBagRef connection;
        ASSERT_OK(QEPropertyBagRef::create(m_server->connectionText(), connection));
        // The driver is chosen before the connection is opened, as in the branch with a connection
        // each.
        ASSERT_OK(connection.setDatabaseDll(QEDriver::odbc));
        ASSERT_OK(connection.openConnection());
        DBDatabaseDefinition& database = *report->getDatabaseDefinition();
        for (QEObjectRef* table : {&m_orders, &m_lines}) {
            ASSERT_OK(connection.findTable(table == &m_orders ? L"orders" : L"lines", *table));
            ASSERT_OK(database.addTable(*table));
        }
    }

    /// Details that show `field`, hidden for drill-down.
    static void hideDetails(TestReport& report, RDFieldDefinition& field)
    {
        // The field stays placed although its areas are hidden, so the details still use its
        // table. That is how a table can matter to the records without being shown.
        report.placeField(report.detail(), field);
        for (RDArea* area : {report->getDetailArea()->getHeaderArea(), report->getDetailArea()->getFooterArea()})
            area->getOptions().showArea = false;
    }

    /// Reads the report's records as a print does, and calls `visit` at each; gives their number.
    static int walkRecords(TestReport& report, const std::function<void(DSRecordWindow&)>& visit)
    {
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource)) << errorChainText();
        // Without a data source there is nothing to walk; the 0 also fails the callers' record
        // counts.
        if (!dataSource)
            return 0;
        // The order matters: look for changes to the report first, then start the reading, and
        // only then open a window on the source.
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {})) << errorChainText();
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false)) << errorChainText();
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true)) << errorChainText();
        int records = 0;
        // An ASSERT inside `visit` leaves only the visitor, so the loop itself has to stop on a
        // fatal failure. The limit of 100, far above the 7 rows that the data can give here, ends
        // a walk that never reaches the end.
        for (; !window->isEndOfData() && records < 100 && !HasFatalFailure(); ++records) {
            visit(*window);
            EXPECT_OK(window->moveNext(nullptr, false, 0));
        }
        return records;
    }

    SqliteFixture m_data{salesSql};
    std::optional<PostgresFixture> m_server;
    // Filled again by each addTables call, so they belong to the report that was built last.
    QEObjectRef m_orders;
    QEObjectRef m_lines;
};

TEST_P(ServerGrouping, JoinsTheTablesOfTheDetailsAsTheReportDoes)
{
    std::map<int, double> expected;
    for (const int region : {1, 2, 3}) {
        // The join repeats an order's amount for each of its lines. Region 1 gives 10 + 10 + 20 =
        // 40, so 4000 is expected; order 6 has no lines and drops out. Region 2 gives 3 × 5 = 15
        // and region 3 gives 1. Summing the orders alone would give 34 for region 1, so a query
        // that left out the details' table would be noticed.
        expected[region] = judge("SELECT sum(o.amount) * 100 FROM orders o JOIN lines l ON l.orderid = o.id "
                                 "WHERE o.region = " +
                                 std::to_string(region));
    }
    // The first element is spelled as a pair to fix the list's type, so the others can be plain
    // braces. A connection each is tried only with grouping on the server.
    for (const auto& [onServer, connectionEach] : {std::pair(false, false), {true, false}, {true, true}}) {
        SCOPED_TRACE(onServer ? (connectionEach ? "on the server, a connection each" : "on the server") : "here");
        TestReport report;
        addTables(report, connectionEach);
        DBDatabaseDefinition& database = *report->getDatabaseDefinition();
        ASSERT_OK(database.createLink(*m_orders->findField(L"id"), *m_lines->findField(L"orderid")));

        RDDatabaseFieldDefinition& region = report.column(L"orders.region");
        // The only use of the lines table besides the link: no group or sum refers to it.
        hideDetails(report, report.column(L"lines.item"));
        RDGroupAreaPair& byRegion = report.addGroup(region);
        RDSummaryFieldDefinition& total = report.addSum(report.column(L"orders.amount"), &byRegion);
        report.placeField(report.section(AreaPairKind::group, false, 0), total);
        report->setPerformGroupingOnServer(onServer);

        std::map<int, double> totals;
        const int records = walkRecords(report, [&](DSRecordWindow& window) {
            FieldValueRef value;
            ASSERT_OK(window.getCurrentValue(region, value));
            // Undoes the scaling to get the plain region number as the key, for example 300 / 100
            // = 3.
            const int regionValue = static_cast<int>(numberOf(value).value_or(0) / numberScale);
            ASSERT_OK(window.getCurrentValue(total, value));
            // Without grouping on the server a region is visited once for each joined line, and
            // the same total is written again. A missing total becomes -1, which equals none of
            // the expected sums.
            totals[regionValue] = numberOf(value).value_or(-1);
        });
        EXPECT_EQ(totals, expected);
        // One row a region, or one a line of an order.
        EXPECT_EQ(records, onServer ? 3 : 7);
    }
}

TEST_P(ServerGrouping, GroupsTwoLevelsWithTheServersSums)
{
    std::map<std::pair<int, std::wstring>, double> expected;
    for (const auto& [region, customer] :
         std::initializer_list<std::pair<int, std::wstring>>{{1, L"a"}, {1, L"b"}, {2, L"a"}, {3, L"c"}}) {
        // The amounts are 20 for region 1 and customer a, 10 + 4 = 14 for b, 5 + 7 = 12 for region
        // 2 and 1 for region 3, each times 100. Customer a occurs in two regions, so grouping by
        // customer alone would give wrong sums.
        expected[{region, customer}] =
            judge("SELECT sum(amount) * 100 FROM orders WHERE region = " + std::to_string(region) +
                  " AND customer = '" + toUtf8(customer) + "'");
    }
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "on the server" : "here");
        TestReport report;
        // Adds both tables, but the lines are neither linked nor used here. The 6 records without
        // server grouping show that they do not multiply the orders.
        addTables(report);
        RDDatabaseFieldDefinition& region = report.column(L"orders.region");
        RDDatabaseFieldDefinition& customer = report.column(L"orders.customer");
        hideDetails(report, report.column(L"orders.id"));
        // The order of the calls sets the levels: the region becomes the outer group 0 and the
        // customer the inner group 1, and the section indexes below rely on it.
        report.addGroup(region);
        RDGroupAreaPair& byCustomer = report.addGroup(customer);
        report.placeField(report.section(AreaPairKind::group, true, 0), region);
        report.placeField(report.section(AreaPairKind::group, true, 1), customer);
        RDSummaryFieldDefinition& total = report.addSum(report.column(L"orders.amount"), &byCustomer);
        report.placeField(report.section(AreaPairKind::group, false, 1), total);
        report->setPerformGroupingOnServer(onServer);

        std::map<std::pair<int, std::wstring>, double> totals;
        const int records = walkRecords(report, [&](DSRecordWindow& window) {
            FieldValueRef value;
            ASSERT_OK(window.getCurrentValue(region, value));
            const int regionValue = static_cast<int>(numberOf(value).value_or(0) / numberScale);
            ASSERT_OK(window.getCurrentValue(customer, value));
            // Copied at once, because the next read reuses `value` for the total.
            const std::wstring customerValue = textOf(value);
            ASSERT_OK(window.getCurrentValue(total, value));
            totals[{regionValue, customerValue}] = numberOf(value).value_or(-1);
        });
        EXPECT_EQ(totals, expected);
        // The server sends one row a customer of a region, not one an order.
        EXPECT_EQ(records, onServer ? 4 : 6);
    }
}

// An outer level's summaries that no inner level has are gathered from the inner groups' rows, for which the server
// computes them too: counts and sums add up, maximums and minimums keep the extreme. The report's own total as well.
TEST_P(ServerGrouping, GathersTheOuterLevelsFromTheInnerGroups)
{
    // Both the expected lists and the report's summaries are built in this order, so their values
    // can be compared position by position.
    constexpr std::pair<SummaryOperation, const char*> operations[] = {
        {SummaryOperation::count, "count"},
        {SummaryOperation::sum, "sum"},
        {SummaryOperation::maximum, "max"},
        {SummaryOperation::minimum, "min"},
    };
    std::map<int, std::vector<double>> expected;
    // 0 is no region of the data and stands for the whole report, without a WHERE. Region 1 has
    // count 3, sum 34, maximum 20 and minimum 4; the report has 6, 47, 20 and 1, all times 100,
    // the counts too.
    for (const int region : {0, 1, 2, 3}) {
        const std::string where = region == 0 ? "" : " WHERE region = " + std::to_string(region);
        for (const auto& [operation, function] : operations)
            expected[region].push_back(judge("SELECT " + std::string(function) + "(amount) * 100 FROM orders" + where));
    }
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "on the server" : "here");
        TestReport report;
        addTables(report);
        RDDatabaseFieldDefinition& region = report.column(L"orders.region");
        RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
        hideDetails(report, report.column(L"orders.id"));
        RDGroupAreaPair& byRegion = report.addGroup(region);
        RDGroupAreaPair& byCustomer = report.addGroup(report.column(L"orders.customer"));
        report.placeField(report.section(AreaPairKind::group, true, 0), region);
        // Only the sum has a summary of the customers to be had from.
        report.placeField(report.section(AreaPairKind::group, false, 1), report.addSum(amount, &byCustomer));
        // Keyed by level, not by region: 1 holds the region group's summaries and 0 the report's.
        std::map<int, std::vector<RDSummaryFieldDefinition*>> summaries;
        for (const auto& [operation, function] : operations) {
            // The cast brings both pointers to the common base type, which the braced list needs.
            // On the server, region 1 has a row for customer a and one for b: counts 1 + 2 = 3,
            // sums 20 + 14 = 34, the larger of 20 and 10, and the smaller of 20 and 4.
            for (RDAreaPair* pair : {static_cast<RDAreaPair*>(&byRegion), report->getReportAreaPair()}) {
                RDSummaryFieldDefinition* summary = nullptr;
                ASSERT_OK(report.fields().getSummaryField({.areaPair = pair, .field = &amount, .operation = operation},
                                                          summary));
                const bool ofRegion = pair == &byRegion;
                report.placeField(ofRegion ? report.section(AreaPairKind::group, false, 0)
                                           : report.section(AreaPairKind::report, false),
                                  *summary);
                summaries[ofRegion ? 1 : 0].push_back(summary);
            }
        }
        report->setPerformGroupingOnServer(onServer);

        std::map<int, std::vector<double>> totals;
        const auto valuesOf = [&](DSRecordWindow& window, int level) {
            std::vector<double> values;
            for (RDSummaryFieldDefinition* summary : summaries[level]) {
                FieldValueRef value;
                // An EXPECT, because googletest's ASSERT needs a function that returns nothing and
                // this one returns the values. A failed read still adds an entry, so the positions
                // stay aligned.
                EXPECT_OK(window.getCurrentValue(*summary, value)) << errorChainText();
                values.push_back(numberOf(value).value_or(-1));
            }
            return values;
        };
        const int records = walkRecords(report, [&](DSRecordWindow& window) {
            FieldValueRef value;
            ASSERT_OK(window.getCurrentValue(region, value));
            totals[static_cast<int>(numberOf(value).value_or(0) / numberScale)] = valuesOf(window, 1);
            // Written again at every record; the report's total must not depend on which record is
            // current, and the last one read is compared.
            totals[0] = valuesOf(window, 0);
        });
        EXPECT_EQ(totals, expected);
        EXPECT_EQ(records, onServer ? 4 : 6);
    }
}

// A host tells from the report's query whether the server groups it: a query of the groups has a GROUP BY, or, where
// the groups show nothing but their own fields, SQLite is asked for the distinct rows; one of the details has neither.
// Two levels, and an outer sum that only the inner groups' rows give.
TEST_P(ServerGrouping, TheQueryTellsAHostWhetherTheServerGroups)
{
    for (const bool withSums : {true, false}) {
        for (const bool onServer : {false, true}) {
            SCOPED_TRACE(std::string(withSums ? "with sums" : "the groups alone") +
                         (onServer ? ", on the server" : ""));
            TestReport report;
            addTables(report);
            hideDetails(report, report.column(L"orders.id"));
            RDGroupAreaPair& byRegion = report.addGroup(report.column(L"orders.region"));
            RDGroupAreaPair& byCustomer = report.addGroup(report.column(L"orders.customer"));
            report.placeField(report.section(AreaPairKind::group, true, 0), report.column(L"orders.region"));
            report.placeField(report.section(AreaPairKind::group, true, 1), report.column(L"orders.customer"));
            // Without sums the groups show nothing but their own fields, which is the case where
            // distinct rows are enough.
            if (withSums) {
                for (RDGroupAreaPair* group : {&byCustomer, &byRegion}) {
                    // The inner group comes first in the list, so the section index is worked out
                    // from the group and not from the position in the loop.
                    report.placeField(report.section(AreaPairKind::group, false, group == &byRegion ? 0 : 1),
                                      report.addSum(report.column(L"orders.amount"), group));
                }
            }
            report->setPerformGroupingOnServer(onServer);

            // One row a customer of a region, or one an order.
            EXPECT_EQ(walkRecords(report, [](DSRecordWindow&) {}), onServer ? 4 : 6);
            // Asks the manager with parameters built from the same document as in walkRecords,
            // after the records have been read.
            DSDataSourceBase* dataSource = nullptr;
            ASSERT_OK(report.document->savedData().manager().getDataSource(
                DSDataSourceParameters(report.document.get()), dataSource));
            // The query text is asked of DSDataSource, while the manager hands out the base type.
            auto* source = dynamic_cast<DSDataSource*>(dataSource);
            ASSERT_TRUE(source);
            std::wstring text;
            ASSERT_OK(source->getSqlQueryText(text)) << errorChainText();
            // True only on SQLite without sums. PostgreSQL gets a GROUP BY in that case too, and
            // with sums both do.
            const bool distinctRows = !withSums && !m_server;
            // The two checks cover all combinations: on the server exactly one of the forms is
            // expected, and without server grouping neither. The query text is printed when a
            // check fails.
            EXPECT_EQ(text.find(L" GROUP BY ") != std::wstring::npos, onServer && !distinctRows) << toUtf8(text);
            EXPECT_EQ(text.starts_with(L"SELECT DISTINCT "), onServer && distinctRows) << toUtf8(text);
        }
    }
}

// The empty first argument leaves out the instance prefix, and the function replaces the
// parameter's index by a name, so a test is called by its name followed by /sqlite or /postgres.
INSTANTIATE_TEST_SUITE_P(, ServerGrouping, testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return info.param == Backend::sqlite ? "sqlite" : "postgres"; });

} // namespace
} // namespace zentyr::test
