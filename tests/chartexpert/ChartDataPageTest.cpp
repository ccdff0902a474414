// The Data page in a sheet of its own, over reports of the fake database: the layout and placements that a report's
// groups and cross-tabs offer, the kinds of chart that take the details only, a cross-tab's chart placed where the
// cross-tab stands, and a read-only footer that the chart cannot go into.

#include "model/areas/RDArea.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/harness/TestReport.h"
#include "tests/chartexpert/AdvancedPaneSteps.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartExpertDataPage.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::TestReport;

// Takes the place of the property sheet around the page and records what the page tells it. Both
// flags start false, so a true one afterwards shows that the page set it. endSheet does nothing,
// because the tests here read the flags and the page itself and not how a sheet ended.
struct Sheet : ChartExpertSheetLink
{
    void enableOkButton(bool enabled) override { ok = enabled; }
    bool isOkButtonEnabled() const override { return ok; }
    void endSheet(INT_PTR) override {}
    void dataPageVisited() override { visited = true; }
    bool ok = false, visited = false;
};

// What the page's controls showed while its window stood, copied out so that a test can compare it
// after the sheet has run. The defaults count only if the callback of runPage did not run.
struct PageState
{
    std::vector<std::wstring> placements;
    bool placementEnabled = false;
    bool group = false, crossTab = false, advanced = true;
};

// The state is read before `steps` runs, so it describes the page as it opened. What the steps
// change must be captured by the steps themselves. Without steps the std::function is empty and
// has to be tested, since calling an empty one throws.
PageState runPage(VChartExpertDataPage& page, const std::function<void(HWND)>& steps = {})
{
    PageState state;
    runPageInSheet(page, [&](HWND window) {
        state.placements = DialogDriver::entries(window, chartDataPlacement);
        state.placementEnabled = IsWindowEnabled(GetDlgItem(window, chartDataPlacement)) != FALSE;
        state.group = IsWindowEnabled(GetDlgItem(window, chartDataGroup)) != FALSE;
        state.crossTab = IsWindowEnabled(GetDlgItem(window, chartDataCrossTab)) != FALSE;
        state.advanced = IsWindowEnabled(GetDlgItem(window, chartDataAdvanced)) != FALSE;
        if (steps)
            steps(window);
    });
    return state;
}

/// Customers and their dates inside them, each with the sum of the amounts in its footer as asked.
struct GroupedReport
{
    // Customers are group 0 and dates group 1. Each sum is made for one group and placed in the
    // footer of that same group, so the pair passed to addSum and the index passed to section must
    // agree.
    explicit GroupedReport(bool outerSum = true, bool innerSum = true)
    {
        RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
        RDGroupAreaPair& dates = report.addGroup(report.column(L"Orders.Date"));
        if (outerSum)
            report.placeField(report.section(AreaPairKind::group, false, 0),
                              report.addSum(report.column(L"Orders.Amount"), &customers));
        if (innerSum)
            report.placeField(report.section(AreaPairKind::group, false, 1),
                              report.addSum(report.column(L"Orders.Amount"), &dates));
    }
    std::wstring name(std::wstring_view column) const { return report.column(column).getDisplayName(); }
    TestReport report;
};

TEST(ChartDataPage, ANewChartOfTheGroupsIsPlacedWhereTheirSummariesAllowIt)
{
    GroupedReport grouped;
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::bar;
    Sheet sheet;
    VChartExpertDataPage page(&sheet);
    page.setContext(nullptr, nullptr, &style, &grouped.report.definition(), nullptr);
    // The layout is already settled by setContext, before the page has a window.
    EXPECT_EQ(page.currentLayout(), ValueGridKind::group);
    const PageState state = runPage(page);
    // Two groups give two placements, not three. Once per report the chart plots the customers,
    // and in a customer it plots the dates. Inside a date no group would be left to plot, so the
    // dates are not offered.
    EXPECT_EQ(state.placements,
              (std::vector<std::wstring>{L"Once per report", L"For each " + grouped.name(L"Orders.Customer")}));
    EXPECT_TRUE(state.group);
    EXPECT_FALSE(state.crossTab);
    EXPECT_TRUE(state.advanced); // a chart of its own groups of the records is always offered
    EXPECT_TRUE(sheet.visited);
    EXPECT_TRUE(sheet.ok);
    EXPECT_EQ(page.getOnChangeOfCount(), 1);
    EXPECT_EQ(page.getOnChangeOfName(0), grouped.name(L"Orders.Customer"));

    std::unique_ptr<RDValueGridDefinitionBase> built;
    // Both results start at values other than the expected ones, so commit has to write them.
    // Level 0 is "Once per report", and level 1 would be the first group.
    int level = -1;
    bool inHeader = false;
    ASSERT_EQ(page.commit(built, level, inHeader), Status::ok);
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(inHeader);
    EXPECT_EQ(built->getKind(), ValueGridKind::group);
}

