// The Printing Records window as the print sink opens it: the page and copy lines follow the print, and Cancel
// Printing stops it between pages while the window stays until the print ends.
#include "document/RDReportDocument.h"
#include "export/sinks/DSPrintSink.h"
#include "export/sinks/DSScreenDrawContext.h"
#include "pages/formatted/PFFormattedPage.h"
#include "support/user/DesktopUser.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/StatusChecks.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/printing/PrintDialogIds.h"
#include "ui/dialogs/printing/VPrintingRecordsDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

/// A driver that prints nothing and lets the test look at the progress window at each sheet.
class WatchingDevice final : public PrintDevice
{
public:
    explicit WatchingDevice(RDReportDocument& document) : m_drawing(document) {}

    CSDrawContext& drawing() override { return m_drawing; }
    std::uint32_t maxCopies() override { return 1; }
    // Together with a maxCopies of 1, this refusal means the device never takes on the two copies
    // that the cancel test asks for.
    bool setCopies(std::uint32_t, bool) override { return false; }
    bool startDocument(const std::wstring&, const std::wstring&) override { return true; }
    bool startPage() override { return true; }
    Status drawSheet(PFFormattedPage& page, TwipsPoint, const TwipsRect&) override
    {
        // Recorded before the handler runs, so inside onSheet the size of sheets already counts
        // the current one: 2 means the second sheet.
        sheets.push_back(page.getPageNumber());
        // The window is looked up afresh by dialog class and title at each sheet; the handler gets
        // null when there is none.
        if (onSheet)
            onSheet(FindWindowW(L"#32770", L"Printing Records"));
        return Status::ok;
    }
    void endPage() override {}
    void endDocument(bool abort) override { aborted = abort; }

    std::function<void(HWND window)> onSheet;
    std::vector<std::uint32_t> sheets;
    bool aborted = false;

private:
    DSScreenDrawContext m_drawing;
};

struct PrintingProgress : testing::Test
{
    void SetUp() override
    {
        // The interface that was installed before is kept, for TearDown and for the test that
        // needs it back early.
        scripted = installUserInterface(&desktop);
        installPrintingProgress(true);
        DSReportParameters* parameters = nullptr;
        // dataSource is null until this call fills it, so the sink can only be built afterwards.
        EXPECT_OK(orders.job().prepareRecords(parameters, dataSource));
        sink = std::make_unique<DSPrintSink>(nullptr, dataSource, *orders.report.document);
        sink->setShowProgress(true);
    }
    void TearDown() override
    {
        installPrintingProgress(false);
        // desktop dies with the fixture, so it must not stay installed past this point.
        installUserInterface(scripted);
    }

    static constexpr TwipsRect printable{360, 360, 12240, 15480};

    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    // 150 orders fill three pages, so a cancel at the second leaves one unprinted.
    test::OrdersReport orders{150};
    DSDataSourceBase* dataSource = nullptr;
    // Declared last and so destroyed first, while the document it was built on still exists.
    std::unique_ptr<DSPrintSink> sink;
};

TEST_F(PrintingProgress, ShowsThePageAndCopyAndCancelStopsThePrintBetweenPages)
{
    WatchingDevice device(*orders.report.document);
    std::vector<std::wstring> lines;
    HWND seen = nullptr;
    device.onSheet = [&](HWND window) {
        // A failure here leaves only the lambda and the print goes on; the count of lines catches
        // the gap later.
        ASSERT_NE(window, nullptr);
        seen = window;
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(DialogDriver::text(window, IDCANCEL), L"Cancel Printing");
        lines.push_back(DialogDriver::text(window, print_ids::printingPageLine) + L"|" +
                        DialogDriver::text(window, print_ids::printingCopyLine));
        if (device.sheets.size() == 2) {
            DialogDriver::click(window, IDCANCEL);
            EXPECT_FALSE(sink->isCancelled()) << "the click is serviced when the sink pumps";
        }
    };
    PrintOptions options;
    options.copies = 2;
    EXPECT_OK(sink->print(options, nullptr, device, printable));

    EXPECT_EQ(device.sheets, (std::vector<std::uint32_t>{1, 2})) << "cancelled after the second page";
    ASSERT_EQ(lines.size(), 2u);
    // Both lines say copy 1 although two are asked for: page 2 of the first copy comes before the
    // second copy starts.
    EXPECT_EQ(lines[0], L"Printing Page 1|Copy:  1");
    EXPECT_EQ(lines[1], L"Printing Page 2|Copy:  1");
    EXPECT_TRUE(sink->isCancelled());
    EXPECT_TRUE(device.aborted);
    EXPECT_FALSE(IsWindow(seen)) << "the window goes when the print ends";
}

TEST_F(PrintingProgress, AUserWhoIsNotAtTheDesktopGetsNoWindowOfOurs)
{
    // Progress stays switched on in both places that SetUp sets, so the installed interface alone
    // decides this case.
    installUserInterface(scripted);
    WatchingDevice device(*orders.report.document);
    bool found = false;
    device.onSheet = [&](HWND window) { found = found || window; };
    EXPECT_OK(sink->print({}, nullptr, device, printable));
    EXPECT_FALSE(found);
    // Shows that the handler ran for a whole print; with no sheets, found would be false as well.
    EXPECT_EQ(device.sheets.size(), 3u);
}

} // namespace
} // namespace zentyr::ui
