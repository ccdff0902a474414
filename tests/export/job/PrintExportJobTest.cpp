// The print and export job over a report of a small SQLite table: reading records, handing out rows, exporting with
// the export options through the real PDF and disk modules that the build puts beside the tests.
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "export/job/ExportDialog.h"
#include "export/job/PrintExportJob.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "export/sinks/DSPageProducer.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "formats/GeneratedFormulaText.h"
#include "model/areas/RDSectionOptions.h"
#include "support/com/ComErrors.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSRecordStream.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Handed to the job's calls that report by HRESULT. What a failed call leaves for GetErrorInfo is
// read in the test of the oversized page header and footer.
const IID& errTarget = IID_IUnknown;

// A string made from both ends of the buffer keeps zero bytes, so binary output such as a PDF can
// be searched and compared whole.
std::string fileBytes(const std::wstring& path)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A failed ASSERT returns from this function only; a caller that must stop as well wraps the call
// in ASSERT_NO_FATAL_FAILURE.
void writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The file was opened without sharing, so an export could not replace it while this handle
    // stayed open.
    CloseHandle(file);
}

// Sets the job to export a PDF to the disk file target, which already holds an earlier report.
void choosePdfOverEarlierFile(PrintExportJob& job, const std::wstring& target)
{
    // The old text is what tells the outcomes apart later: a finished export has put a PDF in its
    // place, and a failed one must leave it word for word.
    ASSERT_NO_FATAL_FAILURE(writeFile(target, "the report of last month"));
    DSExportOptions& options = job.ensureExportOptions();
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(31));
    ASSERT_HRESULT_SUCCEEDED(options.putDestinationType(1));
    options.diskFileName = target;
}

// Rows 0 to `count` - 1 of a column of the rowset hold `step` times the row's number.
void expectNumbers(const VARIANT& rows, LONG column, LONG count, double step)
{
    // Rows count from 0 but the orders from 1, hence row + 1: with a step of 1.25, row 0 must hold
    // 1.25 and row 3 must hold 5. The row is the first index of the array and the column the
    // second.
    for (LONG row = 0; row < count; ++row) {
        LONG index[2] = {row, column};
        VARIANT cell;
        VariantInit(&cell);
        ASSERT_HRESULT_SUCCEEDED(SafeArrayGetElement(rows.parray, index, &cell));
        EXPECT_EQ(cell.vt, VT_R8) << row;
        EXPECT_DOUBLE_EQ(cell.dblVal, (row + 1) * step) << row;
        // SafeArrayGetElement hands out a copy of the cell, which is the caller's to clear.
        VariantClear(&cell);
    }
}

