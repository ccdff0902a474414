/*
 * Checks the COM interface through which a chart hands its values, titles and style to the chart
 * library, and the pictures that result. Some tests question the interface directly; others switch
 * to the build's chart library and compare pixels. A chart becomes the library's data provider
 * when its data source is refreshed or when the designer draws it, and stops being so when it is
 * deleted. The expected pictures come from grids filled by hand, so both sides go through the same
 * drawing code and differ just in where the values come from.
 */
#include "framework/Bstr.h"
#include "charts/ChartLibrary.h"
#include "model/chart/ChartStyleInfo.h"
#include "model/chart/DSChartInterface.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/harness/DrawnPixels.h"
#include "tests/model/chart/ChartFixture.h"

#include <array>

namespace zentyr::test {
namespace {

class ChartDataSourceTest : public ChartFixture
{
protected:
    /// The chart interface of the build's chart library in place of the fake one, for as long as the test runs.
    static DSChartInterface* realCharts()
    {
        // Must come before instance(), which otherwise would still give the fake library. Callers
        // check the result for null before using it.
        ChartGraphs::install(nullptr);
        return DSChartInterface::instance();
    }

    /// A chart of a cross-tab's one row group, three inches by two, with a graph of the build's chart library.
    RDChartObject& placeDesignChart()
    {
        // The style needs its graph before the chart is drawn, so it is created here first. Grid
        // and style are then handed over to the definition, the style as a released raw pointer.
        // 4320 by 2880 twips are three inches by two at 1440 to the inch.
        RDCrossTabObject& crossTab = placeCrossTab();
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        auto valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false);
        RDChartObject& chart = placeChart(
            reportHeader, new RDChartDefinition(&report.definition(), std::move(valueGrid), style.release()));
        chart.setRect({0, 0, 4320, 2880});
        return chart;
    }

