// The HTML module's options dialog in a prompted export, driven by control id: the Export dialog's choice of HTML and
// the disk, then the module's dialog, then the disk module's Save As; PromptForExportOptions reads the choices back.

#include "companions/export/htmlexport/HtmlOptionsIds.h"
#include "export/ExportModuleRegistry.h"
#include "export/job/PrintExportJob.h"
#include "support/user/DesktopUser.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ExportDialogUser.h"
#include "ui/export-dialogs/DesktopExportDialogs.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

/// A user who picks a format of the HTML module and the disk, answers its options dialog in the steps of `answers`,
/// each after the dialog has handled the one before, and names `target` in the Save As.
struct HtmlToDiskUser
{
    HtmlToDiskUser(DialogDriver& exportDialog, std::wstring target, std::vector<DialogDriver::Step> answers)
        : target(std::move(target))
    {
        saveAs.then([this](HWND dialog) {
            SetWindowTextW(test::saveAsNameField(dialog), this->target.c_str());
            DialogDriver::click(dialog, IDOK);
        });
        options.then([this](HWND dialog) {
            wchar_t title[64]{};
            GetWindowTextW(dialog, title, 64);
            optionsTitle = title;
            saveAs.startOnNextDialog();
        });
        for (DialogDriver::Step& answer : answers)
            options.then(std::move(answer));
        exportDialog.startOnNextDialog();
        exportDialog.then([](HWND dialog) {
            const int html = test::exportRowOf(test::exportListState(dialog, export_ids::formatList), L"HTML 4.0");
            const int disk =
                test::exportRowOf(test::exportListState(dialog, export_ids::destinationList), L"Disk file");
            ASSERT_GE(html, 0);
            ASSERT_GE(disk, 0);
            test::pickExportRow(dialog, export_ids::formatList, html);
            test::pickExportRow(dialog, export_ids::destinationList, disk);
        });
        exportDialog.then([this](HWND dialog) {
            options.startOnNextDialog();
            DialogDriver::keyIn(GetDlgItem(dialog, IDOK), VK_RETURN);
        });
    }

    std::wstring target;
    DialogDriver options, saveAs;
    std::wstring optionsTitle;
};

struct HtmlOptionsPrompt : testing::Test
{
    void SetUp() override
    {
        scripted = installUserInterface(&desktop);
        installExportDialogs(true);
        ASSERT_EQ(ExportModuleRegistry::instance().ensure(), Status::ok);
    }
    void TearDown() override
    {
        installExportDialogs(false);
        installUserInterface(scripted);
    }

    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    DialogDriver driver;
};

// Separated pages without a file name are refused in the dialog, which says why and puts the focus on the name; with
// a name, OK gives the three options, which the export options then hold.
TEST_F(HtmlOptionsPrompt, TheChosenOptionsAreReadBackAndSeparatedPagesWithoutANameAreRefusedInTheDialog)
{
    test::OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    const std::wstring target = folder.file(L"orders.html");
    std::wstring refusal;
    bool focusOnName = false;
    {
        HtmlToDiskUser user(driver, target,
                            {[](HWND dialog) {
                                 CheckDlgButton(dialog, htmlSeparatedPagesCheck, BST_CHECKED);
                                 CheckDlgButton(dialog, htmlPageNavigatorCheck, BST_CHECKED);
                                 DialogDriver::click(dialog, IDOK);
                             },
                             [&](HWND dialog) {
                                 refusal = DialogDriver::text(dialog, htmlOptionsMessageText);
                                 focusOnName = GetFocus() == GetDlgItem(dialog, htmlFileNameEdit);
                                 SetDlgItemTextW(dialog, htmlFileNameEdit, target.c_str());
                                 DialogDriver::click(dialog, IDOK);
                             }});
        ASSERT_EQ(job.promptForExportOptions(IID_IUnknown), S_OK) << errorChainText();
        EXPECT_EQ(user.optionsTitle, L"HTML Export Options");
    }
    EXPECT_EQ(refusal, L"Separated pages need an HTML file name, beside which the pages after the first are written.");
    EXPECT_TRUE(focusOnName);
    const DSExportOptions& options = job.ensureExportOptions();
    EXPECT_EQ(options.formatType, 32);
    EXPECT_EQ(options.htmlFileName, target);
    EXPECT_TRUE(options.htmlEnableSeparatedPages);
    EXPECT_TRUE(options.htmlHasPageNavigator);
    EXPECT_EQ(options.destinationType, 1);
    EXPECT_EQ(options.diskFileName, target);
    EXPECT_TRUE(folder.contents().empty()) << "choosing options writes nothing";
}

// Cancel in the module's dialog cancels the export, which writes nothing.
TEST_F(HtmlOptionsPrompt, CancelInTheOptionsDialogCancelsTheExport)
{
    test::OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    {
        HtmlToDiskUser user(driver, folder.file(L"orders.html"),
                            {[](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); }});
        VARIANT prompt;
        VariantInit(&prompt);
        prompt.vt = VT_BOOL;
        prompt.boolVal = VARIANT_TRUE;
        EXPECT_EQ(job.exportReport(prompt, IID_IUnknown), S_OK) << errorChainText();
    }
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    EXPECT_TRUE(folder.contents().empty());
}

} // namespace
} // namespace zentyr::ui
