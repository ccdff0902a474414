// The print sink over a driver that notes what reaches it: copies and collation, page ranges, sheets of wide pages,
// the progress window and the failures of a print.
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "export/sinks/DSPrintSink.h"
#include "export/sinks/DSScreenDrawContext.h"
#include "model/objects/ObjectMessages.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/printers/PrinterDialogs.h"
#include "support/com/ComErrors.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// Notes, in one line, each document ("doc", then "end" or "abort"), the copies asked of the driver ("copies N") and
/// each sheet by its page number, with ">" for each sheet to the right of the first.
class NotingDevice final : public PrintDevice
{
public:
    // The maximum and the answer of setCopies are set apart, so a test can have a driver that
    // reports a maximum of 2 and still turns the request down.
    NotingDevice(RDReportDocument& document, std::uint32_t maximum, bool makesCopies = true)
        : m_drawing(document), m_maximum(maximum), m_makesCopies(makesCopies)
    {}

    CSDrawContext& drawing() override { return m_drawing; }
    std::uint32_t maxCopies() override { return m_maximum; }
    // The request is noted whatever the answer, so "copies 2" stands in the log even where the
    // driver refuses and the sink has to make the copies itself.
    bool setCopies(std::uint32_t copies, bool) override
    {
        note("copies " + std::to_string(copies));
        return m_makesCopies;
    }
    bool startDocument(const std::wstring&, const std::wstring& outputFile) override
    {
        // The file name is kept before the failure check, while "doc" is noted only after it: a
        // refused document leaves its name here but nothing in the log.
        outputFiles.push_back(outputFile);
        if (failToStart)
            return false;
        note("doc");
        return true;
    }
    bool startPage() override { return true; }
    Status drawSheet(PFFormattedPage& page, TwipsPoint offset, const TwipsRect& printable) override
    {
        // Sheets to the right are drawn with the page shifted left, so offset.x is zero or
        // negative. With a printable width of 5000, an offset of -5000 gives one ">" and -10000
        // gives two. The width must not be zero, and a positive offset of a full width or more
        // would turn into a huge string length in the cast.
        const Twips width = printable.right - printable.left;
        note(std::to_string(page.getPageNumber()) + std::string(static_cast<std::size_t>(-offset.x / width), '>'));
        return Status::ok;
    }
    void endPage() override {}
    void endDocument(bool abort) override { note(abort ? "abort" : "end"); }

    std::string log;
    std::vector<std::wstring> outputFiles;
    bool failToStart = false;

private:
    void note(const std::string& text) { log += (log.empty() ? "" : " ") + text; }

    DSScreenDrawContext m_drawing;
    std::uint32_t m_maximum;
    bool m_makesCopies;
};

/// 150 orders: three pages of details.
struct ThreePages
{
    ThreePages()
    {
        DSReportParameters* parameters = nullptr;
        // This call fills in dataSource, so it has to come before the sink is made from it.
        EXPECT_OK(orders.job().prepareRecords(parameters, dataSource));
        sink = std::make_unique<DSPrintSink>(nullptr, dataSource, *orders.report.document);
        // Progress is off by default here; the tests that look at the window turn it on again once
        // they have a ScriptedUser.
        sink->setShowProgress(false);
        std::uint32_t first = 1;
        RefPtr<PFFormattedPage> page;
        // The first page is laid out only to learn its printable width, from which the tests size
        // their sheets.
        EXPECT_OK(sink->getPage(first, nullptr, page));
        if (page)
            pageWidth = page->getPrintableSize().width;
    }

    // Only the width varies: a page fits on one sheet when it is given its own width, and needs
    // two when it is given half. The margins are 360 twips, a quarter of an inch.
    TwipsRect printable(Twips width) const { return {360, 360, 360 + width, 15480}; }

    // Declared first and so destroyed last, after the sink that was made from its document and
    // data source.
    OrdersReport orders{150};
    DSDataSourceBase* dataSource = nullptr;
    std::unique_ptr<DSPrintSink> sink;
    // Stays 0 if the first page could not be had.
    Twips pageWidth = 0;
};

