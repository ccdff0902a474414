// The Data page's panes of the report's groups, the records themselves, a cross-tab and an OLAP grid, each as a child
// of a window of the test's over a report of the fake database: which entries they offer, what they build, and what
// they keep of an existing chart's values.

#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/strings/StringTable.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/chart-expert/VChartExpertDataCrosstabOptions.h"
#include "ui/chart-expert/VChartExpertDataDetailOptions.h"
#include "ui/chart-expert/VChartExpertDataGroupOptions.h"
#include "ui/chart-expert/VChartExpertDataOlapOptions.h"
#include "ui/controls/lists/CSDragListBox.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::TestReport;

/// The Data page, as the panes see it, on a window for them to stand on.
struct FakePage : ChartDataPaneOwner
{
    // Makes a real, visible top-level window, because the panes are created as child windows of
    // it. The class is registered by name before the window is created, and this runs again for
    // each page that a test makes.
    FakePage()
    {
        registerPlainWindowClass(L"ZentyrDataPage", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        window.reset(CreateWindowExW(0, L"ZentyrDataPage", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 600, 300,
                                     nullptr, nullptr, nullptr, nullptr));
    }
    // The answers come straight from the fields below, so a test steers a pane by setting a field
    // and reads what the pane reported in the same way.
    int placementLevel() const override { return placement; }
    ValueGridKind currentLayout() const override { return layout; }
    bool isPlacementBlocked() const override { return blocked; }
    void enableSheetOk(bool enabled) override { okEnabled = enabled; }
    bool isSheetOkEnabled() const override { return okEnabled; }
    void endSheet(INT_PTR result) override { ended = result; }

    WindowHandle window;
    // The defaults describe a new chart placed once per report with the group layout. Tests of
    // other panes change `layout` before they initialise the pane.
    int placement = 0;
    ValueGridKind layout = ValueGridKind::group;
    bool blocked = false;
    bool okEnabled = false;
    // Zero means that no pane has ended the sheet; IDOK and IDCANCEL are both other than zero.
    INT_PTR ended = 0;
};

// Selects an entry as a user would. CB_SETCURSEL alone sends no notification, so CBN_SELCHANGE
// follows by hand. SendMessageW returns after the pane has handled it, so the pane's state can be
// read on the next line. An entry of -1 clears the selection.
void choose(HWND pane, int id, int entry)
{
    SendDlgItemMessageW(pane, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(pane, id)));
}

