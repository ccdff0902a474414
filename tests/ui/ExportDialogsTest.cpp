// The Export dialog over the modules that the build installs (the disk and application destinations, the PDF, text,
// separated-values, HTML and report-file formats), driven by control id, with the HTML module's options dialog; and
// the Exporting Records window with its Cancel.

#include "companions/export/htmlexport/HtmlOptionsIds.h"
#include "document/RDReportDocument.h"
#include "export/engine/ExportProgress.h"
#include "export/job/ExportDialog.h"
#include "export/job/PrintExportJob.h"
#include "support/user/DesktopUser.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ExportDialogUser.h"
#include "tests/ui/ExportDialogsFixture.h"
#include "ui/UiMessages.h"
#include "ui/export-dialogs/DesktopExportDialogs.h"
#include "ui/export-dialogs/ExportDialogIds.h"
#include "ui/export-dialogs/VExportDialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using namespace export_ids;
using test::DialogDriver;

// With the remembered rows reset in SetUp and an empty choice, the dialog has only its own
// defaults to go by. The fixture's run notes both lists before its callback clicks Cancel, so the
// checks afterwards read the state in which the dialog opened.
TEST_F(ExportDialogs, ListsTheModulesInNameOrderAndStartsOnTheFirstFormatAndTheDisk)
{
    test::OrdersReport orders(3);
    FoundExportModules choice;
    ASSERT_EQ(run(*orders.report.document, choice, [](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); }),
              IDCANCEL);
    ASSERT_GE(formats.rows.size(), 3u);
    // The names are compared here with the string's own operator, so the order wanted is by
    // character code, in which capitals come before small letters; a locale's order could differ
    // from it.
    EXPECT_TRUE(std::is_sorted(formats.rows.begin(), formats.rows.end()));
    EXPECT_TRUE(std::is_sorted(destinations.rows.begin(), destinations.rows.end()));
    EXPECT_EQ(formats.selected, 0);
    // Both bounds are fatal checks because the selected row is used as an index further down;
    // CB_GETCURSEL gives -1 when nothing is selected.
    ASSERT_GE(destinations.selected, 0);
    ASSERT_LT(destinations.selected, static_cast<int>(destinations.rows.size()));
    // The disk destination is the row that the disk module offers as its index 0.
    FoundExportModules disk;
    ASSERT_EQ(ExportModuleRegistry::instance().findModules(L"ztxf_pdf.dll", 0, L"u2ddisk.dll", 0, disk), Status::ok);
    ASSERT_NE(disk.destination, nullptr);
    // The entries are packed: their members are read by value.
    const wchar_t* diskName = disk.destinationEntry.displayName;
    ASSERT_NE(diskName, nullptr);
    EXPECT_EQ(destinations.rows[destinations.selected], diskName);
    EXPECT_TRUE(destinations.enabled);
    // The choice was passed in empty, so a null format here shows that a cancelled dialog did not
    // write into the caller's structure.
    EXPECT_EQ(choice.format, nullptr) << "Cancel changes nothing";
}

