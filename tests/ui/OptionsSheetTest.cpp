// The designer's Options sheet as its `fileOptions` opens it through the dialog registry: its seven tabs in order, the
// Database page's choice stored after OK and the document marked modified, the Reporting page's too, Cancel storing
// nothing, and a page that is still to come saying so when it is chosen.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "support/options/DatabaseOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/option-pages/OptionPagesFolder.h"
#include "ui/resources/OptionPageIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

struct OptionsSheet : testing::Test
{
    OptionsSheet()
    {
        installOptionPagesFolder(true);
        getDatabaseOptions().displayFieldBy = DisplayFieldBy::name;
    }
    ~OptionsSheet() override
    {
        installOptionPagesFolder(false);
        getDatabaseOptions().displayFieldBy = before;
    }

    /// Opens the sheet as the designer does, on a report that is not modified, with the steps given to `driver`.
    Status run()
    {
        report.document->setModified(false);
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return dialogRegistry().run(DialogId::fileOptions, request);
    }

    /// Chooses "both" on the Database page, then presses `button`.
    void chooseBothAndPress(int button)
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([button](HWND sheet) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            CheckRadioButton(page, databaseShowName, databaseShowBoth, databaseShowBoth);
            DialogDriver::click(sheet, button);
        });
    }

    const DisplayFieldBy before = getDatabaseOptions().displayFieldBy;
    ScriptedUser user;
    test::TestReport report;
    DialogDriver driver;
};

TEST_F(OptionsSheet, HasItsSevenPagesInOrderAndStoresThePagesAfterOk)
{
    std::vector<std::wstring> tabs;
    driver.then([&](HWND sheet) { tabs = DialogDriver::tabTexts(sheet); });
    chooseBothAndPress(IDOK);
    ASSERT_EQ(run(), Status::ok);
    EXPECT_THAT(tabs, testing::ElementsAre(L"Layout", L"Database", L"Editors", L"Data Source Defaults", L"Reporting",
                                           L"Fields", L"Fonts"));
    EXPECT_EQ(getDatabaseOptions().displayFieldBy, DisplayFieldBy::nameAndDescription);
    EXPECT_TRUE(report.document->isModified());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(OptionsSheet, TheReportingPageIsLoadedFromItsOptionsAndStoredAfterOk)
{
    const bool sortedLocally = getDatabaseOptions().alwaysSortLocally;
    getDatabaseOptions().alwaysSortLocally = false;
    UINT shown = BST_INDETERMINATE;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 4); });
    driver.then([&](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        shown = IsDlgButtonChecked(page, reportingAlwaysSortLocally);
        CheckDlgButton(page, reportingAlwaysSortLocally, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    const Status status = run();
    const bool stored = getDatabaseOptions().alwaysSortLocally;
    getDatabaseOptions().alwaysSortLocally = sortedLocally;
    ASSERT_EQ(status, Status::ok);
    EXPECT_EQ(shown, BST_UNCHECKED);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(OptionsSheet, CancelStoresNothingAndIsTheUsersCancel)
{
    chooseBothAndPress(IDCANCEL);
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(getDatabaseOptions().displayFieldBy, DisplayFieldBy::name);
    EXPECT_FALSE(report.document->isModified());
}

TEST_F(OptionsSheet, APageStillToComeSaysSoWhenChosen)
{
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 2); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Not implemented.\nDetails: the Options sheet's Editors page");
}

} // namespace
} // namespace zentyr::ui
