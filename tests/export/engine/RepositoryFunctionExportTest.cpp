// A custom function that a report uses, shared through a repository file with another user: the other user's process
// changes it there, and the report prints with the change once it refreshes its linked functions, and not before.
// Every figure is judged by SQL.
#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "model/RDReportDefinition.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/OtherProcess.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// What the changing process is told.
constexpr wchar_t sharedFileVariable[] = L"ZENTYR_TEST_REPOSITORY";
constexpr DWORD changerTimeLimitMs = 120'000;
constexpr std::int32_t pdfFormat = 31;

constexpr wchar_t functionName[] = L"Markup";
constexpr wchar_t firstText[] = L"function (numberVar x) x * 1.5";
constexpr wchar_t changedText[] = L"function (numberVar x) x * 2 + 1";

/// Each order's region, amount and marked-up amount in the order of the table, and the sum of the marked-up
/// amounts, with the markup that SQL is given.
std::vector<std::string> printedBySql(const SqliteFixture& data, const std::string& markup)
{
    return data.rows("SELECT word FROM (SELECT 0 AS part, rowid AS r, 0 AS w, Region AS word FROM Orders"
                     " UNION ALL SELECT 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                     " UNION ALL SELECT 0, rowid, 2, printf('%.2f', " +
                     markup + ") FROM Orders UNION ALL SELECT 1, 0, 0, printf('%.2f', TOTAL(" + markup +
                     ")) FROM Orders) ORDER BY part, r, w");
}

/// A report over the orders that gives each order's region, amount and marked-up amount, and the sum of the
/// marked-up amounts; its markup, a custom function, is stored in the repository. The function, linked.
RDCustomFunctionFieldDefinition& makePricedReport(TestReport& report, const SqliteFixture& data)
{
    addSqliteTable(report.definition(), data, L"Orders");
    RDCustomFunctionFieldDefinition& markup = report.fields().addCustomFunction(functionName);
    markup.setText(firstText, FormulaSyntax::zentyrScript);
    RDFormulaFieldDefinition& priced = report.addFormula(L"Priced", L"Markup({Orders.Amount})");
    const auto at = [](std::int32_t left) { return TwipsRect{left, 0, left + 1440, 220}; };
    report.placeField(report.detail(), report.column(L"Orders.Region"), at(0));
    report.placeField(report.detail(), report.column(L"Orders.Amount"), at(2000));
    report.placeField(report.detail(), priced, at(4000));
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(priced), at(4000));
    RDCustomFunctionRepository client(report->getDatabaseDefinition());
    EXPECT_OK(client.addCustomFunction(client.getDefaultRepositoryKey(), markup));
    return markup;
}

// The other user, in a process of its own: fetches the function into a report of its own, changes it there and
// stores it again.
TEST(RepositoryFunctionChanger, DISABLED_StoresTheChangedMarkup)
{
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, environmentText(sharedFileVariable)));
    TestReport other;
    {
        RDCustomFunctionRepository client(other->getDatabaseDefinition());
        const std::wstring key = client.getDefaultRepositoryKey();
        ASSERT_FALSE(key.empty());
        RDCustomFunctionFieldDefinition* fetched = nullptr;
        std::unique_ptr<RDCustomFunctionFieldDefinition> none;
        ASSERT_OK(client.fetchCustomFunction(other.fields(), key, functionName, fetched, none, false));
        ASSERT_TRUE(fetched);
        ASSERT_EQ(fetched->getText(), firstText);
        other->setCustomFunctionText(*fetched, changedText, FormulaSyntax::zentyrScript);
        ASSERT_OK(client.addCustomFunction(key, *fetched));
    }
    // The client has let its session go.
    releaseRepositorySession();
}