/// Customers, and their orders by date inside them; a sum of the amounts, shown in a footer, makes a group's summary
/// usable.
struct GroupsReport
{
    // `outer` and `inner` stay null for a sum that was not asked for. A group without its sum is
    // still in the report, but it has nothing that a group chart could show.
    GroupsReport(bool outerSum, bool innerSum)
    {
        RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
        RDGroupAreaPair& dates = report.addGroup(report.column(L"Orders.Date"));
        if (outerSum)
            outer = &place(report.addSum(report.column(L"Orders.Amount"), &customers), 0);
        if (innerSum)
            inner = &place(report.addSum(report.column(L"Orders.Amount"), &dates), 1);
    }
    // Puts the sum into the footer of the group with this zero-based index and hands the same
    // field back, so that its address can be kept for comparing with what a pane builds.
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
    // The entries are data group indexes, not list positions. With only the inner sum the list has
    // one entry, at position 0, and it stands for data group 1.
    const Case cases[] = {
        {true, true, {0, 1}},
        {false, true, {1}}, // once per report, from the second group only
        {true, false, {0}},
    };
    for (const Case& test : cases) {
        GroupsReport groups(test.outerSum, test.innerSum);
        // The page is declared before the pane, so the pane is destroyed first, while the window
        // and the owner that it points to still exist.
        FakePage page;
        VChartExpertDataGroupOptions pane(&page);
        pane.initialise(nullptr, &groups.report.definition());
        EXPECT_TRUE(pane.isAvailable());
        ASSERT_EQ(pane.create(page.window.get()), Status::ok);
        const std::vector<std::wstring> entries = DialogDriver::entries(pane.handle(), chartGroupOnChangeOf);
        ASSERT_EQ(entries.size(), test.entries.size());
        const std::wstring customer = groups.name(L"Orders.Customer"), date = groups.name(L"Orders.Date");
        // Data group 0 is labelled with the customer alone. Data group 1 names both fields,
        // because a chart of the inner group plots the dates within the customers.
        for (std::size_t at = 0; at < entries.size(); ++at)
            EXPECT_EQ(entries[at], test.entries[at] == 0
                                       ? customer
                                       : formatMessageText(ChartDataText::groupAndGroup, customer, date));
        // A new chart shows the group of its placement when that has summaries.
        const int chosen = test.entries.front();
        EXPECT_EQ(pane.dataGroupIndex(), chosen);
        // The pane does not return its verdict but pushes it to the page through enableSheetOk.
        pane.updateSheetOk();
        EXPECT_TRUE(page.okEnabled);

        std::unique_ptr<RDValueGridDefinitionBase> built;
        ASSERT_EQ(pane.buildDefinition(built), Status::ok);
        const auto& grid = static_cast<const RDGroupValueGridDefinition&>(*built);
        // A chart of a group needs the groups around it as conditions too. Data group 0 gives one
        // condition, the customer; data group 1 gives two, the customer and then the date.
        ASSERT_EQ(grid.getConditionCount(), chosen + 1u);
        EXPECT_EQ(grid.getConditionField(0), &groups.report.column(L"Orders.Customer"));
        ASSERT_EQ(grid.getSummaryCount(), 1u);
        // The summary is that of the innermost group charted, and it is the report's own field,
        // compared by address.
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
    // Entry 0 is the customers alone, so the data group is 0, the summary shown is the outer one
    // and the built grid has one condition level.
    choose(pane.handle(), chartGroupOnChangeOf, 0);
    EXPECT_EQ(pane.dataGroupIndex(), 0);
    EXPECT_EQ(pane.getShownSummaryName(), groups.outer->getDisplayName());
    std::unique_ptr<RDValueGridDefinitionBase> built;
    ASSERT_EQ(pane.buildDefinition(built), Status::ok);
    EXPECT_EQ(built->getConditionLevelCount(), 1);

    // A chart of both groups opens on the second entry, showing the inner summary.
    auto existing = std::make_unique<RDGroupValueGridDefinition>(&groups.report.definition());
    // Conditions go in from the outer group to the inner one, the same order as the report's
    // groups. The pane finds its entry from them: two conditions lead to the second entry.
    ASSERT_EQ(existing->addCondition(groups.report->getGroupAreaPairs()[0]->getGroupOptions()), Status::ok);
    ASSERT_EQ(existing->addCondition(groups.report->getGroupAreaPairs()[1]->getGroupOptions()), Status::ok);
    existing->addSummaryField(groups.inner);
    // `existing` is declared before this pane and so outlives it. The pane is given only a plain
    // pointer to the grid.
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
    // The pane has no window here. Building on an unavailable pane is refused with a status, and
    // the result stays null.
    EXPECT_EQ(pane.buildDefinition(built), Status::notSupported);
    EXPECT_FALSE(built);

    GroupsReport unsummed(false, false);
    VChartExpertDataGroupOptions none(&page);
    none.initialise(nullptr, &unsummed.report.definition());
    EXPECT_FALSE(none.isAvailable());
    // A pane can be created even when it has nothing to offer. It then reports itself as
    // incomplete and keeps OK off.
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
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and this
    // one returns the cross-tab.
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
        // With groups on both axes, entry 0 is the first column and entry 1 the first row.
        int onChangeOf;  ///< the entry chosen, -1 for none
        int subdivision; ///< the entry chosen
        // Counts "None" as well: a single row gives 1, two columns alone give 2, and two rows with
        // two columns give 3.
        std::size_t subdivisions;
        // Mode 0 is the first row, alone or divided by the second row. Mode 1 is the first column
        // divided by the second column, mode 2 the first row divided by the first column, and mode
        // 3 the first column divided by the first row.
        int mode;
        // Needed beside the mode, because mode 0 stands both for a row without subdivision (the
        // first case) and for a row divided by the second row (the second case).
        bool subdivided;
    };
    // After "None", the subdivisions list the first group of the other axis and then the second
    // group of the same axis. With the row chosen (1), entry 1 is the column Notes and gives mode
    // 2, while entry 2 is the row Date and gives mode 0. With the column chosen (0), the same
    // entries give modes 3 and 1. If the other axis is empty its entry is missing, so in the last
    // case entry 1 is already the second column.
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
        // -1 leaves the choice that the pane made by itself, as in the cases that have groups on
        // one axis only.
        if (test.onChangeOf >= 0)
            choose(pane.handle(), chartCrossTabOnChangeOf, test.onChangeOf);
        EXPECT_EQ(DialogDriver::entries(pane.handle(), chartCrossTabSubdivided).size(), test.subdivisions);
        EXPECT_EQ(DialogDriver::entries(pane.handle(), chartCrossTabSubdivided).front(), L"None");
        // Chosen after the on-change-of entry, because the same position in this list means
        // another group for a row than for a column.
        choose(pane.handle(), chartCrossTabSubdivided, test.subdivision);
        EXPECT_EQ(pane.mode(), test.mode);
        EXPECT_EQ(pane.isSubdivided(), test.subdivided);

