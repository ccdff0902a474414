// A seeded round of the chart expert on an existing chart of the report's groups: random kinds, subtypes,
// orientations, titles, legends, bar sizes and marker shapes chosen through the Type, Text and Options tabs, then
// OK. The chart's style after the Format Chart command holds what the choices mean (the kind's code times ten and the
// subtype's place, the vertical flag, the marker's code), and undo gives back the saved bytes from before and redo
// those from after.
// ZENTYR_CHART_EXPERT_SEED runs a round again; ZENTYR_CHART_EXPERT_ROUNDS makes it longer.

#include "database/DBDatabaseDefinition.h"
#include "designer/commands/charts/ChartCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/chartexpert/PageInSheet.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertFolder.h"
#include "ui/chart-expert/ChartExpertIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr wchar_t seedVariable[] = L"ZENTYR_CHART_EXPERT_SEED";
constexpr int defaultRounds = 6;

int roundCount()
{
    const wchar_t* given = _wgetenv(L"ZENTYR_CHART_EXPERT_ROUNDS");
    const int rounds = given ? std::wcstol(given, nullptr, 10) : 0;
    return rounds > 0 ? rounds : defaultRounds;
}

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

TEST(ChartExpertRound, RandomChoicesThroughTheExpertAreWhatTheStyleHoldsAndUndoGivesBackTheBytes)
{
    test::FakeChartGraphs graphs;
    graphs.fixedId = 1;
    test::TestReport report;
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    report.placeField(report.section(AreaPairKind::group, false, 0),
                      report.addSum(report.column(L"Orders.Amount"), &customers));
    installChartExpertFolder(true);
    const auto saved = [&] {
        std::vector<std::byte> bytes = report.records();
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    };
    {
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        ASSERT_EQ(insertChartByExpert(*report.document, nullptr, nullptr), Status::ok);
    }
    const std::uint32_t seed = test::printedSeed(seedVariable, "chart expert");
    SCOPED_TRACE(testing::Message() << "chart expert seed " << seed);
    std::mt19937 random(seed);
    const int rounds = roundCount();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const Choice choice = drawChoice(random);
        RDChartObject* chart = nullptr;
        for (const auto& object : report.section(AreaPairKind::report).objects())
            chart = chart ? chart : dynamic_cast<RDChartObject*>(object.get());
        ASSERT_NE(chart, nullptr);
        const std::vector<std::byte> before = saved();
        // A kind without an orientation keeps the one that the chart had.
        const std::int32_t direction =
            choice.kind.orientation ? (choice.vertical ? 1 : 0) : chart->getChartStyle()->look().graphDirection;

        DesignerDialogRequest request(*report.document, nullptr);
        request.object = chart;
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([&](HWND sheet) {
            HWND type = PropSheet_GetCurrentPageHwnd(sheet);
            if (IsDlgButtonChecked(type, chartTypeAutomaticCheck) == BST_CHECKED)
                SendDlgItemMessageW(type, chartTypeAutomaticCheck, BM_CLICK, 0, 0);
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
        const std::vector<std::byte> after = saved();

        RDChartObject* formatted = nullptr;
        for (const auto& object : report.section(AreaPairKind::report).objects())
            formatted = formatted ? formatted : dynamic_cast<RDChartObject*>(object.get());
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
        EXPECT_EQ(saved(), before);
        ASSERT_EQ(report.document->redo(), Status::ok);
        EXPECT_EQ(saved(), after);
    }
    installChartExpertFolder(false);
}

} // namespace
} // namespace zentyr::ui