    static std::array<long, 4> rangeOf(IDSChartInstance& source)
    {
        // Starts from -1, which is no valid index, so a bound that the source left unwritten would
        // show. The order is first row, first column, last row, last column, with the last ones
        // included.
        std::array<long, 4> range{-1, -1, -1, -1};
        EXPECT_EQ(source.GetViewWindow(&range[0], &range[1], &range[2], &range[3]), S_OK);
        return range;
    }
};

TEST_F(ChartDataSourceTest, TheChartAnswersForItsSampleValuesAndItsStyle)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab, 2, true));
    chart.getChartStyle()->look().title(ChartTitle::subtitle) = L"By customer";
    IDSChartInstance& source = *chart.getDataSource();

    // Its own id, the earlier one and the base interface; nothing else.
    for (const GUID& iid : {IID_IDSChartInstance, IID_IDSChartInstanceEarlier, IID_IUnknown}) {
        // Each interface found carries a reference that the caller gives back, hence the Release
        // in every round.
        void* out = nullptr;
        EXPECT_EQ(source.QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, &source);
        source.Release();
    }
    // Begins as a valid pointer so that the check for null proves that a failed query clears it,
    // as COM demands.
    void* other = &source;
    EXPECT_EQ(source.QueryInterface(IID_IChartStyleInfo, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // A missing out pointer gives E_INVALIDARG here, whereas the source's other methods answer
    // E_POINTER.
    EXPECT_EQ(source.QueryInterface(IID_IDSChartInstance, nullptr), E_INVALIDARG);

    long flag = -1;
    ASSERT_EQ(source.IsInstance(&source, &flag), S_OK);
    EXPECT_EQ(flag, 1);
    // Null is a fair question, answered with 0, and not an error.
    ASSERT_EQ(source.IsInstance(nullptr, &flag), S_OK);
    EXPECT_EQ(flag, 0);
    Bstr subtitle;
    // The look has just been given a subtitle, and that is what GetTitle reports.
    ASSERT_EQ(source.GetTitle(subtitle.put()), S_OK);
    EXPECT_EQ(subtitle.str(), L"By customer");
    ASSERT_EQ(source.IsSingleSeries(&flag), S_OK);
    EXPECT_EQ(flag, 0);
    long width = 0;
    long height = 0;
    ASSERT_EQ(source.GetObjectSize(&width, &height), S_OK);
    EXPECT_EQ(width, chart.getWidth());
    EXPECT_EQ(height, chart.getHeight());

    // Four groups of three series: rows of the grid by its columns, valued (group + 1 + series) * 100.
    IChartValueGrid* grid = nullptr;
    ASSERT_EQ(source.GetValueGrid(&grid), S_OK);
    ASSERT_NE(grid, nullptr);
    long rows = 0;
    long columns = 0;
    ASSERT_EQ(grid->GetRowCount(&rows), S_OK);
    ASSERT_EQ(grid->GetColumnCount(&columns), S_OK);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 3);
    Bstr label;
    ASSERT_EQ(grid->GetRowLabel(3, label.put()), S_OK);
    EXPECT_EQ(label.str(), L"WA");
    ASSERT_EQ(grid->GetColumnLabel(2, label.put()), S_OK);
    EXPECT_EQ(label.str(), L"2002");
    double number = 0.0;
    ASSERT_EQ(grid->GetNumber(3, 2, &number), S_OK);
    // Row 3 and column 2 count from zero, so the value is (3 + 1 + 2) * 100 = 600.
    EXPECT_EQ(number, 600.0);
    // The grid came with a reference for the caller; the style fetched further down is released
    // for the same reason.
    grid->Release();
    EXPECT_EQ(rangeOf(source), (std::array<long, 4>{0, 0, 3, 2}));
    // A bubble chart draws three groups of the same series.
    chart.getChartStyle()->look().kind = ChartKind::bubble;
    // The last row falls from 3 to 2 with the change of kind alone: the range is worked out from
    // the style when asked.
    EXPECT_EQ(rangeOf(source), (std::array<long, 4>{0, 0, 2, 2}));
    // The window cannot be set from outside, and the refused call must leave the range as it was.
    EXPECT_EQ(source.SetViewWindow(0, 0, 1, 1), E_FAIL);
    EXPECT_EQ(rangeOf(source), (std::array<long, 4>{0, 0, 2, 2}));

    IChartStyleInfo* style = nullptr;
    ASSERT_EQ(source.GetChartStyle(&style), S_OK);
    long kind = 0;
    ASSERT_EQ(style->GetChartKind(&kind), S_OK);
    EXPECT_EQ(kind, ChartKind::bubble);
    style->Release();

    // At design time the chart drills down nowhere and leaves the cell that it was offered.
    long row = 2;
    long column = 1;
    // Reset to -1 so that the 0 below is known to have been written by the call.
    flag = -1;
    ASSERT_EQ(source.IsSelectable(&row, &column, &flag), S_OK);
    EXPECT_EQ(std::make_tuple(row, column, flag), std::make_tuple(2L, 1L, 0L));
}

