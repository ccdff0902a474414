/*
 * Swaps a chart's graph between the one it had and an edited one, through a single routine,
 * install, that execute and undo call with different saved values. Prepare must run first, because
 * it records the old graph and the titles that those calls hand over. The graphs are shared
 * through their holders, so both stay alive as long as the command does.
 */
#include "designer/commands/charts/RDEditChartCommand.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "support/changes/CSOwnedChangeData.h"

namespace zentyr {
namespace {

// The by-default marks are indexed by number, so the enumerator is converted once here.
constexpr auto subtitleSlot = static_cast<std::size_t>(ChartTitle::subtitle);

} // namespace

RDEditChartCommand::RDEditChartCommand(RDReportDocument& document, const RDChartObject& chart,
                                       std::shared_ptr<ChartGraphHolder> graphAfter)
    : RDObjectCommand(document, ChartText::editChart, chart), m_graphAfter(std::move(graphAfter))
{}

RDEditChartCommand::~RDEditChartCommand() = default;

Status RDEditChartCommand::prepare()
{
    const RDReportObject* object = getObject();
    const RDChartObject* chart = object ? object->asChart() : nullptr;
    const RDChartStyle* style = chart ? chart->getChartStyle() : nullptr;
    ChartGraphs* graphs = ChartGraphs::of(&getReport());
    // An edited graph or a style without a graph holder is refused here, so the dereferences below
    // need no tests.
    if (!style || !graphs || !m_graphAfter || !style->getGraphHolder())
        return Status::notSupported;
    m_graphBefore = style->getGraphHolder();
    m_subtitleBefore = graphs->getSubtitle(m_graphBefore->graph());
    m_subtitleAfter = graphs->getSubtitle(m_graphAfter->graph());
    m_byDefaultBefore = style->look().titleByDefault[subtitleSlot];
    m_titlesBefore = style->look().titles;
    m_titlesByDefaultBefore = style->look().titleByDefault;
    // A subtitle that the user changed in the dialog is the user's from now on.
    m_byDefaultAfter = m_byDefaultBefore && m_subtitleBefore == m_subtitleAfter;
    return Status::ok;
}

Status RDEditChartCommand::install(const std::shared_ptr<ChartGraphHolder>& graph, const std::wstring& subtitle,
                                   bool subtitleByDefault)
{
    RDReportObject* object = getObject();
    RDChartObject* chart = object ? object->asChart() : nullptr;
    RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
    RDChartStyle* style = chart ? chart->getChartStyle() : nullptr;
    ChartGraphs* graphs = ChartGraphs::of(&getReport());
    if (!definition || !style || !graphs || !graph)
        return Status::notSupported;

    // The order matters. readStyle fills the look from the new graph, so the subtitle and its mark
    // are written after it or they would be overwritten. The default titles are refreshed last,
    // when the marks are already right.
    style->setGraphHolder(graph);
    graphs->readStyle(graph->graph(), style->look());
    style->look().title(ChartTitle::subtitle) = subtitle;
    style->look().titleByDefault[subtitleSlot] = subtitleByDefault;
    refreshDefaultTitles(*definition);

    RDReportDocument& document = getReportDocument();
    document.setModified();
    CSOwnedChangeData change(*chart);
    document.updateViews(ViewHint::objectContent, &change);
    return Status::ok;
}

Status RDEditChartCommand::execute()
{
    return install(m_graphAfter, m_subtitleAfter, m_byDefaultAfter);
}

Status RDEditChartCommand::undo()
{
    RETURN_IF_ERROR(install(m_graphBefore, m_subtitleBefore, m_byDefaultBefore));
    // These pointers need no test, as install has just succeeded and it fails without a chart or a
    // style. The saved titles go in after install, which refreshes default titles and would
    // replace them.
    RDChartStyle& style = *getObject()->asChart()->getChartStyle();
    style.look().titles = m_titlesBefore;
    style.look().titleByDefault = m_titlesByDefaultBefore;
    return Status::ok;
}

} // namespace zentyr
