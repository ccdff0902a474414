// A host inserts a chart of a report's groups, of a cross-tab or of the records themselves with the chart expert,
// through the designer's Insert Chart, and the same chart is made by a script: both reports print the same PDF, whose
// chart labels its risers with the sums that SQL computes, and undo takes the expert's chart out again.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/chartexpert/AdvancedPaneSteps.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/VGroupSortExpertDialog.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace zentyr::test {
namespace {

// The tests run the designer's insertChart with a DialogDriver that turns the expert's tabs and
// presses OK, print the report, undo the chart, and then either build its counterpart by script
// and compare the printed words or check the words against SQL. The shared state is the one
// report: a chart must be undone before the next is added, or both would be in the next print.
// Drivers are started before the call that opens their dialog, since insertChart returns after the
// sheet has closed. Charts made from the report's records go through insertAdvancedChart, and
// those cut to a top N are judged by expectTopOfSql.
class ChartExpertHost : public DesignerTest
{
protected:
    // The sums by customer are 80, 160.5 and 215.25; cast to whole numbers, as the tests read
    // them, they are 80, 160 and 215.
    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
        "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80), (3, 'Ana', 40), (4, 'Cy', 215.25);"};
    TempFolder folder;
    // Filled by addGroupOfOrders and empty in the tests that do not call it; the scripted group
    // chart takes its summary from here.
    ComPtr<IFieldObject> m_summary;

    /// The orders grouped by customer, with the sum of the amounts in the group's footer.
    void addGroupOfOrders()
    {
        // A failing ASSERT leaves this helper but not the test that called it, which goes on with
        // whatever was set up so far.
        ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
        ComPtr<IDatabaseFieldDefinition> customer;
        ASSERT_EQ(findOrdersField(host.report(), L"customer", customer.put()), S_OK);
        // The group comes before the sum, which is placed in the group's own footer section, GF1.
        ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
        ASSERT_EQ(host.section(L"GF1")->AddSummaryFieldObject(Variant(L"{orders.amount}"), ztSTSum, 2400, 0,
                                                              Variant::missing(), m_summary.put()),
                  S_OK)
            << takeHostError();
    }

    std::vector<std::string> printedWords(const wchar_t* name)
    {
        std::vector<std::string> words = test::printedWords(host.report(), folder.file(name));
        // Sorted, so that two prints are equal when they hold the same words equally often,
        // whatever order the words were drawn in.
        std::ranges::sort(words);
        return words;
    }

    // Counts every object of section RH, a cross-tab included, so tests compare the result with a
    // count taken beforehand and not with a fixed number.
    long chartsInReportHeader()
    {
        ComPtr<IReportObjects> objects;
        EXPECT_EQ(host.section(L"RH")->get_ReportObjects(objects.put()), S_OK);
        long count = 0;
        EXPECT_EQ(objects->get_Count(&count), S_OK);
        return count;
    }
};