        std::unique_ptr<RDValueGridDefinitionBase> built;
        ASSERT_EQ(pane.buildDefinition(built), Status::ok);
        const auto& grid = static_cast<const RDCrossTabValueGridDefinition&>(*built);
        EXPECT_EQ(grid.getGridObject(), &crossTab);
        // Mode and subdivision are stored separately in the grid, so that both can be restored
        // from it.
        EXPECT_EQ(grid.getStoredLayout(), test.mode);
        EXPECT_EQ(grid.getStoredMultiGroup(), test.subdivided);
        EXPECT_EQ(grid.getSummary(), crossTab.getSummaryField(0));

        // The chart's values open the pane on the same choice.
        VChartExpertDataCrosstabOptions again(&page);
        // This pane never gets a window: initialise alone has to work out the mode, the
        // subdivision and the names from the chart's values.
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
    // Entry 2 divides the first row by the second row, so the second name is the date. Entry 1
    // below divides it by the first column, so the second name becomes Notes. "None" leaves the
    // second name empty, while the summary shown is the cross-tab's own.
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
    // Only the failure and the null result are fixed here, not which status is returned.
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
    // Enter reaches a dialog as WM_COMMAND with IDOK. The pane has to ask the page whether OK is
    // enabled: it is not yet, so `ended` stays 0. Once okEnabled is true, the same message ends
    // the sheet.
    SendMessageW(pane.handle(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(page.ended, 0);
    page.okEnabled = true;
    SendMessageW(pane.handle(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(page.ended, IDOK);
    SendMessageW(pane.handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(page.ended, IDCANCEL);
}

/// The Advanced pane over the fake database's orders, on a page whose layout is Advanced.
struct AdvancedPane
{
    /// `existing` makes the chart's value grid that the pane opens on, over the pane's report.
    explicit AdvancedPane(
        const std::function<std::unique_ptr<RDDetailValueGridDefinition>(const TestReport&)>& existing = {})
    {
        // The layout is set before the pane is initialised and created. `opened` stays null for a
        // new chart, and otherwise comes from the callback, which is given this pane's own report
        // so that the grid and the pane use the same fields.
        page.layout = ValueGridKind::detail;
        if (existing)
            opened = existing(report);
        pane.initialise(opened.get(), &report.definition());
        EXPECT_EQ(pane.create(page.window.get()), Status::ok);
    }
    HWND window() const { return pane.handle(); }
    /// Chooses the column in the tree and presses the button.
    void add(const wchar_t* column, int button)
    {
        // A failed assertion ends only this helper; the test that called it goes on with the
        // failure recorded.
        ASSERT_TRUE(test::selectTreeItem(window(), chartAdvancedFields, column)) << column;
        // The tree posts its change of selection; the pane answers it before the click.
        MSG message;
        // Empties the message queue, so that the button's state checked next is the one for the
        // newly selected column and not for the one before.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        ASSERT_TRUE(test::isEnabled(window(), button)) << column;
        test::press(window(), button);
    }
    // Leaves exactly this entry selected. The list allows several selections, so LB_SETSEL with
    // FALSE and -1 clears them all first. Setting a selection sends no notification, so
    // LBN_SELCHANGE is sent by hand to let the pane update its buttons.
    void selectValue(int entry)
    {
        SendDlgItemMessageW(window(), chartAdvancedValues, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageW(window(), chartAdvancedValues, LB_SETSEL, TRUE, entry);
        SendMessageW(window(), WM_COMMAND, MAKEWPARAM(chartAdvancedValues, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window(), chartAdvancedValues)));
    }
    // Works as selectValue does, on the list of conditions. Entry 0 is the first condition and
    // entry 1 the second.
    void selectOnChangeOf(int entry)
    {
        SendDlgItemMessageW(window(), chartAdvancedOnChangeOf, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageW(window(), chartAdvancedOnChangeOf, LB_SETSEL, TRUE, entry);
        SendMessageW(window(), WM_COMMAND, MAKEWPARAM(chartAdvancedOnChangeOf, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window(), chartAdvancedOnChangeOf)));
    }
    /// Presses TopN on the on-change-of entry and, in the Group Sort Expert, cuts that tab's groups to the top N by
    /// the value at `basedOn` with the rest under "Others"; false when the expert did not open on that tab.
    bool cutToTopN(int entry, int basedOn, int n)
    {
        // The value's text is taken from the pane before the expert opens. The expert may list its
        // values at other positions, so the entry is found there by this exact text.
        const std::wstring value =
            DialogDriver::lines(window(), chartAdvancedValues)[static_cast<std::size_t>(basedOn)];
        selectOnChangeOf(entry);
        EXPECT_TRUE(test::isEnabled(window(), chartAdvancedTopN));
        // -1 matches no entry, so the helper returns false if the step never ran.
        int tab = -1;
        DialogDriver driver;
        // Armed before the button is pressed, because the press does not return until the expert
        // has been closed by the step below.
        driver.startOnNextDialog();
        driver.then([&](HWND dialog) {
            tab = TabCtrl_GetCurSel(GetDlgItem(dialog, groupSortTabs));
            choose(dialog, groupSortKind, 2); // Top N
            choose(dialog, groupSortBasedOn,
                   static_cast<int>(SendDlgItemMessageW(dialog, groupSortBasedOn, CB_FINDSTRINGEXACT,
                                                        static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(value.c_str()))));
            SetDlgItemInt(dialog, groupSortN, static_cast<UINT>(n), FALSE);
            // CheckDlgButton sets the mark without telling the dialog, so the press follows it.
            CheckDlgButton(dialog, groupSortIncludeOthers, BST_CHECKED);
            test::press(dialog, groupSortIncludeOthers);
            DialogDriver::click(dialog, IDOK);
        });
        test::press(window(), chartAdvancedTopN);
        // The expert has one tab for each condition, and it has to open on the tab of the entry
        // that was selected.
        return driver.stepsRun() == 1 && tab == entry;
    }
    // The value of the enumerator is used as the position in the list, so the two must keep the
    // same order.
    void chooseMode(AdvancedChartMode mode) { choose(window(), chartAdvancedMode, static_cast<int>(mode)); }
    // Builds the grid and hands it over as its concrete type. When nothing was built the result is
    // null, so the tests assert the grid before they use it.
    std::unique_ptr<RDDetailValueGridDefinition> build()
    {
        std::unique_ptr<RDValueGridDefinitionBase> built;
        EXPECT_EQ(pane.buildDefinition(built), Status::ok);
        return std::unique_ptr<RDDetailValueGridDefinition>(
            dynamic_cast<RDDetailValueGridDefinition*>(built.release()));
    }
    std::wstring name(std::wstring_view column) const { return report.column(column).getDisplayName(); }
    RDDatabaseFieldDefinition& column(std::wstring_view name) const { return report.column(name); }

    // The order of these members matters: the pane is destroyed first, then the page with its
    // window, then the opened grid and last the report, so nothing that the pane points to goes
    // before it does.
    TestReport report;
    std::unique_ptr<RDDetailValueGridDefinition> opened;
    FakePage page;
    VChartExpertDataDetailOptions pane{&page};
};

// The index must exist in the grid. The cast is to a reference, so a summary field of another type
// throws instead of giving null.
const RDSummaryFieldDefinitionBase& summaryAt(const RDDetailValueGridDefinition& grid, std::size_t at)
{
    return dynamic_cast<const RDSummaryFieldDefinitionBase&>(*grid.getSummaryField(at));
}

// Choosing a value takes the choice from the tree: the arrows that add the tree's field wait for a field chosen again,
// and the value stays chosen.
TEST(ChartAdvancedPane, ChoosingAValueTakesTheChoiceFromTheTree)
{
    AdvancedPane advanced;
    HWND pane = advanced.window();
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    advanced.add(L"Amount", chartAdvancedAddValue);
    ASSERT_TRUE(test::isEnabled(pane, chartAdvancedAddValue)) << "the tree's field is still chosen";
    advanced.selectValue(0);
    // Lets the pane answer what the tree posted when it lost its selection, before the buttons are
    // checked.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_EQ(TreeView_GetSelection(GetDlgItem(pane, chartAdvancedFields)), nullptr);
    EXPECT_FALSE(test::isEnabled(pane, chartAdvancedAddValue));
    EXPECT_FALSE(test::isEnabled(pane, chartAdvancedAddOnChangeOf));
    // Clearing the tree must not clear the list in turn: the value is still selected, so its own
    // button is enabled.
    EXPECT_EQ(SendDlgItemMessageW(pane, chartAdvancedValues, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_TRUE(test::isEnabled(pane, chartAdvancedSetSummary));
}

TEST(ChartAdvancedPane, OnChangeOfTwoFieldsAtMostAndValuesThatSumNumbersAndCountTheRest)
{
    AdvancedPane advanced;
    HWND pane = advanced.window();
    EXPECT_FALSE(advanced.pane.isComplete());
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    advanced.add(L"Date", chartAdvancedAddOnChangeOf);
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf); // already there: nothing changes
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf),
              (std::vector<std::wstring>{advanced.name(L"Orders.Customer") + L" - A",
                                         advanced.name(L"Orders.Date") + L" - A"}));
    advanced.add(L"Amount", chartAdvancedAddOnChangeOf); // a third takes the second's place
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf),
              (std::vector<std::wstring>{advanced.name(L"Orders.Customer") + L" - A",
                                         advanced.name(L"Orders.Amount") + L" - A"}));
    // Two groups and no value are not a complete chart in this mode.
    EXPECT_FALSE(advanced.page.okEnabled);

    // The operation follows the type of the column: the amount, a number, is summed, and the
    // customer, a text, is counted.
    advanced.add(L"Amount", chartAdvancedAddValue);
    advanced.add(L"Customer", chartAdvancedAddValue);
    EXPECT_TRUE(advanced.page.okEnabled);
    EXPECT_EQ(advanced.pane.getOnChangeOfCount(), 2);
    // A column of the database is totalled as it is read: it cannot be shown unsummarized.
    advanced.selectValue(0);
    EXPECT_FALSE(test::isEnabled(pane, chartAdvancedDontSummarize));
    EXPECT_TRUE(test::isEnabled(pane, chartAdvancedSetSummary));
    EXPECT_TRUE(test::isEnabled(pane, chartAdvancedRemoveValue));
    // Read before building and compared at the end with the names of the built summaries, so the
    // list must show what the grid will hold.
    const std::vector<std::wstring> values = DialogDriver::lines(pane, chartAdvancedValues);

    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->getConditionCount(), 2u);
    EXPECT_EQ(grid->getConditionField(0), &advanced.column(L"Orders.Customer"));
    EXPECT_EQ(grid->getConditionField(1), &advanced.column(L"Orders.Amount"));
    EXPECT_FALSE(grid->getForEachRecord());
    ASSERT_EQ(grid->getSummaryCount(), 2u);
    EXPECT_EQ(summaryAt(*grid, 0).getSummarizedField(), &advanced.column(L"Orders.Amount"));
    EXPECT_EQ(summaryAt(*grid, 0).getOperation(), SummaryOperation::sum);
    EXPECT_EQ(summaryAt(*grid, 1).getSummarizedField(), &advanced.column(L"Orders.Customer"));
    EXPECT_EQ(summaryAt(*grid, 1).getOperation(), SummaryOperation::count);
    // There is one option for each summary, in the same order.
    EXPECT_EQ(grid->getSummaryOptions(), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(values, (std::vector<std::wstring>{grid->getSummaryField(0)->getDisplayName(),
                                                 grid->getSummaryField(1)->getDisplayName()}));
}

TEST(ChartAdvancedPane, ForEachRecordKeepsNumbersAndDatesAndForAllRecordsHasNoGroups)
{
    AdvancedPane advanced;
    HWND pane = advanced.window();
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    // A number, a text and a date, so that the change of mode below has one value of each type to
    // keep or to drop.
    for (const wchar_t* column : {L"Amount", L"Customer", L"Date"})
        advanced.add(column, chartAdvancedAddValue);

    advanced.chooseMode(AdvancedChartMode::forEachRecord);
    EXPECT_TRUE(DialogDriver::lines(pane, chartAdvancedOnChangeOf).empty());
    // Each record shows its own values: the text is gone, the number and the date stay.
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedValues),
              (std::vector<std::wstring>{advanced.name(L"Orders.Amount"), advanced.name(L"Orders.Date")}));
    EXPECT_TRUE(advanced.pane.isComplete()); // values alone are enough here
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf),
              (std::vector<std::wstring>{advanced.name(L"Orders.Customer")}));
    advanced.selectValue(0);
    // Values that are shown record by record have no summary operation to set.
    EXPECT_FALSE(test::isEnabled(pane, chartAdvancedSetSummary));
    {
        const auto grid = advanced.build();
        ASSERT_TRUE(grid);
        EXPECT_TRUE(grid->getForEachRecord());
        // In this mode the on-change-of field labels the records and does not group them, so it is
        // built as the label field and the number of conditions is 0.
        EXPECT_EQ(grid->getLabelField(), &advanced.column(L"Orders.Customer"));
        EXPECT_EQ(grid->getConditionCount(), 0u);
        EXPECT_EQ(grid->getSummaryCount(), 2u);
    }

    AdvancedPane all;
    all.add(L"Customer", chartAdvancedAddOnChangeOf);
    all.add(L"Amount", chartAdvancedAddValue);
    all.chooseMode(AdvancedChartMode::forAllRecords);
    EXPECT_TRUE(DialogDriver::lines(all.window(), chartAdvancedOnChangeOf).empty());
    EXPECT_FALSE(test::isEnabled(all.window(), chartAdvancedAddOnChangeOf));
    EXPECT_TRUE(all.pane.isComplete());
    const auto grid = all.build();
    ASSERT_TRUE(grid);
    // What tells this mode apart in the built grid is the combination: not for each record, no
    // condition and no label field, with one summary over all the records.
    EXPECT_FALSE(grid->getForEachRecord());
    EXPECT_EQ(grid->getConditionCount(), 0u);
    EXPECT_EQ(grid->getLabelField(), nullptr);
    EXPECT_EQ(grid->getSummaryCount(), 1u);
}