TEST(ChartDataPage, PlacedInTheOuterGroupAndInItsFooter)
{
    GroupedReport grouped;
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::line;
    Sheet sheet;
    VChartExpertDataPage page(&sheet);
    page.setContext(nullptr, nullptr, &style, &grouped.report.definition(), nullptr);
    runPage(page, [](HWND window) {
        // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it
        // the page would not learn of the new placement. BM_CLICK needs no such help, because the
        // button notifies its parent itself.
        SendDlgItemMessageW(window, chartDataPlacement, CB_SETCURSEL, 1, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(chartDataPlacement, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, chartDataPlacement)));
        SendDlgItemMessageW(window, chartDataFooter, BM_CLICK, 0, 0);
    });
    std::unique_ptr<RDValueGridDefinitionBase> built;
    int level = -1;
    bool inHeader = true;
    ASSERT_EQ(page.commit(built, level, inHeader), Status::ok);
    // Entry 1 of the placements, "For each" customer, comes back as level 1. That level uses up
    // the customers' group, which leaves one condition level of the original two.
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(inHeader);
    EXPECT_EQ(built->getConditionLevelCount(), 1); // the dates inside each customer
    EXPECT_EQ(page.getOnChangeOfName(0), grouped.name(L"Orders.Date"));
}

TEST(ChartDataPage, KindsThatPlotTheDetailsOfferNoGroupsOrCrossTabs)
{
    GroupedReport grouped;
    for (const std::int32_t kind : {ChartKind::scatter, ChartKind::bubble, ChartKind::stock, ChartKind::gantt}) {
        RDChartStyle style(nullptr);
        style.look().kind = kind;
        Sheet sheet;
        VChartExpertDataPage page(&sheet);
        page.setContext(nullptr, nullptr, &style, &grouped.report.definition(), nullptr);
        const PageState state = runPage(page);
        EXPECT_FALSE(state.group) << kind;
        EXPECT_EQ(page.currentLayout(), ValueGridKind::detail) << kind;
        // These kinds end up on the detail layout, where no value has been chosen yet, so OK stays
        // off.
        EXPECT_FALSE(sheet.ok) << kind;
    }
}

TEST(ChartDataPage, AChartThatBecameAGanttChartBeforeItsDataWasSeenShowsEachRecord)
{
    struct Case
    {
        std::int32_t opening, shown;
        int mode;
    };
    // A chart that was a Gantt chart when the expert opened keeps the mode that its pane has.
    for (const Case& each : {Case{ChartKind::bar, ChartKind::gantt, 1}, Case{ChartKind::gantt, ChartKind::gantt, 0},
                             Case{ChartKind::bar, ChartKind::line, 0}}) {
        SCOPED_TRACE(testing::Message() << "from " << each.opening << " to " << each.shown);
        TestReport report;
        RDChartStyle style(nullptr);
        style.look().kind = each.opening;
        Sheet sheet;
        VChartExpertDataPage page(&sheet);
        page.setContext(nullptr, nullptr, &style, &report.definition(), nullptr);
        // The kind changes only after setContext has seen the opening one. The page can tell
        // "became a Gantt chart" (bar to gantt, mode 1) from "was one already" (gantt to gantt,
        // mode 0) only if the two calls keep this order.
        style.look().kind = each.shown; // as the Type tab chose it
        // -1 is neither expected mode, so the comparison fails if the steps never ran.
        int mode = -1;
        runPage(page, [&](HWND window) {
            HWND pane = test::advancedPaneOf(window);
            mode = static_cast<int>(SendDlgItemMessageW(pane, chartAdvancedMode, CB_GETCURSEL, 0, 0));
        });
        EXPECT_EQ(mode, each.mode);
        EXPECT_EQ(page.getAdvancedMode(), each.mode);
    }
}

TEST(ChartDataPage, ACrossTabsChartStandsWhereTheCrossTabDoesAndNotInAReadOnlyFooter)
{
    TestReport report;
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    // The group is needed for its header and footer, not through this reference; the cast marks it
    // as deliberately unused.
    static_cast<void>(customers);
    RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(groupHeader), groupHeader);
    ASSERT_EQ(crossTab.addRow(report.column(L"Orders.Date")), Status::ok);
    ASSERT_EQ(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
    // Only the footer is made read-only. The header of the same group stays open to the chart, so
    // OK has to follow the choice between the two.
    report.section(AreaPairKind::group, false, 0).getArea()->getOptions().readOnly = true;

    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::bar;
    Sheet sheet;
    VChartExpertDataPage page(&sheet);
    page.setContext(&crossTab, nullptr, &style, &report.definition(), nullptr);
    EXPECT_EQ(page.currentLayout(), ValueGridKind::crossTab);
    EXPECT_EQ(page.placementLevel(), 1);
    // Each flag starts at the opposite of what is expected. They are copied between the clicks
    // because the page overwrites sheet.ok at each change.
    bool okInHeader = false, okInFooter = true;
    const PageState state = runPage(page, [&](HWND window) {
        okInHeader = sheet.ok;
        SendDlgItemMessageW(window, chartDataFooter, BM_CLICK, 0, 0);
        okInFooter = sheet.ok;
        // Goes back to the header, so that the commit below starts from a place where the chart
        // may stand.
        SendDlgItemMessageW(window, chartDataHeader, BM_CLICK, 0, 0);
    });
    // The cross-tab stands in the customers' header, which is level 1. That is the single
    // placement offered, and its list is disabled because the chart cannot be moved away from its
    // cross-tab.
    EXPECT_EQ(state.placements,
              (std::vector<std::wstring>{L"For each " + report.column(L"Orders.Customer").getDisplayName()}));
    EXPECT_FALSE(state.placementEnabled);
    EXPECT_TRUE(okInHeader);
    EXPECT_FALSE(okInFooter);
    std::unique_ptr<RDValueGridDefinitionBase> built;
    int level = 0;
    bool inHeader = false;
    ASSERT_EQ(page.commit(built, level, inHeader), Status::ok);
    EXPECT_EQ(built->getKind(), ValueGridKind::crossTab);
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(inHeader);
}

} // namespace
} // namespace zentyr::ui
