// The Axes page in a sheet of its own: which axis dialog shows for each kind of chart, whether the flat dialog shows
// its second data axis, and what the page stores when it is left.

#include "model/chart/RDChartStyle.h"
#include "tests/chartexpert/PageInSheet.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartExpertAxesPage.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

bool shown(HWND window)
{
    return window && IsWindowVisible(window);
}

TEST(ChartAxesPage, ShowsTheDialogOfTheKindAndStoresItWhenLeft)
{
    struct Case
    {
        std::int32_t kind, subtype;
        bool flat, threeD, secondDataAxis;
    };
    const Case cases[] = {
        {ChartKind::bar, noChartSubtype, true, false, true},
        {ChartKind::bar, 1, true, false, false},
        {ChartKind::line, noChartSubtype, true, false, true},
        {ChartKind::area, 20, true, false, false},
        {ChartKind::threeDRiser, 50, false, true, false},
        {ChartKind::threeDSurface, 60, false, true, false},
        {ChartKind::pie, 30, false, false, false},
    };
    for (const Case& test : cases) {
        RDChartStyle style(nullptr);
        style.look().kind = test.kind;
        style.look().subtype = test.subtype;
        VChartExpertAxesPage page;
        page.setStyle(&style);
        bool flat = false, threeD = false, second = false;
        runPageInSheet(page, [&](HWND) {
            flat = shown(page.flatAxes().handle());
            threeD = shown(page.threeDAxes().handle());
            second = shown(GetDlgItem(page.flatAxes().handle(), chartAxesData2Minimum));
            // A gridline of the first row: the group axis in both dialogs.
            for (HWND axes : {page.flatAxes().handle(), page.threeDAxes().handle()})
                SendMessageW(GetDlgItem(axes, chartAxesFirstMajor), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(flat, test.flat) << test.kind << " " << test.subtype;
        EXPECT_EQ(threeD, test.threeD) << test.kind;
        EXPECT_EQ(second, test.secondDataAxis) << test.kind << " " << test.subtype;
        EXPECT_EQ(style.look().groupAxisGridline, 2) << test.kind;
    }
}

} // namespace
} // namespace zentyr::ui
