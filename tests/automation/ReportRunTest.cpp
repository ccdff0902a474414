// A host steers a report's runs and reads of them through its printing status; the objects that events hand it: the
// field mapping data and the formatting information.

#include "automation/report/CMPrintingStatus.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "pages/printers/PrinterDialogs.h"
#include "pages/printers/UnPrinter.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A user who cancels every print dialog.
class CancelledPrintDialog final : public PrinterDialogs
{
public:
    int shown = 0;
    // The request as it reached the dialog, copied before the cancel is returned; it holds the
    // defaults that a run offers the user.
    PrintRequest offered;

    PrinterSetupResult runSetupDialog(HWND, PrinterChoice&) override { return PrinterSetupResult::cancelled; }
    Status runPrintDialog(HWND, PrinterChoice&, PrintRequest& request) override
    {
        ++shown;
        offered = request;
        return Status::userCancelled;
    }
};

// Automation passes an optional argument that was left out as VT_ERROR with DISP_E_PARAMNOTFOUND;
// an empty variant would be a value of its own. VariantInit comes first because it resets the
// type. The result owns nothing, so callers need not clear it.
VARIANT missing()
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_ERROR;
    argument.scode = DISP_E_PARAMNOTFOUND;
    return argument;
}

ZTPrintingProgress progressOf(IPrintingStatus& status)
{
    // Starts as halted, which no test here expects, so a getter that writes nothing cannot pass.
    // The check is an EXPECT because gtest's ASSERT returns without a value and does not compile
    // in a function that returns one.
    ZTPrintingProgress progress = ztPrintingHalted;
    EXPECT_EQ(status.get_Progress(&progress), S_OK);
    return progress;
}

class PrintingStatus : public testing::Test
{
protected:
    ComPtr<IPrintingStatus> statusOf(RDReportDocument& document) const
    {
        ComPtr<IPrintingStatus> status;
        EXPECT_EQ(CMReport::attachTo(document).get_PrintingStatus(status.put()), S_OK);
        return status;
    }

    TestReport report;
    IReport* host = &CMReport::attachTo(*report.document);
};

TEST_F(PrintingStatus, ACancelledPrintDialogEndsTheRunAsCancelled)
{
    report->setPrinter(std::make_unique<UnPrinter>(), DesignPrinter::discard);
    CancelledPrintDialog dialog;
    // The dialog is a local, so the previous one has to be back before this scope ends. The steps
    // up to that point use EXPECT, which goes on after a failure; an ASSERT could leave a dangling
    // pointer installed.
    PrinterDialogs* previous = installPrinterDialogs(&dialog);
    // Fetched before the run and read again after it: the same object answers first not started,
    // then cancelled, so it follows the document and is no snapshot.
    const ComPtr<IPrintingStatus> status = statusOf(*report.document);
    EXPECT_EQ(progressOf(*status), ztPrintingNotStarted);

    // Without arguments the user is asked, offered every page once, collated.
    EXPECT_EQ(host->PrintOut(missing(), missing(), missing(), missing(), missing()), S_OK);
    installPrinterDialogs(previous);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.offered.fromPage, 1);
    EXPECT_EQ(dialog.offered.toPage, 0xFFFF);
    EXPECT_EQ(dialog.offered.copies, 1);
    EXPECT_TRUE(dialog.offered.collate);
    // PrintOut itself returned S_OK, so this status is where the host learns of the cancel.
    EXPECT_EQ(progressOf(*status), ztPrintingCancelled);
    LONG printed = -1;
    ASSERT_EQ(status->get_NumberOfRecordPrinted(&printed), S_OK);
    EXPECT_EQ(printed, 0);
}

TEST_F(PrintingStatus, PagesAreCountedOnlyForAMainReportThatMayBeChanged)
{
    RDReportDocument& sub = *report.document->addSubreportDocument();
    ASSERT_EQ(sub.getReportDefinition()->initialise(), Status::ok);
    LONG pages = -1;
    // No job runs here, so the refusal comes from the document being a subreport. The main report
    // below is refused for another reason, with another code.
    EXPECT_EQ(statusOf(sub)->get_NumberOfPages(&pages), E_NOTIMPL);

    const ComPtr<IPrintingStatus> status = statusOf(*report.document);
    report.document->setBusy(true); // as while another job runs
    EXPECT_EQ(status->get_NumberOfPages(&pages), E_ACCESSDENIED);
    report.document->setBusy(false);
}