TEST(ChartAdvancedPane, WithoutValuesOrGroupsNothingIsBuilt)
{
    AdvancedPane advanced;
    advanced.add(L"Amount", chartAdvancedAddValue);
    std::unique_ptr<RDValueGridDefinitionBase> built;
    // The pane starts in the on-change-of mode, where a value needs a group to be charted by. The
    // same value alone would be enough in the other two modes.
    EXPECT_EQ(advanced.pane.buildDefinition(built), Status::notSupported);
    EXPECT_FALSE(built);
}

TEST(ChartAdvancedPane, AnExistingChartComesBackAndRemovingAValueDropsItsOrderOfTheGroups)
{
    AdvancedPane advanced([](const TestReport& report) {
        auto existing = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        EXPECT_EQ(existing->addCondition(RDGroupOptions(&report.column(L"Orders.Customer"))), Status::ok);
        EXPECT_EQ(existing->addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::maximum), Status::ok);
        EXPECT_EQ(existing->addSummaryOf(report.column(L"Orders.Customer"), SummaryOperation::distinctCount),
                  Status::ok);
        // Two orders with opposite directions, one by each summary. Ascending or descending then
        // shows which of them survived the removal.
        existing->addFirstConditionSortField(
            std::make_unique<RDSortField>(existing->getSummaryField(0), SortDirection::descending));
        existing->addFirstConditionSortField(
            std::make_unique<RDSortField>(existing->getSummaryField(1), SortDirection::ascending));
        return existing;
    });
    HWND pane = advanced.window();
    EXPECT_EQ(advanced.pane.mode(), AdvancedChartMode::onChangeOf);
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf).size(), 1u);
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedValues).size(), 2u);
    // Removing value 0 moves the distinct count from index 1 to index 0. The order kept has to
    // refer to it at its new place.
    advanced.selectValue(0);
    test::press(pane, chartAdvancedRemoveValue);

    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->getSummaryCount(), 1u);
    EXPECT_EQ(summaryAt(*grid, 0).getOperation(), SummaryOperation::distinctCount);
    // The order by the removed value went with it; the other one is kept, by the pane's copy of its summary.
    ASSERT_EQ(grid->getFirstConditionSortFields().size(), 1u);
    EXPECT_EQ(grid->getFirstConditionSortFields()[0]->getField(), grid->getSummaryField(0));
    EXPECT_EQ(grid->getFirstConditionSortFields()[0]->getDirection(), SortDirection::ascending);
}

