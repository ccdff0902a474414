// The dialogs that a host meets while it runs a report, through the loaded server's IReport as a script calls it:
// Export True answered as a user answers it (PDF, the disk and a file name; then Escape), and a report that prompts for
// its parameters, given a range and a list of values. What was written is judged by SQL over the same table.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/LoadedServer.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/Printers.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/SeparatedValuesFile.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ExportDialogUser.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zentyr::test {
namespace {

namespace ids = ui::parameter_ids;

constexpr int orderCount = 40;

/// How many pages a PostScript file holds.
std::size_t pagesIn(const std::wstring& path)
{
    std::ifstream file{std::filesystem::path(path), std::ios::binary};
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::size_t pages = 0;
    for (std::size_t at = text.find("%%Page:"); at != std::string::npos; at = text.find("%%Page:", at + 1))
        ++pages;
    return pages;
}

/// A report of a table of orders, the order's number and amount in the details.
class RunningReportDialogs : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
        for (const auto& [name, left] : {std::pair{L"{orders.id}", 0}, std::pair{L"{orders.amount}", 1500}}) {
            ComPtr<IFieldObject> field;
            ASSERT_EQ(details->AddFieldObject(Variant(name), left, 0, field.put()), S_OK) << takeHostError();
        }
    }

    ZTPrintingProgress progress() const { return progress(host.report()); }

    static ZTPrintingProgress progress(IReport& report)
    {
        ComPtr<IPrintingStatus> status;
        ZTPrintingProgress value = ztPrintingNotStarted;
        EXPECT_EQ(report.get_PrintingStatus(status.put()), S_OK);
        if (status)
            EXPECT_EQ(status->get_Progress(&value), S_OK);
        return value;
    }

    ComPtr<IExportOptions> exportOptions() const
    {
        ComPtr<IExportOptions> options;
        EXPECT_EQ(host.report().get_ExportOptions(options.put()), S_OK);
        return options;
    }

    /// An export that its options give: separated values into a file on disk.
    void exportSeparatedValuesTo(const std::wstring& target) const
    {
        const ComPtr<IExportOptions> options = exportOptions();
        ASSERT_EQ(options->put_FormatType(ztEFTCommaSeparatedValues), S_OK);
        ASSERT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
        ASSERT_EQ(options->put_DiskFileName(Bstr(target).get()), S_OK);
    }

    /// Two parameters that the selection formula uses, a range of amounts and a list of ids, prompted for.
    void promptForARangeAndAList()
    {
        ComPtr<IParameterFieldDefinitions> parameters;
        ASSERT_EQ(host.report().get_ParameterFields(parameters.put()), S_OK);
        ComPtr<IParameterFieldDefinition> amount, list;
        ASSERT_EQ(parameters->Add(Bstr(L"Amount").get(), ztNumberField, amount.put()), S_OK) << takeHostError();
        ASSERT_EQ(amount->put_DiscreteOrRangeKind(ztRangeValue), S_OK);
        ASSERT_EQ(parameters->Add(Bstr(L"Ids").get(), ztNumberField, list.put()), S_OK) << takeHostError();
        ASSERT_EQ(list->put_EnableMultipleValues(VARIANT_TRUE), S_OK);
        ASSERT_EQ(host.report().put_RecordSelectionFormula(
                      Bstr(L"{orders.amount} in {?Amount} or {orders.id} in {?Ids}").get()),
                  S_OK)
            << takeHostError();
        ASSERT_EQ(host.report().put_EnableParameterPrompting(VARIANT_TRUE), S_OK);
    }

    /// Enter Parameter Values answered: the amounts from 20 up to, but not including, 30; then the ids 3, 39 and 7.
    static void answerTheRangeAndTheList(HWND dialog)
    {
        DialogDriver::setText(dialog, ids::startEdit, L"20");
        DialogDriver::setText(dialog, ids::endEdit, L"30");
        SendDlgItemMessageW(dialog, ids::includeEnd, BM_CLICK, 0, 0);
        SendDlgItemMessageW(dialog, ids::parameterList, LB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ids::parameterList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, ids::parameterList)));
        for (const wchar_t* id : {L"3", L"39", L"7"}) {
            DialogDriver::setText(dialog, ids::discreteEdit, id);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ids::addValue, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, ids::addValue)));
        }
        DialogDriver::click(dialog, IDOK);
    }
    static constexpr const char* selectedBySql =
        "SELECT id FROM orders WHERE (amount >= 20 AND amount < 30) OR id IN (3, 39, 7) ORDER BY id";

    /// Enter Parameter Values, when the run opens it next, answered with Escape.
    static void escapeTheNextDialog(DialogDriver& driver)
    {
        driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
        driver.startOnNextDialog();
    }

    /// How many values and ranges each parameter holds for the next run, in the order of the collection.
    std::vector<int> currentValueCounts() const
    {
        ComPtr<IParameterFieldDefinitions> parameters;
        EXPECT_EQ(host.report().get_ParameterFields(parameters.put()), S_OK);
        long count = 0;
        EXPECT_EQ(parameters->get_Count(&count), S_OK);
        std::vector<int> counts;
        for (long index = 1; index <= count; ++index) {
            ComPtr<IParameterFieldDefinition> parameter;
            EXPECT_EQ(parameters->get_Item(index, parameter.put()), S_OK) << takeHostError();
            short values = -1, ranges = -1;
            if (parameter) {
                EXPECT_EQ(parameter->get_NumberOfCurrentValues(&values), S_OK);
                EXPECT_EQ(parameter->get_NumberOfCurrentRanges(&ranges), S_OK);
            }
            counts.push_back(values + ranges);
        }
        return counts;
    }

    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(orderCount) + ") INSERT INTO orders SELECT i, i * 1.25 FROM n;"};
    TempFolder folder;
};

