// The editing of a chart with the chart library's dialogs, for a designer host (interfaces/DesignerGraphObject.h), on
// behalf of the chart's automation object, which owns it and shares its identity. It finds the chart again on every
// call: a chart that has gone answers E_POINTER, and one whose section is not in design E_ACCESSDENIED.
//
// A dialog edits a copy of the chart's graph, which the chart shows while the dialog is open. A confirmed edit becomes
// one "Edit Chart" command (RDEditChartCommand) that installs the edited copy; a dialog that the user closes without
// confirming, or that cannot be shown, leaves the chart and the history as they were, and answers S_OK. None of this
// asks the host's edit sinks or sends a change of its own: the command tells the views.
#pragma once

#include "framework/InnerObject.h"
#include "interfaces/DesignerGraphObject.h"
#include "charts/ChartEditorDialogs.h"

namespace zentyr {

class CSProxy;
class RDChartObject;

class ChartObjectDesigning final : public InnerObject<IDGraphObject>
{
public:
    /// `proxy` is the chart's automation object, whose target is the chart.
    ChartObjectDesigning(IUnknown& outer, CSProxy& proxy) : InnerObject(outer), m_proxy(proxy) {}

    STDMETHODIMP changeAmigoChartType(UINT window) override
    {
        return runChartDialog(window, ChartEditorDialog::chartTypes);
    }
    STDMETHODIMP changeAmigoChartOptions(UINT window) override
    {
        return runChartDialog(window, ChartEditorDialog::chartOptions);
    }
    STDMETHODIMP changeAmigoChartGrid(UINT window) override
    {
        return runChartDialog(window, ChartEditorDialog::gridScale);
    }
    STDMETHODIMP changeAmigoChartViewingAngle(UINT window) override
    {
        return runChartDialog(window, ChartEditorDialog::viewAngle);
    }
    STDMETHODIMP changeAmigoChartTitle(UINT window) override
    {
        return runChartDialog(window, ChartEditorDialog::titles);
    }
    STDMETHODIMP is3DChart(VARIANT_BOOL* result) override;

private:
    /// The dialog over the host's window, and the command of a confirmed edit.
    HRESULT runChartDialog(UINT window, ChartEditorDialog dialog);
    /// The body with the chart, once it is there and its section is in design.
    template <class Body>
    HRESULT withChartInDesign(Body&& body);

    CSProxy& m_proxy;
};

} // namespace zentyr
