// The chart expert as the designer opens it, on reports of the fake database: a new chart of the report's groups
// inserted by Insert Chart, OK kept disabled until the Data tab is seen, the tabs that follow the kind and the
// automatic options, and the expert on an existing chart giving one Format Chart command. Each command is judged by
// the report's saved records: undo gives back the bytes from before.

#include "designer/commands/charts/ChartCommands.h"
#include "database/DBDatabaseDefinition.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/chartexpert/AdvancedPaneSteps.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/chartexpert/SalesReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertFolder.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartExpertSheet.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::TestReport;

// GetDlgItem gives null when the sheet has no such button, and IsWindowEnabled takes null as not
// enabled, so a missing OK reads as a disabled one.
bool okEnabled(HWND sheet)
{
    return IsWindowEnabled(GetDlgItem(sheet, IDOK)) != FALSE;
}

// The steps are queued first and run while insertChartByExpert keeps the sheet open. They only
// record what they see in locals, and the checks follow once the call has returned.
TEST(ChartExpertSheet, InsertsAChartOfTheGroupsAsOneCommandThatUndoRemoves)
{
    SalesReport sales;
    const std::vector<std::byte> before = sales.saved();
    DialogDriver driver;
    driver.startOnNextDialog();
    // Both flags start at the opposite of what is expected, so a step that never ran fails the
    // test instead of passing it.
    bool okBeforeData = true, okAfterData = false;
    std::vector<std::wstring> openingTabs, manualTabs;
    driver.then([&](HWND sheet) {
        okBeforeData = okEnabled(sheet);
        openingTabs = tabNames(sheet);
        PropSheet_SetCurSel(sheet, nullptr, 1); // the Data tab
    });
    // OK is read again in a step of its own, once the Data tab has been opened. The step then
    // returns to the Type tab, whose page holds the automatic check that the next step clicks.
    driver.then([&](HWND sheet) {
        okAfterData = okEnabled(sheet);
        PropSheet_SetCurSel(sheet, nullptr, 0);
    });
    driver.then([&](HWND sheet) {
        // Setting the options by hand brings the Axes and Options tabs.
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0);
        // SendDlgItemMessageW returns only after the click has been handled, so the new tabs can
        // be read in the same step.
        manualTabs = tabNames(sheet);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(insertChartByExpert(*sales.report.document, nullptr, nullptr), Status::ok);
    EXPECT_FALSE(okBeforeData);
    EXPECT_TRUE(okAfterData);
    EXPECT_EQ(openingTabs, (std::vector<std::wstring>{L"Type", L"Data", L"Text"}));
    EXPECT_EQ(manualTabs, (std::vector<std::wstring>{L"Type", L"Data", L"Axes", L"Options", L"Text"}));

    RDChartObject* chart = sales.chartIn(AreaPairKind::report);
    ASSERT_NE(chart, nullptr);
    // Data taken from the report's groups makes a group grid. Fields added on the Advanced pane
    // make an RDDetailValueGridDefinition, which would fail this cast.
    const auto* grid = dynamic_cast<const RDGroupValueGridDefinition*>(chart->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getConditionCount(), 1u);
    EXPECT_EQ(grid->getConditionField(0), &sales.report.column(L"Orders.Customer"));
    ASSERT_EQ(grid->getSummaryCount(), 1u);
    // Pointers are compared: the chart must refer to the report's own sum field, not to an equal
    // one made for the chart.
    EXPECT_EQ(grid->getSummaryField(0), sales.sum);
    EXPECT_EQ(chart->getChartStyle()->look().kind, ChartKind::bar);
    EXPECT_EQ(chart->getChartStyle()->look().autoChartOptions, 0);
    EXPECT_FALSE(chart->getChartStyle()->look().title(ChartTitle::title).empty());

    // A single undo has to take away everything that the expert added. The saved bytes would also
    // show a leftover that the search for a chart misses, such as a field definition.
    ASSERT_EQ(sales.report.document->undo(), Status::ok);
    EXPECT_EQ(sales.chartIn(AreaPairKind::report), nullptr);
    EXPECT_EQ(sales.saved(), before);
}

// The first OK is answered with going back and the second with going on, so one run shows both
// that the sheet survives the question and that the unfitting chart can still be inserted.
TEST(ChartExpertSheet, DataThatDoesNotFitTheKindAsksWhetherToGoBackOrOn)
{
    SalesReport sales;
    DialogDriver driver;
    DialogDriver question;
    std::wstring explanation;
    int questionsAsked = 0;
    // Prepares the second driver for the next question, so it has to be called before the OK that
    // raises it. The inner step takes choice by value because the parameter is gone by the time
    // the step runs.
    const auto answer = [&](int choice) {
        question.startOnNextDialog();
        question.then([&, choice](HWND dialog) {
            ++questionsAsked;
            explanation = DialogDriver::text(dialog, chartDataAndTypeText);
            SendDlgItemMessageW(dialog, choice, BM_CLICK, 0, 0);
            DialogDriver::click(dialog, IDOK);
        });
    };
    bool stillOpen = false;
    driver.startOnNextDialog();
    // A new chart's OK stays disabled until the Data tab has been seen, so the steps go there and
    // back before OK is clicked on the Type tab.
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    driver.then([&](HWND sheet) {
        // A 3D riser of one group and one summary wants a second group.
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        ListView_SetItemState(GetDlgItem(type, chartTypeList), ChartKind::threeDRiser, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        answer(chartDataAndTypeReturn);
        DialogDriver::click(sheet, IDOK);
    });
    // The counter holds this step back until the first question has been met. A plain step could
    // run too early and find the sheet visible before anything had been asked.
    driver.thenWhen([&](HWND) { return questionsAsked == 1; },
                    [&](HWND sheet) {
                        stillOpen = IsWindowVisible(sheet) != FALSE;
                        answer(chartDataAndTypeContinue);
                        DialogDriver::click(sheet, IDOK);
                    });
    ASSERT_EQ(insertChartByExpert(*sales.report.document, nullptr, nullptr), Status::ok);
    // Nothing is changed between the two clicks of OK, so the same data is questioned again: one
    // question for going back and one for going on.
    EXPECT_EQ(questionsAsked, 2);
    EXPECT_TRUE(stillOpen);
    // Each question overwrites the explanation, so this is the text of the second. The two spaces
    // before the first "1" belong to the expected text.
    EXPECT_EQ(explanation, L"This chart type requires 2 'On change of' field(s) and  1 'Show value(s)', or 1 'On "
                           L"change of Field' and many 'Show values'.");
    RDChartObject* chart = sales.chartIn(AreaPairKind::report);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->getChartStyle()->look().kind, ChartKind::threeDRiser);
}

// A cancelled expert also returns Status::ok, so the status alone says nothing about the outcome.
// The step count proves that the sheet did open, and the missing chart and equal bytes prove that
// nothing was inserted.
TEST(ChartExpertSheet, CancelInsertsNothing)
{
    SalesReport sales;
    const std::vector<std::byte> before = sales.saved();
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    ASSERT_EQ(insertChartByExpert(*sales.report.document, nullptr, nullptr), Status::ok);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(sales.chartIn(AreaPairKind::report), nullptr);
    EXPECT_EQ(sales.saved(), before);
}

TEST(ChartExpertSheet, OnAChartChangesItsKindTitleAndOptionsAsOneFormatChartCommand)
{
    SalesReport sales;
    {
        // The inserting driver lives in its own block, so it is gone before the one for the format
        // dialog starts. This insertion leaves the automatic check alone, which is why one click
        // on it later switches to options by hand.
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        ASSERT_EQ(insertChartByExpert(*sales.report.document, nullptr, nullptr), Status::ok);
    }
    RDChartObject* chart = sales.chartIn(AreaPairKind::report);
    ASSERT_NE(chart, nullptr);
    const std::vector<std::byte> before = sales.saved();
    // Saving twice without a change must give equal bytes. Otherwise the comparison after undo
    // could fail because of the saving itself.
    EXPECT_EQ(sales.saved(), before) << "saved twice";

    // The request carries the chart in and the command out. The dialog does not run the command:
    // the test passes it to doCommand itself.
    DesignerDialogRequest request(*sales.report.document, nullptr);
    request.object = chart;
    DialogDriver driver;
    driver.startOnNextDialog();
    std::vector<std::wstring> pieTabs;
    driver.then([&](HWND sheet) {
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0); // options by hand
        ListView_SetItemState(GetDlgItem(type, chartTypeList), ChartKind::pie, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        pieTabs = tabNames(sheet);
        // A pie has no Axes tab, so its tabs are Type 0, Data 1, Options 2 and Text 3. For a bar,
        // Options and Text would be 3 and 4, so these places hold only after the kind has been
        // chosen.
        PropSheet_SetCurSel(sheet, nullptr, 3); // the Text tab, after Options
    });
    driver.then([](HWND sheet) {
        HWND text = PropSheet_GetCurrentPageHwnd(sheet);
        // The click takes the title off automatic before the test's own text is set.
        SendDlgItemMessageW(text, chartTextTitleAuto, BM_CLICK, 0, 0);
        SetDlgItemTextW(text, chartTextTitle, L"Sales by customer");
        PropSheet_SetCurSel(sheet, nullptr, 2); // the Options tab
    });
    driver.then([](HWND sheet) {
        HWND options = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(options, chartOptionsShowLegend, BM_CLICK, 0, 0);
        // OK works here although no step opened the Data tab: the rule that it must be seen first
        // is for new charts.
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(dialogRegistry().run(DialogId::chartFormat, request), Status::ok);
    EXPECT_EQ(pieTabs, (std::vector<std::wstring>{L"Type", L"Data", L"Options", L"Text"}));
    ASSERT_NE(request.command, nullptr);
    // Read after the dialog and before the command. The later comparison therefore also fails if
    // the expert had already changed the chart itself instead of leaving that to the command.
    const bool legendBefore = chart->getChartStyle()->look().legendShown != 0;
    ASSERT_EQ(sales.report.document->doCommand(std::move(request.command)), Status::ok);

    // The chart is looked up again after the command, and once more after undo, so the checks do
    // not depend on the old object still being the one in the report.
    RDChartObject* formatted = sales.chartIn(AreaPairKind::report);
    ASSERT_NE(formatted, nullptr);
    const ChartLook& look = formatted->getChartStyle()->look();
    EXPECT_EQ(look.kind, ChartKind::pie);
    EXPECT_EQ(look.title(ChartTitle::title), L"Sales by customer");
    EXPECT_NE(look.legendShown != 0, legendBefore);
    ASSERT_NE(dynamic_cast<const RDGroupValueGridDefinition*>(formatted->getValueGridDefinition()), nullptr);

    ASSERT_EQ(sales.report.document->undo(), Status::ok);
    EXPECT_EQ(sales.saved(), before);
    // One undo brings back the bar along with the old title and legend, which shows that all three
    // changes were made by one command.
    EXPECT_EQ(sales.chartIn(AreaPairKind::report)->getChartStyle()->look().kind, ChartKind::bar);
}

/// The data of a new chart, made on the Data tab: the report's groups, or the Advanced pane in a mode with its
/// on-change-of fields and values.
struct ColourCase
{
    std::int32_t kind;
    // When false the chart keeps the report's groups, and the mode and both lists are not used.
    bool advanced;
    // The entry of the pane's mode list: 0 takes on-change-of fields, 1 makes a group of each
    // record, 2 makes one total of all records.
    int mode;
    std::vector<const wchar_t*> onChangeOf, values;
    // Whether the Format button on the Options tab is expected to be enabled.
    bool formattable;
};

TEST(ChartExpertSheet, TheFormatButtonIsOfferedForTheGroupsAndTheRecordsOwnGroupsThatTheKindShows)
{
    // The same data can differ by kind and by count. Two fields with one value suit a riser, while
    // two fields with two values suit neither a riser nor a bar. A riser of one field and one
    // value still gets the button, although OK questions that shape when it comes from the
    // report's groups.
    const ColourCase cases[] = {
        {ChartKind::bar, false, 0, {}, {}, true},
        {ChartKind::pie, false, 0, {}, {}, true},
        {ChartKind::bar, true, 0, {L"Customer"}, {L"Amount"}, true},
        {ChartKind::bar, true, 1, {L"Customer"}, {L"Amount"}, true},
        {ChartKind::bar, true, 2, {}, {L"Amount"}, false},                              // one total of all records
        {ChartKind::bar, true, 0, {L"Customer", L"Date"}, {L"Amount", L"Date"}, false}, // not what a bar shows
        {ChartKind::threeDRiser, true, 0, {L"Customer"}, {L"Amount"}, true},
        // Each record is one group, named by a field or not.
        {ChartKind::threeDRiser, true, 1, {}, {L"Amount"}, true},
        {ChartKind::threeDRiser, true, 0, {L"Customer", L"Date"}, {L"Amount"}, true},
        {ChartKind::threeDRiser, true, 0, {L"Customer", L"Date"}, {L"Amount", L"Date"}, false},
    };
    for (const ColourCase& each : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << each.kind << ", advanced " << each.advanced << ", mode "
                                        << each.mode << ", " << each.onChangeOf.size() << " on change of");
        SalesReport sales;
        // Starts as the wrong answer, so a case whose last step never runs fails.
        bool formattable = !each.formattable;
        // Still null while the steps are queued. The second step fills it in before the steps that
        // add the columns need it.
        HWND pane = nullptr;
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([&](HWND sheet) {
            // For the report's groups this step does nothing, but it still counts as run, which
            // keeps the step count below the same for both sorts of case.
            if (!each.advanced)
                return;
            HWND data = PropSheet_GetCurrentPageHwnd(sheet);
            SendDlgItemMessageW(data, chartDataAdvanced, BM_CLICK, 0, 0);
            pane = test::advancedPaneOf(data);
            SendDlgItemMessageW(pane, chartAdvancedMode, CB_SETCURSEL, static_cast<WPARAM>(each.mode), 0);
            // CB_SETCURSEL does not notify the parent, so the pane would not learn of the new mode
            // without this message.
            SendMessageW(pane, WM_COMMAND, MAKEWPARAM(chartAdvancedMode, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(pane, chartAdvancedMode)));
        });
        test::addThroughPane(driver, pane, each.onChangeOf, chartAdvancedAddOnChangeOf);
        test::addThroughPane(driver, pane, each.values, chartAdvancedAddValue);
        driver.then([&](HWND sheet) {
            PropSheet_SetCurSel(sheet, nullptr, 0);
            HWND type = PropSheet_GetCurrentPageHwnd(sheet);
            // A click toggles the check, so it is sent only when the check is set. The Options tab
            // is there only while the options are set by hand.
            if (IsDlgButtonChecked(type, chartTypeAutomaticCheck) == BST_CHECKED)
                SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0);
            // The kind's code serves directly as the item's place in the list.
            ListView_SetItemState(GetDlgItem(type, chartTypeList), each.kind, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        });
        driver.then([](HWND sheet) {
            const std::vector<std::wstring> names = tabNames(sheet);
            // The tab is found by name because its place depends on the kind: 3 for a bar, which
            // has an Axes tab, and 2 for a pie.
            PropSheet_SetCurSel(sheet, nullptr,
                                static_cast<int>(std::ranges::find(names, std::wstring(L"Options")) - names.begin()));
        });
        driver.then([&](HWND sheet) {
            formattable = IsWindowEnabled(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), chartOptionsFormat)) != FALSE;
            // Cancel ends each case without the question that OK would raise for data that does
            // not fit the kind.
            DialogDriver::click(sheet, IDCANCEL);
        });
        ASSERT_EQ(insertChartByExpert(*sales.report.document, nullptr, nullptr), Status::ok);
        // Five steps are fixed, and each added column takes two: one chooses it in the tree and
        // the next presses the button. One field and one value make 5 + 2 * 2 = 9 steps, two of
        // each make 13.
        EXPECT_EQ(driver.stepsRun(), 5 + 2 * (each.onChangeOf.size() + each.values.size()));
        EXPECT_EQ(formattable, each.formattable);
    }
}

