// Show SQL Query, driven by control id through the desktop's user: the text that the edit shows is the query that
// SQLite runs for the report's selection, its line ends are the edit control's, an edit of it changes nothing, and
// Reset drops the clauses that the user set by hand and shows the query built without them.
#include "database/DBDatabaseDefinition.h"
#include "designer/interfaces/ReportSqlQuery.h"
#include "designer/interfaces/ShowSqlQueryPrompt.h"
#include "document/RDReportDocument.h"
#include "support/strings/Strings.h"
#include "support/system/Utf8.h"
#include "support/user/DesktopUser.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/StatusChecks.h"
#include "tests/ui/DialogDriver.h"
#include "ui/location/LocationDialogIds.h"
#include "ui/location/VShowSQLQueryDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

std::wstring editText(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, showSqlQueryEdit);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool resetEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, showSqlQueryResetButton)) != FALSE;
}

/// The query engine compares a value of the report as the number that a rowset gives for it: for SQLite, the value as
/// a real.
void asReal(sqlite3_context* context, int, sqlite3_value** values)
{
    sqlite3_result_double(context, sqlite3_value_double(values[0]));
}

std::vector<double> sorted(std::vector<double> numbers)
{
    std::ranges::sort(numbers);
    return numbers;
}

class ShowSqlQueryDialogRun : public testing::Test
{
protected:
    ShowSqlQueryDialogRun()
    {
        EXPECT_EQ(sqlite3_create_function(orders.data.handle(), "report_number", 1, SQLITE_UTF8, nullptr, &asReal,
                                          nullptr, nullptr),
                  SQLITE_OK);
        before = installUserInterface(&desktop);
        installShowSqlQueryDialog(true);
        report->setFormulaText(*report->getRecordSelection(), L"{orders.amount} > 15", FormulaSyntax::zentyrScript);
        report.document->setModified(false);
    }
    ~ShowSqlQueryDialogRun() override
    {
        installShowSqlQueryDialog(false);
        installUserInterface(before);
    }

    DBDatabaseDefinition& database() { return *report->getDatabaseDefinition(); }

    DesktopUser desktop;
    UserInterface* before = nullptr;
    test::OrdersReport orders{20};
    test::TestReport& report = orders.report;
    DialogDriver driver;
};

TEST_F(ShowSqlQueryDialogRun, ItShowsTheReportsQueryAndAnEditOfItChangesNothing)
{
    std::wstring shown;
    bool resetAtFirst = true;
    driver.then([&](HWND dialog) {
        shown = editText(dialog);
        resetAtFirst = resetEnabled(dialog);
        DialogDriver::setText(dialog, showSqlQueryEdit, L"SELECT 1");
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    EXPECT_OK(showQueryOfReport(*report.document, nullptr));
    ASSERT_EQ(driver.stepsRun(), 1U);

    EXPECT_EQ(sorted(orders.data.numbers(toUtf8(shown))),
              orders.data.numbers("SELECT id FROM orders WHERE amount > 15 ORDER BY id"))
        << toUtf8(shown);
    EXPECT_TRUE(shown.ends_with(L"\r\n\r\n")) << "each statement is followed by an empty line";
    EXPECT_FALSE(resetAtFirst) << "no clause was set by hand";
    EXPECT_FALSE(report.document->isModified());
    EXPECT_TRUE(std::ranges::none_of(database().queryOptions().clauses, [](const EditedClause& clause) {
        return clause.isEdited;
    })) << "what was typed is not taken as the user's query";
}

TEST_F(ShowSqlQueryDialogRun, ResetDropsTheClausesSetByHandAndShowsTheQueryWithoutThem)
{
    // The user's WHERE clause in place of the engine's: the query then selects fewer orders.
    std::wstring engines;
    driver.then([&](HWND dialog) {
        engines = editText(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_OK(showQueryOfReport(*report.document, nullptr));
    std::wstring edited = engines;
    ASSERT_EQ(replaceAll(edited, L"> 15", L"> 21"), 1U) << toUtf8(engines);
    database().overrideQuery(edited.substr(0, edited.find(L"\r\n")), engines.substr(0, engines.find(L"\r\n")));

    std::wstring withOverride, afterReset;
    bool resetAtFirst = false, resetAfter = true;
    DialogDriver again;
    again.then([&](HWND dialog) {
        withOverride = editText(dialog);
        resetAtFirst = resetEnabled(dialog);
        DialogDriver::click(dialog, showSqlQueryResetButton);
    });
    again.then([&](HWND dialog) {
        afterReset = editText(dialog);
        resetAfter = resetEnabled(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    again.startOnNextDialog();
    ASSERT_OK(showQueryOfReport(*report.document, nullptr));
    ASSERT_EQ(again.stepsRun(), 2U);

    EXPECT_TRUE(resetAtFirst);
    EXPECT_EQ(sorted(orders.data.numbers(toUtf8(withOverride))),
              orders.data.numbers("SELECT id FROM orders WHERE amount > 21 ORDER BY id"))
        << toUtf8(withOverride);
    EXPECT_EQ(sorted(orders.data.numbers(toUtf8(afterReset))),
              orders.data.numbers("SELECT id FROM orders WHERE amount > 15 ORDER BY id"))
        << toUtf8(afterReset);
    EXPECT_FALSE(resetAfter);
    EXPECT_TRUE(std::ranges::none_of(database().queryOptions().clauses, [](const EditedClause& clause) {
        return clause.isEdited || !clause.editedText.empty() || !clause.generatedText.empty();
    }));
}

// Line ends: a text of bare "\n" is shown a statement a line; one that holds a "\r\n" is shown as it stands. Without a
// data source Reset stays enabled and does nothing.
TEST(ShowSqlQueryDialog, ItGivesBareLineEndsTheEditControlsFormAndResetWithoutDataSourceDoesNothing)
{
    struct Case
    {
        const wchar_t* given;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"SELECT a\nFROM t\n", L"SELECT a\r\nFROM t\r\n"},
        {L"SELECT a\r\nFROM t\nWHERE b", L"SELECT a\r\nFROM t\nWHERE b"},
    };
    for (const Case& each : cases) {
        DialogDriver driver;
        std::wstring shown;
        bool resetStill = false;
        driver.then([&](HWND dialog) { DialogDriver::click(dialog, showSqlQueryResetButton); });
        driver.then([&](HWND dialog) {
            shown = editText(dialog);
            resetStill = resetEnabled(dialog);
            DialogDriver::click(dialog, IDOK);
        });
        driver.startOnNextDialog();
        VShowSQLQueryDialog dialog(each.given, nullptr, nullptr);
        EXPECT_EQ(dialog.doModal(), IDOK);
        EXPECT_EQ(shown, each.shown);
        EXPECT_TRUE(resetStill);
    }
}

} // namespace
} // namespace zentyr::ui