// Export True opens the Export dialog; PDF, the disk and a file name write the orders that SQL reads. Escape in the
// Export dialog of a second export writes nothing and leaves the export cancelled.
TEST_F(RunningReportDialogs, ExportTrueWritesThePdfThatTheUserChoseAndEscapeWritesNothing)
{
    const std::wstring target = folder.file(L"orders.pdf");
    {
        DialogsMade made;
        DialogDriver exportDialog;
        PdfToDiskUser user(exportDialog, target);
        ASSERT_EQ(host.report().Export(Variant(true)), S_OK) << takeHostError();
        EXPECT_EQ(exportDialog.stepsRun(), 2u) << "the Export dialog showed";
        EXPECT_EQ(user.saveAsTitle, L"Export to Disk File");
        EXPECT_THAT(made.made(), testing::Contains(L"Exporting Records"));
    }
    EXPECT_EQ(progress(), ztPrintingCompleted);
    // Every number and every amount, in whatever order the reader of the file finds the words.
    std::vector<double> printed;
    for (const Page& page : readPdfPages(target))
        for (const Word& word : page)
            if (const std::optional<double> figure = figureOf(word.text))
                printed.push_back(*figure);
    std::ranges::sort(printed);
    EXPECT_EQ(printed, data.numbers("SELECT v FROM (SELECT id AS v FROM orders UNION ALL SELECT amount FROM orders) "
                                    "ORDER BY v"));

    const std::wstring other = folder.file(L"other.pdf");
    ASSERT_EQ(exportOptions()->put_DiskFileName(Bstr(other).get()), S_OK);
    DialogDriver escape;
    escape.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
    escape.startOnNextDialog();
    EXPECT_EQ(host.report().Export(Variant(true)), S_OK) << takeHostError();
    EXPECT_EQ(escape.stepsRun(), 1u);
    EXPECT_EQ(progress(), ztPrintingCancelled);
    EXPECT_EQ(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing is written";
}

// The file that the user named in Save As stays in the disk module's block until the report goes. A script whose
// Application goes first (as VBScript lets its variables go) unloads the modules before that.
TEST_F(RunningReportDialogs, AReportLetGoAfterItsApplicationForgetsTheBlocksOfTheModulesThatWereUnloaded)
{
    const std::wstring target = folder.file(L"orders.pdf");
    ComPtr<IReport> report(&host.report());
    {
        DialogDriver exportDialog;
        PdfToDiskUser user(exportDialog, target);
        ASSERT_EQ(report->Export(Variant(true)), S_OK) << takeHostError();
        EXPECT_EQ(exportDialog.stepsRun(), 2u) << "the Export dialog showed";
    }
    EXPECT_NE(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
    designer = nullptr;
    details = nullptr;
    host.stop();
    report = nullptr;
    EXPECT_TRUE(host.canUnload());
}

// A report whose selection rests on a range and a list prompts for both when it runs; the records exported are those
// that SQL selects with the values given.
TEST_F(RunningReportDialogs, APromptedReportTakesARangeAndAListAndWritesTheRecordsThatSqlSelects)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    const std::wstring target = folder.file(L"chosen.csv");
    exportSeparatedValuesTo(target);
    if (HasFatalFailure())
        return;

    DialogDriver driver;
    driver.then(answerTheRangeAndTheList);
    driver.startOnNextDialog();
    ASSERT_EQ(host.report().Export(Variant(false)), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u) << "the run opened Enter Parameter Values";
    const std::vector<double> selected = data.numbers(selectedBySql);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(firstFigures(target), selected);
}

// Export True of a report that prompts: the Export dialog, the file's name in Save As, then Enter Parameter Values,
// whose range and list select the records written, as SQL selects them. Choosing the modules reads no values.
TEST_F(RunningReportDialogs, ExportTrueOfAPromptedReportAsksForTheModulesTheFileAndTheValuesAndWritesWhatSqlSelects)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    const std::wstring target = folder.file(L"prompted.csv");
    DialogsMade made;
    DialogDriver exportDialog, csvOptions, saveAs, prompt;
    prompt.then(answerTheRangeAndTheList);
    csvOptions.then([&](HWND dialog) {
        saveAs.startOnNextDialog();
        DialogDriver::click(dialog, IDOK);
    });
    saveAs.then([&](HWND dialog) {
        prompt.startOnNextDialog();
        SetWindowTextW(saveAsNameField(dialog), target.c_str());
        DialogDriver::click(dialog, IDOK);
    });
    exportDialog.then([](HWND dialog) {
        const int csv =
            exportRowOf(exportListState(dialog, ui::export_ids::formatList), L"Comma-separated values (CSV)");
        const int disk = exportRowOf(exportListState(dialog, ui::export_ids::destinationList), L"Disk file");
        ASSERT_GE(csv, 0);
        ASSERT_GE(disk, 0);
        pickExportRow(dialog, ui::export_ids::formatList, csv);
        pickExportRow(dialog, ui::export_ids::destinationList, disk);
    });
    exportDialog.then([&](HWND dialog) {
        csvOptions.startOnNextDialog();
        DialogDriver::keyIn(GetDlgItem(dialog, IDOK), VK_RETURN);
    });
    exportDialog.startOnNextDialog();
    ASSERT_EQ(host.report().Export(Variant(true)), S_OK) << takeHostError();
    EXPECT_EQ(csvOptions.stepsRun(), 1u) << "the format's options showed";
    EXPECT_EQ(exportDialog.stepsRun(), 2u) << "the Export dialog showed";
    EXPECT_EQ(saveAs.stepsRun(), 1u) << "Save As showed";
    EXPECT_EQ(prompt.stepsRun(), 1u) << "Enter Parameter Values showed";
    EXPECT_THAT(made.made(), testing::Contains(L"Enter Parameter Values"));
    EXPECT_EQ(progress(), ztPrintingCompleted);
    const std::vector<double> selected = data.numbers(selectedBySql);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(firstFigures(target), selected);
}

