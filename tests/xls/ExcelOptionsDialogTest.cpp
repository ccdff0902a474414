// The spreadsheet options dialog, driven by control id as a user would: what it shows, what it refuses and why, what
// OK and Cancel leave; and the prompted export through the module's entry points, which shows it when no options come.
#include "companions/export/xls/ExcelOptionsDialog.h"
#include "companions/export/xls/ExcelOptionsDialogIds.h"
#include "framework/Handles.h"
#include "interfaces/ExportRecords.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr {
namespace {

using namespace excelDialog;
using test::DialogDriver;

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The steps are queued before the dialog opens, because runExcelOptionsDialog returns only once an
// answer is given. A refused OK leaves the dialog open, so the next step finds the same dialog
// with its message, its focus and the values typed so far.
TEST(ExcelOptionsDialog, ShowsTheSettingsRefusesWhatIsOutOfRangeAndTakesTheRestOnOk)
{
    ExcelSettings settings;
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([](HWND dialog) {
        // The defaults: constant widths of 720 twips, headings and page breaks on, every page, the details' area.
        EXPECT_TRUE(checked(dialog, constantWidthRadio));
        EXPECT_EQ(DialogDriver::text(dialog, constantWidthEdit), L"720");
        // The areas belong to the other choice of width, so their list is disabled while the
        // constant width is chosen; the page numbers below depend on the page range in the same
        // way.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, areaCombo)));
        EXPECT_TRUE(checked(dialog, headingsCheck) && checked(dialog, pageBreaksCheck));
        EXPECT_FALSE(checked(dialog, tabularCheck) || checked(dialog, functionsCheck));
        EXPECT_TRUE(checked(dialog, allPagesRadio));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, firstPageEdit)));
        EXPECT_EQ(DialogDriver::text(dialog, areaCombo), L"Details");
        EXPECT_EQ(DialogDriver::text(dialog, pageAreaPairCombo), L"Once per report");
        // Zero is no column width, so this OK is refused and the dialog stays for the second step.
        DialogDriver::setText(dialog, constantWidthEdit, L"0");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([](HWND dialog) {
        EXPECT_NE(DialogDriver::text(dialog, messageLabel).find(L"column width"), std::wstring::npos);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, constantWidthEdit));
        // The width has to be valid now, or the next OK could be refused for it again instead of
        // for the page range.
        DialogDriver::setText(dialog, constantWidthEdit, L"1440");
        // A page range whose last page comes first is refused at the last page.
        CheckRadioButton(dialog, allPagesRadio, pageRangeRadio, pageRangeRadio);
        // CheckRadioButton only moves the mark and sends the dialog no notification. The click
        // lets the dialog react, and the next step checks that the page fields were enabled.
        DialogDriver::click(dialog, pageRangeRadio);
        DialogDriver::setText(dialog, firstPageEdit, L"5");
        DialogDriver::setText(dialog, lastPageEdit, L"2");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, firstPageEdit)));
        EXPECT_NE(DialogDriver::text(dialog, messageLabel).find(L"last page"), std::wstring::npos);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, lastPageEdit));
        DialogDriver::setText(dialog, lastPageEdit, L"9");
        CheckDlgButton(dialog, tabularCheck, BST_CHECKED);
        CheckDlgButton(dialog, functionsCheck, BST_CHECKED);
        CheckDlgButton(dialog, headingsCheck, BST_UNCHECKED);
        // The index counts from zero, so 2 is the third entry, which comes back below as
        // forEachPage.
        SendDlgItemMessageW(dialog, pageAreaPairCombo, CB_SETCURSEL, 2, 0);
        DialogDriver::click(dialog, IDOK);
    });
    std::wstring error;
    ASSERT_EQ(runExcelOptionsDialog(nullptr, 2, settings, error), OptionsAnswer::chosen);
    // The expectations inside the steps count only if the steps ran: a dialog that closed early
    // would skip them without a failure.
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_EQ(settings.columnWidthTwips, 1440);
    EXPECT_TRUE(settings.tabular && settings.worksheetFunctions);
    EXPECT_FALSE(settings.columnHeadings || settings.allPages);
    EXPECT_EQ(settings.firstPage, 5);
    EXPECT_EQ(settings.lastPage, 9);
    EXPECT_EQ(settings.pageAreaPair, PageAreaPairUse::forEachPage);
}

TEST(ExcelOptionsDialog, AGroupBeyondTheReportsIsRefusedAndCancelChangesNothing)
{
    ExcelSettings settings;
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([](HWND dialog) {
        CheckRadioButton(dialog, constantWidthRadio, areaWidthRadio, areaWidthRadio);
        DialogDriver::click(dialog, areaWidthRadio);
        // The fifth entry is an area that takes a group number. With the 2 groups passed below,
        // the number 3 is one too many.
        SendDlgItemMessageW(dialog, areaCombo, CB_SETCURSEL, 4, 0);
        DialogDriver::setText(dialog, groupNumberEdit, L"3");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([](HWND dialog) {
        EXPECT_NE(DialogDriver::text(dialog, messageLabel).find(L"from 0 to 2"), std::wstring::npos);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, groupNumberEdit));
        // A change made just before Cancel gives it something to discard: written through,
        // gridlines would be true and the area no longer details.
        CheckDlgButton(dialog, gridlinesCheck, BST_CHECKED);
        DialogDriver::click(dialog, IDCANCEL);
    });
    std::wstring error;
    EXPECT_EQ(runExcelOptionsDialog(nullptr, 2, settings, error), OptionsAnswer::cancelled);
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_FALSE(settings.gridlines);
    EXPECT_EQ(settings.areaKind, ExcelAreaKind::details);
}

