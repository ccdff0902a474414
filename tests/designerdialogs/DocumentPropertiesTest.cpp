// The document properties sheet, driven by control id through the designer's dialog registry: the summary that OK
// writes back and Cancel keeps, the preview picture option, the statistics that are only shown, and the saved file
// that keeps what OK wrote; the change is no step of the history.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "support/ApplicationName.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// The sheet's own window holds OK and Cancel, while the fields belong to the window of the page on
// show. The steps therefore read and type through this page and click the buttons on the sheet.
HWND currentPage(HWND sheet)
{
    return PropSheet_GetCurrentPageHwnd(sheet);
}

struct DocumentProperties : testing::Test
{
    DocumentProperties() { installDesignerDialogsFolder(true); }
    ~DocumentProperties() override { installDesignerDialogsFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        // The driver has to be waiting before the dialog opens, because openDesignerDialog comes
        // back only once a step has closed it.
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::documentProperties, request);
    }

    test::TestReport report;
    ScriptedUser user;
    DialogDriver driver;
    // A reference into the document, so the tests see what the dialog writes. It is initialised
    // from `report`, which must stay declared above it.
    CSSummaryInfo& summary = report.document->getSummaryInfo();
};

TEST_F(DocumentProperties, OkWritesTheSummaryAndThePreviewOptionWhichTheSavedFileKeeps)
{
    summary.setTitle(L"Sales");
    summary.setAuthor(L"Ann");
    std::wstring shownTitle, shownApplication;
    // This runs inside open(), while the sheet is up. What it reads goes into the locals above,
    // which are checked after the sheet has closed.
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        shownTitle = DialogDriver::text(page, summaryTitle);
        shownApplication = DialogDriver::text(page, summaryApplication);
        DialogDriver::setText(page, summaryTitle, L"Sales by region");
        DialogDriver::setText(page, summaryKeywords, L"regions, quarters");
        CheckDlgButton(page, summarySavePreview, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    // Without this, a step that never ran would show up only as empty strings in the checks below.
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(shownTitle, L"Sales");
    EXPECT_EQ(shownApplication, applicationName());
    EXPECT_EQ(summary.getTitle(), L"Sales by region");
    EXPECT_EQ(summary.getKeywords(), L"regions, quarters");
    // The step leaves the author alone, so OK must hand back unchanged what it was not asked to
    // change.
    EXPECT_EQ(summary.getAuthor(), L"Ann");
    EXPECT_TRUE(report.document->getSavePreviewPicture());
    EXPECT_TRUE(report.document->isModified());
    // The summary is the document's, not the report's: it makes no step that an undo would take back.
    EXPECT_TRUE(report.document->history().getUndoNames().empty());

    test::TempFolder folder;
    const std::wstring file = folder.file(L"summary.rpt");
    ASSERT_OK(report.document->saveDocument(file, SaveKind::copy));
    // A second document reads the file, so the values checked come from the disk and not from the
    // first document's memory.
    RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(file));
    EXPECT_EQ(reopened->getSummaryInfo().getTitle(), L"Sales by region");
    EXPECT_EQ(reopened->getSummaryInfo().getKeywords(), L"regions, quarters");
}

TEST_F(DocumentProperties, CancelKeepsTheSummaryAndTheStatisticsPageShowsTheRevision)
{
    summary.setTitle(L"Sales");
    // Gives the statistics page a revision number to show; the test checks below that the number
    // is not empty, so that two empty texts cannot pass as equal.
    summary.incrementRevision();
    const std::wstring revision = summary.getRevisionNumber();
    std::wstring shownRevision;
    driver.then([&](HWND sheet) {
        DialogDriver::setText(currentPage(sheet), summaryTitle, L"Changed");
        // With no page handle given, the page is chosen by its index from 0, so 1 is the second
        // page. The next step then finds the statistics through currentPage().
        PropSheet_SetCurSel(sheet, nullptr, 1);
    });
    driver.then([&](HWND sheet) {
        shownRevision = DialogDriver::text(currentPage(sheet), statisticsRevision);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 2u);
    EXPECT_FALSE(revision.empty());
    EXPECT_EQ(shownRevision, revision);
    EXPECT_EQ(summary.getTitle(), L"Sales");
    // The test's own direct changes to the summary do not mark the document as modified, so a set
    // flag here would come from the dialog.
    EXPECT_FALSE(report.document->isModified());
}

} // namespace
} // namespace zentyr::ui
