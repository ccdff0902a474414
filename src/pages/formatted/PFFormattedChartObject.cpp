#include "pages/formatted/PFFormattedChartObject.h"

#include "grids/DSChartInstance.h"
#include "grids/DSChartValueGrid.h"
#include "model/RDReportDefinition.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

#include <optional>

namespace zentyr {
namespace {

constexpr RecordType chartPictureRecord{63, EpfPageWriter::recordVersion, LengthWidth::word};

/// The chart's own values as a grid of the kind that the report fills: a row a group, a column a series.
RefPtr<DSGridValueBase> gridOfSample(const RDChartObject& chart)
{
    const ChartSampleData& sample = chart.sampleData();
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(&chart);
    for (std::size_t series = 0; series < sample.seriesCount(); ++series) {
        const auto column = static_cast<std::int32_t>(series);
        if (failed(grid->insertColumn(column)) || failed(grid->setColumnLabel(column, sample.seriesLabels[series])))
            return nullptr;
    }
    for (std::size_t group = 0; group < sample.groupCount(); ++group) {
        const auto row = static_cast<std::int32_t>(group);
        if (failed(grid->insertRow(row)) || failed(grid->setRowLabel(row, sample.groupLabels[group])))
            return nullptr;
        for (std::size_t series = 0; series < sample.seriesCount() && series < sample.values[group].size(); ++series)
            if (failed(grid->setNumber(row, static_cast<std::int32_t>(series), 0, sample.values[group][series])))
                return nullptr;
    }
    return grid;
}

} // namespace

PFFormattedChartObject::PFFormattedChartObject(const RDChartObject& object, PFFormattedSection* section)
    : PFFormattedAnalysisObject(object, section, chartPictureRecord)
{}

PFFormattedChartObject::PFFormattedChartObject(const PFFormattedChartObject& other) = default;
PFFormattedChartObject::~PFFormattedChartObject() = default;

const RDChartObject& PFFormattedChartObject::chartObject() const
{
    return static_cast<const RDChartObject&>(getReportObject());
}

// Formatting

Status PFFormattedChartObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    std::optional<DSTimingScope> timing;
    if (DSDataSourceBase* source = request.window ? request.window->getDataSource() : nullptr)
        if (DSDataSourceOwner* manager = source->getManager())
            if (DSTimingStatistics* statistics = manager->getTimingStatistics())
                timing.emplace(*statistics, TimingCategory::formattingCharts, false, !isContinuedFromPreviousPage());
    return formatWithGrid(request);
}

Status PFFormattedChartObject::takeGrid(DSRecordWindow* window)
{
    m_grid = nullptr;
    m_range.reset();
    m_ownLook.reset();
    m_ownGraph.reset();
    m_ownLegendPending = false;
    // Only a report or group area has the totals that a chart shows.
    if (isInDetailArea())
        return Status::ok;
    // While the report runs, the chart's instance at the record; without records, its sample values.
    std::uint32_t ignored = 0;
    if (DSDataSource* source =
            window && window->getDataSource() ? window->getDataSource()->findRecordReader(ignored) : nullptr) {
        DSObjectInstance* found = nullptr;
        RETURN_IF_ERROR(findInstance(*window, *source, found));
        const auto* instance = dynamic_cast<const DSChartInstance*>(found);
        if (!instance)
            return Status::ok;
        m_grid = instance->getValueGrid();
        m_range = instance->getDataRange();
        if (const RDChartStyle* own = instance->getOwnStyle(); own && own->getGraph()) {
            m_ownLook = own->look();
            m_ownGraph = own->getGraphHolder();
            // The page takes over what the style read from a file still asks of its graph; the series are laid out
            // at every drawing of an own graph.
            m_ownLegendPending = (own->getPendingLayout() & RDChartStyle::legendLayoutPending) != 0;
            own->clearPendingLayout();
        }
        return Status::ok;
    }
    m_grid = gridOfSample(chartObject());
    return Status::ok;
}

Status PFFormattedChartObject::split(const PFSplitRequest& request, bool& done)
{
    done = request.atTop;
    if (request.atTop) {
        m_height = std::max<Twips>(request.limit.y - m_y, 0);
        updateOuterRect();
    }
    return Status::ok;
}

// Drawing

Status PFFormattedChartObject::drawPicture(CSDrawContext& context, const RECT& deviceRect) const
{
    if (!m_grid)
        return Status::ok;
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportObject().getReportDefinition()));
    const RDChartStyle* style = chartObject().getChartStyle();
    const RDValueGridDefinitionBase* valueGrid = chartObject().getValueGridDefinition();
    ChartGraph graph = m_ownGraph ? m_ownGraph->graph() : style ? style->getGraph() : nullptr;
    if (!charts || !graph || (!m_ownLook && !style))
        return reportError(Status::notSupported);
    if (m_ownGraph) {
        if (m_ownLegendPending)
            charts->setLegendLayout(graph);
        m_ownLegendPending = false;
        if (valueGrid)
            charts->setSeriesLayout(graph, valueGrid->isSingleSeries());
    } else {
        // A style read from a file lays its pie's legend out once. The series follow the chart's data as it is now:
        // a script may have changed the data since it chose the kind.
        if (style->getPendingLayout() & RDChartStyle::legendLayoutPending)
            charts->setLegendLayout(graph);
        style->clearPendingLayout();
        if (valueGrid)
            style->applyValueGridShape(*valueGrid);
        chartObject().getChartStyle()->dropCapturedColours();
    }
    // The graph is shared by every chart of the style: it takes this chart's values just before drawing.
    const ChartLook& look = m_ownLook ? *m_ownLook : style->look();
    if (!charts->refreshData(graph, look, *m_grid, m_range.value_or(ChartDataRange::wholeOf(*m_grid))) ||
        !charts->draw(graph, context.outputDc(), deviceRect, false))
        return reportError(Status::notSupported);
    return Status::ok;
}

std::unique_ptr<PFFormattedReportObject> PFFormattedChartObject::clone() const
{
    try {
        return std::make_unique<PFFormattedChartObject>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