// The prompt argument of exportReport: false exports with the options as they are, true asks the
// Export dialog first. An automation boolean is true as VARIANT_TRUE, which is -1 and not 1. The
// variant owns nothing, so a temporary one needs no clearing.
VARIANT boolean(bool value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BOOL;
    variant.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

TEST(PrintExportJob, ReadRecordsCountsThemAndLeavesTheReportIdle)
{
    OrdersReport orders(12);
    PrintExportJob& job = orders.job();
    EXPECT_EQ(&job, &PrintExportJob::of(*orders.report.document)) << "one job a document";
    // The job keeps its progress between calls, so it must be read before the first run to show
    // the starting state.
    EXPECT_EQ(job.progress(), PrintingProgress::notStarted);
    ASSERT_HRESULT_SUCCEEDED(job.readRecords(errTarget, false));
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
    EXPECT_EQ(job.getRecordsRead(), 12u);
    // No record selection is set, so as many records are selected as are read.
    EXPECT_EQ(job.getRecordsSelected(), 12u);
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, GetNextRowsGivesTheRowsThatRemain)
{
    OrdersReport orders(4);
    PrintExportJob& job = orders.job();
    const std::vector<RDDatabaseFieldDefinition*> columns{orders.id, orders.amount};

    // The count goes both ways: in, the rows wanted; out, the rows delivered. Asking for 10 of 4
    // orders succeeds and leaves 4 here, so it has to be set again before each call.
    std::int32_t count = 10;
    VARIANT rows;
    VariantInit(&rows);
    ASSERT_HRESULT_SUCCEEDED(job.getNextRows(0, count, rows, columns, errTarget));
    EXPECT_EQ(count, 4);
    ASSERT_EQ(rows.vt, VT_ARRAY | VT_VARIANT);
    LONG upper = 0;
    // SafeArrayGetUBound numbers dimensions from 1, and dimension 1 is the rows: 0 to 9 for the
    // ten asked for, although only four are filled.
    SafeArrayGetUBound(rows.parray, 1, &upper);
    EXPECT_EQ(upper, 9) << "the array has the rows asked for";
    expectNumbers(rows, 1, 4, 1.25);
    // Row 4 is the first one past the four records; a caller who goes by the array's bounds
    // instead of the count reads empty cells from here on.
    LONG empty[2] = {4, 0};
    VARIANT beyond;
    VariantInit(&beyond);
    ASSERT_HRESULT_SUCCEEDED(SafeArrayGetElement(rows.parray, empty, &beyond));
    EXPECT_EQ(beyond.vt, VT_EMPTY);
    VariantClear(&rows);
    EXPECT_FALSE(orders.report.document->isBusy());

    count = 0;
    // Asking for no rows is a valid request and not an error. The variant can be used again
    // because VariantClear has set it back to VT_EMPTY.
    ASSERT_HRESULT_SUCCEEDED(job.getNextRows(0, count, rows, columns, errTarget));
    EXPECT_EQ(count, 0);
    VariantClear(&rows);

    // The first row is the record of that number, counted from 0: row 2 is the third record.
    count = 10;
    ASSERT_HRESULT_SUCCEEDED(job.getNextRows(2, count, rows, columns, errTarget));
    // Starting at 2 skips orders 1 and 2, which leaves orders 3 and 4.
    EXPECT_EQ(count, 2);
    // The array's own rows start at 0 again whatever the first record was, so order 3 is in row 0;
    // its amount is in column 1.
    LONG third[2] = {0, 1};
    VARIANT amount;
    VariantInit(&amount);
    ASSERT_HRESULT_SUCCEEDED(SafeArrayGetElement(rows.parray, third, &amount));
    EXPECT_DOUBLE_EQ(amount.dblVal, 3 * 1.25);
    VariantClear(&rows);

    // A rowset whose cells and bytes cannot be counted in 32 bits is refused, and the report is not left busy.
    count = 0x7FFFFFFF;
    // Two columns of 0x7FFFFFFF rows make 4,294,967,294 cells, which just fits in 32 bits; at 16
    // bytes or more for each VARIANT the size does not. A product that wrapped around would
    // allocate a small array for a huge count.
    EXPECT_EQ(job.getNextRows(0, count, rows, columns, errTarget), E_OUTOFMEMORY);
    EXPECT_EQ(rows.vt, VT_EMPTY);
    EXPECT_FALSE(orders.report.document->isBusy());
}

// The ids of a rowset's first column, read from its first `count` rows.
std::vector<double> idsOf(const VARIANT& rows, std::int32_t count)
{
    // Each cell is converted to a double, so the list can be compared with SQL's numbers whatever
    // type the ids come in. A cell that cannot be read or converted is left out, and the
    // comparison then fails on a list that is too short.
    std::vector<double> ids;
    for (LONG row = 0; row < count; ++row) {
        LONG index[2] = {row, 0};
        VARIANT cell;
        VariantInit(&cell);
        if (SUCCEEDED(SafeArrayGetElement(rows.parray, index, &cell)) &&
            SUCCEEDED(VariantChangeType(&cell, &cell, 0, VT_R8)))
            ids.push_back(cell.dblVal);
        VariantClear(&cell);
    }
    return ids;
}

TEST(PrintExportJob, GetNextRowsFromALaterRowCountsOnlyTheRecordsThatGroupSelectionKeeps)
{
    OrdersReport orders(12);
    orders.report.addGroup(*orders.id);
    // Each order is a group of its own, so the sum over a group is simply the order's id, and the
    // formula keeps the ids 1, 2 and 6 to 12. It is written with a summary because that makes it a
    // condition on groups and not on single records.
    orders.report.definition().setFormulaText(
        *orders.report.definition().getGroupSelection(),
        L"Sum ({orders.id}, {orders.id}) < 3 or Sum ({orders.id}, {orders.id}) > 5", FormulaSyntax::zentyrScript);
    // The expected ids come from the same table by plain SQL, independent of the report's own
    // selection.
    const std::vector<double> kept =
        orders.data.numbers("SELECT id FROM orders WHERE id NOT BETWEEN 3 AND 5 ORDER BY id");
    PrintExportJob& job = orders.job();

    // Read in parts of four, from rows 0, 4 and 8, the rows are those read in one go.
    std::vector<double> read;
    // The parts should be 1, 2, 6, 7, then 8 to 11, then 12. If the start counted the records that
    // the selection drops, row 4 would be order 5, and the second part would repeat 6 and 7. The
    // last round starts at 12, past the nine rows kept, and must succeed with nothing to add.
    for (std::int32_t start = 0; start <= 12; start += 4) {
        std::int32_t count = 4;
        VARIANT rows;
        VariantInit(&rows);
        ASSERT_HRESULT_SUCCEEDED(job.getNextRows(start, count, rows, {orders.id}, errTarget)) << start;
        const std::vector<double> part = idsOf(rows, count);
        read.insert(read.end(), part.begin(), part.end());
        VariantClear(&rows);
    }
    EXPECT_EQ(read, kept);

    // Twenty is more than the rows kept, so one call has to return them all and give their number
    // in the count.
    std::int32_t count = 20;
    VARIANT rows;
    VariantInit(&rows);
    ASSERT_HRESULT_SUCCEEDED(job.getNextRows(0, count, rows, {orders.id}, errTarget));
    EXPECT_EQ(idsOf(rows, count), kept);
    VariantClear(&rows);
}

TEST(PrintExportJob, GetNextRowsGivesTheFormulasAfterTheColumns)
{
    OrdersReport orders(3);
    // Only the two columns are passed to getNextRows; the formula gets into the rowset by being
    // placed on the report.
    orders.report.placeField(orders.report.detail(), orders.report.addFormula(L"Twice", L"{orders.amount} * 2"),
                             {3000, 0, 1000, 240});
    std::int32_t count = 3;
    VARIANT rows;
    VariantInit(&rows);
    ASSERT_HRESULT_SUCCEEDED(orders.job().getNextRows(0, count, rows, {orders.id, orders.amount}, errTarget));
    LONG upper = 0;
    SafeArrayGetUBound(rows.parray, 2, &upper);
    EXPECT_EQ(upper, 2) << "the two columns and the one named formula";
    // Column 2 is the formula. Twice 1.25 is 2.5, so the three rows must hold 2.5, 5 and 7.5.
    expectNumbers(rows, 2, 3, 2.5);
    VariantClear(&rows);
}

TEST(PrintExportJob, ExportsAPdfToTheDiskFileOfTheOptions)
{
    OrdersReport orders(80);
    PrintExportJob& job = orders.job();
    TempFolder folder;
    const std::wstring target = folder.file(L"orders.pdf");
    ASSERT_NO_FATAL_FAILURE(choosePdfOverEarlierFile(job, target));

    ASSERT_HRESULT_SUCCEEDED(job.exportReport(boolean(false), errTarget));
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
    EXPECT_FALSE(orders.report.document->isBusy());
    const std::string pdf = fileBytes(target);
    // The header at the start and the end marker together show that the old text was replaced and
    // that the file was written through to its end.
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_EQ(folder.contents(), std::vector<std::wstring>{L"orders.pdf"}) << "nothing is left beside the target";
}

/// An Export dialog that is installed for as long as it lives, notes what it is shown and answers as it is told.
class ScriptedExportDialog final : public ExportDialog
{
public:
    // Installing returns the dialog that was there before, and the destructor puts it back, so
    // nested ones must go in reverse order. `m_previous` is the last member declared, so the
    // others are already initialised when the job can first reach this object.
    ScriptedExportDialog() : m_previous(installExportDialog(this)) {}
    ~ScriptedExportDialog() { installExportDialog(m_previous); }

    Status runExportDialog(HWND, RDReportDocument& document, FoundExportModules& choice) override
    {
        ++runs;
        shown = &document;
        // Noted before the choice is filled in below, since afterwards it would show the script's
        // own answer.
        startedEmpty = !choice.format && !choice.destination;
        choice.format = chosen.format;
        choice.formatEntry = chosen.formatEntry;
        choice.destination = chosen.destination;
        choice.destinationEntry = chosen.destinationEntry;
        // The choice is filled in even when the dialog is cancelled, so the job has to go by the
        // status and not by whether modules are set.
        return pressesOk ? Status::ok : Status::userCancelled;
    }

    bool pressesOk = false;
    FoundExportModules chosen;
    int runs = 0;
    const RDReportDocument* shown = nullptr;
    bool startedEmpty = false;

private:
    ExportDialog* m_previous;
};

TEST(PrintExportJob, APromptedExportAsksTheInstalledExportDialog)
{
    OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    // Where no dialog is installed nobody can choose, and the export is declined as a cancel.
    EXPECT_EQ(job.exportReport(boolean(true), errTarget), S_OK) << "no dialog is installed";
    // A cancelled export returns S_OK just as a finished one does; only the progress tells them
    // apart, so each case here checks both.
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);

    ScriptedExportDialog dialog;
    EXPECT_EQ(job.exportReport(boolean(true), errTarget), S_OK);
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.shown, orders.report.document.get());
    EXPECT_TRUE(dialog.startedEmpty);

    // A format and no destination is no choice either.
    ASSERT_NO_FATAL_FAILURE(choosePdfOverEarlierFile(job, TempFolder().file(L"orders.pdf")));
    // The script needs real modules to answer with, so the options are turned into module names
    // and indexes first, and the registry looks those up. Both steps must work before `chosen`
    // means anything.
    DSExportSelection pdfOnDisk;
    ASSERT_OK(selectionFromOptions(job.ensureExportOptions(), pdfOnDisk));
    ASSERT_OK(ExportModuleRegistry::instance().findModules(pdfOnDisk.formatModuleName, pdfOnDisk.formatIndex,
                                                           pdfOnDisk.destinationModuleName, pdfOnDisk.destinationIndex,
                                                           dialog.chosen));
    ASSERT_NE(dialog.chosen.destination, nullptr);
    dialog.pressesOk = true;
    // A copy of the full choice, as the destination is taken out of the script for the next case
    // and needed again after it.
    const FoundExportModules both = dialog.chosen;
    dialog.chosen.destination = nullptr;
    EXPECT_EQ(job.exportReport(boolean(true), errTarget), S_OK);
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);

    // With both chosen, the modules ask for their options: the disk module's Save As, whose Escape cancels.
    dialog.chosen = both;
    // This one drives a real window that the export opens from inside the call below, so it must
    // be armed before that call; afterwards it would be too late.
    DialogDriver saveAs;
    bool saveAsShown = false;
    saveAs.startOnNextDialog();
    saveAs.then([&](HWND window) {
        saveAsShown = true;
        DialogDriver::keyIn(window, VK_ESCAPE);
    });
    EXPECT_EQ(job.exportReport(boolean(true), errTarget), S_OK);
    EXPECT_TRUE(saveAsShown);
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    // The dialog ran for the cancel, for the missing destination and for the full choice. The very
    // first export came before it was installed and does not count.
    EXPECT_EQ(dialog.runs, 3);
}

