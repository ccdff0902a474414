// The server's drawing of charts, against a probe in place of the chart engine: the probe writes down each call with
// the context it was given, and its layout changes the settings that the server must put back.
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "model/chart/ChartDrawing.h"
#include "charts/ChartLibrary.h"
#include "charts/ChartLibraryBinding.h"
#include "model/chart/DSChartInterface.h"
#include "support/system/Profile.h"
#include "tests/harness/TempFolder.h"
#include "tests/model/chart/InstallationKey.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace zentyr::test {
namespace {

constexpr std::int16_t seriesLayout = 549, seriesSwitch = 12, legendLayout = 554, legendRectangle = 593;

/// The probe loaded as the chart engine from a shared folder for each test; the build's engine is loaded again after.
class ChartDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        key.emplace();
        key->setText(commonFilesValue, shared.path());
        ASSERT_TRUE(
            CopyFileW((moduleFolder() + L"chartprobe.dll").c_str(), shared.file(chartEngineModuleName).c_str(), TRUE));
        ASSERT_EQ(unloadChartLibrary(1), 1);
        ASSERT_NO_FATAL_FAILURE(loadProbe());
        dc = CreateCompatibleDC(nullptr);
        printer = CreateCompatibleDC(nullptr);
    }

    void TearDown() override
    {
        if (graph)
            FreeGraphPtr(graph);
        DeleteDC(dc);
        DeleteDC(printer);
        (void)unloadChartLibrary(1);
        key.reset();
        ASSERT_EQ(loadChartLibrary(), 1);
    }

    /// Loads the probe as the engine, with a graph of it.
    void loadProbe()
    {
        ASSERT_EQ(loadChartLibrary(), 1);
        const HMODULE engine = chartbinding::engine().handle;
        journalOf = findExport<Journal>(engine, "ProbeJournal");
        clearJournal = findExport<Clear>(engine, "ProbeClearJournal");
        resizeLegend = findExport<Resize>(engine, "ProbeResizeLegend");
        environmentsOf = findExport<Environments>(engine, "ProbeDrawEnvironments");
        ASSERT_TRUE(journalOf && clearJournal && resizeLegend && environmentsOf) << "the probe is not the engine";
        graph = AllocGraphPtr();
        ASSERT_NE(graph, nullptr);
        set(seriesLayout, {1}), set(seriesSwitch, {1}), set(legendLayout, {0}), set(legendRectangle, {0, 0, 100, 50});
    }

    /// The draw environments that the probe made and freed since it was loaded.
    std::pair<std::int32_t, std::int32_t> environments() const
    {
        std::int32_t made = 0, freed = 0;
        environmentsOf(&made, &freed);
        return {made, freed};
    }

    void set(std::int16_t attribute, std::initializer_list<std::int32_t> words) const
    {
        TDGAttrValue value{};
        std::size_t i = 0;
        for (std::int32_t word : words)
            value.l[i++] = word;
        SetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    }
    std::array<std::int32_t, 4> get(std::int16_t attribute) const
    {
        TDGAttrValue value{};
        GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
        return {value.l[0], value.l[1], value.l[2], value.l[3]};
    }
    std::string journal() const
    {
        std::string text(4096, '\0');
        text.resize(static_cast<std::size_t>(journalOf(text.data(), static_cast<std::int32_t>(text.size()))));
        clearJournal();
        return text;
    }

    using Journal = std::int32_t(WINAPI*)(char*, std::int32_t);
    using Clear = void(WINAPI*)();
    using Resize = void(WINAPI*)(std::int32_t);
    using Environments = void(WINAPI*)(std::int32_t*, std::int32_t*);
    TempFolder shared;
    std::optional<InstallationKey> key;
    Journal journalOf = nullptr;
    Clear clearJournal = nullptr;
    Resize resizeLegend = nullptr;
    Environments environmentsOf = nullptr;
    TDGGraph graph = nullptr;
    HDC dc = nullptr;
    HDC printer = nullptr;
    const RECT rect{0, 0, 300, 200};
    /// The chart interface's draw environment, in which its drawings and layouts are made.
    TDGDrawEnv env() const { return DSChartInterface::instance()->drawEnvironment(); }
};

TEST_F(ChartDrawingTest, ADrawingLaysTheLegendOutOnThePrinterAndLeavesTheGraphsSettingsAsTheyWere)
{
    clearJournal();
    ASSERT_TRUE(ChartDrawing::draw(env(), graph, dc, rect, printer));
    // Context 1 is the printer's, 2 the drawing's.
    EXPECT_EQ(journal(), "port 1 mode 1\nRecalcLegend on 1\nport 2 mode 1\nDrawTheGraph on 2\n");
    EXPECT_EQ(get(seriesLayout)[0], 1);
    EXPECT_EQ(get(seriesSwitch)[0], 1);
    EXPECT_EQ(get(legendLayout)[0], 0);
    // A legend that the layout only moved stays where it went; one whose size changed gets its size back.
    EXPECT_EQ(get(legendRectangle), (std::array<std::int32_t, 4>{10, 10, 110, 60}));
    resizeLegend(1);
    ASSERT_TRUE(ChartDrawing::draw(env(), graph, dc, rect, nullptr));
    EXPECT_EQ(journal(), "port 1 mode 1\nRecalcLegend on 1\nport 1 mode 1\nDrawTheGraph on 1\n")
        << "without a printer, all on the drawing's context";
    EXPECT_EQ(get(legendRectangle), (std::array<std::int32_t, 4>{10, 10, 110, 60}));

    // A picture for export is drawn through the printing port, at another size than the page's, and leaves the
    // graph's settings as a drawing does: the pie legend's layout and the legend's size as they were.
    ASSERT_TRUE(ChartDrawing::drawInto(graph, dc, rect, printer));
    EXPECT_EQ(journal(), "port 1 mode 3\nRecalcLegend on 1\nport 2 mode 3\nDrawTheGraph on 2\n");
    EXPECT_EQ(get(seriesLayout)[0], 1);
    EXPECT_EQ(get(seriesSwitch)[0], 1);
    EXPECT_EQ(get(legendLayout)[0], 0);
    EXPECT_EQ(get(legendRectangle), (std::array<std::int32_t, 4>{10, 10, 110, 60}));

    // Nothing at all for a rectangle without width or height.
    set(legendLayout, {0});
    for (const RECT& empty : {RECT{0, 0, 0, 200}, RECT{0, 0, 300, 0}}) {
        EXPECT_TRUE(ChartDrawing::draw(env(), graph, dc, empty, printer));
        EXPECT_EQ(journal(), "");
        EXPECT_EQ(get(legendLayout)[0], 0);
    }
}

