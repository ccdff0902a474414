#include "pages/formatted/PFFormattedChartObject.h"

#include "framework/Handles.h"
#include "grids/DSChartInstance.h"
#include "grids/DSChartValueGrid.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartDrawing.h"
#include "model/chart/ChartHitTesting.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/chart/RDStandardValueGridDefinition.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "totals/charts/GroupChartValues.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <optional>

namespace zentyr {
namespace {

constexpr RecordType chartPictureRecord{63, EpfPageWriter::recordVersion, LengthWidth::word};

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
    m_instance = nullptr;
    m_instanceLifetime.reset();
    m_range.reset();
    m_ownLook.reset();
    m_ownGraph.reset();
    m_ownLegendPending = false;
    // Only a report or group area has the totals that a chart shows.
    if (isInDetailArea())
        return Status::ok;
    // While the report runs, the chart's instance at the record; without records, its sample values.
    if (DSDataSource* source = findRecordReader(window)) {
        DSObjectInstance* found = nullptr;
        RETURN_IF_ERROR(findInstance(*window, *source, found));
        auto* instance = dynamic_cast<DSChartInstance*>(found);
        if (!instance)
            return Status::ok;
        RETURN_IF_ERROR(nameGroupsOf(*instance, *window));
        m_instance = instance;
        m_instanceLifetime = instance->lifetime();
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
    m_grid = chartObject().makeSampleGrid();
    return Status::ok;
}

Status PFFormattedChartObject::nameGroupsOf(DSChartInstance& instance, DSRecordWindow& window) const
{
    const RDValueGridDefinitionBase* definition = chartObject().getValueGridDefinition();
    const int levels = definition ? definition->getLevel() : 0;
    DSDataSourceBase* source = window.getDataSource();
    const DSRecordBuffer* record = window.current();
    std::vector<std::wstring> names;
    for (int level = 1; level <= levels && source && record; ++level) {
        GroupAccessorPtr group;
        RETURN_IF_ERROR(source->getGroupNodeAt(static_cast<std::uint16_t>(level), record->getRecordNumber(), group));
        std::wstring name;
        if (group)
            RETURN_IF_ERROR(group->getName(name));
        names.push_back(std::move(name));
    }
    instance.key().setGroupNames(std::move(names));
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

DSChartInstance* PFFormattedChartObject::liveInstance() const
{
    return m_instanceLifetime.expired() ? nullptr : m_instance;
}

ChartDataRange PFFormattedChartObject::drawnRange() const
{
    if (const DSChartInstance* instance = liveInstance())
        return instance->getDataRange();
    return m_range.value_or(ChartDataRange::wholeOf(*m_grid));
}

ChartGraph PFFormattedChartObject::preparedGraph(DSChartInterface& charts) const
{
    if (!m_grid)
        return nullptr;
    const RDChartStyle* style = chartObject().getChartStyle();
    const RDValueGridDefinitionBase* valueGrid = chartObject().getValueGridDefinition();
    ChartGraph graph = m_ownGraph ? m_ownGraph->graph() : style ? style->getGraph() : nullptr;
    if (!graph || (!m_ownLook && !style))
        return nullptr;
    if (m_ownGraph) {
        if (m_ownLegendPending)
            charts.setLegendLayout(graph);
        m_ownLegendPending = false;
        if (valueGrid)
            charts.setSeriesLayout(graph, valueGrid->isSingleSeries());
    } else {
        // A style read from a file lays its pie's legend out once. The series follow the chart's data as it is now:
        // a script may have changed the data since it chose the kind.
        if (style->getPendingLayout() & RDChartStyle::legendLayoutPending)
            charts.setLegendLayout(graph);
        style->clearPendingLayout();
        if (valueGrid)
            style->applyValueGridShape(*valueGrid);
        chartObject().getChartStyle()->dropCapturedColours();
    }
    // The graph is shared by every chart of the style: it takes this chart's values just before drawing, from the
    // instance as the chart side's data source while it lasts.
    const ChartLook& look = m_ownLook ? *m_ownLook : style->look();
    // Without an instance no provider names the chart: not one that another chart set before this one.
    DSChartInstance* instance = liveInstance();
    charts.setDataProvider(instance ? instance->getInterface() : nullptr);
    // A numeric axis places the categories by their values, which the grid's interface does not carry.
    const bool throughProvider = instance && look.kind != ChartKind::numericAxis;
    if (throughProvider ? !charts.refreshData(graph, look) : !charts.refreshData(graph, look, *m_grid, drawnRange()))
        return nullptr;
    return graph;
}

Status PFFormattedChartObject::drawPicture(CSDrawContext& context, const RECT& deviceRect) const
{
    if (!m_grid)
        return Status::ok;
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportObject().getReportDefinition()));
    const ChartGraph graph = charts ? preparedGraph(*charts) : nullptr;
    const HDC layoutDc = ChartDrawing::layoutContextOf(getReportObject().getReportDefinition());
    if (!graph || !charts->draw(graph, context.outputDc(), deviceRect, layoutDc))
        return reportError(Status::notSupported);
    return Status::ok;
}

// Tool tips and drilling down

PFFormattedChartObject::ScreenPlace PFFormattedChartObject::screenPlace(TwipsPoint point, TwipsPoint sectionOrigin,
                                                                        HDC screen) const
{
    const int across = GetDeviceCaps(screen, LOGPIXELSX);
    const int down = GetDeviceCaps(screen, LOGPIXELSY);
    const auto x = [&](Twips length) { return MulDiv(length, across, twipsPerInch); };
    const auto y = [&](Twips length) { return MulDiv(length, down, twipsPerInch); };
    const Twips left = sectionOrigin.x + m_x;
    const Twips top = sectionOrigin.y + m_y;
    return {RECT{x(left), y(top), x(left + m_width), y(top + m_height)}, POINT{x(point.x), y(point.y)}};
}

bool PFFormattedChartObject::toolTipAt(TwipsPoint point, TwipsPoint sectionOrigin, std::wstring& text, bool& changed)
{
    text.clear();
    changed = false;
    // A chart without values, as in the details area, has no tips.
    if (!m_grid)
        return false;
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportObject().getReportDefinition()));
    const ChartGraph graph = charts ? preparedGraph(*charts) : nullptr;
    if (!graph) {
        (void)reportError(Status::notSupported);
        return false;
    }
    const ChartLook& look = m_ownLook ? *m_ownLook : chartObject().getChartStyle()->look();
    if (look.kind == ChartKind::custom)
        return false;
    const DcHandle screen(CreateCompatibleDC(nullptr));
    const ScreenPlace place = screenPlace(point, sectionOrigin, screen.get());
    ChartHitTesting hits(*charts);
    const ChartItemQuestion question{graph, m_grid.get(), drawnRange(), look.kind};
    std::wstring found;
    if (!hits.getToolTip(question, screen.get(), place.rect, place.point, found)) {
        takeTip(std::wstring());
        return false;
    }
    changed = takeTip(found);
    text = std::move(found);
    return true;
}