TEST(PrintExportJob, AFailedExportLeavesTheTargetAsItWas)
{
    OrdersReport orders(3);
    PrintExportJob& job = orders.job();
    TempFolder folder;
    const std::wstring target = folder.file(L"orders.pdf");
    ASSERT_NO_FATAL_FAILURE(choosePdfOverEarlierFile(job, target));
    DSExportOptions& options = job.ensureExportOptions();
    // Pages that the report does not have: the format gets no page, and the export fails.
    options.pdfExportAllPages = false;
    options.pdfFirstPageNumber = 70000;
    options.pdfLastPageNumber = 70005;

    EXPECT_HRESULT_FAILED(job.exportReport(boolean(false), errTarget));
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
    // The target may be given up only for a finished export, so after a failure the earlier report
    // must still be there whole, with no half-made file beside it.
    EXPECT_EQ(fileBytes(target), "the report of last month");
    EXPECT_EQ(folder.contents(), std::vector<std::wstring>{L"orders.pdf"});
}

TEST(PrintExportJob, AnExportThatFailsWhileFormattingFailsAgainTheNextTimeAndWritesNothing)
{
    OrdersReport orders(30);
    // The formula is made for one format property and attached for the same one; a single constant
    // keeps the two calls in step.
    constexpr FormatPropertyId visibility = FormatPropertyId::sectionVisibility;
    RDSection& detail = orders.report.detail();
    // The suppress condition divides by zero at the first record that it is asked about.
    RDFormulaFieldDefinition& formula =
        createFormattingFormula(orders.report.fields(), L"{orders.id} / ({orders.id} - {orders.id}) > 0",
                                getFormatPropertyTemplate(visibility), visibility, &detail);
    detail.setConditionFormula(&formula, visibility);
    PrintExportJob& job = orders.job();
    TempFolder folder;
    const std::wstring target = folder.file(L"orders.pdf");
    ASSERT_NO_FATAL_FAILURE(choosePdfOverEarlierFile(job, target));

    // The second round shows that a failed run leaves nothing behind that a later export could
    // take for finished pages.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_HRESULT_FAILED(job.exportReport(boolean(false), errTarget));
        EXPECT_EQ(job.progress(), PrintingProgress::failed);
        EXPECT_FALSE(orders.report.document->isBusy());
        EXPECT_EQ(fileBytes(target), "the report of last month");
    }
}