TEST_F(PrintingStatus, FieldMappingDataKeepsItsNamesAndTakesAnyIndex)
{
    // Built directly with its names, as no event is raised here. Of the values tried below, the
    // index alone can be written; the setters for the table name and the value type answer
    // E_NOTIMPL.
    const auto data = makeComObject<CMFieldMappingData>(*report.document, ztStringField, L"Orders", L"", 3);
    Bstr name;
    ASSERT_EQ(data->get_TableName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Orders");
    EXPECT_EQ(data->put_TableName(Bstr(L"Customers").get()), E_NOTIMPL);
    ASSERT_EQ(data->get_TableName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Orders") << "the name stays";
    ASSERT_EQ(data->get_FieldName(name.put()), S_OK);
    EXPECT_EQ(name.get(), nullptr) << "an empty name is no text";
    EXPECT_EQ(data->put_ValueType(ztNumberField), E_NOTIMPL);

    // A negative index is stored as given, with no check against a number of fields, so whoever
    // reads it must check the range.
    ASSERT_EQ(data->put_MappingToFieldIndex(-7), S_OK);
    short index = 0;
    ASSERT_EQ(data->get_MappingToFieldIndex(&index), S_OK);
    EXPECT_EQ(index, -7);
}

TEST_F(PrintingStatus, FormattingInformationNeedsARunningJob)
{
    const auto information = makeComObject<CMFormattingInfo>(*report.document);
    VARIANT_BOOL start = VARIANT_TRUE;
    // The reverse of the printer's and the query's setters: here it is the idle document that
    // denies access, and the busy one that answers.
    EXPECT_EQ(information->get_IsStartOfGroup(&start), E_ACCESSDENIED);

    // A job that is running but formats no page: nothing is being formatted.
    report.document->setBusy(true);
    // Set to true again, so that the false expected below must have been written by this call.
    start = VARIANT_TRUE;
    EXPECT_EQ(information->get_IsStartOfGroup(&start), S_OK);
    EXPECT_EQ(start, VARIANT_FALSE);
    report.document->setBusy(false);
}

TEST(ReportRun, ANewQueryTextIsAChangeOfTheReport)
{
    OrdersReport orders(5);
    IReport& host = CMReport::attachTo(*orders.report.document);
    Bstr current;
    ASSERT_EQ(host.get_SQLQueryString(current.put()), S_OK);
    // An ASSERT, because the next line appends a WHERE clause of its own, and a second one would
    // make the query invalid.
    ASSERT_EQ(current.view().find(L" WHERE "), std::wstring_view::npos) << "nothing is selected yet";
    const std::wstring text = current.str() + L" WHERE \"orders\".\"id\" < 3";

    // The history can be undone from here on. The refused call must leave it so, and the accepted
    // one must leave the mark of an automation change.
    startUndoableHistory(*orders.report.document);
    orders.report.document->setBusy(true);
    EXPECT_EQ(host.put_SQLQueryString(Bstr(text).get()), E_ACCESSDENIED);
    orders.report.document->setBusy(false);
    EXPECT_TRUE(orders.report.document->history().canUndo()) << "a refused change is none";

    // The same text as in the refused call, so the busy document alone accounts for the refusal.
    ASSERT_EQ(host.put_SQLQueryString(Bstr(text).get()), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*orders.report.document));
    Bstr after;
    ASSERT_EQ(host.get_SQLQueryString(after.put()), S_OK);
    // Looks for the condition and not for the whole text, which leaves the report free to give the
    // rest of the query in its own form.
    EXPECT_NE(after.view().find(L"\"orders\".\"id\" < 3"), std::wstring_view::npos);
}

} // namespace
} // namespace zentyr::test