// Four dialogs are opened one after another, and each leaves its mark on the next: OK stores the
// chosen rows, Escape stores no destination, and a choice that the caller passes in takes
// precedence for that one dialog.
TEST_F(ExportDialogs, OkGivesTheChosenModulesAndTheNextDialogStartsOnThem)
{
    test::OrdersReport orders(3);
    FoundExportModules choice;
    std::wstring pickedFormat, pickedDestination;
    // The callback may read formats and destinations because run fills them before calling it. The
    // picked names are copied out, since the next run overwrites both lists.
    ASSERT_EQ(run(*orders.report.document, choice,
                  [&](HWND dialog) {
                      // The last rows of both lists, so that neither is where the dialog started.
                      const int format = static_cast<int>(formats.rows.size()) - 1;
                      const int destination = static_cast<int>(destinations.rows.size()) - 1;
                      pickedFormat = formats.rows[format];
                      pickedDestination = destinations.rows[destination];
                      // The selection itself is sent and so is in place at once, while the
                      // notification that the list has closed is only posted to the dialog.
                      test::pickExportRow(dialog, formatList, format);
                      test::pickExportRow(dialog, destinationList, destination);
                      DialogDriver::click(dialog, IDOK);
                  }),
              IDOK);
    ASSERT_NE(choice.format, nullptr);
    ASSERT_NE(choice.destination, nullptr);
    // Building a string passes the pointer by value. Handing the packed entry's member straight to
    // the macro would bind a reference to it, which a packed member does not allow.
    EXPECT_EQ(std::wstring(choice.formatEntry.displayName), pickedFormat);
    EXPECT_EQ(std::wstring(choice.destinationEntry.displayName), pickedDestination);

    // A fresh, empty choice is needed here: the earlier one now holds modules, which would decide
    // the starting rows in place of the remembered ones.
    FoundExportModules again;
    ASSERT_EQ(run(*orders.report.document, again, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }), IDCANCEL);
    EXPECT_EQ(formats.rows[formats.selected], pickedFormat);
    EXPECT_EQ(destinations.rows[destinations.selected], pickedDestination);

    // A caller's first choice wins over the remembered rows; Escape leaves the remembered destination.
    FoundExportModules first;
    ASSERT_EQ(ExportModuleRegistry::instance().findModules(L"ztxf_pdf.dll", 0, L"u2ddisk.dll", 0, first), Status::ok);
    ASSERT_NE(first.destination, nullptr);
    ASSERT_EQ(run(*orders.report.document, first, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }), IDCANCEL);
    EXPECT_EQ(formats.rows[formats.selected], std::wstring(first.formatEntry.displayName));
    EXPECT_EQ(destinations.rows[destinations.selected], std::wstring(first.destinationEntry.displayName));
    // This dialog gets an empty choice again. Had the Escape before it stored the caller's disk
    // row, that row would show here in place of the destination confirmed by OK.
    FoundExportModules fourth;
    ASSERT_EQ(run(*orders.report.document, fourth, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }),
              IDCANCEL);
    EXPECT_EQ(destinations.rows[destinations.selected], pickedDestination);
}

// The database format writes no file: choosing it selects the disk and disables the destinations, and choosing
// another format enables them again.
TEST_F(ExportDialogs, ChoosingOdbcSelectsTheDiskAndDisablesTheDestinationsUntilAnotherFormatIsChosen)
{
    test::OrdersReport orders(3);
    FoundExportModules choice;
    test::ExportListState atFirst, withOdbc, afterwards;
    // The driver is used directly because this takes three steps, where run offers one. Each pick
    // posts its notification, so its effect on the destinations can only be read in a later step,
    // after the dialog has handled it.
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        atFirst = test::exportListState(dialog, destinationList);
        const int odbc = test::exportRowOf(test::exportListState(dialog, formatList), L"ODBC");
        // A fatal check inside a step leaves only that step, not the test; the failure is still
        // recorded.
        ASSERT_GE(odbc, 0);
        // Away from the disk first, so that choosing the database format must come back to it.
        test::pickExportRow(dialog, destinationList, atFirst.selected == 0 ? 1 : 0);
        // This notification is posted after the one for the destination, so the dialog handles the
        // move away from the disk first and the database format's return to it second.
        test::pickExportRow(dialog, formatList, odbc);
    });
    driver.then([&](HWND dialog) {
        withOdbc = test::exportListState(dialog, destinationList);
        test::pickExportRow(dialog, formatList, test::exportRowOf(test::exportListState(dialog, formatList), L"XML"));
    });
    driver.then([&](HWND dialog) {
        afterwards = test::exportListState(dialog, destinationList);
        DialogDriver::click(dialog, IDCANCEL);
    });
    // The steps capture locals of this test by reference. That holds because doModal returns only
    // once the last step has cancelled the dialog, while those locals are still alive.
    VExportDialog dialog(nullptr, *orders.report.document, choice);
    ASSERT_EQ(dialog.doModal(), IDCANCEL);
    // The disk's row is found by name rather than taken from the row selected at the start, so
    // this test does not depend on which destination the dialog opens with.
    const int disk = test::exportRowOf(atFirst, L"Disk file");
    ASSERT_GE(disk, 0);
    EXPECT_EQ(withOdbc.selected, disk);
    EXPECT_FALSE(withOdbc.enabled);
    EXPECT_TRUE(afterwards.enabled);
}

