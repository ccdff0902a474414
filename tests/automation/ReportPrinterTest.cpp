// A host reads and changes the printer of a report, on a machine that has none: the report has the stand-in for none.

#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "pages/printers/PrinterDialogs.h"
#include "pages/printers/UnPrinter.h"
#include "support/com/ComErrors.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// The user's answer to the printer setup dialog.
class ScriptedSetupDialog final : public PrinterDialogs
{
public:
    // Tests here leave this at cancelled, and runSetupDialog hands it back without touching the
    // printer choice it was given.
    PrinterSetupResult answer = PrinterSetupResult::cancelled;
    // Counts setup dialogs alone; runPrintDialog leaves it as it is. A test reads it to learn
    // whether a call got as far as asking the user.
    int shown = 0;

    PrinterSetupResult runSetupDialog(HWND, PrinterChoice&) override
    {
        ++shown;
        return answer;
    }
    Status runPrintDialog(HWND, PrinterChoice&, PrintRequest&) override { return Status::userCancelled; }
};

// The order of the members matters: host is attached to the document that report holds, and dialog
// is built before its address is installed. All of them are ready when the constructor's body
// replaces the printer.
class ReportPrinter : public testing::Test
{
protected:
    ReportPrinter() { report->setPrinter(std::make_unique<UnPrinter>(), DesignPrinter::discard); }
    // This body runs before the members are destroyed, so the installed pointer is taken back
    // while dialog still exists.
    ~ReportPrinter() override { installPrinterDialogs(previousDialogs); }

    // Looks the printer up anew at each call, because a setting replaces the printer object and a
    // pointer kept from before would be out of date. Null as long as the printer has no settings.
    const DEVMODEW* settings() const { return report->getPrinter()->getSettings(); }

    TestReport report;
    IReport* host = &CMReport::attachTo(*report.document);
    ScriptedSetupDialog dialog;
    PrinterDialogs* previousDialogs = installPrinterDialogs(&dialog);
};

TEST_F(ReportPrinter, TheStandInForNoPrinterHasNamesAndNoSettingsAtFirst)
{
    Bstr name;
    ASSERT_EQ(host->get_PrinterName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"");
    ASSERT_EQ(host->get_DriverName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"DISPLAY");
    // Starts as a value other than the expected one, so the check fails if the getter writes
    // nothing.
    ZTPaperOrientation orientation = ztLandscape;
    ASSERT_EQ(host->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, ztDefaultPaperOrientation) << "no settings";
}