TEST(ChartAdvancedPane, SetSummaryOperationOffersATextOnlyCountsAndRewritesTheEntry)
{
    AdvancedPane advanced;
    HWND pane = advanced.window();
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    advanced.add(L"Customer", chartAdvancedAddValue);
    advanced.selectValue(0);
    std::vector<std::wstring> operations;
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        // The field is a text, so the list has just the two counts, and entry 1 is the distinct
        // count.
        operations = DialogDriver::entries(dialog, summaryOperation);
        choose(dialog, summaryOperation, 1);
        DialogDriver::click(dialog, IDOK);
    });
    test::press(pane, chartAdvancedSetSummary);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(operations, (std::vector<std::wstring>{L"Count", L"Distinct count"}));
    const std::vector<std::wstring> values = DialogDriver::lines(pane, chartAdvancedValues);
    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    EXPECT_EQ(summaryAt(*grid, 0).getOperation(), SummaryOperation::distinctCount);
    // The entry in the list has to be rewritten when the operation changes; otherwise it would
    // still name the plain count.
    EXPECT_EQ(values, (std::vector<std::wstring>{grid->getSummaryField(0)->getDisplayName()}));
}

TEST(ChartAdvancedPane, TopNCutsAConditionsGroupsByAValueAndTheOrdersFollowTheConditions)
{
    AdvancedPane advanced;
    HWND pane = advanced.window();
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    EXPECT_FALSE(test::isEnabled(pane, chartAdvancedTopN)) << "without a value there is nothing to rank by";
    advanced.add(L"Date", chartAdvancedAddOnChangeOf);
    advanced.add(L"Amount", chartAdvancedAddValue);
    advanced.add(L"Customer", chartAdvancedAddValue);

    // The second condition's groups: the top 3 by the count, the rest under "Others".
    ASSERT_TRUE(advanced.cutToTopN(1, 1, 3));
    {
        const auto grid = advanced.build();
        ASSERT_TRUE(grid);
        // 0 means that the groups of this condition are not cut. The first condition must stay
        // untouched when the second one gets its top N.
        EXPECT_EQ(grid->getCondition(0).getTopN(), 0);
        EXPECT_TRUE(grid->getFirstConditionSortFields().empty());
        const RDGroupOptions& second = grid->getCondition(1);
        EXPECT_EQ(second.getTopN(), 3);
        EXPECT_FALSE(second.getDiscardOthers());
        // Top N is kept in two parts: the number in the condition and the value to rank by as a
        // sort field of that condition. Descending puts the largest groups first, so the first 3
        // are the top 3.
        ASSERT_EQ(grid->getSecondConditionSortFields().size(), 1u);
        EXPECT_EQ(grid->getSecondConditionSortFields()[0]->getField(), grid->getSummaryField(1));
        EXPECT_EQ(grid->getSecondConditionSortFields()[0]->getDirection(), SortDirection::descending);
    }

    // Taking the first condition away moves the second, and its top N, into first place.
    advanced.selectOnChangeOf(0);
    test::press(pane, chartAdvancedRemoveOnChangeOf);
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf),
              std::vector<std::wstring>{advanced.name(L"Orders.Date") + L" - A"});
    {
        const auto grid = advanced.build();
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->getConditionCount(), 1u);
        EXPECT_EQ(grid->getConditionField(0), &advanced.column(L"Orders.Date"));
        EXPECT_EQ(grid->getCondition(0).getTopN(), 3);
        EXPECT_EQ(grid->getFirstConditionSortFields().size(), 1u);
        // The count above is checked with EXPECT, which lets the test go on, so an empty list has
        // to be ruled out before its first element is read.
        if (!grid->getFirstConditionSortFields().empty())
            EXPECT_EQ(grid->getFirstConditionSortFields()[0]->getField(), grid->getSummaryField(1));
        EXPECT_TRUE(grid->getSecondConditionSortFields().empty());
    }

    // The expert opens on what the chart holds: Top N by the count; now by the sum, the top 2.
    ASSERT_TRUE(advanced.cutToTopN(0, 0, 2));
    {
        const auto grid = advanced.build();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->getCondition(0).getTopN(), 2);
        // Still a single sort field: the new ranking by the sum replaces the one by the count and
        // is not added behind it.
        ASSERT_EQ(grid->getFirstConditionSortFields().size(), 1u);
        EXPECT_EQ(grid->getFirstConditionSortFields()[0]->getField(), grid->getSummaryField(0));
    }

    // A chart of all the records has no groups to order.
    advanced.chooseMode(AdvancedChartMode::forAllRecords);
    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->getFirstConditionSortFields().empty());
    EXPECT_TRUE(grid->getSecondConditionSortFields().empty());
}