// PromptForExportOptions of a report that prompts: the modules and the file are chosen and read back, nothing asks
// for the parameters' values (the export asks for them when it runs) and nothing is written.
TEST_F(RunningReportDialogs, PromptForExportOptionsOfAPromptedReportChoosesTheFileWithoutAskingForValues)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    const std::wstring target = folder.file(L"chosen.pdf");
    const ComPtr<IExportOptions> options = exportOptions();
    DialogsMade made;
    {
        DialogDriver exportDialog;
        PdfToDiskUser user(exportDialog, target);
        ASSERT_EQ(options->PromptForExportOptions(), S_OK) << takeHostError();
        EXPECT_EQ(user.saveAsTitle, L"Export to Disk File");
    }
    EXPECT_THAT(made.made(), testing::Not(testing::Contains(L"Enter Parameter Values")));
    Bstr chosen;
    ASSERT_EQ(options->get_DiskFileName(chosen.put()), S_OK);
    EXPECT_EQ(std::wstring(chosen.get()), target);
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
    EXPECT_EQ(currentValueCounts(), (std::vector<int>{0, 0}));
}

// Cancel in Enter Parameter Values, which an export meets before anything is written: the export ends as cancelled
// with S_OK, writes nothing, and the parameters are left without values.
TEST_F(RunningReportDialogs, CancelInEnterParameterValuesEndsAnExportAsCancelledAndWritesNothing)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    const std::wstring target = folder.file(L"cancelled.csv");
    exportSeparatedValuesTo(target);
    if (HasFatalFailure())
        return;
    DialogDriver prompt;
    escapeTheNextDialog(prompt);
    EXPECT_EQ(host.report().Export(Variant(false)), S_OK) << takeHostError();
    EXPECT_EQ(prompt.stepsRun(), 1u) << "Enter Parameter Values showed";
    EXPECT_EQ(progress(), ztPrintingCancelled);
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
    EXPECT_EQ(currentValueCounts(), (std::vector<int>{0, 0}));
}