TEST_F(ChartExpertHost, AChartOfTheGroupsFromTheExpertPrintsAsTheSameChartFromAScriptAndUndoRemovesIt)
{
    addGroupOfOrders();
    // The risers are labelled in the whole-number format that the Options tab offers first.
    const std::vector<double> sums =
        data.numbers("SELECT CAST(SUM(amount) AS INTEGER) AS v FROM orders GROUP BY customer ORDER BY v");
    const long before = chartsInReportHeader();

    DialogDriver driver;
    driver.startOnNextDialog();
    // Steps may be added after the driver is started, as long as they are queued before
    // insertChart is called. This one opens the Data tab and the next leaves it again with nothing
    // changed, so the chart shows the data that the expert offers by itself.
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); }); // the Data tab
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    driver.then([](HWND sheet) {
        // The options by hand, and the values shown on the risers.
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        // BM_CLICK acts as a user's click: it toggles the box and notifies the page, which merely
        // setting the check state would not do.
        SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0);
        PropSheet_SetCurSel(sheet, nullptr, 3);
    });
    driver.then([](HWND sheet) {
        // The page is asked for again in each step, because the current page is another window
        // once the tab has been turned.
        HWND options = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(options, chartOptionsShowValue, BM_CLICK, 0, 0);
        DialogDriver::click(sheet, IDOK);
    });
    // No object is handed over as the chart's source here; the cross-tab test passes its cross-tab
    // in this place.
    ASSERT_EQ(designer->insertChart(0, nullptr), S_OK) << takeHostError();
    // The four steps are the two tab turns, the Type page and the Options page with OK. Fewer
    // would mean that the sheet closed early.
    EXPECT_EQ(driver.stepsRun(), 4u);
    ASSERT_EQ(chartsInReportHeader(), before + 1);
    EXPECT_EQ(undoNames(*designer).back(), L"Insert Chart");
    const std::vector<std::string> fromExpert = printedWords(L"expert.pdf");
    for (const double sum : sums)
        EXPECT_THAT(fromExpert, testing::Contains(std::to_string(static_cast<long>(sum))))
            << "each riser is labelled with its sum";

    // The expert's chart goes before the script's is added, so that the second print holds one
    // chart as the first did.
    ASSERT_EQ(designer->performUndo(), S_OK) << takeHostError();
    EXPECT_EQ(chartsInReportHeader(), before);

    ComPtr<IGraphObject> chart;
    ASSERT_EQ(host.section(L"RH")->AddGraphObject(ztGroupGraph, 60, 40, Variant::missing(), chart.put()), S_OK)
        << takeHostError();
    ComPtr<IFieldDefinitions> conditions;
    ASSERT_EQ(chart->get_ConditionFields(conditions.put()), S_OK);
    ASSERT_EQ(conditions->Add(Variant(L"{orders.customer}")), S_OK) << takeHostError();
    ComPtr<IDispatch> sumOfAmounts;
    // The group chart is given the very sum that stands in the group's footer, through its field,
    // where a chart of the records is given the name of the amount field.
    ASSERT_EQ(m_summary->get_Field(sumOfAmounts.put()), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->Add(Variant(sumOfAmounts.get())), S_OK) << takeHostError();
    ASSERT_EQ(chart->put_Width(7200), S_OK);
    ASSERT_EQ(chart->put_Height(4320), S_OK);
    // The script's counterpart of the show-value box that was clicked in the expert.
    ASSERT_EQ(chart->put_DataPoint(ztShowDataPointValue), S_OK);
    const std::vector<std::string> fromScript = printedWords(L"script.pdf");
    EXPECT_EQ(fromExpert, fromScript);
}