TEST(PrintExportJob, APageHeaderAndFooterThatFillThePageStopEveryRunBeforeItReads)
{
    OrdersReport orders(5);
    RDReportDefinition& report = orders.report.definition();
    report.setPageMargins({0, 0, 0, 0});
    RDSection& header = orders.report.section(AreaPairKind::page, true);
    RDSection& footer = orders.report.section(AreaPairKind::page, false);
    // With the margins at 0 the two heights alone decide what is left for the body: 1000 twips for
    // the footer and the page's height less 1000 for the header leave exactly none.
    footer.setHeight(1000);
    // Exactly as high as the page together: no room is left for the body.
    header.setHeight(report.getLogicalPageSize().height - 1000);
    PrintExportJob& job = orders.job();
    TempFolder folder;
    const std::wstring target = folder.file(L"orders.pdf");
    ASSERT_NO_FATAL_FAILURE(choosePdfOverEarlierFile(job, target));

    // Each run must report the error anew: GetErrorInfo takes the error object off the thread as
    // it returns it, so the second call cannot pass on what the first one left. The caller owns
    // both the object and its description, and frees them here.
    const auto expectRefused = [&](HRESULT result, const char* run) {
        EXPECT_HRESULT_FAILED(result) << run;
        EXPECT_EQ(job.progress(), PrintingProgress::failed) << run;
        IErrorInfo* info = nullptr;
        ASSERT_EQ(GetErrorInfo(0, &info), S_OK) << run;
        BSTR description = nullptr;
        info->GetDescription(&description);
        EXPECT_STREQ(description, L"Page Header plus Page Footer is too large for the page.") << run;
        SysFreeString(description);
        info->Release();
    };
    // Reading and exporting are separate entry points of the job, and each has to make the check
    // for itself.
    expectRefused(job.readRecords(errTarget, false), "reading");
    expectRefused(job.exportReport(boolean(false), errTarget), "exporting");
    EXPECT_EQ(fileBytes(target), "the report of last month");

    // A twip less leaves the body a twip, and the report runs.
    header.setHeight(header.getHeight() - 1);
    // The same job runs after two refusals, so the check looks at the sections as they are now and
    // remembers no earlier verdict.
    EXPECT_HRESULT_SUCCEEDED(job.readRecords(errTarget, false));
}

