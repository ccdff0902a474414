/*
 * Each call first finds the chart and checks that its section is in design, then hands the chart
 * to a body that does the work. For a dialog, the body swaps graph holders in the chart's style: a
 * holder of a cloned graph goes in, the dialog runs, and the chart's own holder comes back. Only
 * then does the document's history run the command that takes over the edited graph. The query
 * about a 3D look passes the same checks but only reads the style.
 */
#include "automation/chart/ChartObjectDesigning.h"

#include "designer/commands/charts/RDEditChartCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/commands/CommandHistory.h"

#include <memory>

namespace zentyr {

template <class Body>
HRESULT ChartObjectDesigning::withChartInDesign(Body&& body)
{
    return automationCall(__uuidof(IDGraphObject), [&]() -> HRESULT {
        // The cast gives null both when the proxy has no target and when the target is not a
        // chart, so one test covers the two cases.
        auto* chart = dynamic_cast<RDChartObject*>(m_proxy.getTarget());
        if (!chart)
            return E_POINTER;
        const RDSection* section = chart->getSection();
        // A chart that stands in no section counts as not in design.
        if (!section || !section->isInDesign())
            return E_ACCESSDENIED;
        return body(*chart);
    });
}

HRESULT ChartObjectDesigning::runChartDialog(UINT window, ChartEditorDialog dialog)
{
    return withChartInDesign([&](RDChartObject& chart) -> HRESULT {
        RDChartStyle* style = chart.getChartStyle();
        auto* document = dynamic_cast<RDReportDocument*>(chart.getDocument());
        ChartGraphs* graphs = ChartGraphs::of(chart.getReportDefinition());
        // Tested before the style is touched, so this return has nothing to put back.
        if (!style || !document || !graphs)
            return E_POINTER;

        // While the dialog is open the chart shows the copy that it edits; then the chart has its own graph again,
        // until the command of a confirmed edit installs the edited one.
        const std::shared_ptr<ChartGraphHolder> own = style->getGraphHolder();
        ChartGraph edited = graphs->cloneGraph(style->getGraph());
        // The holder remembers the clone's handle. The dialog may replace `edited`, and comparing
        // it with the holder's graph afterwards shows whether it did.
        auto copy = std::make_shared<ChartGraphHolder>(*graphs, edited);
        style->setGraphHolder(copy);
        // The dialog measures the chart's texts as the report's printer prints them.
        Printer* printer = chart.getReportDefinition() ? chart.getReportDefinition()->getPrinter() : nullptr;
        // Without a valid printer the dialog still runs, with a null device context.
        const HDC printerDc = printer && printer->isValid() ? printer->getDC().outputDc() : nullptr;
        const bool confirmed =
            graphs->runEditorDialog(static_cast<std::int32_t>(dialog),
                                    reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)), edited, printerDc);
        // Put back before the outcome is looked at, so a cancelled edit needs no clean-up of its
        // own and the command is made while the style holds the chart's own graph.
        style->setGraphHolder(own);
        // A dialog that gave back another graph leaves the copy to go with its holder.
        auto holder = edited == copy->graph() ? std::move(copy) : std::make_shared<ChartGraphHolder>(*graphs, edited);
        // By now the edited graph has a holder, so leaving here does not strand it.
        if (!confirmed || !edited)
            return S_OK;
        if (dialog == ChartEditorDialog::chartTypes)
            if (const RDValueGridDefinitionBase* valueGrid = chart.getValueGridDefinition())
                graphs->setSeriesLayout(edited, valueGrid->isSingleSeries());
        return comErrorFromStatus(__uuidof(IDGraphObject),
                                  document->history().doCommandConfirmed(
                                      std::make_unique<RDEditChartCommand>(*document, chart, std::move(holder))));
    });
}

HRESULT ChartObjectDesigning::is3DChart(VARIANT_BOOL* result)
{
    // Written before the checks, so a refused call still leaves a defined answer. A null pointer
    // is reported only inside the body, after the chart and its section have been checked.
    if (result)
        *result = VARIANT_FALSE;
    return withChartInDesign([&](RDChartObject& chart) -> HRESULT {
        if (!result)
            return E_POINTER;
        const RDChartStyle* style = chart.getChartStyle();
        if (!style)
            return E_POINTER;
        *result = style->look().isThreeDChart() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

} // namespace zentyr