// The dialog's rows carry pointers to items that the registry owns. The test follows those items
// through their life: absent after ensure, built by the first dialog, shared by the second and
// gone after release.
TEST_F(ExportDialogs, TheRowsAreTheRegistrysNamesBuiltOnceUntilTheModulesAreReleased)
{
    ExportModuleRegistry& registry = ExportModuleRegistry::instance();
    // SetUp has already called ensure, so the registry is released and loaded anew to begin from a
    // known state in which no dialog has built the lists.
    registry.release();
    ASSERT_EQ(registry.ensure(), Status::ok);
    EXPECT_FALSE(registry.areDialogListsBuilt());
    EXPECT_TRUE(registry.formatNames().empty());

    test::OrdersReport orders(3);
    FoundExportModules choice;
    std::vector<std::vector<const void*>> seen;
    // For each row, the item data is compared by address with the entry that the registry holds
    // under the row's text. A dialog that kept its own copies would fail even if the names and
    // values agreed.
    const auto rowItems = [&](HWND dialog) {
        std::vector<const void*> items;
        for (int id : {formatList, destinationList}) {
            const int count = static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
            const ExportNameMap& names = id == formatList ? registry.formatNames() : registry.destinationNames();
            for (int row = 0; row < count; ++row) {
                const auto* item =
                    reinterpret_cast<const ExportListItem*>(SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, row, 0));
                const auto found = names.find(test::exportRowText(dialog, id, row));
                EXPECT_TRUE(found != names.end() && &found->second == item) << "row " << row << " of " << id;
                items.push_back(item);
            }
        }
        // One list of pointers is added per dialog, formats first and then destinations. The
        // lambda captures this vector by reference, so copies of the lambda add to the same one.
        seen.push_back(items);
        DialogDriver::click(dialog, IDCANCEL);
    };
    ASSERT_EQ(run(*orders.report.document, choice, rowItems), IDCANCEL);
    EXPECT_TRUE(registry.areDialogListsBuilt());
    for (const auto& [name, item] : registry.formatNames())
        EXPECT_FALSE(item.moduleName == L"u2fzt" && item.index == 1) << "the report file's second format is listed";
    // The second run must find the lists as they are. Were they built again, the item pointers
    // noted here could differ from those of the first run.
    ASSERT_EQ(run(*orders.report.document, choice, rowItems), IDCANCEL);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].empty());
    EXPECT_EQ(seen[0], seen[1]) << "the second dialog shows the items the first one built";

    // A name held keeps the module found first.
    const auto [name, first] = *registry.destinationNames().begin();
    // Both the index and the module name differ from those held, and the refusal is reported as
    // false. Looking the name up again then shows that the first module is still there.
    EXPECT_FALSE(registry.rememberDestinationName(name, ExportListItem{first.index + 1, L"other"}));
    EXPECT_EQ(registry.destinationNames().at(name).moduleName, first.moduleName);

    // Releasing ends the life of the items, so the pointers gathered above must not be followed
    // from here on. The last ensure loads the modules again and leaves the registry as SetUp made
    // it.
    registry.release();
    EXPECT_FALSE(registry.areDialogListsBuilt());
    EXPECT_TRUE(registry.destinationNames().empty());
    ASSERT_EQ(registry.ensure(), Status::ok);
}