// A run that is no export fails when Enter Parameter Values is cancelled: reading the records ends with "User
// cancelled.", and the parameters are left without values.
TEST_F(RunningReportDialogs, CancelInEnterParameterValuesFailsAReadingOfTheRecordsAsUserCancelled)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    DialogDriver prompt;
    escapeTheNextDialog(prompt);
    EXPECT_TRUE(FAILED(host.report().ReadRecords()));
    EXPECT_EQ(takeHostError(), L"User cancelled.");
    EXPECT_EQ(prompt.stepsRun(), 1u) << "Enter Parameter Values showed";
    EXPECT_EQ(progress(), ztPrintingFailed);
    EXPECT_EQ(currentValueCounts(), (std::vector<int>{0, 0}));
}

// After a cancelled Enter Parameter Values the report asks no more (a second reading fails without a dialog), until
// DiscardSavedData: the next reading asks again, and what it reads is what SQL selects with the values given.
TEST_F(RunningReportDialogs, AfterACancelledPromptDiscardSavedDataMakesTheNextReadingAskAgain)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    DialogDriver cancelled;
    escapeTheNextDialog(cancelled);
    EXPECT_TRUE(FAILED(host.report().ReadRecords()));
    EXPECT_EQ(takeHostError(), L"User cancelled.");
    EXPECT_EQ(cancelled.stepsRun(), 1u);

    ASSERT_EQ(host.report().DiscardSavedData(), S_OK);
    DialogDriver prompt;
    prompt.then(answerTheRangeAndTheList);
    prompt.startOnNextDialog();
    ASSERT_EQ(host.report().ReadRecords(), S_OK) << takeHostError();
    EXPECT_EQ(prompt.stepsRun(), 1u) << "the reading after DiscardSavedData asked again";
    EXPECT_EQ(currentValueCounts(), (std::vector<int>{1, 3}));

    const std::wstring target = folder.file(L"after-discard.csv");
    exportSeparatedValuesTo(target);
    if (HasFatalFailure())
        return;
    DialogsMade made;
    ASSERT_EQ(host.report().Export(Variant(false)), S_OK) << takeHostError();
    EXPECT_THAT(made.made(), testing::Not(testing::Contains(L"Enter Parameter Values")));
    const std::vector<double> selected = data.numbers(selectedBySql);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(firstFigures(target), selected);
}