TEST(ChartAdvancedPane, AThirdFieldTakesTheSecondsPlaceWithoutItsTopN)
{
    AdvancedPane advanced;
    advanced.add(L"Customer", chartAdvancedAddOnChangeOf);
    advanced.add(L"Date", chartAdvancedAddOnChangeOf);
    advanced.add(L"Amount", chartAdvancedAddValue);
    // Ranks the dates, entry 1, by the only value there is and keeps 2 of them.
    ASSERT_TRUE(advanced.cutToTopN(1, 0, 2));
    advanced.add(L"Amount", chartAdvancedAddOnChangeOf);
    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->getConditionCount(), 2u);
    EXPECT_EQ(grid->getConditionField(1), &advanced.column(L"Orders.Amount"));
    // The new field takes over the position only. A top N left at that position would cut the
    // amounts to 2 groups.
    EXPECT_EQ(grid->getCondition(1).getTopN(), 0);
    EXPECT_TRUE(grid->getSecondConditionSortFields().empty()) << "the dates' top N went with them";
}

TEST(ChartAdvancedPane, AValueThatSummarizesAnotherFieldNoLongerOrdersTheGroups)
{
    AdvancedPane advanced([](const TestReport& report) {
        auto existing = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        EXPECT_EQ(existing->addCondition(RDGroupOptions(&report.column(L"Orders.Customer"))), Status::ok);
        EXPECT_EQ(existing->addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::maximum), Status::ok);
        // The groups are ordered by the maximum of the amounts. Once that value summarizes the
        // date it is another summary, so the order has nothing left to refer to.
        existing->addFirstConditionSortField(
            std::make_unique<RDSortField>(existing->getSummaryField(0), SortDirection::descending));
        return existing;
    });
    HWND pane = advanced.window();
    advanced.selectValue(0);
    // The database's fields are listed under their table.
    const std::wstring date = L"Date";
    bool found = false;
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        const std::vector<std::wstring> fields = DialogDriver::entries(dialog, summaryField);
        const auto at = std::ranges::find(fields, date);
        found = at != fields.end();
        // The field is chosen only if it was found, but OK is pressed in either case. The dialog
        // then closes even on a failure, which the assertion after it reports.
        if (found)
            choose(dialog, summaryField, static_cast<int>(at - fields.begin()));
        DialogDriver::click(dialog, IDOK);
    });
    test::press(pane, chartAdvancedSetSummary);
    ASSERT_EQ(driver.stepsRun(), 1u);
    ASSERT_TRUE(found);
    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    EXPECT_EQ(summaryAt(*grid, 0).getSummarizedField(), &advanced.column(L"Orders.Date"));
    EXPECT_TRUE(grid->getFirstConditionSortFields().empty()) << "the order was by the summary of the amounts";
}

