// The Data page's panes of the report's groups, a cross-tab and an OLAP grid, each as a child of a window of the
// test's over a report of the fake database: which entries they offer, what they build, and what they keep of an
// existing chart's values.

#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/strings/StringTable.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/chart-expert/VChartExpertDataCrosstabOptions.h"
#include "ui/chart-expert/VChartExpertDataGroupOptions.h"
#include "ui/chart-expert/VChartExpertDataOlapOptions.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::TestReport;

/// The Data page, as the panes see it, on a window for them to stand on.
struct FakePage : ChartDataPaneOwner
{
    FakePage()
    {
        registerPlainWindowClass(L"ZentyrDataPage", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        window.reset(CreateWindowExW(0, L"ZentyrDataPage", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 600, 300,
                                     nullptr, nullptr, nullptr, nullptr));
    }
    int placementLevel() const override { return placement; }
    ValueGridKind currentLayout() const override { return layout; }
    bool isPlacementBlocked() const override { return blocked; }
    void enableSheetOk(bool enabled) override { okEnabled = enabled; }
    bool isSheetOkEnabled() const override { return okEnabled; }
    void endSheet(INT_PTR result) override { ended = result; }

    WindowHandle window;
    int placement = 0;
    ValueGridKind layout = ValueGridKind::group;
    bool blocked = false;
    bool okEnabled = false;
    INT_PTR ended = 0;
};

void choose(HWND pane, int id, int entry)
{
    SendDlgItemMessageW(pane, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(pane, id)));
}

/// Customers, and their orders by date inside them; a sum of the amounts, shown in a footer, makes a group's summary
/// usable.
struct GroupsReport
{
    GroupsReport(bool outerSum, bool innerSum)
    {
        RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
        RDGroupAreaPair& dates = report.addGroup(report.column(L"Orders.Date"));
        if (outerSum)
            outer = &place(report.addSum(report.column(L"Orders.Amount"), &customers), 0);
        if (innerSum)
            inner = &place(report.addSum(report.column(L"Orders.Amount"), &dates), 1);
    }
    RDFieldDefinition& place(RDFieldDefinition& sum, std::size_t group)
    {
        report.placeField(report.section(AreaPairKind::group, false, group), sum);
        return sum;
    }
    std::wstring name(std::wstring_view column) const { return report.column(column).getDisplayName(); }

    TestReport report;
    RDFieldDefinition* outer = nullptr;
    RDFieldDefinition* inner = nullptr;
};

TEST(ChartGroupPane, OffersTheGroupsWhoseSummariesTheChartCanShow)
{
    struct Case
    {
        bool outerSum, innerSum;
        std::vector<int> entries; ///< the data group of each On-change-of entry
    };
    const Case cases[] = {
        {true, true, {0, 1}},
        {false, true, {1}}, // once per report, from the second group only
        {true, false, {0}},
    };
    for (const Case& test : cases) {
        GroupsReport groups(test.outerSum, test.innerSum);
        FakePage page;
        VChartExpertDataGroupOptions pane(&page);
        pane.initialise(nullptr, &groups.report.definition());
        EXPECT_TRUE(pane.isAvailable());
        ASSERT_EQ(pane.create(page.window.get()), Status::ok);
        const std::vector<std::wstring> entries = DialogDriver::entries(pane.handle(), chartGroupOnChangeOf);
        ASSERT_EQ(entries.size(), test.entries.size());
        const std::wstring customer = groups.name(L"Orders.Customer"), date = groups.name(L"Orders.Date");
        for (std::size_t at = 0; at < entries.size(); ++at)
            EXPECT_EQ(entries[at], test.entries[at] == 0
                                       ? customer
                                       : formatMessageText(ChartDataText::groupAndGroup, customer, date));
        // A new chart shows the group of its placement when that has summaries.
        const int chosen = test.entries.front();
        EXPECT_EQ(pane.dataGroupIndex(), chosen);
        pane.updateSheetOk();
        EXPECT_TRUE(page.okEnabled);

        std::unique_ptr<RDValueGridDefinitionBase> built;
        ASSERT_EQ(pane.buildDefinition(built), Status::ok);
        const auto& grid = static_cast<const RDGroupValueGridDefinition&>(*built);
        ASSERT_EQ(grid.getConditionCount(), chosen + 1u);
        EXPECT_EQ(grid.getConditionField(0), &groups.report.column(L"Orders.Customer"));
        ASSERT_EQ(grid.getSummaryCount(), 1u);
        EXPECT_EQ(grid.getSummaryField(0), chosen == 0 ? groups.outer : groups.inner);
    }
}