/// The module beside the test program, and its entry points that a prompted export calls.
struct LoadedModule
{
    // The path is built from the running program's own, so the current folder does not matter.
    // Erasing from one past the last backslash keeps that backslash: C:\\t\\tests.exe leaves
    // C:\\t\\, to which the module's name is added.
    LoadedModule()
    {
        wchar_t path[MAX_PATH];
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder(path, length);
        folder.erase(folder.find_last_of(L'\\') + 1);
        module.reset(LoadLibraryW((folder + L"ztxf_xls.dll").c_str()));
        init = findExport<Init>(module.get(), "UXFInitExportFormatW");
        encode = findExport<Encode>(module.get(), "UXFEncodeFormatOptionsW");
        term = findExport<Term>(module.get(), "UXFTermExportFormatW");
        freeBlock = findExport<Free>(module.get(), "UXFFreeFormatOptionsW");
        errorText = findExport<ErrorText>(module.get(), "UXFGetErrorTextW");
    }
    using Init = std::int32_t(__stdcall*)(HWND, const void*, std::uint32_t, const ExportOptionBlock*, ExportJob*,
                                          const void**);
    using Encode = std::int32_t(__stdcall*)(ExportJob, ExportOptionBlock**, std::uint16_t*);
    using Term = std::int32_t(__stdcall*)(ExportJob, std::int32_t);
    using Free = std::int32_t(__stdcall*)(std::uint32_t, ExportOptionBlock*);
    using ErrorText = const wchar_t*(__stdcall*)(ExportJob);
    // The pointers below lead into this module's code, so they may be called only while it stays
    // loaded.
    ModuleHandle module;
    Init init = nullptr;
    Encode encode = nullptr;
    Term term = nullptr;
    Free freeBlock = nullptr;
    ErrorText errorText = nullptr;
};

TEST(ExcelOptionsDialog, APromptedExportAsksForTheOptionsAndItsJobKeepsThemOrCancels)
{
    LoadedModule loaded;
    // Stops the test here if an entry point was not found, before a null pointer is called.
    ASSERT_TRUE(loaded.init && loaded.encode && loaded.term && loaded.freeBlock && loaded.errorText);
    ReportRecord report;
    report.groupLevels = 1;

    DialogDriver choosing;
    choosing.startOnNextDialog();
    choosing.then([](HWND dialog) {
        CheckDlgButton(dialog, gridlinesCheck, BST_CHECKED);
        DialogDriver::setText(dialog, constantWidthEdit, L"2000");
        DialogDriver::click(dialog, IDOK);
    });
    ExportJob job = nullptr;
    const void* information = nullptr;
    // Format 7 with a null option block is what makes the module ask. The call comes back after
    // the dialog has closed, so the driver must already be waiting.
    ASSERT_EQ(loaded.init(nullptr, &report, 7, nullptr, &job, &information), 0);
    EXPECT_EQ(choosing.stepsRun(), 1u);
    ExportOptionBlock* block = nullptr;
    std::uint16_t length = 0;
    ASSERT_EQ(loaded.encode(job, &block, &length), 0);
    // The length must match exactly before the copy, which reads sizeof chosen bytes from the
    // block.
    ASSERT_EQ(length, sizeof(ExportExcelOptions));
    ExportExcelOptions chosen;
    std::memcpy(&chosen, block, sizeof chosen);
    // Read out of the packed block before they are compared.
    const std::uint32_t gridlines = chosen.showGridlines;
    const double width = chosen.constantColumnWidth;
    EXPECT_EQ(gridlines, 1u);
    EXPECT_EQ(width, 2000.0);
    // The block goes back to the module that handed it out, under the same format number, and then
    // the job is ended.
    loaded.freeBlock(7, block);
    loaded.term(job, 0);

    // Cancelled: the server is told so, and gets no job.
    DialogDriver cancelling;
    cancelling.startOnNextDialog();
    cancelling.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    // The variable still holds the job just ended; cleared, it shows below that the cancelled call
    // gave none.
    job = nullptr;
    // 6 stands for the cancel, apart from the 1 of a failure below.
    EXPECT_EQ(loaded.init(nullptr, &report, 7, nullptr, &job, &information), 6);
    EXPECT_EQ(job, nullptr);

    // A dialog that cannot be shown, its owner gone, fails the export with the reason: it is no cancel.
    const HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The window must have existed: a null handle would mean no owner, as in the calls above, and
    // the dialog would open with no driver to close it.
    ASSERT_TRUE(gone);
    DestroyWindow(gone);
    EXPECT_EQ(loaded.init(gone, &report, 7, nullptr, &job, &information), 1);
    EXPECT_EQ(job, nullptr);
    // The failed call gave no job, so the reason is asked for with a null one.
    EXPECT_NE(std::wstring(loaded.errorText(nullptr)).find(L"could not be shown"), std::wstring::npos);

    // The formats without options open no dialog.
    ASSERT_EQ(loaded.init(nullptr, &report, 0, nullptr, &job, &information), 0);
    // No driver waits during this last start, so a dialog would have held up the call; getting
    // here shows that none opened.
    loaded.term(job, 0);
}

} // namespace
} // namespace zentyr
