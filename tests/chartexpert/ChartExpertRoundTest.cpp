// A seeded round of the chart expert on an existing chart of the report's groups: random kinds, subtypes,
// orientations, titles, legends, bar sizes and marker shapes chosen through the Type, Text and Options tabs, then
// OK, and the same choices set on a twin's chart through its automation members. The two saved reports are equal, the
// chart's style holds what the choices mean (the kind's code times ten and the subtype's place, the vertical flag, the
// marker's code), and undo gives back the saved bytes from before and redo those from after.
// A second round inserts new charts of the records' own groups through the Data tab's Advanced pane: a random mode,
// on-change-of fields and values, and a top N of one condition by one value through the Group Sort Expert. A twin's
// chart of the customers' sums, inserted by the expert, takes the same data through its automation members (and the
// label of a chart of each record and the top N, which no member sets, through the model's calls that they make): the
// two saved reports are equal, and undo gives back the saved bytes from before and redo those from after. Data that a
// bar chart does not show (two conditions and several values) is questioned at OK, and the round goes on with the data
// as it is.
// ZENTYR_CHART_EXPERT_SEED runs a round again; ZENTYR_CHART_EXPERT_ROUNDS makes it longer.

#include "automation/chart/RDChartObjectProxy.h"
#include "database/DBDatabaseDefinition.h"
#include "designer/commands/charts/ChartCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "support/system/Utf8.h"
#include "support/user/DialogRegistry.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/chartexpert/AdvancedPaneSteps.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertFolder.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr wchar_t seedVariable[] = L"ZENTYR_CHART_EXPERT_SEED";
constexpr int defaultRounds = 6;

/// A kind that a chart of one group and one summary fits, and how many of its subtypes do.
struct FittingKind
{
    std::int32_t kind;
    int subtypes;
    bool orientation;
};
constexpr FittingKind fittingKinds[] = {
    {ChartKind::bar, 6, true},    {ChartKind::line, 6, true},      {ChartKind::area, 4, true},
    {ChartKind::pie, 2, false},   {ChartKind::doughnut, 1, false}, {ChartKind::radar, 2, false},
    {ChartKind::gauge, 1, false}, {ChartKind::funnel, 1, false},
};
constexpr std::int32_t markerCodes[] = {1, 4, 5, 8};
constexpr int subtypeButtons[] = {chartTypeSubtype0, chartTypeSubtype1, chartTypeSubtype2,
                                  chartTypeSubtype3, chartTypeSubtype4, chartTypeSubtype5};

struct Choice
{
    FittingKind kind;
    int subtype;
    bool vertical;
    std::wstring title;
    bool legend;
    int barSize;
    int markerShape;
};

Choice drawChoice(std::mt19937& random)
{
    Choice choice{fittingKinds[random() % std::size(fittingKinds)]};
    choice.subtype = static_cast<int>(random() % static_cast<unsigned>(choice.kind.subtypes));
    choice.vertical = random() % 2 == 0;
    choice.title = L"Title " + std::to_wstring(random() % 1000);
    choice.legend = random() % 2 == 0;
    choice.barSize = static_cast<int>(random() % 5);
    choice.markerShape = static_cast<int>(random() % std::size(markerCodes));
    return choice;
}