TEST(ChartGroupPane, ChoosingTheInnerGroupShowsItsSummariesAndAnExistingChartComesBack)
{
    GroupsReport groups(true, true);
    FakePage page;
    VChartExpertDataGroupOptions pane(&page);
    pane.initialise(nullptr, &groups.report.definition());
    ASSERT_EQ(pane.create(page.window.get()), Status::ok);
    choose(pane.handle(), chartGroupOnChangeOf, 0);
    EXPECT_EQ(pane.dataGroupIndex(), 0);
    EXPECT_EQ(pane.getShownSummaryName(), groups.outer->getDisplayName());
    std::unique_ptr<RDValueGridDefinitionBase> built;
    ASSERT_EQ(pane.buildDefinition(built), Status::ok);
    EXPECT_EQ(built->getConditionLevelCount(), 1);

    // A chart of both groups opens on the second entry, showing the inner summary.
    auto existing = std::make_unique<RDGroupValueGridDefinition>(&groups.report.definition());
    ASSERT_EQ(existing->addCondition(groups.report->getGroupAreaPairs()[0]->getGroupOptions()), Status::ok);
    ASSERT_EQ(existing->addCondition(groups.report->getGroupAreaPairs()[1]->getGroupOptions()), Status::ok);
    existing->addSummaryField(groups.inner);
    VChartExpertDataGroupOptions again(&page);
    again.initialise(existing.get(), &groups.report.definition());
    ASSERT_EQ(again.create(page.window.get()), Status::ok);
    EXPECT_EQ(SendDlgItemMessageW(again.handle(), chartGroupOnChangeOf, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(DialogDriver::text(again.handle(), chartGroupShow), groups.inner->getDisplayName());
}

TEST(ChartGroupPane, AReportWithoutGroupsOrSummariesHasNoGroupChart)
{
    TestReport report;
    FakePage page;
    VChartExpertDataGroupOptions pane(&page);
    pane.initialise(nullptr, &report.definition());
    EXPECT_FALSE(pane.isAvailable());
    std::unique_ptr<RDValueGridDefinitionBase> built;
    EXPECT_EQ(pane.buildDefinition(built), Status::notSupported);
    EXPECT_FALSE(built);

    GroupsReport unsummed(false, false);
    VChartExpertDataGroupOptions none(&page);
    none.initialise(nullptr, &unsummed.report.definition());
    EXPECT_FALSE(none.isAvailable());
    ASSERT_EQ(none.create(page.window.get()), Status::ok);
    EXPECT_FALSE(none.isComplete());
    none.updateSheetOk();
    EXPECT_FALSE(page.okEnabled);
}

/// A cross-tab in the report header of the fake database's orders.
RDCrossTabObject& placeCrossTab(TestReport& report, std::initializer_list<const wchar_t*> rows,
                                std::initializer_list<const wchar_t*> columns)
{
    RDSection& header = report.section(AreaPairKind::report);
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(header), header);
    for (const wchar_t* row : rows)
        EXPECT_EQ(crossTab.addRow(report.column(row)), Status::ok);
    for (const wchar_t* column : columns)
        EXPECT_EQ(crossTab.addColumn(report.column(column)), Status::ok);
    EXPECT_EQ(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
    return crossTab;
}

TEST(ChartCrossTabPane, SubdivisionsByTheGroupsOfTheCrossTab)
{
    struct Case
    {
        std::vector<const wchar_t*> rows, columns;
        int onChangeOf;  ///< the entry chosen, -1 for none
        int subdivision; ///< the entry chosen
        std::size_t subdivisions;
        int mode;
        bool subdivided;
    };
    const Case cases[] = {
        {{L"Orders.Customer"}, {}, -1, 0, 1, 0, false}, // one row: "None" alone
        {{L"Orders.Customer", L"Orders.Date"}, {L"Orders.Notes", L"Orders.Amount"}, 1, 2, 3, 0, true},
        {{L"Orders.Customer", L"Orders.Date"}, {L"Orders.Notes", L"Orders.Amount"}, 1, 1, 3, 2, true},
        {{L"Orders.Customer", L"Orders.Date"}, {L"Orders.Notes", L"Orders.Amount"}, 0, 1, 3, 3, true},
        {{L"Orders.Customer", L"Orders.Date"}, {L"Orders.Notes", L"Orders.Amount"}, 0, 2, 3, 1, true},
        {{}, {L"Orders.Date", L"Orders.Customer"}, -1, 1, 2, 1, true},
    };
    for (const Case& test : cases) {
        TestReport report;
        RDCrossTabObject& crossTab =
            report.place(std::make_unique<RDCrossTabObject>(report.section(AreaPairKind::report)),
                         report.section(AreaPairKind::report));
        for (const wchar_t* row : test.rows)
            ASSERT_EQ(crossTab.addRow(report.column(row)), Status::ok);
        for (const wchar_t* column : test.columns)
            ASSERT_EQ(crossTab.addColumn(report.column(column)), Status::ok);
        ASSERT_EQ(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
        FakePage page;
        page.layout = ValueGridKind::crossTab;
        VChartExpertDataCrosstabOptions pane(&page);
        pane.initialise(nullptr, nullptr, &report.definition(), nullptr); // the report's only cross-tab
        EXPECT_TRUE(pane.isAvailable());
        EXPECT_EQ(pane.crossTab(), &crossTab);
        ASSERT_EQ(pane.create(page.window.get()), Status::ok);
        if (test.onChangeOf >= 0)
            choose(pane.handle(), chartCrossTabOnChangeOf, test.onChangeOf);
        EXPECT_EQ(DialogDriver::entries(pane.handle(), chartCrossTabSubdivided).size(), test.subdivisions);
        EXPECT_EQ(DialogDriver::entries(pane.handle(), chartCrossTabSubdivided).front(), L"None");
        choose(pane.handle(), chartCrossTabSubdivided, test.subdivision);
        EXPECT_EQ(pane.mode(), test.mode);
        EXPECT_EQ(pane.isSubdivided(), test.subdivided);

        std::unique_ptr<RDValueGridDefinitionBase> built;
        ASSERT_EQ(pane.buildDefinition(built), Status::ok);
        const auto& grid = static_cast<const RDCrossTabValueGridDefinition&>(*built);
        EXPECT_EQ(grid.getGridObject(), &crossTab);
        EXPECT_EQ(grid.getStoredLayout(), test.mode);
        EXPECT_EQ(grid.getStoredMultiGroup(), test.subdivided);
        EXPECT_EQ(grid.getSummary(), crossTab.getSummaryField(0));

        // The chart's values open the pane on the same choice.
        VChartExpertDataCrosstabOptions again(&page);
        again.initialise(nullptr, built.get(), &report.definition(), nullptr);
        EXPECT_EQ(again.mode(), test.mode);
        EXPECT_EQ(again.isSubdivided(), test.subdivided);
        EXPECT_EQ(again.getOnChangeOfName(0), pane.getOnChangeOfName(0));
        EXPECT_EQ(again.getOnChangeOfName(1), pane.getOnChangeOfName(1));
    }
}

TEST(ChartCrossTabPane, TheSubdividingGroupNamesFollowTheMode)
{
    TestReport report;
    RDCrossTabObject& crossTab =
        placeCrossTab(report, {L"Orders.Customer", L"Orders.Date"}, {L"Orders.Notes", L"Orders.Amount"});
    const auto name = [&](const wchar_t* column) { return report.column(column).getDisplayName(); };
    FakePage page;
    VChartExpertDataCrosstabOptions pane(&page);
    pane.initialise(&crossTab, nullptr, &report.definition(), nullptr);
    ASSERT_EQ(pane.create(page.window.get()), Status::ok);
    choose(pane.handle(), chartCrossTabOnChangeOf, 1); // the first row
    choose(pane.handle(), chartCrossTabSubdivided, 2);
    EXPECT_EQ(pane.getOnChangeOfName(0), name(L"Orders.Customer"));
    EXPECT_EQ(pane.getOnChangeOfName(1), name(L"Orders.Date"));
    choose(pane.handle(), chartCrossTabSubdivided, 1);
    EXPECT_EQ(pane.getOnChangeOfName(1), name(L"Orders.Notes"));
    choose(pane.handle(), chartCrossTabSubdivided, 0);
    EXPECT_EQ(pane.getOnChangeOfName(1), L"");
    EXPECT_EQ(pane.getShownSummaryName(), crossTab.getSummaryField(0)->getDisplayName());
}

TEST(ChartCrossTabPane, AReportWithoutACrossTabOffersNone)
{
    TestReport report;
    FakePage page;
    VChartExpertDataCrosstabOptions pane(&page);
    pane.initialise(nullptr, nullptr, &report.definition(), nullptr);
    EXPECT_FALSE(pane.isAvailable());
    EXPECT_FALSE(pane.isComplete());
}

TEST(ChartOlapPane, IsNotAvailableInAReportWithoutAnOlapGrid)
{
    TestReport report;
    FakePage page;
    VChartExpertDataOlapOptions pane(&page);
    pane.initialise(nullptr, nullptr, &report.definition());
    EXPECT_FALSE(pane.isAvailable());
    EXPECT_FALSE(pane.isComplete());
    std::unique_ptr<RDValueGridDefinitionBase> built;
    EXPECT_NE(pane.buildDefinition(built), Status::ok);
    EXPECT_FALSE(built);
}

TEST(ChartDataPanes, EnterEndsTheSheetOnlyWhenItsOkMayBePressedAndEscapeCancels)
{
    TestReport report;
    FakePage page;
    VChartExpertDataCrosstabOptions pane(&page);
    pane.initialise(nullptr, nullptr, &report.definition(), nullptr);
    ASSERT_EQ(pane.create(page.window.get()), Status::ok);
    SendMessageW(pane.handle(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(page.ended, 0);
    page.okEnabled = true;
    SendMessageW(pane.handle(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(page.ended, IDOK);
    SendMessageW(pane.handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(page.ended, IDCANCEL);
}

} // namespace
} // namespace zentyr::ui
