// Pictures of Set OLAP Cube Location and of the chart expert's OLAP pane, for a person to look at: scripts/look-dialogs
// runs these with ZENTYR_LOOK_FOLDER set, once at each resolution. Without the variable they are skipped.
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/LookPictures.h"
#include "ui/chart-expert/VChartExpertDataOlapOptions.h"
#include "ui/olap-location/VOlapCubeLocationDialog.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The Data page as the pane sees it.
struct LookPage : ui::ChartDataPaneOwner
{
    int placementLevel() const override { return 0; }
    ValueGridKind currentLayout() const override { return ValueGridKind::olap; }
    bool isPlacementBlocked() const override { return false; }
    void enableSheetOk(bool) override {}
    bool isSheetOkEnabled() const override { return true; }
    void endSheet(INT_PTR) override {}
};

/// Lets the display show the window: the messages of some ticks of a timer.
void letShow(HWND window)
{
    constexpr UINT_PTR timer = 7;
    constexpr int ticksToShow = 10;
    SetTimer(window, timer, 30, nullptr);
    for (int ticks = 0; ticks < ticksToShow;) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        if (message.message == WM_TIMER && message.hwnd == window)
            ++ticks;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(window, timer);
}

TEST(LookOlapDialogs, CubeLocationAndTheChartPane)
{
    if (lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales, AreaPairKind::report, true);

    ui::VOlapCubeLocationDialog location(report.definition(), report.grid->getCubeInfo(), nullptr);
    DialogDriver driver;
    driver.startOnNextDialog();
    lookAt(driver, L"olap-cube-location");
    location.doModal();

    ui::registerPlainWindowClass(L"ZentyrLookOlapPane", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
    const WindowHandle host(CreateWindowExW(0, L"ZentyrLookOlapPane", L"", WS_POPUP | WS_VISIBLE, 40, 40, 10, 10,
                                            nullptr, nullptr, nullptr, nullptr));
    LookPage page;
    ui::VChartExpertDataOlapOptions pane(&page);
    pane.initialise(nullptr, nullptr, &report.definition());
    ASSERT_TRUE(pane.isAvailable());
    ASSERT_EQ(pane.create(host.get()), Status::ok);
    RECT size{};
    GetWindowRect(pane.handle(), &size);
    SetWindowPos(host.get(), HWND_TOP, 40, 40, size.right - size.left, size.bottom - size.top, 0);
    SetWindowPos(pane.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    letShow(host.get());
    capture(host.get(), L"chart-olap-pane");
}

} // namespace
} // namespace zentyr::test
