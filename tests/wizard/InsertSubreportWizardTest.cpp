// Insert Subreport's wizard button runs the standard report wizard on a new subreport of the main report; when the
// wizard is cancelled the subreport that it began goes again.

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

// The fixture keeps the wizard folder installed for the length of a test, and the test works with
// two drivers, one for the Insert Subreport sheet and one for the wizard that opens on top of it.
// The outer driver's second step starts the inner one and clicks the wizard button, so the whole
// wizard runs inside that click. The steps note the subreport counts, which are compared after
// both dialogs have closed.
struct InsertSubreportWizard : testing::Test
{
    InsertSubreportWizard() { installWizardFolder(true); }
    ~InsertSubreportWizard() override { installWizardFolder(false); }

    ScriptedUser user;
    test::TestReport report;
    DialogDriver driver;
};

TEST_F(InsertSubreportWizard, TheWizardButtonBuildsUnderTheMainReportAndLeavesNothingWhenCancelled)
{
    const std::size_t before = report.document->getSubreportDocuments().size();
    std::size_t during = 0, after = 0;
    DialogDriver wizard;
    // Runs while the wizard is open and counts before it cancels; a main report that starts with 0
    // subreports gives 1 here and 0 again afterwards.
    wizard.then([&](HWND sheet) {
        during = report.document->getSubreportDocuments().size();
        DialogDriver::click(sheet, IDCANCEL);
    });
    driver.then([](HWND sheet) {
        HWND page = test::shownPage(sheet);
        CheckDlgButton(page, insertFromWizard, BST_CHECKED);
        SetDlgItemTextW(page, insertNewName, L"Lines");
    });
    driver.then([&](HWND sheet) {
        // The inner driver has to be waiting before the click, because the click comes back only
        // after the wizard has closed. That also makes the count below the one after cancelling.
        wizard.startOnNextDialog();
        DialogDriver::click(test::shownPage(sheet), insertWizard);
        after = report.document->getSubreportDocuments().size();
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    InsertSubreportChoice choice;
    driver.startOnNextDialog();
    EXPECT_EQ(runInsertSubreportSheet(nullptr, *report.document, choice), Status::ok);
    EXPECT_FALSE(choice.subreport) << "Cancel inserts nothing";
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_EQ(wizard.stepsRun(), 1u);
    EXPECT_TRUE(user.messages.empty()) << "a cancelled wizard says nothing";
    EXPECT_EQ(during, before + 1) << "the wizard builds on a new subreport of the main report";
    EXPECT_EQ(after, before) << "the subreport that the wizard began went with it";
    EXPECT_EQ(report.document->getSubreportDocuments().size(), before);
}

} // namespace
} // namespace zentyr::ui
