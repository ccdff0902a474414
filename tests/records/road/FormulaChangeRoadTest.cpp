// A record selection that names a formula selects by the formula's new text after that text changes: between two
// prints, live and in a report reopened from a file saved with its data, the records are those that SQL gives for
// the new text.
#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "support/strings/Strings.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

namespace zentyr::test {
namespace {

const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                              "INSERT INTO orders SELECT i, i % 4, (i * 37) % 50 / 4.0 FROM n;";

/// The ids of the records that a print of the document shows.
std::vector<double> printedIds(RDReportDocument& document)
{
    return printedNumbers(document, L"orders.id");
}

void changeFormula(RDReportDocument& document, const wchar_t* text)
{
    RDReportDefinition& report = *document.getReportDefinition();
    RDFormulaFieldDefinition* limit = report.getFieldManager()->findFormulaField(L"Limit");
    ASSERT_NE(limit, nullptr);
    report.setFormulaText(*limit, text, FormulaSyntax::zentyrScript);
}

/// The formula before and after, and the condition on a row that SQL selects by for each.
struct Change
{
    const wchar_t* before;
    const char* sqlBefore;
    const wchar_t* after;
    const char* sqlAfter;
};

const Change changes[] = {
    // A constant formula, computed once before the records are read.
    {L"10", "amount > 10", L"12", "amount > 12"},
    // A formula of each record, computed while the records are read.
    {L"{orders.region} * 3", "amount > region * 3", L"{orders.region} * 2 + 1", "amount > region * 2 + 1"},
};

std::vector<double> selectedIds(const SqliteFixture& data, const char* condition)
{
    return data.numbers(std::string("SELECT id FROM orders WHERE ") + condition + " ORDER BY id");
}

/// Builds the report over the table, selecting by `amount > {@Limit}`, and prints it once.
void buildAndPrint(TestReport& report, const SqliteFixture& data, const Change& change)
{
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.id"));
    report.addFormula(L"Limit", change.before);
    report->setFormulaText(*report->getRecordSelection(), L"{orders.amount} > {@Limit}", FormulaSyntax::zentyrScript);
    EXPECT_EQ(printedIds(*report.document), selectedIds(data, change.sqlBefore));
}

TEST(FormulaChangeRoad, TheSelectionTakesTheFormulasNewTextOnTheNextPrint)
{
    const SqliteFixture data(ordersSql);
    for (const Change& change : changes) {
        SCOPED_TRACE(toUtf8(change.before));
        TestReport report;
        ASSERT_NO_FATAL_FAILURE(buildAndPrint(report, data, change));
        ASSERT_NE(selectedIds(data, change.sqlBefore), selectedIds(data, change.sqlAfter));

        ASSERT_NO_FATAL_FAILURE(changeFormula(*report.document, change.after));
        EXPECT_EQ(printedIds(*report.document), selectedIds(data, change.sqlAfter));
        // And back again, from the records that the second print read.
        ASSERT_NO_FATAL_FAILURE(changeFormula(*report.document, change.before));
        EXPECT_EQ(printedIds(*report.document), selectedIds(data, change.sqlBefore));
    }
}

/// A custom function that the selection calls, through a formula or directly: its new text selects on the next print.
TEST(FormulaChangeRoad, TheSelectionTakesTheNewTextOfACustomFunction)
{
    const SqliteFixture data(ordersSql);
    for (const wchar_t* selection : {L"{orders.amount} > Scaled ({orders.region})", L"{orders.amount} > {@Limit}"}) {
        SCOPED_TRACE(toUtf8(selection));
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.id"));
        RDCustomFunctionFieldDefinition& scaled = report.fields().addCustomFunction(L"Scaled");
        report->setCustomFunctionText(scaled, L"Function (NumberVar n) n * 3", FormulaSyntax::zentyrScript);
        report.addFormula(L"Limit", L"Scaled ({orders.region})");
        report->setFormulaText(*report->getRecordSelection(), selection, FormulaSyntax::zentyrScript);
        EXPECT_EQ(printedIds(*report.document), selectedIds(data, "amount > region * 3"));

        report->setCustomFunctionText(scaled, L"Function (NumberVar n) n * 2 + 1", FormulaSyntax::zentyrScript);
        EXPECT_EQ(printedIds(*report.document), selectedIds(data, "amount > region * 2 + 1"));
    }
}

TEST(FormulaChangeRoad, AReopenedReportSelectsByTheFormulasNewText)
{
    const SqliteFixture data(ordersSql);
    for (const Change& change : changes) {
        SCOPED_TRACE(toUtf8(change.before));
        TempFolder folder;
        const std::wstring path = folder.file(L"orders.rpt");
        {
            TestReport report;
            ASSERT_NO_FATAL_FAILURE(buildAndPrint(report, data, change));
            report.document->setSaveDataWithReport(true);
            ASSERT_OK(report.document->saveDocument(path));
            ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
            report.document->closeDocument();
        }
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
        ASSERT_NO_FATAL_FAILURE(changeFormula(*reopened, change.after));
        EXPECT_EQ(printedIds(*reopened), selectedIds(data, change.sqlAfter));
        reopened->closeDocument();
    }
}

} // namespace
} // namespace zentyr::test
