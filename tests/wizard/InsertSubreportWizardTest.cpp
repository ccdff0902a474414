// Insert Subreport's wizard button runs the standard report wizard on a new subreport of the main report; while the
// wizard still lacks a page it says so, and the subreport that it began goes again.

#include "document/RDReportDocument.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/link-dialogs/VInsertSubreportSheet.h"
#include "ui/wizard/WizardFolder.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

struct InsertSubreportWizard : testing::Test
{
    InsertSubreportWizard() { installWizardFolder(true); }
    ~InsertSubreportWizard() override { installWizardFolder(false); }

    ScriptedUser user;
    test::TestReport report;
    DialogDriver driver;
};

TEST_F(InsertSubreportWizard, TheWizardButtonBuildsUnderTheMainReportAndLeavesNothingWhenItCannot)
{
    const std::size_t before = report.document->getSubreportDocuments().size();
    std::size_t during = 0;
    driver.then([](HWND sheet) {
        HWND page = test::shownPage(sheet);
        CheckDlgButton(page, insertFromWizard, BST_CHECKED);
        SetDlgItemTextW(page, insertNewName, L"Lines");
    });
    driver.then([&](HWND sheet) {
        DialogDriver::click(test::shownPage(sheet), insertWizard);
        during = report.document->getSubreportDocuments().size();
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    InsertSubreportChoice choice;
    driver.startOnNextDialog();
    EXPECT_EQ(runInsertSubreportSheet(nullptr, *report.document, choice), Status::ok);
    EXPECT_FALSE(choice.subreport) << "Cancel inserts nothing";
    EXPECT_EQ(driver.stepsRun(), 3u);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Not implemented.\nDetails: the wizard's chart page");
    EXPECT_EQ(during, before) << "the subreport that the wizard began went with it";
    EXPECT_EQ(report.document->getSubreportDocuments().size(), before);
}

} // namespace
} // namespace zentyr::ui