TEST_F(ReportPrinter, ASettingMakesANewPrinterWithAChangedCopy)
{
    EXPECT_EQ(host->put_PaperOrientation(static_cast<ZTPaperOrientation>(3)), E_INVALIDARG);
    EXPECT_EQ(host->put_PaperSize(static_cast<ZTPaperSize>(257)), E_INVALIDARG);
    // A paper of the user's own size needs a length and a width.
    for (const auto& [length, width] : {std::pair<short, short>{0, 0}, {-1, -1}, {2794, 0}, {0, 2159}, {-2794, 2159}})
        EXPECT_EQ(host->SetUserPaperSize(length, width), E_INVALIDARG) << length << " by " << width;
    // The seven refused calls above left no settings behind: arguments are checked before a
    // printer with settings is made.
    EXPECT_EQ(settings(), nullptr);

    startUndoableHistory(*report.document);
    // Kept for comparing addresses and not for reading: the report may no longer own this printer
    // after the next call.
    const Printer* before = report->getPrinter();
    ASSERT_EQ(host->put_PaperOrientation(ztLandscape), S_OK);
    EXPECT_NE(report->getPrinter(), before) << "the report took a new printer";
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    // An ASSERT, since the lines below go through this pointer.
    ASSERT_TRUE(settings());
    // DEVMODEW is 220 bytes long and ends with two panning fields of 4 bytes each: 220 - 8 = 212.
    EXPECT_EQ(settings()->dmSize, 212) << "the size of the settings without their panning fields";
    EXPECT_EQ(settings()->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(settings()->dmFields & DM_ORIENTATION);

    // Settings that are there keep their flags; sources and duplex take any value.
    ASSERT_EQ(host->put_PaperSize(ztPaperUser), S_OK);
    // 77 is cast straight into the enum and comes back as 77 below, while a paper size of 257 was
    // refused above. A range check added here would break hosts that pass a driver's own sources.
    ASSERT_EQ(host->put_PaperSource(static_cast<ZTPaperSource>(77)), S_OK);
    ASSERT_EQ(host->put_PrinterDuplex(static_cast<ZTPrinterDuplexType>(2)), S_OK);
    std::int32_t source = 0;
    // The getter writes its enum into a plain 32-bit integer, so that the number itself is
    // compared. This relies on the enum being 32 bits wide.
    ASSERT_EQ(host->get_PaperSource(reinterpret_cast<ZTPaperSource*>(&source)), S_OK);
    EXPECT_EQ(source, 77);
    std::int32_t duplex = 0;
    ASSERT_EQ(host->get_PrinterDuplex(reinterpret_cast<ZTPrinterDuplexType*>(&duplex)), S_OK);
    EXPECT_EQ(duplex, 2);
    ZTPaperOrientation orientation{};
    ASSERT_EQ(host->get_PaperOrientation(&orientation), S_OK);
    // The landscape set first has outlived three later settings, so each new printer started from
    // a copy of the settings before it.
    EXPECT_EQ(orientation, ztLandscape);

    // The printer keeps a paper of the user's own size under its custom code.
    ASSERT_EQ(host->SetUserPaperSize(2794, 2159), S_OK);
    // Masked and compared with both bits, because a plain truth test would pass with one of the
    // two set.
    EXPECT_EQ(settings()->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), DWORD{DM_PAPERLENGTH | DM_PAPERWIDTH});
    // DEVMODE counts in tenths of a millimetre: 2794 is 279.4 mm or 11 inches, and the width of
    // 2159 is 215.9 mm or 8.5 inches.
    EXPECT_EQ(settings()->dmPaperLength, 2794);
    EXPECT_EQ(settings()->dmPaperWidth, 2159);
}

TEST_F(ReportPrinter, APrinterIsSelectedByItsNamesWithTheReportsSettings)
{
    // Gives the report settings first, for the selection further down to carry over to another
    // printer.
    ASSERT_EQ(host->put_PaperOrientation(ztLandscape), S_OK);
    const Printer* before = report->getPrinter();
    EXPECT_EQ(host->SelectPrinter(Bstr(L"winspool").get(), Bstr(L"No Such Printer").get(), Bstr(L"LPT9:").get()),
              automationErrorCode(30415));
    EXPECT_EQ(report->getPrinter(), before) << "the report keeps its printer";

    ASSERT_EQ(host->SelectPrinter(Bstr(L"").get(), Bstr(L"").get(), Bstr(L"").get()), S_OK);
    ZTPaperOrientation orientation{};
    ASSERT_EQ(host->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, ztLandscape) << "the default printer, with the report's settings";
}

TEST_F(ReportPrinter, NothingChangesWhileAJobRuns)
{
    report.document->setBusy(true);
    EXPECT_EQ(host->put_PaperOrientation(ztPortrait), E_ACCESSDENIED);
    EXPECT_EQ(host->SetUserPaperSize(10, 10), E_ACCESSDENIED);
    // Null names get the same answer as good arguments do elsewhere: the running job is looked at
    // before the names are.
    EXPECT_EQ(host->SelectPrinter(nullptr, nullptr, nullptr), E_ACCESSDENIED);
    EXPECT_EQ(host->PrinterSetup(0), E_ACCESSDENIED);
    report.document->setBusy(false);
    EXPECT_EQ(dialog.shown, 0);
}

TEST_F(ReportPrinter, PrinterSetupTellsACancelAndNeedsAWindowOrNone)
{
    // A handle that belongs to no window is refused before the dialog opens. The count of 2 at the
    // end proves it: one for PrinterSetupEx, one for PrinterSetup(0), none for this call.
    EXPECT_EQ(host->PrinterSetup(0x7FFF0001), automationErrorCode(30466));
    const Printer* before = report->getPrinter();
    // Neither 0 nor 1, so a flag that was not written would show.
    LONG cancelled = -1;
    ASSERT_EQ(host->PrinterSetupEx(0, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(report->getPrinter(), before);
    ASSERT_EQ(host->PrinterSetup(0), S_OK) << "a cancel is no error";
    EXPECT_EQ(dialog.shown, 2);
}

} // namespace
} // namespace zentyr::test