// Cancel in Exporting Records stops an export under way: the export ends as cancelled with S_OK, and the file that it
// had begun beside the target is gone, the target never made.
TEST_F(RunningReportDialogs, CancelInExportingRecordsStopsTheExportAndRemovesItsFile)
{
    // Enough orders for the export to outlast, many times over, the second after which it first looks for a cancel.
    data.execute("WITH RECURSIVE n(i) AS (SELECT 41 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                 "INSERT INTO orders SELECT i, i * 1.25 FROM n;");
    const std::wstring target = folder.file(L"cancelled.csv");
    exportSeparatedValuesTo(target);
    if (HasFatalFailure())
        return;
    DialogsMade made;
    DialogDriver cancel;
    bool begun = false;
    cancel.then([&](HWND dialog) {
        begun = !folder.contents().empty();
        DialogDriver::click(dialog, IDCANCEL);
    });
    cancel.startOnNextDialog();
    ASSERT_EQ(host.report().Export(Variant(false)), S_OK) << takeHostError();
    EXPECT_EQ(cancel.stepsRun(), 1u) << "Exporting Records showed";
    EXPECT_THAT(made.made(), testing::Contains(L"Exporting Records"));
    EXPECT_EQ(progress(), ztPrintingCancelled);
    EXPECT_TRUE(begun) << "a file was begun when Cancel was pressed";
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
}

// Without a printer PrintOut True has no print dialog to show: it fails as a print job that cannot start, before any
// printing began (and it is no cancel).
TEST_F(RunningReportDialogs, PrintOutTrueWithoutAPrinterTellsThatThePrintCannotStart)
{
    if (!firstPrinter().empty())
        GTEST_SKIP() << "This prefix has a printer.";
    const Variant none = Variant::missing();
    EXPECT_TRUE(FAILED(host.report().PrintOut(Variant(true), none, none, none, none)));
    EXPECT_EQ(takeHostError(), L"Error starting print job. Please check your printer or network connection.");
    EXPECT_EQ(progress(), ztPrintingNotStarted);
}

/// The same on a machine with a printer, the default one (scripts/look-dialogs runs these in a prefix that has one).
class RunningReportDialogsWithPrinter : public RunningReportDialogs
{
protected:
    void SetUp() override
    {
        const std::wstring printer = firstPrinter();
        if (printer.empty())
            GTEST_SKIP() << "This prefix has no printer (scripts/printer-tests makes one that has).";
        makeDefaultPrinter(printer);
        if (HasFatalFailure())
            return;
        RunningReportDialogs::SetUp();
    }

    LONG printingStatus(HRESULT (STDMETHODCALLTYPE IPrintingStatus::*member)(LONG*)) const
    {
        ComPtr<IPrintingStatus> status;
        LONG value = -1;
        EXPECT_EQ(host.report().get_PrintingStatus(status.put()), S_OK);
        if (status)
            EXPECT_EQ(((*status).*member)(&value), S_OK);
        return value;
    }
};

// PrintOut True opens the print dialog on the call's copies; the copies chosen there are printed, each page of each
// copy, while Printing Records shows, and the records printed are SQL's.
TEST_F(RunningReportDialogsWithPrinter, PrintOutTrueShowsPrintingRecordsAndPrintsTheCopiesChosenInTheDialog)
{
    constexpr int copiesEdit = 1154;
    const std::wstring target = folder.file(L"printed.ps");
    DialogsMade made;
    DialogDriver print;
    std::wstring offeredCopies;
    print.then([&](HWND dialog) {
        offeredCopies = DialogDriver::text(dialog, copiesEdit);
        DialogDriver::setText(dialog, copiesEdit, L"2");
        DialogDriver::click(dialog, IDOK);
    });
    print.startOnNextDialog();
    const Variant none = Variant::missing();
    ASSERT_EQ(host.report().PrintOutEx(Variant(true), Variant(3), none, none, none, Bstr(target).get()), S_OK)
        << takeHostError();
    EXPECT_EQ(print.stepsRun(), 1u) << "the print dialog showed";
    EXPECT_EQ(offeredCopies, L"3");
    EXPECT_THAT(made.made(), testing::Contains(L"Printing Records"));
    EXPECT_EQ(progress(), ztPrintingCompleted);
    EXPECT_EQ(printingStatus(&IPrintingStatus::get_NumberOfRecordPrinted),
              static_cast<LONG>(data.number("SELECT count(*) FROM orders")));
    const LONG pages = printingStatus(&IPrintingStatus::get_NumberOfPages);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(pagesIn(target), static_cast<std::size_t>(2 * pages)) << "two copies of each page";
}

// PrintOut True opens the print dialog on the copies that the call gives; Escape there ends the print as cancelled.
TEST_F(RunningReportDialogsWithPrinter, PrintOutTrueShowsThePrintDialogWhoseEscapeCancelsThePrint)
{
    constexpr int copiesEdit = 1154;
    DialogDriver print;
    std::wstring offeredCopies;
    print.then([&](HWND dialog) {
        offeredCopies = DialogDriver::text(dialog, copiesEdit);
        DialogDriver::key(dialog, VK_ESCAPE);
    });
    print.startOnNextDialog();
    const Variant none = Variant::missing();
    EXPECT_EQ(host.report().PrintOut(Variant(true), Variant(3), none, none, none), S_OK) << takeHostError();
    EXPECT_EQ(print.stepsRun(), 1u) << "the print dialog showed";
    EXPECT_EQ(offeredCopies, L"3");
    EXPECT_EQ(progress(), ztPrintingCancelled);
}

// A prompted report printed through PrintOut True: the print dialog, then Enter Parameter Values; the records printed
// are those that SQL selects with the values given.
TEST_F(RunningReportDialogsWithPrinter, APromptedPrintOutPrintsTheRecordsThatSqlSelects)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    DialogDriver prompt;
    prompt.then(answerTheRangeAndTheList);
    DialogDriver print;
    print.then([&](HWND dialog) {
        prompt.startOnNextDialog();
        DialogDriver::click(dialog, IDOK);
    });
    print.startOnNextDialog();
    const Variant none = Variant::missing();
    ASSERT_EQ(host.report().PrintOutEx(Variant(true), none, none, none, none, Bstr(folder.file(L"prompted.ps")).get()),
              S_OK)
        << takeHostError();
    EXPECT_EQ(print.stepsRun(), 1u) << "the print dialog showed";
    EXPECT_EQ(prompt.stepsRun(), 1u) << "Enter Parameter Values showed";
    EXPECT_EQ(progress(), ztPrintingCompleted);
    EXPECT_EQ(printingStatus(&IPrintingStatus::get_NumberOfRecordPrinted),
              static_cast<LONG>(data.numbers(selectedBySql).size()));
}

