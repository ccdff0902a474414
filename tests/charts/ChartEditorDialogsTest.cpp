#include "charts/ChartEditorDialogs.h"
#include "charts/ChartLibraryBinding.h"
#include "companions/chart/dialogs/ChartEditorIds.h"
#include "model/chart/ChartSelection.h"
#include "tests/model/chart/DrawnChartFixture.h"
#include "tests/ui/DialogDriver.h"

#include <vector>

namespace zentyr::test {
namespace {

using ChartEditorDialogsTest = DrawnChartFixture;

std::int16_t firstWordOf(ChartGraph graph, std::int16_t attribute)
{
    TDGAttrValue value{};
    GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    return value.s[0];
}

// The dialog module of the build, driven as its user would: a dialog closed with Cancel confirms nothing and leaves the
// graph's bytes as they were, a number that names no dialog shows nothing, and a confirmed edit of the series layout
// in the data analyser sets the layout's switch to match.
TEST_F(ChartEditorDialogsTest, TheBuildsDialogsConfirmOnlyWhatTheUserConfirmed)
{
    ChartEditorDialogs editors(*tester);
    std::vector<std::byte> before;
    ASSERT_OK(chart->saveGraphToMemory(graph, before));
    for (const std::int32_t dialog : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        DialogDriver driver;
        driver.then([](HWND window) { DialogDriver::click(window, IDCANCEL); });
        driver.startOnNextDialog();
        ChartGraph edited = graph;
        EXPECT_FALSE(editors.run(dialog, nullptr, edited, nullptr)) << dialog;
        EXPECT_EQ(driver.stepsRun(), 1u) << dialog << " was shown";
        EXPECT_EQ(edited, graph) << dialog;
    }
    for (const std::int32_t dialog : {9, -1}) {
        ChartGraph edited = graph;
        EXPECT_FALSE(editors.run(dialog, nullptr, edited, nullptr)) << dialog;
    }
    std::vector<std::byte> after;
    ASSERT_OK(chart->saveGraphToMemory(graph, after));
    EXPECT_EQ(after, before);

    DialogDriver driver;
    driver.then([](HWND window) {
        CheckRadioButton(window, dataBySeriesRadio, dataByGroupsRadio, dataByGroupsRadio);
        DialogDriver::click(window, IDOK);
    });
    driver.startOnNextDialog();
    ChartGraph edited = graph;
    EXPECT_TRUE(editors.run(0, nullptr, edited, nullptr));
    EXPECT_EQ(firstWordOf(graph, seriesLayoutAttribute), byGroupsLayout);
    EXPECT_EQ(firstWordOf(graph, seriesLayoutSwitchAttribute), 0);
}

/// What the last dialog was given, and what it answers.
struct DialogSeen
{
    TDGDrawEnv environment = nullptr;
    /// The environment's rectangle while the dialog runs: a private one is freed after it.
    RECT destination{};
    TDGList selection = nullptr;
    TDGItemAddress firstSelected{0, 0, 0};
    std::int32_t answer = 0;
    /// What the dialog does to the graph before it answers.
    void (*edit)(TDGGraph* graph) = nullptr;
};
DialogSeen seen;

std::int32_t noteDialog(TDGGraph* graph, TDGDrawEnv environment, TDGList* selection)
{
    seen.environment = environment;
    if (environment)
        DEGetDestRect(environment, &seen.destination);
    seen.selection = selection ? *selection : nullptr;
    seen.firstSelected = {0, 0, 0};
    if (seen.selection)
        Select_GetFirstItem(seen.selection, &seen.firstSelected);
    if (seen.edit)
        seen.edit(graph);
    return seen.answer;
}

// The dialog module's own forms of the prompts, which the server's entries call.
std::int32_t WINAPI optionsDialog(HWND, HWND, TDGGraph* graph, TDGDrawEnv environment, TDGList* selection, std::int32_t,
                                  std::int32_t*, std::int32_t)
{
    return noteDialog(graph, environment, selection);
}
std::int32_t WINAPI formattingDialog(HWND, HWND, TDGGraph* graph, TDGList* selection, TDGDrawEnv environment,
                                     std::int32_t*, std::int32_t)
{
    return noteDialog(graph, environment, selection);
}
std::int32_t WINAPI gridScaleDialog(HWND, HWND, TDGGraph* graph, TDGDrawEnv environment, TDGList* selection,
                                    std::int32_t, std::int32_t, std::int32_t*, std::int32_t)
{
    return noteDialog(graph, environment, selection);
}
std::int32_t WINAPI titleDialog(HWND, HWND, TDGGraph* graph, TDGDrawEnv environment, std::int32_t*, std::int32_t)
{
    return noteDialog(graph, environment, nullptr);
}
std::int32_t WINAPI typesDialog(HWND, HWND, TDGGraph* graph, std::int32_t, std::int32_t*, std::int32_t)
{
    return noteDialog(graph, nullptr, nullptr);
}

/// Puts a function of the test in place of one of the dialog module's prompts, until the end of the scope.
class DialogStandIn
{
public:
    DialogStandIn(chartbinding::DialogEntry entry, void* function) : m_entry(entry)
    {
        EXPECT_EQ(ensureChartEditor(), 1);
        slot() = function;
    }
    ~DialogStandIn() { slot() = nullptr; }
    DialogStandIn(const DialogStandIn&) = delete;
    DialogStandIn& operator=(const DialogStandIn&) = delete;

private:
    void*& slot() { return chartbinding::dialogs().entries[std::size_t(m_entry)]; }
    chartbinding::DialogEntry m_entry;
};

// The designer's "Edit Chart": the dialogs that work on the selection get a copy of the one made in the chart
// interface's layout, with an environment of their own the size of the screen; the titles dialog places the titles in
// the chart interface's own environment, where the chart was laid out.
TEST_F(ChartEditorDialogsTest, TheDialogsSeeTheInterfacesSelectionAndTheTitlesItsLayout)
{
    ChartHitTesting kept(*chart);
    ASSERT_TRUE(kept.dryRun(graph, dc, rect));
    TDGItemAddress riser{DrawnChartFixture::riser, 1, 0};
    ChartSelection(kept).select(graph, riser);
    ASSERT_TRUE(riser == (TDGItemAddress{DrawnChartFixture::riser, 1, 0}));
    const RECT screen{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};

    using chartbinding::DialogEntry;
    struct Case
    {
        std::int32_t dialog;
        DialogEntry entry;
        void* function;
    };
    const Case cases[] = {
        {3, DialogEntry::PromptChartOptionsDialog, reinterpret_cast<void*>(&optionsDialog)},
        {4, DialogEntry::PromptFormattingDialog, reinterpret_cast<void*>(&formattingDialog)},
        {5, DialogEntry::PromptSeriesOptionsDialog, reinterpret_cast<void*>(&optionsDialog)},
        {6, DialogEntry::PromptGridScaleDialog, reinterpret_cast<void*>(&gridScaleDialog)},
    };
    for (const Case& each : cases) {
        seen = {};
        DialogStandIn standIn(each.entry, each.function);
        ChartGraph edited = graph;
        EXPECT_FALSE(chart->runEditorDialog(each.dialog, nullptr, edited, nullptr)) << each.dialog;
        ASSERT_NE(seen.selection, nullptr) << each.dialog;
        EXPECT_NE(seen.selection, chart->selectionList()) << each.dialog << ": a copy";
        EXPECT_TRUE(seen.firstSelected == riser) << each.dialog << ": " << seen.firstSelected.objectId << " "
                                                 << seen.firstSelected.series << " " << seen.firstSelected.group;
        ASSERT_NE(seen.environment, nullptr) << each.dialog;
        EXPECT_NE(seen.environment, chart->drawEnvironment()) << each.dialog;
        EXPECT_TRUE(EqualRect(&seen.destination, &screen))
            << each.dialog << ": " << seen.destination.right << " x " << seen.destination.bottom;
    }

    seen = {};
    DialogStandIn standIn(DialogEntry::PromptTitleDialog, reinterpret_cast<void*>(&titleDialog));
    ChartGraph edited = graph;
    EXPECT_FALSE(chart->runEditorDialog(8, nullptr, edited, nullptr));
    EXPECT_EQ(seen.environment, chart->drawEnvironment());
    EXPECT_TRUE(EqualRect(&seen.destination, &rect)) << "the layout of the chart as drawn";
}

// A confirmed edit that changed the series layout sets its switch to match; a confirmed choice of a kind whose points
// stand at values along both axes sets the switch of such kinds; an edit that is not confirmed is no edit.
TEST_F(ChartEditorDialogsTest, AConfirmedChoiceOfKindSetsTheSwitchesThatGoWithIt)
{
    static DSChartInterface* charts = nullptr;
    charts = chart;
    DialogStandIn standIn(chartbinding::DialogEntry::PromptChartTypesDialog, reinterpret_cast<void*>(&typesDialog));
    struct Case
    {
        std::int32_t kind, subtype;
        std::int16_t pointsByValue;
    };
    const Case cases[] = {{ChartKind::scatter, 70, 1}, {ChartKind::bubble, 90, 1}, {ChartKind::line, 10, 0}};
    for (const Case& each : cases) {
        static Case chosen;
        chosen = each;
        seen = {};
        seen.answer = 1;
        seen.edit = [](TDGGraph* edited) {
            ASSERT_TRUE(charts->setChartType(*edited, chosen.kind, chosen.subtype));
            TDGAttrValue layout{};
            GetGraphAttrSI(*edited, wholeGraphLayer, seriesLayoutAttribute, &layout);
            layout.s[0] = layout.s[0] == byGroupsLayout ? 1 : byGroupsLayout;
            SetGraphAttrSI(*edited, wholeGraphLayer, seriesLayoutAttribute, &layout);
        };
        const std::int16_t layoutBefore = firstWordOf(graph, seriesLayoutAttribute);
        ChartGraph edited = graph;
        EXPECT_TRUE(chart->runEditorDialog(2, nullptr, edited, nullptr)) << each.kind;
        EXPECT_EQ(firstWordOf(graph, 17), each.pointsByValue) << each.kind;
        EXPECT_NE(firstWordOf(graph, seriesLayoutAttribute), layoutBefore);
        EXPECT_EQ(firstWordOf(graph, seriesLayoutSwitchAttribute),
                  firstWordOf(graph, seriesLayoutAttribute) == byGroupsLayout ? 0 : 1)
            << each.kind;
    }

    seen = {};
    seen.answer = 2;
    ChartGraph edited = graph;
    EXPECT_FALSE(chart->runEditorDialog(2, nullptr, edited, nullptr)) << "only 1 confirms";
}

} // namespace
} // namespace zentyr::test
