#include "ui/chart-expert/VChartExpertDataOlapOptions.h"

#include "model/chart/RDValueGridDefinitionBase.h"
#include "support/NotBuiltYet.h"
#include "ui/chart-expert/ChartExpertIds.h"

namespace zentyr::ui {

VChartExpertDataOlapOptions::VChartExpertDataOlapOptions(ChartDataPaneOwner* owner)
    : VAnalysisExpertDataOptionsBase(chartOlapPaneTemplate, owner)
{}

void VChartExpertDataOlapOptions::initialise(RDReportObject*, const RDValueGridDefinitionBase* existing,
                                             RDReportDefinition* report)
{
    setContext(report, existing);
    m_available = false;
}

Status VChartExpertDataOlapOptions::buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>&)
{
    return notBuiltYet("the chart pane of OLAP grids");
}

} // namespace zentyr::ui