// The subreport's format list is the main report's without one row, so a row number means
// different formats in the two dialogs. The test therefore compares selections by name, for rows
// before, after and on the missing one.
TEST_F(ExportDialogs, ASubreportIsNotOfferedTheReportFileFormatAndTheRememberedRowFollows)
{
    test::OrdersReport orders(3);
    RDReportDocument& main = *orders.report.document;
    FoundExportModules choice;
    // It stays -1 if no row belongs to that module, which the check after the dialog turns into a
    // failure.
    int reportFileRow = -1;
    ASSERT_EQ(run(main, choice,
                  [&](HWND dialog) {
                      for (std::size_t row = 0; row < formats.rows.size(); ++row)
                          if (const auto* item = reinterpret_cast<const ExportListItem*>(
                                  SendDlgItemMessageW(dialog, formatList, CB_GETITEMDATA, row, 0));
                              item && item->moduleName == L"u2fzt")
                              reportFileRow = static_cast<int>(row);
                      DialogDriver::click(dialog, IDCANCEL);
                  }),
              IDCANCEL);
    // A copy is needed because every later run replaces formats, with the shorter list when the
    // subreport's dialog is shown.
    const test::ExportListState mainFormats = formats;
    // At least 1, not 0, because the cases below use the row before the report file.
    ASSERT_GE(reportFileRow, 1) << "the report-file format is offered to a main report";
    const std::wstring reportFile = mainFormats.rows[reportFileRow];
    RDReportDocument* sub = main.addSubreportDocument();
    ASSERT_NE(sub, nullptr);

    // Each case: the format row chosen in the main report's dialog, and the format that the subreport's dialog and
    // the main report's next one then select.
    struct Case
    {
        // An index into the main report's rows. Suppose there are six rows with the report file at
        // 3: choosing row 4 there must select the same name at row 3 in the subreport, whose list
        // has closed the gap.
        int chosen;
        std::wstring inSubreport, inMainAgain;
    };
    const int last = static_cast<int>(mainFormats.rows.size()) - 1;
    std::vector<Case> cases = {
        {reportFileRow - 1, mainFormats.rows[reportFileRow - 1], mainFormats.rows[reportFileRow - 1]},
        {0, mainFormats.rows[0], mainFormats.rows[0]},
    };
    // Say the report file is row 3 of six: row 4 is chosen and its name must be kept in both
    // dialogs. If it is row 5 of six, there is no row after it, so row 5 itself is chosen and both
    // later dialogs must show the name of row 4.
    if (reportFileRow < last)
        cases.push_back({reportFileRow + 1, mainFormats.rows[reportFileRow + 1], mainFormats.rows[reportFileRow + 1]});
    else // the report file is the last row: the subreport falls back on the row before it, which then stays
        cases.push_back({reportFileRow, mainFormats.rows[reportFileRow - 1], mainFormats.rows[reportFileRow - 1]});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.chosen);
        FoundExportModules chosen;
        // OK is what stores the chosen row. The two dialogs that follow are left with Escape, yet
        // in the fallback case the row that the subreport's dialog moved to is still the one the
        // main report's dialog opens on.
        ASSERT_EQ(run(main, chosen,
                      [&](HWND dialog) {
                          test::pickExportRow(dialog, formatList, each.chosen);
                          DialogDriver::click(dialog, IDOK);
                      }),
                  IDOK);
        FoundExportModules subChoice;
        ASSERT_EQ(run(*sub, subChoice, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }), IDCANCEL);
        EXPECT_EQ(formats.rows.size(), mainFormats.rows.size() - 1);
        EXPECT_EQ(test::exportRowOf(formats, reportFile), -1);
        ASSERT_GE(formats.selected, 0);
        EXPECT_EQ(formats.rows[formats.selected], each.inSubreport);
        FoundExportModules none; // no first choice, which would win over the remembered row
        ASSERT_EQ(run(main, none, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }), IDCANCEL);
        ASSERT_GE(formats.selected, 0);
        EXPECT_EQ(formats.rows[formats.selected], each.inMainAgain);
    }
}

