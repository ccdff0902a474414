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

        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        std::vector<double> ids;
        walkRecords(*dataSource, [&](DSRecordWindow& window) {
            FieldValueRef value;
            EXPECT_OK(window.getCurrentValue(id, value));
            ids.push_back(valueAsNumber(value).value_or(-1) / 100);
        });
        EXPECT_EQ(ids, data.numbers(std::string("SELECT id FROM orders WHERE ") + each.sql + " ORDER BY id"));

        auto* source = dynamic_cast<DSDataSource*>(dataSource);
        ASSERT_NE(source, nullptr);
        std::wstring text;
        ASSERT_OK(source->getSqlQueryText(text));
        EXPECT_EQ(lowered(text).find(L"where") != std::wstring::npos, each.toServer) << toUtf8(text);
    }
}

} // namespace
} // namespace zentyr::test