TEST_F(ChartDataSourceTest, NullOutPointersAreRefusedAndReleasingNeverDeletesTheChart)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    IDSChartInstance& source = *chart.getDataSource();
    long value = 0;
    EXPECT_EQ(source.IsInstance(&source, nullptr), E_POINTER);
    EXPECT_EQ(source.GetTitle(nullptr), E_POINTER);
    EXPECT_EQ(source.IsSingleSeries(nullptr), E_POINTER);
    // One null among several pointers is enough to refuse the call.
    EXPECT_EQ(source.IsSelectable(&value, nullptr, &value), E_POINTER);
    EXPECT_EQ(source.GetDimensions(&value, nullptr), E_POINTER);
    EXPECT_EQ(source.GetValueGrid(nullptr), E_POINTER);
    EXPECT_EQ(source.GetChartStyle(nullptr), E_POINTER);
    EXPECT_EQ(source.GetObjectSize(nullptr, &value), E_POINTER);
    EXPECT_EQ(source.GetViewWindow(&value, &value, &value, nullptr), E_POINTER);
    EXPECT_EQ(source.HasViewWindow(nullptr), E_POINTER);
    // 7 is neither answer to a yes-or-no question, so the 0 has to come from the source.
    value = 7;
    EXPECT_EQ(source.IsSinglePie(&value), S_OK);
    EXPECT_EQ(value, 0);

    // The count is reported but does not own the chart. Releasing once more than was added stays
    // at 0, and the chart can still be read afterwards because the report holds it.
    EXPECT_EQ(source.AddRef(), 1u);
    EXPECT_EQ(source.Release(), 0u);
    EXPECT_EQ(source.Release(), 0u);
    EXPECT_EQ(chart.getName(), L"Graph1");
    EXPECT_EQ(report->gridObjects().charts().size(), 1u);
}

TEST_F(ChartDataSourceTest, AChartDrawsTheValuesOfItsSourceAsTheSameGridWrittenOutDraws)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab, 2, true));
    DSChartInterface* charts = realCharts();
    ASSERT_NE(charts, nullptr);
    // This graph belongs to the test, apart from the chart's own, and is given back with freeGraph
    // at the end.
    ChartGraph graph = charts->allocateGraph();
    ASSERT_NE(graph, nullptr);
    charts->chooseTemplate(graph, ChartKind::bar, 0, false);
    ChartLook look;
    look.title(ChartTitle::title) = L"Sample";
    constexpr int width = 300, height = 200;
    // Filling happens inside the drawing callback, just before the draw, so both pictures follow
    // the same steps and differ in the fill alone.
    const auto picture = [&](const auto& fill) {
        return drawnPixels(width, height, [&](HDC dc) {
            EXPECT_TRUE(fill());
            EXPECT_TRUE(charts->draw(graph, dc, RECT{0, 0, width, height}, nullptr));
        });
    };

    // The oracle: the sample values as the design-time chart must show them, written out here.
    RefPtr<DSChartValueGrid> expected = DSChartValueGrid::create(nullptr);
    const std::array<const wchar_t*, 3> years = {L"2000", L"2001", L"2002"};
    const std::array<const wchar_t*, 4> regions = {L"BC", L"CA", L"NY", L"WA"};
    for (std::int32_t column = 0; column < 3; ++column) {
        // A column or row has to be inserted before its label can be set, and the numbers need
        // both, so the columns come first and each row is filled as it is added.
        ASSERT_OK(expected->insertColumn(column));
        ASSERT_OK(expected->setColumnLabel(column, years[column]));
    }
    for (std::int32_t row = 0; row < 4; ++row) {
        ASSERT_OK(expected->insertRow(row));
        ASSERT_OK(expected->setRowLabel(row, regions[row]));
        for (std::int32_t column = 0; column < 3; ++column)
            ASSERT_OK(expected->setNumber(row, column, 0, (row + 1 + column) * 100.0));
    }
    const std::vector<std::uint32_t> written = picture([&] { return charts->refreshData(graph, look, *expected); });

    // Without a grid argument the values are taken from the data provider, and there is none
    // before refreshDataSource registers the chart.
    EXPECT_FALSE(charts->refreshData(graph, look)) << "no source set";
    chart.refreshDataSource();
    EXPECT_EQ(charts->getDataProvider(), chart.getDataSource());
    const std::vector<std::uint32_t> provided = picture([&] { return charts->refreshData(graph, look); });
    std::int16_t series = 0;
    std::int16_t groups = 0;
    GetSGCount(graph, &series, &groups, 0);
    // The grid's four rows are the series, its three columns the groups.
    EXPECT_EQ(std::make_pair(series, groups), std::make_pair(std::int16_t{4}, std::int16_t{3}));
    EXPECT_EQ(provided, written);

    // The source's range limits what is drawn: a bubble chart takes three of the four rows as its series.
    chart.getChartStyle()->look().kind = ChartKind::bubble;
    // The new kind is set in the chart's own style, not in the look passed here. It takes effect
    // because the refresh asks the source for its range again: rows 0 to 2, so three series.
    ASSERT_TRUE(charts->refreshData(graph, look));
    GetSGCount(graph, &series, &groups, 0);
    EXPECT_EQ(std::make_pair(series, groups), std::make_pair(std::int16_t{3}, std::int16_t{3}));
    // Withdrawing the provider puts the library back where it was at first, and refreshing fails
    // again.
    charts->setDataProvider(nullptr);
    EXPECT_FALSE(charts->refreshData(graph, look));
    charts->freeGraph(graph);
}