TEST_F(ChartDrawingTest, ALayoutWithoutDrawingKeepsTheSeriesLayoutAndTheLegendsSizeOnly)
{
    resizeLegend(1);
    clearJournal();
    ASSERT_TRUE(ChartDrawing::dryRun(env(), graph, dc, rect, true));
    EXPECT_EQ(journal(), "port 1 mode 1\nRecalcLegend on 1 outside a drawing\nDryRunTheGraph on 1 outside a drawing\n");
    EXPECT_EQ(get(seriesLayout)[0], 1);
    EXPECT_EQ(get(seriesSwitch)[0], 1);
    EXPECT_EQ(get(legendRectangle), (std::array<std::int32_t, 4>{0, 0, 100, 50}));
    EXPECT_EQ(get(legendLayout)[0], 1) << "the pie legend's layout is the layout's";
    ASSERT_TRUE(ChartDrawing::dryRun(env(), graph, dc, rect, false));
    EXPECT_EQ(journal(), "port 1 mode 1\nDryRunTheGraph on 1 outside a drawing\n");
}

// One call refreshes a chart object after a change of style: the flags say what is laid out again, on the screen.
TEST_F(ChartDrawingTest, AnUpdateLaysOutWhatItsFlagsAsk)
{
    DSChartInterface* charts = DSChartInterface::instance();
    ASSERT_NE(charts, nullptr);
    ChartLook look;
    look.title(ChartTitle::data) = L"Amount";
    set(644, {1}); // the legend at the right
    clearJournal();
    charts->update(nullptr, graph, look, 2880, 1440, 0);
    EXPECT_EQ(journal(), "") << "nothing without flags";
    charts->update(nullptr, graph, look, 2880, 1440,
                   ChartLayout::axisTitle | ChartLayout::defaultElements | ChartLayout::changedElements);
    EXPECT_EQ(journal(), "port 1 mode 1\nFixupAxisTitleLocation on 1 299 \"Amount\"\n"
                         "port 1 mode 1\nPlaceDefaultElements on 1 61439 mode 1 outside a drawing\n"
                         "port 1 mode 1\nPlaceDefaultElements on 1 112 mode 0\n");
    EXPECT_EQ(get(seriesLayout)[0], 1);
    // A pie has no value axis to place a title by.
    set(585, {4});
    charts->update(nullptr, graph, look, 2880, 1440, ChartLayout::axisTitle);
    EXPECT_EQ(journal(), "");
}

// The chart interface draws and lays out every chart in the one draw environment that it keeps, which it makes at its
// first need; a picture for export is drawn in one of its own, made and freed around it. The application's shut-down
// frees the kept one before it unloads the engine; after the engine is started again, the interface makes a new one
// in it rather than use the one that went with the old engine.
TEST_F(ChartDrawingTest, TheChartInterfaceKeepsOneDrawEnvironmentForEachStartOfTheEngine)
{
    DSChartInterface* charts = DSChartInterface::instance();
    ASSERT_NE(charts, nullptr);
    const ChartLook look;
    for (int drawing = 0; drawing < 3; ++drawing) {
        ASSERT_TRUE(charts->draw(graph, dc, rect, printer));
        charts->update(nullptr, graph, look, 2880, 1440, ChartLayout::axisTitle | ChartLayout::defaultElements);
        charts->placeDefaultItems(graph);
    }
    EXPECT_EQ(environments(), std::pair(1, 0));
    ASSERT_TRUE(ChartDrawing::drawInto(graph, dc, rect, printer));
    EXPECT_EQ(environments(), std::pair(2, 1)) << "a picture's own, freed after it";
    DSChartInterface::releaseLibraryItems();
    EXPECT_EQ(environments(), std::pair(2, 2)) << "the kept one freed by the shut-down";
    ASSERT_TRUE(charts->draw(graph, dc, rect, nullptr));
    EXPECT_EQ(environments(), std::pair(3, 2)) << "a new one at the next need";

    // The engine stopped and unloaded without the shut-down, and loaded again: what the old one gave went with it.
    ASSERT_EQ(unloadChartLibrary(1), 1);
    graph = nullptr;
    ASSERT_NO_FATAL_FAILURE(loadProbe());
    clearJournal();
    ASSERT_TRUE(charts->draw(graph, dc, rect, nullptr));
    EXPECT_EQ(environments(), std::pair(1, 0));
    EXPECT_EQ(journal(), "port 1 mode 1\nRecalcLegend on 1\nport 1 mode 1\nDrawTheGraph on 1\n");
}

} // namespace
} // namespace zentyr::test
