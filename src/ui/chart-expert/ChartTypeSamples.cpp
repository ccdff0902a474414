#include "ui/chart-expert/ChartTypeSamples.h"

#include "grids/DSChartValueGrid.h"
#include "model/chart/ChartLook.h"
#include "model/chart/ChartSampleData.h"
#include "model/chart/DSChartInterface.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The sample values as a grid: its rows the series, its columns the groups.
RefPtr<DSChartValueGrid> sampleGrid()
{
    const ChartSampleData sample = ChartSampleData::make(true);
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    if (!grid)
        return nullptr;
    for (std::size_t series = 0; series < sample.seriesCount(); ++series) {
        const auto row = static_cast<std::int32_t>(series);
        if (failed(grid->insertRow(row)) || failed(grid->setRowLabel(row, sample.seriesLabels[series])))
            return nullptr;
    }
    for (std::size_t group = 0; group < sample.groupCount(); ++group) {
        const auto column = static_cast<std::int32_t>(group);
        if (failed(grid->insertColumn(column)) || failed(grid->setColumnLabel(column, sample.groupLabels[group])))
            return nullptr;
        for (std::size_t series = 0; series < sample.seriesCount() && series < sample.values[group].size(); ++series)
            if (failed(grid->setNumber(static_cast<std::int32_t>(series), column, 0, sample.values[group][series])))
                return nullptr;
    }
    return grid;
}

/// A graph of the process's chart interface, freed with the owner.
class SampleGraph
{
public:
    explicit SampleGraph(DSChartInterface& charts) : m_charts(charts), m_graph(charts.allocateGraph()) {}
    ~SampleGraph()
    {
        if (m_graph)
            m_charts.freeGraph(m_graph);
    }
    SampleGraph(const SampleGraph&) = delete;
    SampleGraph& operator=(const SampleGraph&) = delete;
    ChartGraph get() const { return m_graph; }

private:
    DSChartInterface& m_charts;
    ChartGraph m_graph;
};

/// The library lays a chart out for a rectangle of some size before it leaves room for the plot: a small picture is
/// drawn this large and then shrunk.
constexpr SIZE drawingSize{240, 200};

BitmapHandle screenBitmap(HDC screen, SIZE size)
{
    return BitmapHandle(CreateCompatibleBitmap(screen, size.cx, size.cy));
}

} // namespace

BitmapHandle drawChartSample(const ChartSampleKind& sample, SIZE size)
{
    DSChartInterface* charts = DSChartInterface::instance();
    if (!charts)
        return {};
    const SampleGraph graph(*charts);
    if (!graph.get() || !charts->chooseTemplate(graph.get(), sample.kind, sample.subtype, false))
        return {};
    ChartLook look;
    look.kind = sample.kind;
    look.subtype = sample.subtype;
    look.graphDirection = sample.vertical ? 1 : 0;
    look.legendShown = 0; // a picture this small has no room for one
    look.titleByDefault.fill(false);
    charts->applyStyle(graph.get(), look);
    charts->showLegend(graph.get(), 0);
    const RefPtr<DSChartValueGrid> grid = sampleGrid();
    // A numeric axis places its groups by their numbers, which the sample's labels are not: it takes the grid's own.
    const bool filled =
        grid && (sample.kind == ChartKind::numericAxis ? charts->refreshNumericAxisData(graph.get(), look, *grid)
                                                       : charts->refreshData(graph.get(), look, *grid));
    if (!filled)
        return {};

    const WindowDc screen;
    const SIZE drawn{std::max(size.cx, drawingSize.cx), std::max(size.cy, drawingSize.cy)};
    const BitmapHandle large = screenBitmap(screen.get(), drawn);
    BitmapHandle picture = screenBitmap(screen.get(), size);
    const DcHandle largeDc(CreateCompatibleDC(screen.get()));
    const DcHandle dc(CreateCompatibleDC(screen.get()));
    if (!large || !picture || !largeDc || !dc)
        return {};
    const DcSelection selectedLarge(largeDc.get(), large.get());
    PatBlt(largeDc.get(), 0, 0, drawn.cx, drawn.cy, WHITENESS);
    const RECT rect{0, 0, drawn.cx, drawn.cy};
    if (!charts->draw(graph.get(), largeDc.get(), rect, nullptr))
        return {};
    const DcSelection selected(dc.get(), picture.get());
    SetStretchBltMode(dc.get(), HALFTONE);
    SetBrushOrgEx(dc.get(), 0, 0, nullptr);
    StretchBlt(dc.get(), 0, 0, size.cx, size.cy, largeDc.get(), 0, 0, drawn.cx, drawn.cy, SRCCOPY);
    return picture;
}

} // namespace zentyr::ui