TEST(RepositoryFunctionExport, AFunctionChangedByAnotherProcessPrintsChangedOnceTheReportRefreshesIt)
{
    TempFolder folder;
    const std::wstring repository = folder.file(L"shared.repository");
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, repository));
    const SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                             "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('East', 100), ('West', 0.5),"
                             " ('North', 41);");
    TestReport report;
    RDCustomFunctionFieldDefinition& markup = makePricedReport(report, data);
    ASSERT_TRUE(markup.getInfo().isLinkedToRepository()) << errorChainText();
    const std::vector<std::string> before = printedBySql(data, "Amount * 1.5");
    EXPECT_EQ(printedWords(*report.document), before);

    SetEnvironmentVariableW(sharedFileVariable, repository.c_str());
    ASSERT_EQ(runTestProcess(L"RepositoryFunctionChanger.DISABLED_StoresTheChangedMarkup", changerTimeLimitMs), 0u)
        << "the other process could not store its change";

    // The report keeps its own copy until it refreshes.
    EXPECT_EQ(markup.getText(), firstText);
    EXPECT_EQ(printedWords(*report.document), before);

    report.document->setModified(false);
    ASSERT_OK(report.fields().refreshRepositoryCustomFunctions()) << errorChainText();
    EXPECT_EQ(markup.getText(), changedText);
    EXPECT_TRUE(report.document->isModified());
    const std::vector<std::string> after = printedBySql(data, "Amount * 2 + 1");
    EXPECT_EQ(printedWords(*report.document), after);

    // Saved and opened again, it prints the change.
    const std::wstring path = folder.file(L"priced.rpt");
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path)) << errorChainText();
    EXPECT_EQ(printedWords(*reopened), after);
    releaseRepositorySession();
}

// What another user does to the function that the report cannot use: a change that its formula no longer compiles
// with refuses the print; a function gone from the repository fails the refresh and leaves the report as it was.
TEST(RepositoryFunctionExport, AFunctionBrokenOrDeletedElsewhereRefusesThePrintOrIsKept)
{
    TempFolder folder;
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"shared.repository")));
    const SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                             "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3);");
    TestReport report;
    RDCustomFunctionFieldDefinition& markup = makePricedReport(report, data);
    ASSERT_TRUE(markup.getInfo().isLinkedToRepository()) << errorChainText();
    const std::vector<std::string> before = printedBySql(data, "Amount * 1.5");
    EXPECT_EQ(printedWords(*report.document), before);

    TestReport other;
    {
        RDCustomFunctionRepository client(other->getDatabaseDefinition());
        const std::wstring key = client.getDefaultRepositoryKey();
        RDCustomFunctionFieldDefinition* fetched = nullptr;
        std::unique_ptr<RDCustomFunctionFieldDefinition> none;
        ASSERT_OK(client.fetchCustomFunction(other.fields(), key, functionName, fetched, none, false));
        other->setCustomFunctionText(*fetched, L"function (stringVar x) x + \"!\"", FormulaSyntax::zentyrScript);
        ASSERT_OK(client.addCustomFunction(key, *fetched));
    }
    ASSERT_OK(report.fields().refreshRepositoryCustomFunctions()) << errorChainText();
    EXPECT_EQ(markup.getText(), L"function (stringVar x) x + \"!\"");
    EXPECT_TRUE(FAILED(exportReportResult(*report.document, pdfFormat, folder.file(L"broken.pdf"))))
        << "a formula that no longer compiles prints nothing";

    {
        RDCustomFunctionRepository client(other->getDatabaseDefinition());
        ASSERT_OK(client.deleteCustomFunction(client.getDefaultRepositoryKey(), functionName));
    }
    report->setCustomFunctionText(markup, firstText, FormulaSyntax::zentyrScript);
    EXPECT_FALSE(succeeded(report.fields().refreshRepositoryCustomFunctions()));
    EXPECT_EQ(markup.getText(), firstText);
    EXPECT_EQ(printedWords(*report.document), before);
    releaseRepositorySession();
}

} // namespace
} // namespace zentyr::test
