// A whole report over the command of a development environment's data environment, as its host hands it over
// (tests/harness/DevelopmentHost.h): grouped, summed and printed, on SQLite and on PostgreSQL, every figure by SQL.
#include "database/DBDatabaseDefinition.h"
#include "database/environment/DataEnvironmentCommands.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/DevelopmentHost.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TestReport.h"

#include <functional>

namespace zentyr::test {
namespace {

constexpr char salesTable[] = R"(
    CREATE TABLE sales(id INTEGER, region TEXT, amount NUMERIC(10,2));
    INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30), (4, 'East', 10.75),
                             (5, 'South', 1.5), (6, 'West', 420), (7, 'East', 0.05))";

/// An SQL expression of an amount written as the report writes it, with two decimals.
using AmountText = std::function<std::string(const std::string&)>;

/// The report by SQL: each region in the order of the regions, its orders' amounts in the order of the command, the
/// region's sum below them; last the sum of every amount.
template <class Database>
std::vector<std::string> printedBySql(const Database& database, const AmountText& amount)
{
    std::vector<std::string> words;
    for (const std::string& region : database.rows("SELECT DISTINCT region FROM sales ORDER BY region")) {
        const std::string where = " FROM sales WHERE region = '" + region + "'";
        for (const std::string& each : database.rows("SELECT " + amount("amount") + where + " ORDER BY id")) {
            words.push_back(region);
            words.push_back(each);
        }
        words.push_back(database.rows("SELECT " + amount("sum(amount)") + where).at(0));
    }
    words.push_back(database.rows("SELECT " + amount("sum(amount)") + " FROM sales").at(0));
    return words;
}

/// A new report whose one table is the command "Sales" of the data environment "Shop" on the connection given,
/// with each order's region and amount in its details, grouped on the region with the sum of the amounts in the
/// group's footer and in the report's.
void makeReport(TestReport& report, const std::wstring& connection)
{
    report->setFieldDatabase(nullptr);
    const Variant designer =
        hostDesigner({.name = L"Shop",
                      .connections = {{L"Main", connection}},
                      .commands = {{.name = L"Sales",
                                    .connectionName = L"Main",
                                    .shapeText = L"select id, region, amount from sales order by id"}}});
    ASSERT_EQ(addDataEnvironmentCommand(report->getDatabaseDefinition(), dispatchOf(designer), L"Shop.Sales"), S_OK)
        << errorChainText();
    RDDatabaseFieldDefinition& region = report.column(L"Sales.region");
    RDDatabaseFieldDefinition& amount = report.column(L"Sales.amount");
    RDGroupAreaPair& group = report.addGroup(region);
    const auto at = [](std::int32_t left) { return TwipsRect{left, 0, left + 1440, 220}; };
    report.placeField(report.detail(), region, at(0));
    report.placeField(report.detail(), amount, at(2000));
    report.placeField(report.section(AreaPairKind::group, false, 0), report.addSum(amount, &group), at(2000));
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(amount), at(2000));
}

TEST(DataEnvironmentReport, ACommandOnSqlitePrintsAsSqlGivesIt)
{
    const SqliteFixture data(salesTable);
    ScriptedUser user;
    TestReport report;
    makeReport(report, L"Provider=SQLite;Data Source=" + data.path());
    const std::vector<std::string> expected =
        printedBySql(data, [](const std::string& value) { return "printf('%.2f', " + value + ")"; });
    EXPECT_EQ(printedWords(*report.document), expected);

    // Saved and opened again, the command reads its connection again.
    const std::wstring path = data.folder().file(L"sales.rpt");
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy)) << errorChainText();
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path)) << errorChainText();
    EXPECT_EQ(printedWords(*reopened), expected);
    EXPECT_TRUE(user.messages.empty());
}

TEST(DataEnvironmentReport, ACommandOnPostgresqlPrintsAsTheServerGivesIt)
{
    REQUIRE_POSTGRES();
    const PostgresFixture server(salesTable);
    std::wstring connection = L"Provider=MSDASQL.1;";
    appendConnectionItem(connection, L"DSN", PostgresFixture::dataSource());
    appendConnectionItem(connection, L"Initial Catalog", server.database());
    appendConnectionItem(connection, L"User ID", PostgresFixture::user());
    appendConnectionItem(connection, L"Password", PostgresFixture::password());
    ScriptedUser user;
    TestReport report;
    makeReport(report, connection);
    EXPECT_EQ(printedWords(*report.document),
              printedBySql(server, [](const std::string& value) { return "to_char(" + value + ", 'FM999990.00')"; }));
    EXPECT_TRUE(user.messages.empty());
}

} // namespace
} // namespace zentyr::test