// A 3D riser of two on-change-of fields shows one value: having the kind chosen for such data keeps the first of the
// Advanced pane's two values and drops the last.
TEST(ChartExpertSheet, ChoosingTheKindForTheDataDropsTheShownValuesThatItCannotShowFromTheLast)
{
    SalesReport sales;
    DialogDriver driver;
    DialogDriver question;
    int questionsAsked = 0;
    HWND pane = nullptr;
    driver.startOnNextDialog();
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    // No mode is set here: the test relies on the pane opening in the mode that accepts two
    // on-change-of fields.
    driver.then([&](HWND sheet) {
        HWND data = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(data, chartDataAdvanced, BM_CLICK, 0, 0);
        pane = test::advancedPaneOf(data);
    });
    test::addThroughPane(driver, pane, {L"Customer", L"Date"}, chartAdvancedAddOnChangeOf);
    // The order matters: Date is added last, so it is the value that has to go.
    test::addThroughPane(driver, pane, {L"Amount", L"Date"}, chartAdvancedAddValue);
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    driver.then([&](HWND sheet) {
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        ListView_SetItemState(GetDlgItem(type, chartTypeList), ChartKind::threeDRiser, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        // Two fields with two values fit neither shape that a riser takes, which are two fields
        // with one value or one field with many. The driver for the question is therefore started
        // before OK is clicked.
        question.startOnNextDialog();
        question.then([&](HWND dialog) {
            ++questionsAsked;
            SendDlgItemMessageW(dialog, chartDataAndTypeAutomatic, BM_CLICK, 0, 0);
            DialogDriver::click(dialog, IDOK);
        });
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(insertChartByExpert(*sales.report.document, nullptr, nullptr), Status::ok);
    // OK is clicked on the sheet only once, so the automatic answer must both mend the data and
    // let the insertion finish.
    EXPECT_EQ(questionsAsked, 1);
    RDChartObject* chart = sales.chartIn(AreaPairKind::report);
    ASSERT_NE(chart, nullptr);
    // The riser stays as it was chosen and both fields stay too: only the number of values gives
    // way.
    EXPECT_EQ(chart->getChartStyle()->look().kind, ChartKind::threeDRiser);
    const auto* grid = dynamic_cast<const RDDetailValueGridDefinition*>(chart->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getConditionCount(), 2u);
    ASSERT_EQ(grid->getSummaryCount(), 1u);
    EXPECT_NE(grid->getSummaryField(0)->getDisplayName().find(L"Amount"), std::wstring::npos) << std::string(
        grid->getSummaryField(0)->getDisplayName().begin(), grid->getSummaryField(0)->getDisplayName().end());
}

} // namespace
} // namespace zentyr::ui