TEST(PrintSink, CopiesGoToTheDriverWhereItCanMakeThem)
{
    struct Case
    {
        std::uint32_t copies;
        bool collated;
        bool toFile;
        // What maxCopies reports. With 1 the driver is never asked for copies.
        std::uint32_t driverMaximum;
        bool driverMakesCopies;
        std::string printed;
    };
    // Collated copies are split into runs the driver can take: 3 with a maximum of 2 is a document
    // at 2 copies and another at 1, while 4 is two documents at 2, the setting made once because
    // it does not change. Uncollated copies go to the driver only if it can take them all, so 3
    // with a maximum of 2 repeats each sheet instead. Printing to a file never asks the driver and
    // keeps all copies in one document. After a refusal the sink falls back to a document per
    // collated copy, or to repeated sheets.
    const Case cases[] = {
        {3, true, false, 2, true, "copies 2 doc 1 2 3 end copies 1 doc 1 2 3 end"},
        {4, true, false, 2, true, "copies 2 doc 1 2 3 end doc 1 2 3 end"},
        {3, true, false, 1, true, "doc 1 2 3 end doc 1 2 3 end doc 1 2 3 end"},
        {3, false, false, 1, true, "doc 1 1 1 2 2 2 3 3 3 end"},
        {2, false, false, 5, true, "copies 2 doc 1 2 3 end"},
        {3, false, false, 2, true, "doc 1 1 1 2 2 2 3 3 3 end"},
        {2, true, true, 5, true, "doc 1 2 3 1 2 3 end"},
        {2, false, true, 5, true, "doc 1 1 2 2 3 3 end"},
        {2, true, false, 2, false, "copies 2 doc 1 2 3 end doc 1 2 3 end"},
        {2, false, false, 2, false, "copies 2 doc 1 1 2 2 3 3 end"},
    };
    for (const Case& each : cases) {
        // A new report and device for each case, so the log and the sink's state start afresh.
        ThreePages report;
        NotingDevice device(*report.orders.report.document, each.driverMaximum, each.driverMakesCopies);
        PrintOptions options;
        options.copies = each.copies;
        options.collated = each.collated;
        options.outputFileName = each.toFile ? L"Z:\\printed.ps" : L"";
        EXPECT_OK(report.sink->print(options, nullptr, device, report.printable(report.pageWidth)));
        EXPECT_EQ(device.log, each.printed) << each.copies << (each.collated ? " collated" : "")
                                            << (each.toFile ? " to a file" : "") << ", driver " << each.driverMaximum;
        // Cases with several documents record a name for each; the first is the one compared.
        EXPECT_EQ(device.outputFiles.front(), options.outputFileName);
    }
}

TEST(PrintSink, PrintsTheRangeAndWidePagesOnSeveralSheets)
{
    ThreePages report;
    // Stops the test here, since drawSheet divides by a width that comes from this value.
    ASSERT_GT(report.pageWidth, 0);
    NotingDevice device(*report.orders.report.document, 1);
    PrintOptions options;
    options.firstPage = 2;
    options.lastPage = 9;
    EXPECT_OK(report.sink->print(options, nullptr, device, report.printable(report.pageWidth)));
    EXPECT_EQ(device.log, "doc 2 3 end") << "a range past the end stops at the last page";

    // A page twice as wide as the printable area takes two sheets, the second showing its right half.
    NotingDevice halves(*report.orders.report.document, 1);
    // Default options print every page once. The second sheet is shifted by one printable width,
    // hence a single ">", and both sheets of a page come before the next page.
    EXPECT_OK(report.sink->print({}, nullptr, halves, report.printable(report.pageWidth / 2)));
    EXPECT_EQ(halves.log, "doc 1 1> 2 2> 3 3> end");
}

TEST(PrintSink, AFailedPrintSaysWhyAndThrowsTheDocumentAway)
{
    ThreePages report;
    NotingDevice beyond(*report.orders.report.document, 1);
    PrintOptions options;
    options.firstPage = 7;
    // The missing page shows up only after the document has started, so the document is ended with
    // abort rather than left open.
    EXPECT_EQ(report.sink->print(options, nullptr, beyond, report.printable(report.pageWidth)),
              ExportError::firstPageBeyondReport);
    EXPECT_EQ(beyond.log, "doc abort");

    NotingDevice refusing(*report.orders.report.document, 1);
    refusing.failToStart = true;
    EXPECT_EQ(report.sink->print({}, nullptr, refusing, report.printable(report.pageWidth)),
              ObjectError::noPrinterForText);
    // A document that never started is not aborted either.
    EXPECT_EQ(refusing.log, "");
    // A failed start leaves the sink marked as cancelled, and the mark outlasts the call.
    EXPECT_TRUE(report.sink->isCancelled());
}

