#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "support/strings/Strings.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

#include <algorithm>
#include <cwctype>

namespace zentyr::test {
namespace {

const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                              "INSERT INTO orders SELECT i, i % 4, (i * 37) % 50 / 4.0 FROM n;";

std::wstring lowered(std::wstring text)
{
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

/// The ids of the records that a print of the report shows, and the text of its query.
struct Printed
{
    std::vector<double> ids;
    std::wstring query;
};

Printed print(TestReport& report, RDFieldDefinition& id)
{
    Printed printed;
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    if (!dataSource)
        return printed;
    EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    walkRecords(*dataSource, [&](DSRecordWindow& window) {
        FieldValueRef value;
        EXPECT_OK(window.getCurrentValue(id, value));
        printed.ids.push_back(valueAsNumber(value).value_or(-1) / 100);
    });
    if (auto* source = dynamic_cast<DSDataSource*>(dataSource))
        EXPECT_OK(source->getSqlQueryText(printed.query));
    return printed;
}

/// The selection goes to the server as far as it can be said there, also for a report of one data-source level,
/// whose records are judged here as well: the server's query has a WHERE, and the records are those that SQL selects.
TEST(PushedSelection, TheServerSelectsWhatItCanAndTheRecordsAreThoseOfTheFormula)
{
    struct Case
    {
        const wchar_t* selection;
        const char* sql;
        bool toServer;
    };
    const Case cases[] = {
        {L"{orders.region} = 1", "region = 1", true},
        {L"{orders.amount} > 10 and {orders.region} <> 2", "amount > 10 AND region <> 2", true},
        {L"{orders.region} = 3 or {orders.amount} < 1", "region = 3 OR amount < 1", true},
        // The server is not asked what it cannot say: the records are judged here alone.
        {L"Remainder ({orders.id}, 7) = 0", "id % 7 = 0", false},
    };
    const SqliteFixture data(ordersSql);
    for (const Case& each : cases) {
        SCOPED_TRACE(toUtf8(each.selection));
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        RDFieldDefinition& id = report.column(L"orders.id");
        report.placeField(report.detail(), id);
        report->setFormulaText(*report->getRecordSelection(), each.selection, FormulaSyntax::zentyrScript);

        const Printed printed = print(report, id);
        EXPECT_EQ(printed.ids, data.numbers(std::string("SELECT id FROM orders WHERE ") + each.sql + " ORDER BY id"));
        EXPECT_EQ(lowered(printed.query).find(L"where") != std::wstring::npos, each.toServer) << toUtf8(printed.query);
    }
}

/// Whatever the server is sent, a print shows the records that the formula selects here: with nulls, texts that
/// differ only in case under either comparison, dates and negations, the records are those of a print that sends
/// nothing.
TEST(PushedSelection, TheRecordsAreTheSameWhetherTheServerSelectsOrNot)
{
    const SqliteFixture data("CREATE TABLE orders(id INTEGER, amount NUMERIC, customer TEXT, placed DATE);"
                             "INSERT INTO orders VALUES (1, 4, 'abc', '2026-01-05'), (2, NULL, 'ABC', '2026-02-01'),"
                             "(3, 7, NULL, NULL), (4, 12, 'Abd', '2026-01-31'), (5, 0, '', '2025-12-31'),"
                             "(6, -3, 'abc ', '2026-03-01'), (7, 7, 'b', '2026-01-01');");
    const wchar_t* selections[] = {
        L"{orders.amount} > 5",
        L"not ({orders.amount} > 5)",
        L"{orders.amount} <> 7",
        L"{orders.customer} = 'abc'",
        L"{orders.customer} in ['abc', 'b']",
        L"{orders.customer} startswith 'ab'",
        L"{orders.customer} >= 'ab' and {orders.customer} < 'b'",
        L"isnull({orders.customer}) or {orders.amount} < 1",
        L"not isnull({orders.placed}) and {orders.placed} < Date(2026, 2, 1)",
        L"{orders.placed} in Date(2026, 1, 1) to Date(2026, 1, 31)",
        L"{orders.amount} in [4, 12] or {orders.customer} like 'A*'",
    };
    for (const bool ignoreCase : {false, true}) {
        for (const wchar_t* selection : selections) {
            SCOPED_TRACE(toUtf8(selection) + (ignoreCase ? " ignoring case" : ""));
            std::vector<double> ids[2];
            for (const bool toServer : {true, false}) {
                TestReport report;
                addSqliteTable(report.definition(), data, L"orders");
                RDFieldDefinition& id = report.column(L"orders.id");
                report.placeField(report.detail(), id);
                report->setCaseInsensitiveCompare(ignoreCase);
                report->options().useIndexForSpeed = toServer;
                report->setFormulaText(*report->getRecordSelection(), selection, FormulaSyntax::zentyrScript);
                ids[toServer] = print(report, id).ids;
            }
            EXPECT_EQ(ids[true], ids[false]);
        }
    }
}

} // namespace
} // namespace zentyr::test