// Cancel in Enter Parameter Values while printing fails the print with "User cancelled.": nothing is printed, and the
// parameters are left without values.
TEST_F(RunningReportDialogsWithPrinter, CancelInEnterParameterValuesFailsThePrintAsUserCancelled)
{
    promptForARangeAndAList();
    if (HasFatalFailure())
        return;
    const std::wstring target = folder.file(L"cancelled.ps");
    DialogDriver prompt;
    escapeTheNextDialog(prompt);
    const Variant none = Variant::missing();
    EXPECT_TRUE(FAILED(host.report().PrintOutEx(Variant(false), none, none, none, none, Bstr(target).get())));
    EXPECT_EQ(takeHostError(), L"User cancelled.");
    EXPECT_EQ(prompt.stepsRun(), 1u) << "Enter Parameter Values showed";
    EXPECT_EQ(progress(), ztPrintingFailed);
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
    EXPECT_EQ(currentValueCounts(), (std::vector<int>{0, 0}));
}

/// The report made, as each test's registry starts, without a default printer: where there was no printer. The
/// machine has one, which becomes the default before the report is opened again.
class MadeWithoutAPrinterWithPrinter : public RunningReportDialogs
{
protected:
    void SetUp() override
    {
        printer = firstPrinter();
        if (printer.empty())
            GTEST_SKIP() << "This prefix has no printer (scripts/printer-tests makes one that has).";
        RunningReportDialogs::SetUp();
    }