// Drops a field of the tree at a place in the target window. The text of the field is added to the
// failure message, as several drags follow each other in the test.
void dragFromTree(HWND pane, const wchar_t* text, HWND target, POINT place)
{
    ASSERT_TRUE(test::dragTreeItem(pane, chartAdvancedFields, text, target, place)) << text;
}

// Passes the distance that the list class itself defines for a drag, so the simulated movement
// stays in step with the control.
void dragEntry(HWND list, int entry, HWND target, POINT place)
{
    ASSERT_TRUE(test::dragListEntry(list, entry, target, place, CSDragListBox::dragDistance));
}

TEST(ChartAdvancedPane, FieldsDraggedFromTheTreeAreAddedAndEntriesDraggedMoveSwapOrGo)
{
    AdvancedPane advanced;
    HWND pane = advanced.window();
    // The Data tab shows its pane; a drop goes to the window under the pointer.
    ShowWindow(pane, SW_SHOWNA);
    HWND values = GetDlgItem(pane, chartAdvancedValues);
    HWND onChangeOf = GetDlgItem(pane, chartAdvancedOnChangeOf);
    HWND tree = GetDlgItem(pane, chartAdvancedFields);
    // Place -1 belongs to no entry, and the fields dropped there are added at the end: customers
    // before dates, then the sum before the count.
    dragFromTree(pane, L"Customer", onChangeOf, test::listPlace(onChangeOf, -1));
    dragFromTree(pane, L"Date", onChangeOf, test::listPlace(onChangeOf, -1));
    dragFromTree(pane, L"Amount", values, test::listPlace(values, -1));
    dragFromTree(pane, L"Customer", values, test::listPlace(values, -1));
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf),
              (std::vector<std::wstring>{advanced.name(L"Orders.Customer") + L" - A",
                                         advanced.name(L"Orders.Date") + L" - A"}));
    ASSERT_EQ(DialogDriver::lines(pane, chartAdvancedValues).size(), 2u);
    const std::wstring count = DialogDriver::lines(pane, chartAdvancedValues)[1];

    // The count dragged above the sum goes first; the dates' top N goes with them to the first place.
    dragEntry(values, 1, values, test::listPlace(values, 0));
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedValues)[0], count);
    // Value 0 is the count by now, since it was dragged above the sum, so the top 3 dates are
    // ranked by the count.
    ASSERT_TRUE(advanced.cutToTopN(1, 0, 3));
    dragEntry(onChangeOf, 1, onChangeOf, test::listPlace(onChangeOf, 0));
    EXPECT_EQ(DialogDriver::lines(pane, chartAdvancedOnChangeOf),
              (std::vector<std::wstring>{advanced.name(L"Orders.Date") + L" - A",
                                         advanced.name(L"Orders.Customer") + L" - A"}));
    {
        const auto grid = advanced.build();
        ASSERT_TRUE(grid);
        EXPECT_EQ(summaryAt(*grid, 0).getOperation(), SummaryOperation::count);
        EXPECT_EQ(summaryAt(*grid, 1).getOperation(), SummaryOperation::sum);
        EXPECT_EQ(grid->getConditionField(0), &advanced.column(L"Orders.Date"));
        EXPECT_EQ(grid->getCondition(0).getTopN(), 3);
        ASSERT_EQ(grid->getFirstConditionSortFields().size(), 1u);
        // Summary 0 is the count. The ranking moved with the dates from the second condition to
        // the first and left no sort field behind.
        EXPECT_EQ(grid->getFirstConditionSortFields()[0]->getField(), grid->getSummaryField(0));
        EXPECT_TRUE(grid->getSecondConditionSortFields().empty());
    }

    // Dragged over the tree, the count goes and its order of the dates with it; so does the second condition.
    dragEntry(values, 0, tree, {10, 10});
    // Entry 1 is the customers since the swap, so the dates remain as the only condition.
    dragEntry(onChangeOf, 1, tree, {10, 10});
    const auto grid = advanced.build();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->getSummaryCount(), 1u);
    EXPECT_EQ(summaryAt(*grid, 0).getOperation(), SummaryOperation::sum);
    EXPECT_TRUE(grid->getFirstConditionSortFields().empty());
    ASSERT_EQ(grid->getConditionCount(), 1u);
    EXPECT_EQ(grid->getConditionField(0), &advanced.column(L"Orders.Date"));
}

} // namespace
} // namespace zentyr::ui