TEST_F(ChartExpertHost, AChartOfACrossTabFromTheExpertPrintsAsTheSameChartFromAScript)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    ComPtr<ICrossTabObject> added;
    ASSERT_EQ(host.section(L"RH")->AddCrossTabObject(0, 4400, added.put()), S_OK) << takeHostError();
    // The row groups and the summary fields are reached through this second interface of the
    // object just added.
    const auto crossTab = queryInterface<ICrossTabObjectMembers>(added.get());
    ASSERT_TRUE(crossTab);
    ComPtr<ICrossTabGroups> rows;
    ComPtr<ICrossTabGroup> group;
    ASSERT_EQ(crossTab->get_RowGroups(rows.put()), S_OK);
    ASSERT_EQ(rows->Add(Variant(L"{orders.customer}"), group.put()), S_OK) << takeHostError();
    ComPtr<IObjectSummaryFieldDefinitions> cells;
    ASSERT_EQ(crossTab->get_SummaryFields(cells.put()), S_OK);
    ASSERT_EQ(cells->Add(Variant(L"{orders.amount}")), S_OK) << takeHostError();
    // Read after the cross-tab was added to the same section, so the cross-tab is part of the
    // count.
    const long before = chartsInReportHeader();

    // With the cross-tab chosen the expert opens on its layout, placed where the cross-tab stands.
    DialogDriver driver;
    driver.startOnNextDialog();
    // Written by a step while the sheet is open and checked after insertChart returns. It starts
    // as false, so a step that never ran fails the test.
    bool placementFixed = false;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        // This is the Data tab's window; inside the step the name hides the fixture's table, which
        // the SQL further down uses.
        HWND data = PropSheet_GetCurrentPageHwnd(sheet);
        // Both must hold: the placement cannot be changed, and the cross-tab layout is the one
        // checked.
        placementFixed = IsWindowEnabled(GetDlgItem(data, chartDataPlacement)) == FALSE &&
                         IsDlgButtonChecked(data, chartDataCrossTab) == BST_CHECKED;
        PropSheet_SetCurSel(sheet, nullptr, 0);
    });
    driver.then([](HWND sheet) {
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0);
        PropSheet_SetCurSel(sheet, nullptr, 3);
    });
    driver.then([](HWND sheet) {
        SendDlgItemMessageW(PropSheet_GetCurrentPageHwnd(sheet), chartOptionsShowValue, BM_CLICK, 0, 0);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(designer->insertChart(0, added.get()), S_OK) << takeHostError();
    EXPECT_TRUE(placementFixed);
    ASSERT_EQ(chartsInReportHeader(), before + 1);
    const std::vector<double> sums =
        data.numbers("SELECT CAST(SUM(amount) AS INTEGER) AS v FROM orders GROUP BY customer ORDER BY v");
    const std::vector<std::string> fromExpert = printedWords(L"expert.pdf");
    for (const double sum : sums)
        EXPECT_THAT(fromExpert, testing::Contains(std::to_string(static_cast<long>(sum))));

    ASSERT_EQ(designer->performUndo(), S_OK) << takeHostError();
    EXPECT_EQ(chartsInReportHeader(), before);
    ComPtr<IGraphObject> chart;
    // The cross-tab goes in as the argument that the other charts leave missing, and as an
    // IDispatch, so that the variant carries the object itself.
    ASSERT_EQ(host.section(L"RH")->AddGraphObject(ztCrossTabGraph, 60, 40,
                                                  Variant(static_cast<IDispatch*>(added.get())), chart.put()),
              S_OK)
        << takeHostError();
    ASSERT_EQ(chart->put_Width(7200), S_OK);
    ASSERT_EQ(chart->put_Height(4320), S_OK);
    ASSERT_EQ(chart->put_DataPoint(ztShowDataPointValue), S_OK);
    EXPECT_EQ(printedWords(L"script.pdf"), fromExpert);
}

/// What the expert showed of its Advanced layout while it made a chart of the customers' sums of their amounts.
struct AdvancedSteps
{
    // False until the Data tab has been looked at, so a sheet that never got there reads as not
    // chosen.
    bool advancedChosen = false;
    // The lines of the on-change-of list, read after the customer was added and before the amount
    // is.
    std::vector<std::wstring> onChangeOf;
};

/// Inserts through the expert a chart of the orders grouped by the chart's own on-change-of customer, showing the sum
/// of the amounts on each riser; with a top N, the TopN button cuts the customers to the N of the largest sums, the
/// rest under "Others".
AdvancedSteps insertAdvancedChart(IDReport& designer, int topN = 0)
{
    AdvancedSteps seen;
    // Two drivers, because the sort expert opens while the sheet is still up: this one works the
    // sheet, the other the dialog over it. The steps hold the locals by reference, which works
    // because they run before insertChart returns.
    DialogDriver driver;
    DialogDriver sorting;
    driver.startOnNextDialog();
    HWND pane = nullptr;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        seen.advancedChosen = IsDlgButtonChecked(page, chartDataAdvanced) == BST_CHECKED;
        // The layout's controls lie in a pane of their own, so their ids are looked up there and
        // not on the page. The pane is kept for the later steps.
        pane = advancedPaneOf(page);
        if (pane)
            selectTreeItem(pane, chartAdvancedFields, L"customer");
    });
    driver.then([&](HWND) {
        // The button adds the field selected in the tree by the step before, so each selection has
        // to come ahead of its press.
        press(pane, chartAdvancedAddOnChangeOf);
        seen.onChangeOf = DialogDriver::lines(pane, chartAdvancedOnChangeOf);
        selectTreeItem(pane, chartAdvancedFields, L"amount");
    });
    driver.then([&](HWND sheet) {
        press(pane, chartAdvancedAddValue);
        if (topN == 0) {
            PropSheet_SetCurSel(sheet, nullptr, 0);
            return;
        }
        // Selects the first entry, the customer, that the TopN button is to work on. LB_SETSEL
        // sends no notification, so the pane is told of the change by the message that follows.
        SendDlgItemMessageW(pane, chartAdvancedOnChangeOf, LB_SETSEL, TRUE, 0);
        SendMessageW(pane, WM_COMMAND, MAKEWPARAM(chartAdvancedOnChangeOf, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(pane, chartAdvancedOnChangeOf)));
        // Started before the TopN button is clicked, as that click opens the dialog it waits for.
        sorting.startOnNextDialog();
        sorting.then([topN](HWND expert) {
            // The kind's number serves as its place in the combo box. CB_SETCURSEL is silent too,
            // hence the CBN_SELCHANGE sent after it and before N is filled in.
            SendDlgItemMessageW(expert, groupSortKind, CB_SETCURSEL, static_cast<WPARAM>(ui::GroupSortKind::topN), 0);
            SendMessageW(expert, WM_COMMAND, MAKEWPARAM(groupSortKind, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(expert, groupSortKind)));
            SetDlgItemInt(expert, groupSortN, static_cast<UINT>(topN), FALSE);
            CheckDlgButton(expert, groupSortIncludeOthers, BST_CHECKED);
            DialogDriver::click(expert, IDOK);
        });
        DialogDriver::click(pane, chartAdvancedTopN);
    });
    // With no top N the value step has already turned back to the first tab, so this step exists
    // only when the sort expert was opened.
    if (topN != 0)
        // The sheet is disabled while the Group Sort Expert is open over it.
        driver.thenWhen([](HWND sheet) { return IsWindowEnabled(sheet) != FALSE; },
                        [](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    driver.then([](HWND sheet) {
        SendDlgItemMessageW(PropSheet_GetCurrentPageHwnd(sheet), chartTypeAutomaticCheck, BM_CLICK, 0, 0);
        PropSheet_SetCurSel(sheet, nullptr, 3);
    });
    driver.then([](HWND sheet) {
        SendDlgItemMessageW(PropSheet_GetCurrentPageHwnd(sheet), chartOptionsShowValue, BM_CLICK, 0, 0);
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(designer.insertChart(0, nullptr), S_OK) << takeHostError();
    // Six steps without a top N: the Data tab, the customer, its add, the amount's add, the Type
    // page and the Options page. Waiting for the sort expert to close is the seventh.
    EXPECT_EQ(driver.stepsRun(), topN == 0 ? 6u : 7u);
    // The sort expert is handled in a single step; without a top N its driver is never started.
    EXPECT_EQ(sorting.stepsRun(), topN == 0 ? 0u : 1u);
    return seen;
}

TEST_F(ChartExpertHost,
       AChartOfTheRecordsOwnGroupsFromTheExpertPrintsAsTheSameChartFromAScriptAndUndoGivesBackTheReport)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    const std::vector<double> sums =
        data.numbers("SELECT CAST(SUM(amount) AS INTEGER) AS v FROM orders GROUP BY customer ORDER BY v");
    const long charts = chartsInReportHeader();
    {
        // One command, whose undo gives back the report as it was saved before it.
        const HeldServerClock clock;
        // Saved before the insert and compared whole with the save after the undo, both inside
        // this block while the held clock exists.
        const SavedStreams before = host.save();
        const AdvancedSteps seen = insertAdvancedChart(*designer);
        EXPECT_TRUE(seen.advancedChosen) << "a report without groups opens the Data tab on the Advanced layout";
        // Exactly one entry, the customer: the amount is added later and as a value, not as a
        // group.
        EXPECT_EQ(seen.onChangeOf, std::vector<std::wstring>{L"orders.customer - A"});
        ASSERT_EQ(chartsInReportHeader(), charts + 1);
        EXPECT_EQ(undoNames(*designer).back(), L"Insert Chart");
        ASSERT_EQ(designer->performUndo(), S_OK) << takeHostError();
        EXPECT_EQ(chartsInReportHeader(), charts);
        EXPECT_EQ(host.save(), before);
    }

    // Inserted a second time, as the first chart was undone to compare the saves; this one is
    // printed.
    insertAdvancedChart(*designer);
    const std::vector<std::string> fromExpert = printedWords(L"expert.pdf");
    for (const double sum : sums)
        EXPECT_THAT(fromExpert, testing::Contains(std::to_string(static_cast<long>(sum))))
            << "each customer's riser is labelled with the sum of its orders";
    // Taken out so that the script's chart is printed alone.
    ASSERT_EQ(designer->performUndo(), S_OK) << takeHostError();

    ComPtr<IGraphObject> chart;
    // The report has no group here, so the chart gets its own: the customer as its condition and
    // the amount field, by name, as its summary.
    ASSERT_EQ(host.section(L"RH")->AddGraphObject(ztDetailGraph, 60, 40, Variant::missing(), chart.put()), S_OK)
        << takeHostError();
    ComPtr<IFieldDefinitions> conditions;
    ASSERT_EQ(chart->get_ConditionFields(conditions.put()), S_OK);
    ASSERT_EQ(conditions->Add(Variant(L"{orders.customer}")), S_OK) << takeHostError();
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->Add(Variant(L"{orders.amount}")), S_OK) << takeHostError();
    ASSERT_EQ(chart->put_Width(7200), S_OK);
    ASSERT_EQ(chart->put_Height(4320), S_OK);
    ASSERT_EQ(chart->put_DataPoint(ztShowDataPointValue), S_OK);
    EXPECT_EQ(printedWords(L"script.pdf"), fromExpert);
}

/// What a chart of the customers' sums cut to the top N prints, judged by SQL: each of the N largest customers and its
/// sum, the others' total under "Others", and none of the other customers.
void expectTopOfSql(const SqliteFixture& sales, const std::vector<std::string>& words, int topN)
{
    // Used by itself and as the subquery that leaves the top customers out. With the totals Cy
    // 215, Ana 160, Bo 105, Dee 30 and Ed 10 and a top 2, it gives Cy and Ana, and the others add
    // up to 105 + 30 + 10 = 145.
    const std::string top =
        "SELECT customer FROM orders GROUP BY customer ORDER BY SUM(amount) DESC LIMIT " + std::to_string(topN);
    const TextRows largest = sales.rows(top);
    // Ordered as the names are, so that entry N of both lists is the same customer. Equal totals
    // could break that pairing, so callers need totals that differ.
    const std::vector<double> largestSums = sales.numbers(
        "SELECT SUM(amount) FROM orders GROUP BY customer ORDER BY SUM(amount) DESC LIMIT " + std::to_string(topN));
    const TextRows others = sales.rows("SELECT DISTINCT customer FROM orders WHERE customer NOT IN (" + top + ")");
    const double othersSum = sales.number("SELECT SUM(amount) FROM orders WHERE customer NOT IN (" + top + ")");
    // Stops before the loop reads past a shorter list. Callers also keep N below the number of
    // customers, or there would be nothing for "Others" to stand for.
    ASSERT_EQ(largest.size(), static_cast<std::size_t>(topN));
    EXPECT_FALSE(words.empty());
    for (std::size_t at = 0; at < largest.size(); ++at) {
        EXPECT_THAT(words, testing::Contains(largest[at]));
        // The amounts of both callers are integers, so the cast to long drops nothing.
        EXPECT_THAT(words, testing::Contains(std::to_string(static_cast<long>(largestSums[at]))));
    }
    EXPECT_THAT(words, testing::Contains("Others"));
    EXPECT_THAT(words, testing::Contains(std::to_string(static_cast<long>(othersSum))))
        << "the other customers are one riser of their total";
    // A customer outside the top must not be named at all; it may appear only as part of the
    // others' total.
    for (const std::string& customer : others)
        EXPECT_THAT(words, testing::Not(testing::Contains(customer)));
}

TEST_F(ChartExpertHost, TheTopNOfAChartsOwnGroupsFromTheExpertDrawsTheLargestOfSqlAndTheOthersAndUndoGivesBackTheReport)
{
    // A table of its own with five customers, so that a top 2 leaves three for "Others"; the
    // fixture's orders have just three customers.
    SqliteFixture sales{
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount INTEGER);"
        "INSERT INTO orders VALUES (1, 'Ana', 120), (2, 'Bo', 80), (3, 'Ana', 40), (4, 'Cy', 215), (5, 'Dee', 30),"
        "(6, 'Ed', 10), (7, 'Bo', 25);"};
    ASSERT_EQ(addFileTable(host.report(), sales.path(), L"orders"), S_OK) << takeHostError();
    constexpr int topN = 2;
    const long charts = chartsInReportHeader();
    {
        const HeldServerClock clock;
        const SavedStreams before = host.save();
        insertAdvancedChart(*designer, topN);
        ASSERT_EQ(chartsInReportHeader(), charts + 1);
        EXPECT_EQ(undoNames(*designer).back(), L"Insert Chart") << "the expert's OK is one command";
        ASSERT_EQ(designer->performUndo(), S_OK) << takeHostError();
        EXPECT_EQ(chartsInReportHeader(), charts);
        EXPECT_EQ(host.save(), before);
        // The chart comes back from the copy that undo kept, its top N with it.
        ASSERT_EQ(designer->performRedo(), S_OK) << takeHostError();
        ASSERT_EQ(chartsInReportHeader(), charts + 1);
    }
    // Printed after the redo, so SQL judges the chart that came back and not the one that the
    // expert first made.
    expectTopOfSql(sales, printedWords(L"top.pdf"), topN);
}

