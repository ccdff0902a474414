// The chart expert's Data page over a report with an OLAP grid in a group: a chart inserted over the grid reads the
// grid and stands where the grid does, unless that group takes nothing; a level that subdivides the chart's entries
// is its second on-change-of field.
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDChartStyle.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertSheetLink.h"
#include "ui/chart-expert/VChartExpertDataPage.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Keeps only the state of the OK button; the requests to end the sheet and the notice of a visit
// do nothing here. Each test gets a fresh one with its fixture, so OK starts disabled.
struct Sheet : ui::ChartExpertSheetLink
{
    void enableOkButton(bool enabled) override { ok = enabled; }
    bool isOkButtonEnabled() const override { return ok; }
    void endSheet(INT_PTR) override {}
    void dataPageVisited() override {}
    bool ok = false;
};

/// The child of the page that holds the control: the pane that shows it.
HWND paneWith(HWND page, int id)
{
    // Walks the page's direct children. GetDlgItem looks only at the direct children of the window
    // it is given, so a control nested deeper is not found. The result is null if no pane holds
    // the id, and callers must check it.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return nullptr;
}

class OlapChartDataPageTest : public testing::Test
{
protected:
    // The order of the members matters: the report is built over the cube and the style over the
    // report's definition, and they are destroyed in the reverse order.
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales, AreaPairKind::group, true,
                          [](TestReport& live) { live.addGroup(live.column(L"Orders.Customer")); }};
    RDChartStyle style{&report.definition()};
    Sheet sheet;
};

TEST_F(OlapChartDataPageTest, AChartOverTheGridReadsItWhereItStandsAndASubdividingLevelIsASecondGroup)
{
    style.look().kind = ChartKind::bar;
    ui::VChartExpertDataPage page(&sheet);
    page.setContext(report.grid, nullptr, &style, &report.definition(), nullptr);
    EXPECT_EQ(page.currentLayout(), ValueGridKind::olap);
    EXPECT_EQ(page.placementLevel(), 1);
    EXPECT_EQ(page.getOnChangeOfCount(), 1);
    std::vector<std::wstring> placements;
    // Each of these starts at the opposite of what is expected below. A failed ASSERT in the
    // callback leaves only the callback, and the values it did not reach then fail their own
    // checks.
    bool placementEnabled = true, advancedEnabled = true, olapEnabled = false, olapPaneShown = false;
    int subdivided = -1;
    ui::runPageInSheet(page, [&](HWND window) {
        placements = DialogDriver::entries(window, chartDataPlacement);
        placementEnabled = IsWindowEnabled(GetDlgItem(window, chartDataPlacement)) != FALSE;
        advancedEnabled = IsWindowEnabled(GetDlgItem(window, chartDataAdvanced)) != FALSE;
        olapEnabled = IsWindowEnabled(GetDlgItem(window, chartDataOlap)) != FALSE;
        HWND pane = paneWith(window, chartOlapSubdivided);
        ASSERT_NE(pane, nullptr);
        olapPaneShown = IsWindowVisible(pane) != FALSE;
        SendDlgItemMessageW(pane, chartOlapSubdivided, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand, as a user's
        // choice would cause it. SendMessageW returns after the pane has handled it, so the count
        // read next already includes the subdividing level.
        SendMessageW(pane, WM_COMMAND, MAKEWPARAM(chartOlapSubdivided, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(pane, chartOlapSubdivided)));
        subdivided = page.getOnChangeOfCount();
    });
    EXPECT_EQ(placements,
              (std::vector<std::wstring>{L"For each " + report.column(L"Orders.Customer").getDisplayName()}));
    EXPECT_FALSE(placementEnabled);
    EXPECT_FALSE(advancedEnabled);
    EXPECT_TRUE(olapEnabled);
    EXPECT_TRUE(olapPaneShown);
    EXPECT_EQ(subdivided, 2);

    std::unique_ptr<RDValueGridDefinitionBase> built;
    int level = 0;
    bool inHeader = false;
    // The choice outlives the page's run in the sheet: the definition is built after the callback
    // is done, and its level 1 is the placement that the page reported at the start.
    ASSERT_OK(page.commit(built, level, inHeader));
    EXPECT_EQ(built->getKind(), ValueGridKind::olap);
    EXPECT_EQ(level, 1);
}

TEST_F(OlapChartDataPageTest, AGroupThatTakesNothingOffersNoChartOfItsGrid)
{
    // Both areas of the group's pair, header and footer, are made read-only before setContext,
    // where the page is given the grid and its report.
    for (const bool header : {true, false})
        report.section(AreaPairKind::group, header, 0).getArea()->getOptions().readOnly = true;
    style.look().kind = ChartKind::bar;
    ui::VChartExpertDataPage page(&sheet);
    page.setContext(report.grid, nullptr, &style, &report.definition(), nullptr);
    EXPECT_NE(page.currentLayout(), ValueGridKind::olap);
}

} // namespace
} // namespace zentyr::test