void chooseEntry(HWND page, int id, int entry)
{
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

int tabOf(HWND sheet, const wchar_t* name)
{
    const std::vector<std::wstring> names = tabNames(sheet);
    const auto found = std::ranges::find(names, std::wstring_view(name));
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

RDChartObject* firstChartOf(test::TestReport& report)
{
    RDChartObject* chart = nullptr;
    for (const auto& object : report.section(AreaPairKind::report).objects())
        chart = chart ? chart : dynamic_cast<RDChartObject*>(object.get());
    return chart;
}

/// Formats the chart through the expert's Type, Text and Options tabs as the choice says, then OK, and does the one
/// command that it gives.
void formatInExpert(test::TestReport& report, RDChartObject& chart, const Choice& choice)
{
    DesignerDialogRequest request(*report.document, nullptr);
    request.object = &chart;
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([&](HWND sheet) {
        HWND type = PropSheet_GetCurrentPageHwnd(sheet);
        EXPECT_EQ(IsDlgButtonChecked(type, chartTypeAutomaticCheck), BST_UNCHECKED);
        ListView_SetItemState(GetDlgItem(type, chartTypeList), choice.kind.kind, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        SendDlgItemMessageW(type, subtypeButtons[choice.subtype], BM_CLICK, 0, 0);
        if (choice.kind.orientation)
            SendDlgItemMessageW(type, choice.vertical ? chartTypeVertical : chartTypeHorizontal, BM_CLICK, 0, 0);
        PropSheet_SetCurSel(sheet, nullptr, tabOf(sheet, L"Text"));
    });
    driver.then([&](HWND sheet) {
        HWND text = PropSheet_GetCurrentPageHwnd(sheet);
        if (IsDlgButtonChecked(text, chartTextTitleAuto) == BST_CHECKED)
            SendDlgItemMessageW(text, chartTextTitleAuto, BM_CLICK, 0, 0);
        SetDlgItemTextW(text, chartTextTitle, choice.title.c_str());
        PropSheet_SetCurSel(sheet, nullptr, tabOf(sheet, L"Options"));
    });
    driver.then([&](HWND sheet) {
        HWND options = PropSheet_GetCurrentPageHwnd(sheet);
        if ((IsDlgButtonChecked(options, chartOptionsShowLegend) == BST_CHECKED) != choice.legend)
            SendDlgItemMessageW(options, chartOptionsShowLegend, BM_CLICK, 0, 0);
        chooseEntry(options, chartOptionsMarkerShape, choice.markerShape);
        if (choice.kind.kind == ChartKind::bar)
            chooseEntry(options, chartOptionsBarSize, choice.barSize);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(dialogRegistry().run(DialogId::chartFormat, request), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 3u);
    ASSERT_NE(request.command, nullptr);
    ASSERT_EQ(report.document->doCommand(std::move(request.command)), Status::ok);
}

/// The same choice set on the twin's chart through its automation members, as a script sets them.
void chooseThroughAutomation(RDChartObject& chart, const Choice& choice)
{
    ComPtr<IGraphObject> graph = chart.getProxyInterface<IGraphObject>();
    ASSERT_TRUE(graph);
    const std::int32_t subtype = choice.kind.kind * 10 + choice.subtype;
    ASSERT_EQ(graph->put_GraphType(static_cast<ZTGraphType>(RDChartObjectProxy::graphTypeOfSubtype(subtype))), S_OK);
    if (choice.kind.orientation)
        ASSERT_EQ(graph->put_GraphDirection(choice.vertical ? ztVerticalGraph : ztHorizontalGraph), S_OK);
    ASSERT_EQ(graph->put_Title(Bstr(choice.title).get()), S_OK);
    ASSERT_EQ(graph->put_EnableShowLegend(choice.legend ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    ASSERT_EQ(graph->put_MarkerShape(static_cast<ZTMarkerShape>(markerCodes[choice.markerShape])), S_OK);
    if (choice.kind.kind == ChartKind::bar)
        ASSERT_EQ(graph->put_BarSize(static_cast<ZTBarSize>(choice.barSize)), S_OK);
}

TEST(ChartExpertRound,
     RandomChoicesInTheExpertGiveTheReportThatTheSameChoicesThroughAutomationGiveAndUndoGivesBackTheBytes)
{
    test::FakeChartGraphs graphs;
    graphs.fixedId = 1;
    test::InstalledProxies proxies;
    installChartExpertFolder(true);
    // Twin reports of a group of customers and their sums, each charted by the expert with its options set by hand from
    // there on, as a script sets them.
    const auto chartedReport = [] {
        auto made = std::make_unique<test::TestReport>();
        RDGroupAreaPair& customers = made->addGroup(made->column(L"Orders.Customer"));
        made->placeField(made->section(AreaPairKind::group, false, 0),
                         made->addSum(made->column(L"Orders.Amount"), &customers));
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
        driver.then([](HWND sheet) {
            SendDlgItemMessageW(PropSheet_GetCurrentPageHwnd(sheet), chartTypeAutomaticCheck, BM_CLICK, 0, 0);
            DialogDriver::click(sheet, IDOK);
        });
        EXPECT_EQ(insertChartByExpert(*made->document, nullptr, nullptr), Status::ok);
        EXPECT_EQ(driver.stepsRun(), 3u);
        return made;
    };
    const std::unique_ptr<test::TestReport> charted = chartedReport();
    const std::unique_ptr<test::TestReport> twin = chartedReport();
    test::TestReport& report = *charted;
    // Each chart made takes the next id of the process; the twin's takes the first's, as a file read again would.
    firstChartOf(*twin)->getAnalysisDefinition()->restoreId(firstChartOf(report)->getAnalysisDefinition()->getId());
    const auto saved = [](test::TestReport& of) {
        std::vector<std::byte> bytes = of.records();
        of.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    };
    const std::uint32_t seed = test::printedSeed(seedVariable, "chart expert");
    SCOPED_TRACE(testing::Message() << "chart expert seed " << seed);
    std::mt19937 random(seed);
    const int rounds = test::roundCount(L"ZENTYR_CHART_EXPERT_ROUNDS", defaultRounds);
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        const Choice choice = drawChoice(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ": kind " << choice.kind.kind << ", subtype "
                                        << choice.subtype);
        RDChartObject* chart = firstChartOf(report);
        ASSERT_NE(chart, nullptr);
        const std::vector<std::byte> before = saved(report);
        ASSERT_EQ(before, saved(*twin)) << "the twins start equal";
        // A kind without an orientation keeps the one that the chart had.
        const std::int32_t direction =
            choice.kind.orientation ? (choice.vertical ? 1 : 0) : chart->getChartStyle()->look().graphDirection;

        formatInExpert(report, *chart, choice);
        const std::vector<std::byte> after = saved(report);
        RDChartObject* twinChart = firstChartOf(*twin);
        ASSERT_NE(twinChart, nullptr);
        // The twin takes from the expert too the kinds that the type library does not offer (gauges and funnels), and
        // those without axes, whose data title the expert still makes from the values where the style's own rule
        // leaves it empty: no chart shows it.
        const std::int32_t subtype = choice.kind.kind * 10 + choice.subtype;
        ChartLook chosen;
        chosen.kind = choice.kind.kind;
        if (RDChartObjectProxy::subtypeOfGraphType(RDChartObjectProxy::graphTypeOfSubtype(subtype)) && chosen.hasAxes())
            chooseThroughAutomation(*twinChart, choice);
        else
            formatInExpert(*twin, *twinChart, choice);
        EXPECT_EQ(after, saved(*twin));

        RDChartObject* formatted = firstChartOf(report);
        ASSERT_NE(formatted, nullptr);
        const ChartLook& look = formatted->getChartStyle()->look();
        EXPECT_EQ(look.kind, choice.kind.kind);
        EXPECT_EQ(look.subtype, choice.kind.kind * 10 + choice.subtype);
        EXPECT_EQ(look.graphDirection, direction);
        EXPECT_EQ(look.title(ChartTitle::title), choice.title);
        EXPECT_FALSE(look.titleByDefault[0]);
        EXPECT_EQ(look.legendShown != 0, choice.legend);
        EXPECT_EQ(look.markerShape, markerCodes[choice.markerShape]);
        if (choice.kind.kind == ChartKind::bar)
            EXPECT_EQ(look.barSize, choice.barSize);
        EXPECT_EQ(look.autoChartOptions, 0);

        ASSERT_EQ(report.document->undo(), Status::ok);
        EXPECT_EQ(saved(report), before);
        ASSERT_EQ(report.document->redo(), Status::ok);
        EXPECT_EQ(saved(report), after);
    }
    installChartExpertFolder(false);
}

/// The choices of one chart of the Advanced pane: its mode (the entry of the mode list), the columns added to the
/// on-change-of list and to the values, in order.
struct AdvancedChoice
{
    int mode = 0;
    std::vector<const wchar_t*> onChangeOf;
    std::vector<const wchar_t*> values;
    /// In mode 0, a top N (0 for none) of one of the conditions by one of the values, the others under "Others".
    int topN = 0;
    int topCondition = 0;
    int topValue = 0;
};

/// The distinct on-change-of fields that the choices make: a third takes the second's place, one already there is left
/// out.
std::vector<const wchar_t*> conditionsOf(const AdvancedChoice& choice)
{
    std::vector<const wchar_t*> conditions;
    for (const wchar_t* name : choice.mode == 0 ? choice.onChangeOf : std::vector<const wchar_t*>{}) {
        if (std::ranges::any_of(conditions, [&](const wchar_t* there) { return std::wstring_view(there) == name; }))
            continue;
        if (conditions.size() < 2)
            conditions.push_back(name);
        else
            conditions[1] = name;
    }
    return conditions;
}

AdvancedChoice drawAdvancedChoice(std::mt19937& random)
{
    constexpr const wchar_t* columns[] = {L"Customer", L"Date", L"Amount"};
    // For each record a chart shows numbers and dates only; the text is offered to the other modes.
    constexpr const wchar_t* recordValues[] = {L"Date", L"Amount"};
    AdvancedChoice choice;
    choice.mode = static_cast<int>(random() % 3);
    const auto groups = choice.mode == 0 ? 1 + random() % 3 : choice.mode == 1 ? 1u : 0u;
    for (unsigned at = 0; at < groups; ++at)
        choice.onChangeOf.push_back(columns[random() % std::size(columns)]);
    const auto values = 1 + random() % 3;
    for (unsigned at = 0; at < values; ++at)
        choice.values.push_back(choice.mode == 1 ? recordValues[random() % std::size(recordValues)]
                                                 : columns[random() % std::size(columns)]);
    if (choice.mode == 0 && random() % 2 == 0) {
        choice.topN = 1 + static_cast<int>(random() % 3);
        choice.topCondition = static_cast<int>(random() % conditionsOf(choice).size());
        choice.topValue = static_cast<int>(random() % choice.values.size());
    }
    return choice;
}

/// "mode 0, on change of Customer Date, values Amount, top 2 of 1 by 0", for the trace of a round.
std::string describe(const AdvancedChoice& choice)
{
    std::string text = "mode " + std::to_string(choice.mode) + ", on change of";
    for (const wchar_t* name : choice.onChangeOf)
        text += " " + toUtf8(name);
    text += ", values";
    for (const wchar_t* name : choice.values)
        text += " " + toUtf8(name);
    if (choice.topN > 0)
        text += ", top " + std::to_string(choice.topN) + " of " + std::to_string(choice.topCondition) + " by " +
                std::to_string(choice.topValue);
    return text;
}

/// Inserts a chart of the records through the Data tab's Advanced pane as the choice says, then OK.
void insertThroughPane(test::TestReport& report, const AdvancedChoice& choice)
{
    // Each step chooses a column in the tree; the next one, once the pane has heard of it, presses the button.
    DialogDriver driver;
    driver.startOnNextDialog();
    HWND pane = nullptr;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        pane = test::advancedPaneOf(PropSheet_GetCurrentPageHwnd(sheet));
        chooseEntry(pane, chartAdvancedMode, choice.mode);
    });
    test::addThroughPane(driver, pane, choice.onChangeOf, chartAdvancedAddOnChangeOf);
    test::addThroughPane(driver, pane, choice.values, chartAdvancedAddValue);
    // The Group Sort Expert opens over the sheet, which waits for it.
    DialogDriver sorting;
    if (choice.topN > 0) {
        driver.then([&](HWND) {
            SendDlgItemMessageW(pane, chartAdvancedOnChangeOf, LB_SETSEL, TRUE, choice.topCondition);
            SendMessageW(pane, WM_COMMAND, MAKEWPARAM(chartAdvancedOnChangeOf, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(pane, chartAdvancedOnChangeOf)));
            sorting.startOnNextDialog();
            sorting.then([&choice](HWND expert) {
                chooseEntry(expert, groupSortKind, 2); // Top N
                // While nothing orders the groups the summaries are listed in the values' order; two values of one
                // name are told apart by their place.
                chooseEntry(expert, groupSortBasedOn, choice.topValue);
                SetDlgItemInt(expert, groupSortN, static_cast<UINT>(choice.topN), FALSE);
                CheckDlgButton(expert, groupSortIncludeOthers, BST_CHECKED);
                DialogDriver::click(expert, IDOK);
            });
            DialogDriver::click(pane, chartAdvancedTopN);
        });
    }
    // A bar chart shows one condition of several values or two of one value: other data is questioned at OK.
    const bool questioned = conditionsOf(choice).size() >= 2 && choice.values.size() >= 2;
    DialogDriver question;
    driver.thenWhen([](HWND sheet) { return IsWindowEnabled(sheet) != FALSE; },
                    [&](HWND sheet) {
                        if (questioned) {
                            question.startOnNextDialog();
                            question.then([](HWND dialog) {
                                SendDlgItemMessageW(dialog, chartDataAndTypeContinue, BM_CLICK, 0, 0);
                                DialogDriver::click(dialog, IDOK);
                            });
                        }
                        DialogDriver::click(sheet, IDOK);
                    });
    ASSERT_EQ(insertChartByExpert(*report.document, nullptr, nullptr), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 3 + 2 * (choice.onChangeOf.size() + choice.values.size()) + (choice.topN > 0 ? 1 : 0));
    EXPECT_EQ(sorting.stepsRun(), choice.topN > 0 ? 1u : 0u);
    EXPECT_EQ(question.stepsRun(), questioned ? 1u : 0u);
}

/// The same choice made the other way on a chart of the customers' sums that the expert inserted: its data through the
/// chart's automation members as a script sets them, and what no member sets (the label of a chart of each record and
/// a top N) through the model's calls that those members make.
void chooseDataThroughAutomation(test::TestReport& report, RDChartObject& chart, const AdvancedChoice& choice)
{
    const ComPtr<IGraphObject> graph = chart.getProxyInterface<IGraphObject>();
    ASSERT_TRUE(graph);
    ComPtr<IFieldDefinitions> conditions;
    ASSERT_EQ(graph->get_ConditionFields(conditions.put()), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(graph->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->Delete(1), S_OK);
    ASSERT_EQ(conditions->Delete(Variant(1)), S_OK);
    const auto formulaForm = [](const wchar_t* name) { return std::wstring(L"{Orders.") + name + L"}"; };
    if (choice.mode == 1)
        ASSERT_EQ(graph->put_EnableForEachRecord(VARIANT_TRUE), S_OK);
    for (const wchar_t* name : conditionsOf(choice))
        ASSERT_EQ(conditions->Add(Variant(formulaForm(name).c_str())), S_OK) << name;
    for (const wchar_t* name : choice.values)
        ASSERT_EQ(summaries->Add(Variant(formulaForm(name).c_str())), S_OK) << name;

    auto* grid = dynamic_cast<RDDetailValueGridDefinition*>(chart.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    if (choice.mode == 1)
        grid->setLabelField(&report.column(std::wstring(L"Orders.") + choice.onChangeOf.back()));
    if (choice.topN > 0) {
        RDGroupOptions options(grid->getCondition(static_cast<std::size_t>(choice.topCondition)));
        options.setGroupSortOptions(static_cast<std::uint16_t>(choice.topN), false, false);
        ASSERT_EQ(grid->replaceCondition(static_cast<std::size_t>(choice.topCondition), options), Status::ok);
        auto sort = std::make_unique<RDSortField>(grid->getSummaryField(static_cast<std::size_t>(choice.topValue)),
                                                  SortDirection::descending);
        choice.topCondition == 0 ? grid->addFirstConditionSortField(std::move(sort))
                                 : grid->addSecondConditionSortField(std::move(sort));
    }
}

TEST(ChartExpertRound, RandomChartsOfTheRecordsThroughTheAdvancedPaneSaveAsTheSameChoicesMadeTheOtherWayAndUndoRedo)
{
    test::FakeChartGraphs graphs;
    graphs.fixedId = 1;
    test::InstalledProxies proxies;
    test::TestReport report;
    installChartExpertFolder(true);
    const auto saved = [](test::TestReport& of) {
        std::vector<std::byte> bytes = of.records();
        of.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    };
    const AdvancedChoice customerSums{.mode = 0, .onChangeOf = {L"Customer"}, .values = {L"Amount"}};
    const std::uint32_t seed = test::printedSeed(seedVariable, "chart expert advanced");
    SCOPED_TRACE(testing::Message() << "chart expert seed " << seed);
    std::mt19937 random(seed);
    const int rounds = test::roundCount(L"ZENTYR_CHART_EXPERT_ROUNDS", defaultRounds);
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        const AdvancedChoice choice = drawAdvancedChoice(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << describe(choice));
        const std::vector<std::byte> before = saved(report);
        ASSERT_NO_FATAL_FAILURE(insertThroughPane(report, choice));
        const std::vector<std::byte> after = saved(report);
        RDChartObject* chart = firstChartOf(report);
        ASSERT_NE(chart, nullptr);

        // The twin knows the columns in the order in which the report came to know them, which orders the fields
        // that it saves; its chart takes the id of the first's, as a file read again would, and its name, which counts
        // the charts that the report has had.
        test::TestReport twin;
        for (const RDFieldDefinition* known : report.fields().fieldsOfKind(FieldKind::database)) {
            const std::wstring braced = known->getFormulaForm();
            twin.column(std::wstring_view(braced).substr(1, braced.size() - 2));
        }
        ASSERT_NO_FATAL_FAILURE(insertThroughPane(twin, customerSums));
        RDChartObject* twinChart = firstChartOf(twin);
        ASSERT_NE(twinChart, nullptr);
        twinChart->getAnalysisDefinition()->restoreId(chart->getAnalysisDefinition()->getId());
        Bstr name;
        ASSERT_EQ(chart->getProxyInterface<IGraphObject>()->get_Name(name.put()), S_OK);
        ASSERT_EQ(twinChart->getProxyInterface<IGraphObject>()->put_Name(name.get()), S_OK);
        ASSERT_NO_FATAL_FAILURE(chooseDataThroughAutomation(twin, *twinChart, choice));
        EXPECT_EQ(after, saved(twin));

        ASSERT_EQ(report.document->undo(), Status::ok);
        EXPECT_EQ(saved(report), before);
        ASSERT_EQ(report.document->redo(), Status::ok);
        EXPECT_EQ(saved(report), after);
        ASSERT_EQ(report.document->undo(), Status::ok);
    }
    installChartExpertFolder(false);
}

} // namespace
} // namespace zentyr::ui