TEST(PrintExportJob, ExportToBytesLeavesTheHostsDestinationAsItWas)
{
    OrdersReport orders(5);
    PrintExportJob& job = orders.job();
    // The host's settings are a destination other than the disk file of type 1, and a path that
    // must not be written to. An export to bytes needs a destination of its own for the run, and
    // these must stand unchanged after it.
    DSExportOptions& options = job.ensureExportOptions();
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(31));
    ASSERT_HRESULT_SUCCEEDED(options.putDestinationType(2));
    options.diskFileName = L"C:\\kept\\by the host.pdf";

    VARIANT bytes;
    VariantInit(&bytes);
    ASSERT_HRESULT_SUCCEEDED(job.exportToBytes(nullptr, bytes, errTarget));
    ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    const char* data = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SafeArrayAccessData(bytes.parray, reinterpret_cast<void**>(const_cast<char**>(&data))));
    // The data has no terminating zero, so the string is given its length; five bytes are enough
    // to know a PDF.
    EXPECT_EQ(std::string(data, 5), "%PDF-");
    // The lock must be given up before VariantClear, because an array that is still locked cannot
    // be destroyed.
    SafeArrayUnaccessData(bytes.parray);
    VariantClear(&bytes);
    EXPECT_EQ(options.destinationType, 2) << "the host's destination";
    EXPECT_EQ(options.diskFileName, L"C:\\kept\\by the host.pdf");
}

TEST(PrintExportJob, RowsGiveTimesExactlyAndAFailedRunLeavesTheReportIdle)
{
    OrdersReport orders(3);
    RDDatabaseFieldDefinition& noon = orders.report.column(L"orders.noon");
    orders.report.placeField(orders.report.detail(), noon, {3000, 0, 4000, 240});
    PrintExportJob& job = orders.job();
    std::int32_t count = 1;
    VARIANT rows;
    VariantInit(&rows);
    ASSERT_HRESULT_SUCCEEDED(job.getNextRows(0, count, rows, {orders.id, &noon}, errTarget));
    LONG index[2] = {0, 1};
    VARIANT time;
    VariantInit(&time);
    ASSERT_HRESULT_SUCCEEDED(SafeArrayGetElement(rows.parray, index, &time));
    EXPECT_EQ(time.vt, VT_DATE);
    // A VT_DATE holds the time as a fraction of a day: 12:00:01 is 43,201 of 86,400 seconds. The
    // comparison is exact on purpose, as rounding on the way could shift the time to the next
    // second.
    EXPECT_EQ(time.date, 43201 / 86400.0) << "a second past noon, not two";
    VariantClear(&rows);

    // The database goes: the next run fails, and the report is not left busy.
    orders.report.document->discardSavedData(Subreports::include);
    // The document and the job are both told to drop their data, so that the next run has to go
    // back to the database and meet the missing table.
    job.discardSavedData();
    orders.data.execute("DROP TABLE orders");
    EXPECT_HRESULT_FAILED(job.readRecords(errTarget, false));
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
    count = 2;
    // The rowset fails with a plain E_FAIL after the failed read, and must not leave the report
    // busy either.
    EXPECT_EQ(job.getNextRows(0, count, rows, {orders.id}, errTarget), E_FAIL);
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, PageRequestsCountPagesAndRenderOneAsPageRecords)
{
    OrdersReport orders(200);
    PrintExportJob& job = orders.job();
    // The count goes both ways: 0 asks for all pages, while a number asks only whether there are
    // that many, so 2 comes back as 2 though the report has more.
    std::uint32_t all = 0;
    ASSERT_HRESULT_SUCCEEDED(job.countPages(nullptr, all, errTarget));
    ASSERT_GT(all, 2u);
    std::uint32_t some = 2;
    ASSERT_HRESULT_SUCCEEDED(job.countPages(nullptr, some, errTarget));
    EXPECT_EQ(some, 2u) << "a count that the formatted pages cover";
    std::uint32_t last = 0;
    ASSERT_HRESULT_SUCCEEDED(job.getLastPageNumber(nullptr, L"", last, errTarget));
    EXPECT_EQ(last, all);

    bool isLast = false;
    ASSERT_HRESULT_SUCCEEDED(job.isLastPage(nullptr, 1, isLast, errTarget));
    EXPECT_FALSE(isLast);
    // A page number past the end is not an error: it is taken as the last page, so the answer is
    // true.
    ASSERT_HRESULT_SUCCEEDED(job.isLastPage(nullptr, all + 5, isLast, errTarget));
    EXPECT_TRUE(isLast) << "a page beyond the end gives the last";

    VARIANT bytes;
    VariantInit(&bytes);
    // Pages are given only as a byte array here; another variant type is refused, and the variant
    // can still be used for the next call.
    EXPECT_EQ(job.renderPageEpf(nullptr, L"", 2, VT_BSTR, bytes, errTarget), E_NOTIMPL);
    ASSERT_HRESULT_SUCCEEDED(job.renderPageEpf(nullptr, L"", 2, VT_ARRAY | VT_UI1, bytes, errTarget));
    ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    LONG upper = -1;
    SafeArrayGetUBound(bytes.parray, 1, &upper);
    EXPECT_GT(upper, 100) << "a page's records";
    VariantClear(&bytes);
    // The refused type earlier does not stick: the progress is that of the latest run.
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
}