TEST_F(ChartDataSourceTest, ABarChartOfOneSeriesPlacedInAReportOfVersion7DrawsItsGroupsAsSeries)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_NE(realCharts(), nullptr);
    const auto byGroupsAfterPlacing = [&](FileVersion version, std::int32_t kind) {
        // The version has to be set before the chart is placed, since fixUpPlacement decides by
        // it.
        report.document->setFileVersion(version);
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        style->look().kind = kind;
        auto valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false);
        EXPECT_TRUE(valueGrid->isSingleSeries());
        RDChartObject& chart = placeChart(
            reportHeader, new RDChartDefinition(&report.definition(), std::move(valueGrid), style.release()));
        EXPECT_OK(chart.fixUpPlacement());
        // Zeroed first, so a value of 2 can come only from the graph.
        TDGAttrValue value{};
        GetGraphAttrSI(chart.getChartStyle()->getGraph(), wholeGraphLayer, 549, &value);
        return value.s[0];
    };
    // Both conditions are needed. Version 7 with a bar or a 3D riser gives 2; a line chart in
    // version 7 and a bar chart in version 8 do not.
    EXPECT_EQ(byGroupsAfterPlacing({7, 0}, ChartKind::bar), 2);
    EXPECT_EQ(byGroupsAfterPlacing({7, 0}, ChartKind::threeDRiser), 2);
    EXPECT_NE(byGroupsAfterPlacing({7, 0}, ChartKind::line), 2);
    EXPECT_NE(byGroupsAfterPlacing({8, 0}, ChartKind::bar), 2);
}

TEST_F(ChartDataSourceTest, TheDesignerDrawsTheSampleValuesAsTheSameGridWrittenOutDraws)
{
    DSChartInterface* charts = realCharts();
    ASSERT_NE(charts, nullptr);
    RDChartObject& chart = placeDesignChart();
    RDChartStyle& chartStyle = *chart.getChartStyle();
    constexpr int width = 300, height = 200;

    // Nothing is refreshed by hand before this: drawing the chart has to register its source and
    // fetch the values itself.
    const std::vector<std::uint32_t> designed = drawnPixels(width, height, [&](HDC dc) {
        CSDrawContext context{DeviceContext(dc)};
        EXPECT_OK(chart.drawContent(context, {}, std::nullopt));
    });
    EXPECT_EQ(charts->getDataProvider(), chart.getDataSource());

    // The oracle: one group "BC" of the series "2000", "2001" and "2002", valued 100, 200 and 300.
    RefPtr<DSChartValueGrid> expected = DSChartValueGrid::create(nullptr);
    const std::array<const wchar_t*, 3> years = {L"2000", L"2001", L"2002"};
    for (std::int32_t column = 0; column < 3; ++column) {
        ASSERT_OK(expected->insertColumn(column));
        ASSERT_OK(expected->setColumnLabel(column, years[column]));
    }
    ASSERT_OK(expected->insertRow(0));
    ASSERT_OK(expected->setRowLabel(0, L"BC"));
    // One row is enough, as the chart groups by a single row group; the values are 100, 200 and
    // 300.
    for (std::int32_t column = 0; column < 3; ++column)
        ASSERT_OK(expected->setNumber(0, column, 0, (1 + column) * 100.0));
    const std::vector<std::uint32_t> written = drawnPixels(width, height, [&](HDC dc) {
        const CSDrawContext context{DeviceContext(dc)};
        // Uses the chart's own graph and look, and the same mapped rectangle, so that the values
        // are what the comparison tests.
        ASSERT_TRUE(charts->refreshData(chartStyle.getGraph(), chartStyle.look(), *expected));
        ASSERT_TRUE(charts->draw(chartStyle.getGraph(), dc, context.mapRect(chart.getRect()), nullptr));
    });
    // Two blank pictures would be equal too. More than 1000 of the 60000 pixels must differ from
    // white for the comparison to mean anything.
    EXPECT_GT(std::ranges::count_if(designed, [](std::uint32_t pixel) { return pixel != 0xFFFFFF; }), 1000);
    EXPECT_EQ(designed, written);

    // A chart that goes away is no longer the chart interface's source.
    ASSERT_OK(report.definition().deleteObject(chart, false));
    EXPECT_EQ(charts->getDataProvider(), nullptr);
}