// Through the job: Export with prompting shows the dialog; Escape cancels and writes nothing.
TEST_F(ExportDialogs, EscapeInAPromptedExportCancelsAndWritesNothing)
{
    test::OrdersReport orders(5);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    // A fatal failure in the helper returns only from the helper, so this wrapper is what stops
    // the test. The options name a real file, which makes the empty folder at the end a meaningful
    // check.
    ASSERT_NO_FATAL_FAILURE(choosePdfOnDisk(job, folder.file(L"orders.pdf")));
    bool shown = false;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        // Looking for the format list tells the Export dialog from any other dialog that might
        // have come up first.
        shown = GetDlgItem(dialog, formatList) != nullptr;
        DialogDriver::key(dialog, VK_ESCAPE);
    });
    // A cancelled export also returns S_OK, so the result alone does not tell it from a finished
    // one; the job's progress does.
    EXPECT_EQ(job.exportReport(promptUser(), IID_IUnknown), S_OK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    EXPECT_TRUE(folder.contents().empty());
}

// A dialog that cannot be created must not look like a user's Cancel. Cancel gives S_OK and a
// cancelled job, whereas this must give a failure code and leave the job's progress at something
// else.
TEST_F(ExportDialogs, AnExportDialogThatCannotBeMadeFailsTheExportAndIsNoCancel)
{
    test::OrdersReport orders(5);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(choosePdfOnDisk(job, folder.file(L"orders.pdf")));
    // The refusal lasts to the end of the test and covers both attempts: the count is 1 after the
    // export and 2 after the direct call below.
    const test::RefusedDialogs refusal(2);
    EXPECT_TRUE(FAILED(job.exportReport(promptUser(), IID_IUnknown)));
    EXPECT_EQ(refusal.refused(), 1);
    EXPECT_NE(job.progress(), PrintingProgress::cancelled);
    EXPECT_TRUE(folder.contents().empty());

    FoundExportModules choice;
    // The same refusal one level down: the function's own result is distinct from IDCANCEL, which
    // lets a caller tell the two apart, and the choice stays empty.
    EXPECT_EQ(chooseExportModules(nullptr, *orders.report.document, choice), windowNotCreated);
    EXPECT_EQ(choice.format, nullptr);
    EXPECT_EQ(refusal.refused(), 2);
}

/// The numbers of a page, in poppler's order, without the currency sign and the thousands separators.
std::vector<double> numbersOf(const test::Page& page)
{
    // Each word must be a whole number once its signs are dropped: "$1,234.50" becomes "1234.50"
    // and gives 1234.5. A word that is no figure is reported and its value is still added, so the
    // caller's comparison goes on with the full count.
    std::vector<double> numbers;
    for (const test::Word& word : page) {
        std::string text;
        for (const char c : word.text)
            if (c != '$' && c != ',')
                text += c;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The end pointer must have reached the end of the text, which refuses "12abc". The test
        // for empty text is needed as well, since a lone "$" leaves nothing, and there the end
        // pointer is also at a zero.
        EXPECT_TRUE(!text.empty() && *end == 0) << "not a figure: " << word.text;
        numbers.push_back(value);
    }
    return numbers;
}

