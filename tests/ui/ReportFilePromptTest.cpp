// The desktop's report file dialog, as the Open Report dialog and a save without a path ask for it: what it offers,
// what a user who types a name and presses OK gets back, and a cancel.

#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/controls/filedialog/ReportFilePrompts.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

struct ReportFilePromptRun : testing::Test
{
    ReportFilePromptRun()
    {
        // Each prompt goes to the desktop's dialog.
        for (int prompt = 0; prompt < 2; ++prompt)
            user.willAnswer<ReportFilePrompt>(&runReportFilePrompt);
        EXPECT_OK(report.document->saveDocument(ordersFile, SaveKind::copy));
    }

    /// The text of the dialog's name field and its caption, as it opened.
    static void noteOpening(HWND frame, std::wstring& offered, std::wstring& caption)
    {
        HWND field = GetDlgItem(frame, FileDialogControl::fileName);
        offered = DialogDriver::text(frame, field ? FileDialogControl::fileName : FileDialogControl::fileNameCombo);
        wchar_t text[64]{};
        GetWindowTextW(frame, text, 64);
        caption = text;
    }

    ScriptedUser user;
    test::TempFolder folder;
    const std::wstring ordersFile = folder.file(L"Orders.rpt");
    test::TestReport report;
    DialogDriver driver;
};

TEST_F(ReportFilePromptRun, TheOpenReportDialogGivesTheFileChosenWithItsExtension)
{
    std::wstring offered = L"unread", caption;
    driver.then([&](HWND frame) {
        noteOpening(frame, offered, caption);
        test::typeIntoFileDialog(frame, ordersFile);
    });
    driver.startOnNextDialog();
    const std::unique_ptr<RDFileReportSource> source = showOpenReportDialog(L"");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getPath(), ordersFile);
    EXPECT_EQ(source->defaultExtension, L"rpt");
    EXPECT_EQ(offered, L"");
    EXPECT_EQ(caption, L"Open");

    // Escape chooses nothing.
    DialogDriver escape;
    escape.then([](HWND frame) { DialogDriver::keyIn(frame, VK_ESCAPE); });
    escape.then([](HWND frame) {
        if (IsWindow(frame))
            DialogDriver::click(frame, IDCANCEL);
    });
    escape.startOnNextDialog();
    EXPECT_FALSE(showOpenReportDialog(ordersFile));
}

TEST_F(ReportFilePromptRun, ASaveOffersTheTitleAndAddsTheExtensionToANameTypedWithout)
{
    report.document->getSummaryInfo().setTitle(L"Sales: East");
    std::wstring offered = L"unread", caption;
    driver.then([&](HWND frame) {
        noteOpening(frame, offered, caption);
        test::typeIntoFileDialog(frame, folder.file(L"East"));
    });
    driver.startOnNextDialog();
    std::wstring path;
    ASSERT_OK(promptForSavePath(*report.document, path));
    EXPECT_EQ(offered, L"Sales.rpt") << "the title up to a character that no file name holds";
    EXPECT_EQ(caption, L"Save As");
    EXPECT_EQ(path, folder.file(L"East.rpt"));

    DialogDriver cancel;
    cancel.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    cancel.startOnNextDialog();
    EXPECT_EQ(promptForSavePath(*report.document, path), Status::userCancelled);
    EXPECT_EQ(path, folder.file(L"East.rpt")) << "unchanged";
    EXPECT_TRUE(user.messages.empty());
}

} // namespace
} // namespace zentyr::ui