TEST(PrintSink, TheProgressWindowShowsPagesAndCopiesAndItsCancelStopsThePrint)
{
    ThreePages report;
    ScriptedUser user;
    report.sink->setShowProgress(true);
    NotingDevice device(*report.orders.report.document, 1);
    PrintOptions options;
    options.copies = 2;
    EXPECT_OK(report.sink->print(options, nullptr, device, report.printable(report.pageWidth)));
    EXPECT_EQ(device.log, "doc 1 2 3 end doc 1 2 3 end");
    // One window serves both copies, although each is a document of its own.
    ASSERT_EQ(user.progress.size(), 1u);
    EXPECT_EQ(user.progress[0].title, L"Printing Records");
    EXPECT_FALSE(user.progress[0].open) << "the window goes when the print ends";
    const std::vector<std::wstring>& texts = user.progress[0].texts;
    // The texts are looked up without regard to order or number; other texts may stand between
    // them.
    for (const wchar_t* text : {L"Copy:  1", L"Copy:  2", L"Printing Page 3"})
        EXPECT_NE(std::ranges::find(texts, text), texts.end()) << text;
    EXPECT_FALSE(report.sink->isCancelled());

    ThreePages cancelled;
    ScriptedUser cancelling;
    cancelling.willCancelProgressAfter(0);
    cancelled.sink->setShowProgress(true);
    NotingDevice nothing(*cancelled.orders.report.document, 1);
    // A cancel by the user is not an error: print returns success, and only isCancelled tells it
    // from a finished print. Here it comes before the document starts, so not even "doc abort" is
    // logged.
    EXPECT_OK(cancelled.sink->print({}, nullptr, nothing, cancelled.printable(cancelled.pageWidth)));
    EXPECT_EQ(nothing.log, "");
    EXPECT_TRUE(cancelled.sink->isCancelled());
}

TEST(PrintSink, ADriverThatRefusesTheDocumentLeavesNoProgressBehind)
{
    // The progress window goes when print returns; a page asked of the sink later must not report to it.
    const GuardPages guard;
    ThreePages report;
    ScriptedUser user;
    report.sink->setShowProgress(true);
    NotingDevice refusing(*report.orders.report.document, 1);
    refusing.failToStart = true;
    EXPECT_EQ(report.sink->print({}, nullptr, refusing, report.printable(report.pageWidth)),
              ObjectError::noPrinterForText);
    ASSERT_EQ(user.progress.size(), 1u);
    EXPECT_FALSE(user.progress[0].open);

    // The failed print left the sink cancelled; the mark is cleared so that the page below is
    // asked of a sink in its normal state.
    report.sink->setCancelled(false);
    // Counted after the print has ended, so any text added by the getPage call below would show as
    // a difference.
    const std::size_t shown = user.progress[0].texts.size();
    std::uint32_t last = 3;
    RefPtr<PFFormattedPage> page;
    EXPECT_OK(report.sink->getPage(last, nullptr, page));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getPageNumber(), 3u);
    EXPECT_EQ(user.progress[0].texts.size(), shown);
}

/// A print dialog that notes what it was offered and is cancelled.
struct CancelledPrintDialog final : PrinterDialogs
{
    // Installing returns the dialogs that were in place, and the destructor puts them back. Nested
    // instances must therefore go in reverse order, as locals do.
    CancelledPrintDialog() : previous(installPrinterDialogs(this)) {}
    ~CancelledPrintDialog() { installPrinterDialogs(previous); }
    PrinterSetupResult runSetupDialog(HWND, PrinterChoice&) override { return PrinterSetupResult::cancelled; }
    Status runPrintDialog(HWND, PrinterChoice&, PrintRequest& request) override
    {
        // The request is copied as it was offered, before any answer, so the tests see what the
        // job worked out from its arguments.
        offered.push_back(request);
        return Status::userCancelled;
    }

    PrinterDialogs* previous;
    std::vector<PrintRequest> offered;
};

// Makes an Automation argument of the given type. VT_ERROR with DISP_E_PARAMNOTFOUND is how
// Automation passes an optional argument that was left out, and value is ignored for it. For a
// type not listed, such as VT_R8, only the type is set, which is enough for a case refused by
// type. No type made here owns memory, so nothing needs VariantClear.
VARIANT variantOf(VARTYPE type, std::int32_t value = 0)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = type;
    if (type == VT_I4)
        variant.lVal = value;
    else if (type == VT_I2)
        variant.iVal = static_cast<SHORT>(value);
    else if (type == VT_BOOL)
        variant.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else if (type == VT_ERROR)
        variant.scode = DISP_E_PARAMNOTFOUND;
    return variant;
}