Status PFFormattedChartObject::groupTreeValue(TwipsPoint point, TwipsPoint sectionOrigin, GroupAccessorPtr& group,
                                              std::wstring& text)
{
    group.reset();
    text.clear();
    const PFFormattedSection* section = getSection();
    const auto* definition = dynamic_cast<const RDStandardValueGridDefinition*>(chartObject().getValueGridDefinition());
    // Only a chart of a group or of the report has groups under it.
    if (!m_grid || !section || !definition || !(section->isGroupSection() || section->isReportSection()))
        return Status::ok;
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportObject().getReportDefinition()));
    const ChartGraph graph = charts ? preparedGraph(*charts) : nullptr;
    if (!graph)
        return reportError(Status::notSupported);
    const ChartLook& look = m_ownLook ? *m_ownLook : chartObject().getChartStyle()->look();
    const DcHandle screen(CreateCompatibleDC(nullptr));
    const ScreenPlace place = screenPlace(point, sectionOrigin, screen.get());
    ChartHitTesting hits(*charts);
    const ChartItemQuestion question{graph, m_grid.get(), drawnRange(), look.kind};
    const DSGridValueBase& grid = *m_grid;
    const std::optional<ChartCell> cell =
        hits.hitTestForDrillDown(question, screen.get(), place.rect, place.point, [&](ChartCell at) {
            return at.row >= 0 && at.row < grid.getRowCount() && at.column < grid.getColumnCount();
        });
    if (!cell)
        return Status::ok;
    // The grid's categories, its columns, are the children of the placement's group in order, behind the
    // placement's own category when the summaries are shown as groups; its rows are the series.
    const std::int32_t category = cell->column - (definition->getSummariesAsGroups() ? 1 : 0);
    if (category < 0)
        return Status::ok;
    GroupAccessorPtr placement;
    RETURN_IF_ERROR(placementGroup(placement));
    if (!placement)
        return Status::ok;
    // A chart of the report's groups draws those on its conditions' fields, which may lie deeper than the next level.
    const auto* groups = dynamic_cast<const RDGroupValueGridDefinition*>(definition);
    const GroupChartDepths depths = groups ? groupChartDepths(*groups) : GroupChartDepths{1, 1};
    GroupAccessorPtr found;
    RETURN_IF_ERROR(descendantAt(*placement, depths[0], static_cast<std::uint32_t>(category), found));
    if (!found)
        return Status::ok;
    // With a second condition a series is a group inside each category, found by its value.
    if (definition->getConditionCount() > 1 && cell->row >= 0) {
        GroupAccessorPtr series;
        RETURN_IF_ERROR(findDescendantByValue(*found, depths[1], grid.getRowLabel(cell->row), series));
        if (series)
            found = std::move(series);
    }
    ValueBytes bytes;
    RETURN_IF_ERROR(found->getGroupValue(text, bytes));
    text.erase(text.find_last_not_of(L' ') + 1);
    group = std::move(found);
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
