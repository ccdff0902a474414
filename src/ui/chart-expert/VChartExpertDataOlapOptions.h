// The Data page's pane of an OLAP grid. Charts of a cube's dimensions need the OLAP grids' chart data, which the
// OLAP engine does not give yet: the pane is never available, so the page shows its message in its place, and a
// commit is refused as not implemented.
#pragma once

#include "ui/chart-expert/VAnalysisExpertDataOptionsBase.h"

namespace zentyr {
class RDReportObject;
}

namespace zentyr::ui {

class VChartExpertDataOlapOptions : public VAnalysisExpertDataOptionsBase
{
public:
    explicit VChartExpertDataOlapOptions(ChartDataPaneOwner* owner = nullptr);

    void initialise(RDReportObject* source, const RDValueGridDefinitionBase* existing, RDReportDefinition* report);

    ValueGridKind getLayoutKind() const override { return ValueGridKind::olap; }
    bool isComplete() const override { return false; }
    Status buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition) override;
};

} // namespace zentyr::ui