TEST(PrintExportJob, PageRenderOptionsStartAsTheWriterExpectsThem)
{
    TestReport report;
    PrintExportJob& job = PrintExportJob::of(*report.document);
    EXPECT_EQ(job.getImageOption(), 1);
    job.setImageOption(2);
    EXPECT_EQ(job.getImageOption(), 2);
    // The option set as 2 reaches the page writer as 0x0102, not as the bare number, so the two
    // must not be compared directly.
    EXPECT_EQ(job.pageRenderOptions().valueOf(EpfOption::imageType), 0x0102u);
    // One number decides four of the writer's options, each with a value of its own: 5 gives 2 for
    // charts and maps, 3 for objects and 1 for blobs.
    job.setEncapsulation(5);
    const EpfOptions& options = job.pageRenderOptions();
    EXPECT_EQ(options.valueOf(EpfOption::chartPictures), 2u);
    EXPECT_EQ(options.valueOf(EpfOption::mapPictures), 2u);
    EXPECT_EQ(options.valueOf(EpfOption::objectPictures), 3u);
    EXPECT_EQ(options.valueOf(EpfOption::blobPictures), 1u);
    // Setting 0 must bring the option back to 0, so a new value replaces the earlier one and is
    // not added to it.
    job.setEncapsulation(0);
    EXPECT_EQ(job.pageRenderOptions().valueOf(EpfOption::chartPictures), 0u);
}