// Export with prompting, as a user answers it: PDF and the disk in the Export dialog, then a file name in the disk
// module's Save As. The file holds the orders that SQL reads; Escape in the Save As of a second export cancels it and
// leaves the file as it was.
TEST_F(ExportDialogs, ChoosingPdfTheDiskAndAFileNameWritesTheOrdersThatSqlReads)
{
    test::OrdersReport orders(7);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    const std::wstring target = folder.file(L"orders.pdf");
    {
        // The constructor queues the answers, so the user must exist before the export starts. Its
        // steps refer back to the object, so it must also outlive the call, and the block ends
        // only after its notes have been read.
        test::PdfToDiskUser user(driver, target);
        ASSERT_EQ(job.exportReport(promptUser(), IID_IUnknown), S_OK) << errorChainText();
        EXPECT_EQ(user.saveAsTitle, L"Export to Disk File");
        EXPECT_NE(user.suggested.find(L".pdf"), std::wstring::npos) << "the format's file name is suggested";
    }
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
    ASSERT_EQ(folder.contents().size(), 1u);

    const std::vector<test::Page> pages = test::readPdfPages(target);
    // One page is required because only the first is compared with the query.
    ASSERT_EQ(pages.size(), 1u);
    // Each order gives two rows, its number with k 0 and its amount with k 1, and the sort puts
    // them side by side. Orders 1 and 2 with amounts 10 and 20 would give 1, 10, 2, 20, the order
    // in which the page is read.
    const std::vector<double> expected = orders.data.numbers(
        "SELECT v FROM (SELECT id, 0 AS k, id AS v FROM orders UNION ALL SELECT id, 1, amount FROM orders) "
        "ORDER BY id, k");
    EXPECT_EQ(numbersOf(pages.front()), expected);

    // The contents are kept to compare afterwards, because a file that was emptied or written anew
    // under the same name would still leave one file in the folder.
    const std::string written = test::fileText(target);
    DialogDriver again;
    {
        // An empty target makes this user press Escape in the Save As, after choosing PDF and the
        // disk as before.
        test::PdfToDiskUser user(again, L"");
        EXPECT_EQ(job.exportReport(promptUser(), IID_IUnknown), S_OK) << errorChainText();
        EXPECT_EQ(user.saveAsTitle, L"Export to Disk File");
    }
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    EXPECT_EQ(folder.contents().size(), 1u);
    EXPECT_EQ(test::fileText(target), written);
}

// PromptForExportOptions: the same choices, read back into the export options.
TEST_F(ExportDialogs, PromptedOptionsReadThePdfTheDiskAndTheFileBack)
{
    test::OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    const std::wstring target = folder.file(L"chosen.pdf");
    {
        test::PdfToDiskUser user(driver, target);
        ASSERT_EQ(job.promptForExportOptions(IID_IUnknown), S_OK) << errorChainText();
    }
    const DSExportOptions& options = job.ensureExportOptions();
    // These are the same two values that choosePdfOnDisk sets by hand for PDF written to a file;
    // here they must come from the user's picks.
    EXPECT_EQ(options.formatType, 31);
    EXPECT_EQ(options.destinationType, 1);
    EXPECT_EQ(options.diskFileName, target);
    EXPECT_TRUE(folder.contents().empty()) << "choosing options writes nothing";
}

// The HTML module's options dialog in a prompted export. Separated pages without a file name are refused in the dialog,
// which says why and puts the focus on the name; with a name, OK gives the three options, which the export options then
// hold.
TEST_F(ExportDialogs, TheHtmlOptionsChosenAreReadBackAndSeparatedPagesWithoutANameAreRefusedInTheirDialog)
{
    test::OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    const std::wstring target = folder.file(L"orders.html");
    std::wstring refusal;
    bool focusOnName = false;
    {
        // The refused OK opens no new dialog, so the driver already waiting for the Save As keeps
        // waiting, and the second step runs in the same options dialog. Only the second OK lets
        // the export go on to the Save As.
        test::HtmlToDiskUser user(driver, target,
                                  {[](HWND dialog) {
                                       // CheckDlgButton sets the state without sending the dialog
                                       // a click, so the dialog has to read the boxes when OK is
                                       // pressed.
                                       CheckDlgButton(dialog, htmlSeparatedPagesCheck, BST_CHECKED);
                                       CheckDlgButton(dialog, htmlPageNavigatorCheck, BST_CHECKED);
                                       DialogDriver::click(dialog, IDOK);
                                   },
                                   [&](HWND dialog) {
                                       // The message and the focus are noted before the name is
                                       // filled in, since this step's own OK closes the dialog,
                                       // and they are checked once the dialogs are gone.
                                       refusal = DialogDriver::text(dialog, htmlOptionsMessageText);
                                       focusOnName = GetFocus() == GetDlgItem(dialog, htmlFileNameEdit);
                                       SetDlgItemTextW(dialog, htmlFileNameEdit, target.c_str());
                                       DialogDriver::click(dialog, IDOK);
                                   }});
        ASSERT_EQ(job.promptForExportOptions(IID_IUnknown), S_OK) << errorChainText();
        EXPECT_EQ(user.optionsTitle, L"HTML Export Options");
    }
    EXPECT_EQ(refusal, L"Separated pages need an HTML file name, after which the pages after the first are named.");
    EXPECT_TRUE(focusOnName);
    const DSExportOptions& options = job.ensureExportOptions();
    EXPECT_EQ(options.formatType, 32);
    // The name typed in the options dialog and the one given in the Save As are separate options.
    // They match here only because the test enters the same path in both.
    EXPECT_EQ(options.htmlFileName, target);
    EXPECT_TRUE(options.htmlEnableSeparatedPages);
    EXPECT_TRUE(options.htmlHasPageNavigator);
    EXPECT_EQ(options.destinationType, 1);
    EXPECT_EQ(options.diskFileName, target);
    EXPECT_TRUE(folder.contents().empty()) << "choosing options writes nothing";
}