// A seeded round over random orders: each round's chart takes a random top N of the customers through the expert, and
// prints SQL's figures. ZENTYR_CHART_EXPERT_SEED gives a round again, ZENTYR_CHART_EXPERT_ROUNDS makes it longer.
TEST_F(ChartExpertHost, ChartsOfARandomTopNOfRandomOrdersFromTheExpertPrintTheFiguresOfSql)
{
    const std::uint32_t seed = printedSeed(L"ZENTYR_CHART_EXPERT_SEED", "chart expert top N");
    SCOPED_TRACE(testing::Message() << "chart expert top N seed " << seed);
    // The numbers are taken from the generator with % and not through a standard distribution,
    // whose results may differ between libraries, so a seed gives the same orders everywhere.
    std::mt19937 random(seed);
    constexpr const char* customers[] = {"Ann", "Bob", "Cyd", "Dan", "Eve", "Fay"};
    // The customers' totals differ, so that the top N is one set of customers.
    std::string rows;
    // Draws the whole table again until no two customers have the same total.
    for (bool distinct = false; !distinct;) {
        rows.clear();
        std::vector<int> totals;
        int id = 0;
        for (const char* customer : customers) {
            int total = 0;
            // One to three orders for each customer; the number is drawn once, when the loop
            // starts.
            for (unsigned order = 0, orders = 1 + random() % 3; order < orders; ++order) {
                // 1 to 400, so no customer's total is zero and the largest possible is 1200.
                const int amount = 1 + static_cast<int>(random() % 400);
                total += amount;
                rows += (rows.empty() ? "" : ",") + std::string("(") + std::to_string(++id) + ", '" + customer + "', " +
                        std::to_string(amount) + ")";
            }
            totals.push_back(total);
        }
        // Sorting brings equal totals side by side, where adjacent_find sees them: 50, 300, 300 is
        // drawn again, 50, 300, 301 is kept.
        std::ranges::sort(totals);
        distinct = std::ranges::adjacent_find(totals) == totals.end();
    }
    SqliteFixture sales{"CREATE TABLE orders(id INTEGER, customer TEXT, amount INTEGER); INSERT INTO orders VALUES " +
                        rows + ";"};
    ASSERT_EQ(addFileTable(host.report(), sales.path(), L"orders"), S_OK) << takeHostError();
    const int rounds = roundCount(L"ZENTYR_CHART_EXPERT_ROUNDS", 3);
    // The first failure, even of an EXPECT, ends the rounds, so the trace names the round that
    // failed.
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        // With six customers this gives 1 to 4, so at least two are always left for "Others".
        const int topN = 1 + static_cast<int>(random() % (std::size(customers) - 2));
        SCOPED_TRACE(testing::Message() << "round " << round << ": top " << topN);
        insertAdvancedChart(*designer, topN);
        // A file for each round, so a later print does not write over an earlier one.
        expectTopOfSql(sales, printedWords((L"round-" + std::to_wstring(round) + L".pdf").c_str()), topN);
        // The next round needs a report without this chart, whose customers could be among those
        // that must not be printed then.
        ASSERT_EQ(designer->performUndo(), S_OK) << takeHostError();
    }
}

} // namespace
} // namespace zentyr::test