TEST(PrintExportJob, FindsTheFirstPageThatHoldsAText)
{
    OrdersReport orders(200);
    PrintExportJob& job = orders.job();
    std::uint32_t pages = 0;
    ASSERT_HRESULT_SUCCEEDED(job.countPages(nullptr, pages, errTarget));
    ASSERT_GT(pages, 2u);

    // The page goes in as the one to start from and comes out as the one found, so it has to be
    // set again before each search. Order 200's amount is 200 * 1.25 = 250.00, and the search must
    // go through to the end for it.
    std::uint32_t page = 1;
    ASSERT_HRESULT_SUCCEEDED(job.findText(nullptr, L"", L"250.00", 0, 0, page, errTarget)) << "order 200's amount";
    EXPECT_EQ(page, pages) << "the last order is on the last page";
    page = 1;
    ASSERT_HRESULT_SUCCEEDED(job.findText(nullptr, L"", L"1.25", 0, 0, page, errTarget));
    EXPECT_EQ(page, 1u);

    page = 2;
    EXPECT_EQ(job.findText(nullptr, L"", L"no such text", 0, 0, page, errTarget), automationErrorCode(31409));
    // A search without a match gives page 0, which is no page, and not the page that it started
    // from.
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, OptionsThatNameNoModuleFailBeforeAnythingRuns)
{
    OrdersReport orders(2);
    PrintExportJob& job = orders.job();
    DSExportOptions& options = job.ensureExportOptions();
    // Nothing has been chosen in these options yet, which has an error code of its own; a format
    // type that leads to no module, as 15 does below, gives a different one.
    EXPECT_EQ(job.exportReport(boolean(false), errTarget), automationErrorCode(30444));
    ASSERT_HRESULT_SUCCEEDED(options.putFormatType(15));
    EXPECT_EQ(job.exportReport(boolean(false), errTarget), automationErrorCode(31416));
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, FindsThePageOnWhichAGroupStarts)
{
    OrdersReport orders(200);
    orders.report.addGroup(*orders.id);
    PrintExportJob& job = orders.job();
    // Each order is a group; the page that shows its amount is where it starts.
    for (const int order : {1, 61, 137, 200}) {
        std::uint32_t shown = 1;
        wchar_t amount[16];
        swprintf(amount, 16, L"%.2f", order * 1.25);
        // The amounts rise with the orders, so no earlier amount can contain the text: 76.25 for
        // order 61 is first found at that order itself.
        ASSERT_HRESULT_SUCCEEDED(job.findText(nullptr, L"", amount, 0, 0, shown, errTarget)) << order;
        std::uint32_t page = 0;
        // The path counts groups from 0, one entry for each level, so order 61 is group 60.
        ASSERT_HRESULT_SUCCEEDED(job.findGroupPage(nullptr, L"", {order - 1}, page, errTarget)) << order;
        EXPECT_EQ(page, shown) << "order " << order;
        EXPECT_EQ(job.progress(), PrintingProgress::completed);
    }
    std::uint32_t page = 5;
    // Groups run from 0 to 199, so 200 is one too many. The call still succeeds; a caller has to
    // see from page 0 that there is no such group. Page starts as 5 to show that it is
    // overwritten.
    ASSERT_HRESULT_SUCCEEDED(job.findGroupPage(nullptr, L"", {200}, page, errTarget)) << "no 201st group";
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, DrillsDownIntoTheGroupOfAFieldAtAPoint)
{
    OrdersReport orders(20);
    RDGroupAreaPair& group = orders.report.addGroup(*orders.id);
    RDSection& header = *orders.report->getSection(AreaPairKind::group, 0, group.getGroupNumber(), true);
    // Without an object in it the header would be bare; the amount gives the group's header
    // something to show at the point drilled at.
    orders.report.placeField(header, *orders.amount, {0, 0, 1500, 240});
    PrintExportJob& job = orders.job();
    ASSERT_HRESULT_SUCCEEDED(job.readRecords(errTarget, false));

    // Where the third order's group header stands on page 1.
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    // The test formats page 1 itself from the job's records, as the header's place on the page is
    // known only after formatting.
    ASSERT_OK(job.prepareRecords(parameters, dataSource));
    DSPageProducer producer(nullptr, dataSource, *orders.report.document);
    std::uint32_t first = 1;
    RefPtr<PFFormattedPage> page;
    ASSERT_OK(producer.getPage(first, nullptr, page));
    // These pointers belong to the page and are good only while `page` holds it.
    std::vector<const PFFormattedSection*> headers;
    for (const auto& section : page->sections())
        if (section->getGroupLevel() == 1 && section->getReportSection() == &header)
            headers.push_back(section.get());
    ASSERT_GE(headers.size(), 3u);
    const TwipsPoint third{headers[2]->getX() + 100, headers[2]->getY() + 100};

    DSPageRequest drilled;
    ASSERT_HRESULT_SUCCEEDED(job.drillDown(nullptr, L"", 1, third.x, third.y, drilled, errTarget));
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
    // The path counts from 0, so the third order is 2. A group of level 1 opens as level 2, and
    // the containing path is empty because the point lies on the main report's own page.
    EXPECT_EQ(drilled.groupPath, std::vector<std::int32_t>{2});
    EXPECT_EQ(drilled.drillDownLevel, 2);
    EXPECT_EQ(drilled.containingPageNumber, 1);
    EXPECT_EQ(drilled.xOffset, third.x);
    EXPECT_EQ(drilled.yOffset, third.y);
    EXPECT_TRUE(drilled.containingGroupPath.empty());
    EXPECT_FALSE(drilled.groupName.empty());

    // A point outside the page, or one on a detail that shows no group, has nothing to drill into.
    for (const TwipsPoint point : {TwipsPoint{-1, third.y}, TwipsPoint{1300, headers[2]->getBottom() + 100}}) {
        DSPageRequest nothing;
        EXPECT_EQ(job.drillDown(nullptr, L"", 1, point.x, point.y, nothing, errTarget), automationErrorCode(31415))
            << point.x << ", " << point.y;
        EXPECT_EQ(job.progress(), PrintingProgress::failed);
        // A refused drill must leave the request without a path, so that it cannot be taken for a
        // view of some group.
        EXPECT_TRUE(nothing.groupPath.empty());
    }
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, RendersTheGroupTreeOrAWindowOfIt)
{
    OrdersReport orders(20);
    orders.report.addGroup(*orders.id);
    PrintExportJob& job = orders.job();
    // The group records of the tree: (their path's first entry) for each group written.
    const auto groupsIn = [](const VARIANT& bytes) {
        const auto* data = static_cast<const std::byte*>(bytes.parray->pvData);
        CSMemFile file(std::vector<std::byte>(data, data + bytes.parray->rgsabound[0].cElements));
        CSRecordStream stream(file, 1360);
        std::vector<std::int32_t> firsts;
        RecordHeader header;
        // The stream ends with a failed read or a tag of 0, whichever comes first.
        while (succeeded(stream.readRecordHeader(header)) && header.tag != 0) {
            if (header.tag == 401) {
                std::uint16_t depth = 0;
                std::wstring name;
                std::int32_t first = -1;
                // The fields can be read only in the order in which they were written, so the
                // depth and the name are read just to get to the path's first entry.
                EXPECT_OK(stream.readCompactWord(depth));
                EXPECT_OK(stream.readString(name));
                EXPECT_OK(stream.readCompactLong(first));
                firsts.push_back(first);
            }
            // Closing is needed for records of other tags too: nothing has been read from them,
            // and the next header can be read only once they are passed.
            EXPECT_OK(stream.closeRecord());
        }
        return firsts;
    };
    VARIANT none;
    VariantInit(&none);
    VARIANT tree;
    VariantInit(&tree);
    // An empty variant sets no limit, so all 20 groups are written.
    ASSERT_HRESULT_SUCCEEDED(job.renderTotallerEtf(nullptr, L"", {}, 0, 0, none, VT_ARRAY | VT_UI1, tree, errTarget));
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
    EXPECT_EQ(groupsIn(tree).size(), 20u);
    VariantClear(&tree);

    // From the fifth group, at most three of them.
    SAFEARRAY* limits = SafeArrayCreateVector(VT_I4, 0, 1);
    static_cast<LONG*>(limits->pvData)[0] = 3;
    VARIANT three;
    VariantInit(&three);
    three.vt = VT_ARRAY | VT_I4;
    // The variant now owns the array, so clearing `three` at the end frees it; `limits` must not
    // be destroyed on its own.
    three.parray = limits;
    // The start counts from 1 while the paths count from 0, so starting at 5 with a limit of 3
    // gives the groups 4, 5 and 6.
    ASSERT_HRESULT_SUCCEEDED(job.renderTotallerEtf(nullptr, L"", {}, 5, 0, three, VT_ARRAY | VT_UI1, tree, errTarget));
    EXPECT_EQ(groupsIn(tree), (std::vector<std::int32_t>{4, 5, 6}));
    VariantClear(&tree);
    VariantClear(&three);

    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // A null BSTR is a valid empty string, so the refusal is for the variant's type and not for a
    // bad pointer.
    text.bstrVal = nullptr;
    EXPECT_EQ(job.renderTotallerEtf(nullptr, L"", {}, 0, 0, text, VT_ARRAY | VT_UI1, tree, errTarget),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(job.renderTotallerEtf(nullptr, L"", {}, 0, 0, none, VT_BSTR, tree, errTarget), E_NOTIMPL);
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, APageRequestSelectsTheRecordsOfItsView)
{
    OrdersReport orders(200);
    PrintExportJob& job = orders.job();
    std::uint32_t all = 0;
    ASSERT_HRESULT_SUCCEEDED(job.getLastPageNumber(nullptr, L"", all, errTarget));
    ASSERT_GT(all, 2u);

    std::uint32_t last = 0;
    ASSERT_HRESULT_SUCCEEDED(job.getLastPageNumber(nullptr, L"{orders.id} > 190", last, errTarget));
    // Ten orders are left, 191 to 200, which fit on one page; the whole report needs more than
    // two.
    EXPECT_EQ(last, 1u);
    // The text is kept in a formula apart from the record selection, so a view can be narrowed
    // without changing what the report itself selects.
    const RDFormulaFieldDefinition* viewTime = orders.report->getSpecialFormula(FormulaKind::viewTimeSelection);
    ASSERT_TRUE(viewTime);
    EXPECT_EQ(viewTime->getText(), L"{orders.id} > 190");
    EXPECT_TRUE(orders.report->getRecordSelection() == nullptr ||
                orders.report->getRecordSelection()->getText().empty())
        << "the record selection is not touched";

    std::uint32_t page = 1;
    // The view's amounts run from 238.75 to 250.00, so 12.50 is not found even as part of a longer
    // number.
    EXPECT_EQ(job.findText(nullptr, L"{orders.id} > 190", L"12.50", 0, 0, page, errTarget), automationErrorCode(31409))
        << "order 10 is not in the view";
    ASSERT_HRESULT_SUCCEEDED(job.getLastPageNumber(nullptr, L"", last, errTarget));
    // The condition stays on the document after a call, so it has to be seen that the next request
    // with an empty text lifts it.
    EXPECT_EQ(last, all) << "an empty text selects every record again";
}

TEST(PrintExportJob, ASearchFormulaThatDoesNotCompileIsRefusedWithItsError)
{
    OrdersReport orders(5);
    PrintExportJob& job = orders.job();
    std::uint32_t page = 1;
    std::uint16_t section = 0;
    // The comparison has no right side, so the formula cannot be compiled and no page should be
    // searched.
    const HRESULT result = job.searchFormula(nullptr, L"", L"{orders.id} >", page, section, errTarget);
    EXPECT_TRUE(FAILED(result));
    EXPECT_NE(result, automationErrorCode(31428)) << "the compile's error, not an empty search";
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    // The text is stored even though it does not compile, so a later reader of this formula finds
    // the refused one.
    EXPECT_EQ(orders.report->getSpecialFormula(FormulaKind::recordSearch)->getText(), L"{orders.id} >");
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintExportJob, ASearchFormulaFindsTheFirstSectionWhoseRecordItHoldsFor)
{
    OrdersReport orders(200);
    PrintExportJob& job = orders.job();
    std::uint32_t shown = 1;
    // Order 150's amount is 150 * 1.25 = 187.50, so the text search gives the page that the
    // formula search must agree with. It must not be page 1, or a search that stayed where it
    // started would pass.
    ASSERT_HRESULT_SUCCEEDED(job.findText(nullptr, L"", L"187.50", 0, 0, shown, errTarget)) << "order 150's amount";
    ASSERT_GT(shown, 1u);

    std::uint32_t page = 1;
    std::uint16_t section = 0;
    // Page and section go in as the place to start from and come out as the place found; together
    // they are what the next search goes on from.
    ASSERT_HRESULT_SUCCEEDED(job.searchFormula(nullptr, L"", L"{orders.id} = 150", page, section, errTarget));
    EXPECT_EQ(page, shown);
    EXPECT_EQ(job.progress(), PrintingProgress::completed);
    // From that section on the next search finds it again; from the one after, no other order is 150.
    std::uint32_t again = page;
    std::uint16_t same = section;
    ASSERT_HRESULT_SUCCEEDED(job.searchFormula(nullptr, L"", L"{orders.id} = 150", again, same, errTarget));
    EXPECT_EQ(again, page);
    EXPECT_EQ(same, section);
    // The starting section is itself searched, so a caller who wants the next match has to step
    // one section on, or the same one is found for ever.
    ++same;
    EXPECT_EQ(job.searchFormula(nullptr, L"", L"{orders.id} = 150", again, same, errTarget),
              automationErrorCode(31428));
    EXPECT_EQ(again, 0u);
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
}

} // namespace
} // namespace zentyr::test