TEST(PrintOut, ChecksItsArgumentsBeforeTheDialogAndACancelledDialogPrintsNothing)
{
    OrdersReport orders(5);
    PrintExportJob& job = orders.job();
    CancelledPrintDialog dialog;
    const VARIANT absent = variantOf(VT_ERROR);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // A null BSTR counts as an empty string and needs no freeing; what matters here is the type.
    text.bstrVal = nullptr;
    struct Case
    {
        VARIANT prompt, copies, collated, start, stop;
        HRESULT result;
    };
    // Each row has one bad argument and leaves out the rest, so the result can come from that one
    // alone. A wrong type gives DISP_E_TYPEMISMATCH, even a VT_I4 of 1 where a VT_BOOL is wanted;
    // a right type out of range gives E_INVALIDARG. Page and copy numbers start at 1, and -2 is
    // refused as the last page although -1 is accepted below.
    const Case refused[] = {
        {text, absent, absent, absent, absent, DISP_E_TYPEMISMATCH},
        {absent, variantOf(VT_R8), absent, absent, absent, DISP_E_TYPEMISMATCH},
        {absent, absent, variantOf(VT_I4, 1), absent, absent, DISP_E_TYPEMISMATCH},
        {absent, absent, absent, variantOf(VT_I2, 0), absent, E_INVALIDARG},
        {absent, absent, absent, absent, variantOf(VT_I4, 0), E_INVALIDARG},
        {absent, absent, absent, absent, variantOf(VT_I4, -2), E_INVALIDARG},
        {absent, variantOf(VT_I4, 0), absent, absent, absent, E_INVALIDARG},
    };
    for (const Case& each : refused)
        EXPECT_EQ(job.printOut(each.prompt, each.copies, each.collated, each.start, each.stop, L"", IID_IUnknown),
                  each.result);
    EXPECT_TRUE(dialog.offered.empty()) << "no dialog for arguments that are refused";
    // Refused arguments do not count as a print: the job has not left its initial state.
    EXPECT_EQ(job.progress(), PrintingProgress::notStarted);

    // No arguments: the dialog offers all pages once, collated; its Cancel ends the print as cancelled.
    EXPECT_EQ(job.printOut(absent, absent, absent, absent, absent, L"", IID_IUnknown), S_OK);
    ASSERT_EQ(dialog.offered.size(), 1u);
    EXPECT_EQ(dialog.offered[0].fromPage, 1);
    // An open end is offered as 0xFFFF, the largest 16-bit number, both for a missing last page
    // and for -1.
    EXPECT_EQ(dialog.offered[0].toPage, 0xFFFF);
    EXPECT_EQ(dialog.offered[0].copies, 1);
    EXPECT_TRUE(dialog.offered[0].collate);
    // The call itself returned S_OK, so a caller learns of the cancel only from progress.
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);

    // -1 is the last page.
    EXPECT_EQ(job.printOut(variantOf(VT_BOOL, 1), variantOf(VT_I2, 3), variantOf(VT_BOOL, 0), variantOf(VT_I4, 2),
                           variantOf(VT_I4, -1), L"", IID_IUnknown),
              S_OK);
    ASSERT_EQ(dialog.offered.size(), 2u);
    EXPECT_EQ(dialog.offered[1].fromPage, 2);
    EXPECT_EQ(dialog.offered[1].toPage, 0xFFFF);
    EXPECT_EQ(dialog.offered[1].copies, 3);
    EXPECT_FALSE(dialog.offered[1].collate);

    // A view printed on request always asks first.
    EXPECT_EQ(job.printForRequest(nullptr, IID_IUnknown), S_OK);
    EXPECT_EQ(dialog.offered.size(), 3u);
    EXPECT_EQ(job.progress(), PrintingProgress::cancelled);
    // The document must be free again after a cancelled print, or later work on it would find it
    // busy.
    EXPECT_FALSE(orders.report.document->isBusy());
}

TEST(PrintOut, APrinterThatCannotStartAJobFailsThePrint)
{
    // The tests' machine has no printer: the report lays out on the display, which prints nothing.
    OrdersReport orders(5);
    PrintExportJob& job = orders.job();
    const VARIANT absent = variantOf(VT_ERROR);
    // Prompt is false, so the job goes straight to printing without a dialog. Unlike a cancel,
    // this failure is returned as an error code and leaves progress at failed.
    EXPECT_EQ(job.printOut(variantOf(VT_BOOL, 0), absent, absent, absent, absent, L"", IID_IUnknown),
              automationErrorCode(31569));
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(orders.report.document->isBusy());
}

} // namespace
} // namespace zentyr::test