// Cancel in the module's dialog cancels the export, which writes nothing.
TEST_F(ExportDialogs, CancelInTheHtmlOptionsDialogCancelsTheExport)
{
    test::OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    test::TempFolder folder;
    {
        // The single answer cancels, so the Save As step that this user also prepared is not
        // reached.
        test::HtmlToDiskUser user(driver, folder.file(L"orders.html"),
                                  {[](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); }});
        EXPECT_EQ(job.exportReport(promptUser(), IID_IUnknown), S_OK) << errorChainText();
    }
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    EXPECT_TRUE(folder.contents().empty());
}

void pumpMessages()
{
    MSG message;
    // Peeking returns as soon as the queue is empty, where GetMessage would wait for another
    // message and hang the test.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The window is not modal, so the test calls the progress object directly and reads the controls
// after each call. It also has to dispatch messages itself for a click on Cancel to have its
// effect.
TEST_F(ExportDialogs, TheProgressWindowShowsTheCountsAndItsCancelTellsTheSinkAndStaysOpen)
{
    test::TestExportSink sink;
    {
        ExportProgress progress(sink, true);
        progress.open(nullptr, L"orders");
        // The window is found by the system's dialog class and its title, as the progress object
        // is not asked for a handle here.
        HWND window = FindWindowW(L"#32770", L"Exporting Records");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(GetCapture(), GetDlgItem(window, IDCANCEL)) << "busy: the mouse goes to Cancel";
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_APPSTARTING));
        progress.setTotal(40);
        EXPECT_EQ(DialogDriver::text(window, totalRecords), L"40");
        EXPECT_EQ(DialogDriver::text(window, currentRecord), L"0");
        EXPECT_EQ(DialogDriver::text(window, percentComplete), L"0%");
        progress.showText(L"Reading records");
        EXPECT_EQ(DialogDriver::text(window, progressMessage), L"Reading records");

        DialogDriver::click(window, IDCANCEL);
        // Anything the click left in the queue is handled here, before the sink is asked whether
        // it was told of the cancel.
        pumpMessages();
        EXPECT_TRUE(sink.cancelled);
        EXPECT_TRUE(IsWindow(window)) << "Cancel leaves the window open";
        // Closing is the caller's task even after Cancel. It must also give back the mouse capture
        // taken on opening, or later mouse input would still be directed at Cancel.
        progress.close(true);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // A user who is not at the desktop gets no window of ours.
    installUserInterface(scripted);
    // The interface that was in place before SetUp is active now. The first window must already be
    // gone, since the search by title below would find it as well.
    ExportProgress quiet(sink, true);
    quiet.open(nullptr, L"orders");
    EXPECT_EQ(FindWindowW(L"#32770", L"Exporting Records"), nullptr);
    // The desktop user is put back so that TearDown starts from the state that SetUp left.
    installUserInterface(&desktop);
}

} // namespace
} // namespace zentyr::ui