// What a change of style left for the next drawing is laid out as the designer draws the chart: the value axis' title
// goes back beside its axis (flag 4), and the titles and the legend where the layout puts them (flag 8); the flags
// are then cleared. Items moved by hand tell where they stand.
TEST_F(ChartDataSourceTest, TheDesignerLaysOutWhatAChangeOfStyleLeftPending)
{
    DSChartInterface* charts = realCharts();
    ASSERT_NE(charts, nullptr);
    RDChartObject& chart = placeDesignChart();
    const RDChartStyle& chartStyle = *chart.getChartStyle();
    const ChartGraph graph = chartStyle.getGraph();
    // The items as the library addresses them when they are picked.
    constexpr std::int16_t title = 5, valueAxisTitle = 14;
    // Moves an item through the library itself, as dragging it would, so that the graph counts it
    // as placed.
    const auto moveByHand = [&](std::int16_t objectId) {
        const TDGDrawEnv env = AllocDrawEnvPtr(0, 0);
        const TDGItemAddress item{objectId, -3, -3};
        const RECT place{100, 100, 9000, 2000};
        MoveSelectedItem(env, graph, &item, &place);
        FreeDrawEnvPtr(env);
    };
    // The flags are added to the style, and a drawing whose pixels are thrown away carries them
    // out. They must be back at 0 afterwards, or the next drawing would lay the items out again.
    const auto drawWith = [&](std::uint32_t pending) {
        chartStyle.addPendingLayout(pending);
        drawnPixels(300, 200, [&](HDC dc) {
            CSDrawContext context{DeviceContext(dc)};
            EXPECT_OK(chart.drawContent(context, {}, std::nullopt));
        });
        EXPECT_EQ(chartStyle.getPendingLayout(), 0u);
    };

    moveByHand(valueAxisTitle);
    ASSERT_TRUE(charts->hasPlacedItems(graph));
    // The control case: a drawing with no flag set must leave a moved item alone, so the changes
    // below are due to the flags.
    drawWith(0);
    EXPECT_TRUE(charts->hasPlacedItems(graph)) << "nothing pending moves nothing";
    drawWith(RDChartStyle::axisTitlePending);
    EXPECT_FALSE(charts->hasPlacedItems(graph)) << "the value axis' title placed again";

    moveByHand(title);
    // The flag for the axis title must not touch the chart's title; it takes the flag for default
    // places to bring that one back.
    drawWith(RDChartStyle::axisTitlePending);
    EXPECT_TRUE(charts->hasPlacedItems(graph)) << "the title stays where it was put";
    drawWith(RDChartStyle::defaultPlacesPending);
    EXPECT_FALSE(charts->hasPlacedItems(graph)) << "the title placed again";
}

} // namespace
} // namespace zentyr::test