    ComPtr<IReport> open(const std::wstring& path) const
    {
        ComPtr<IReport> opened;
        EXPECT_EQ(host.application().OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK)
            << takeHostError();
        return opened;
    }

    static std::wstring driverOf(IReport& report)
    {
        Bstr name;
        EXPECT_EQ(report.get_DriverName(name.put()), S_OK);
        return name.get() ? name.get() : L"";
    }

    std::wstring printer;
};

// Opened where there is a printer, a report laid out where there was none prints on the default printer, which the
// print dialog names; saved again, it keeps the printer that it had.
TEST_F(MadeWithoutAPrinterWithPrinter, PrintsOnTheDefaultPrinterAndIsSavedWithThePrinterItHad)
{
    constexpr int printerNameText = 1088;
    const std::wstring made = folder.file(L"made.rpt");
    ASSERT_EQ(host.report().SaveAs(Bstr(made).get(), static_cast<ZTReportFileFormat>(0)), S_OK) << takeHostError();
    makeDefaultPrinter(printer);
    const ComPtr<IReport> opened = open(made);
    ASSERT_TRUE(opened);
    const std::wstring driverBefore = driverOf(*opened);

    // The print dialog names the printer as it does for a report made where that printer is the default one.
    const auto printerNamed = [](IReport& report, int button, const std::wstring& target) {
        DialogDriver print;
        std::wstring named;
        print.then([&](HWND dialog) {
            named = DialogDriver::text(dialog, printerNameText);
            DialogDriver::click(dialog, button);
        });
        print.startOnNextDialog();
        const Variant none = Variant::missing();
        EXPECT_EQ(report.PrintOutEx(Variant(true), none, none, none, none, Bstr(target).get()), S_OK)
            << takeHostError();
        EXPECT_EQ(print.stepsRun(), 1u) << "the print dialog showed";
        return named;
    };
    ComPtr<IReport> madeWithPrinter;
    ASSERT_EQ(host.application().NewReport(madeWithPrinter.put()), S_OK);
    const std::wstring defaultNamed = printerNamed(*madeWithPrinter, IDCANCEL, L"");

    const std::wstring target = folder.file(L"printed.ps");
    EXPECT_EQ(printerNamed(*opened, IDOK, target), defaultNamed);
    EXPECT_EQ(progress(*opened), ztPrintingCompleted);
    EXPECT_GE(pagesIn(target), 1u);

    const std::wstring again = folder.file(L"again.rpt");
    ASSERT_EQ(opened->SaveAs(Bstr(again).get(), static_cast<ZTReportFileFormat>(0)), S_OK) << takeHostError();
    const ComPtr<IReport> reopened = open(again);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(driverOf(*reopened), driverBefore);
}

} // namespace
} // namespace zentyr::test
