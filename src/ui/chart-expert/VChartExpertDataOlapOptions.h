// The Data page's pane of an OLAP grid: a chart of the grid's cube, each entry on a change of a level of one of the
// grid's dimensions, which a level of another dimension, or a deeper level of the same, may subdivide. "Chart off
// entire grid" has the chart read the grid's rows and columns as they stand. OlapChartChoices holds the choice.
#pragma once

#include "ui/chart-expert/OlapChartChoices.h"
#include "ui/chart-expert/VAnalysisExpertDataOptionsBase.h"

namespace zentyr {
class RDReportObject;
}

namespace zentyr::ui {

class VChartExpertDataOlapOptions : public VAnalysisExpertDataOptionsBase
{
public:
    explicit VChartExpertDataOlapOptions(ChartDataPaneOwner* owner = nullptr);

    /// The grid is the source object when it is one, else the report's only one, or the grid of an existing chart of
    /// a cube. Available when the grid's cube can be read and the grid has rows and columns.
    void initialise(RDReportObject* source, const RDValueGridDefinitionBase* existing, RDReportDefinition* report);

    ValueGridKind getLayoutKind() const override { return ValueGridKind::olap; }
    bool isComplete() const override;
    Status buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition) override;

    const OlapChartChoices& choices() const { return m_choices; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fillSecondList();
    void enableLevelChoices() const;
    std::wstring chosenText(int id) const;

    OlapChartChoices m_choices;
};

} // namespace zentyr::ui
