/*
 * Runs the chart expert modally for a new chart or an existing one and hands the outcome back in
 * the request. Both runners give the sheet its context; runSheet then shows it, commits the data
 * and refreshes the style if the type changed. Only when all of that has succeeded does the
 * request receive a definition or a command, so a cancel or failure returns early without one.
 */
#include "ui/chart-expert/ChartExpertRunners.h"

#include "designer/commands/charts/ChartCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "ui/chart-expert/VChartExpertSheet.h"
#include "ui/dialogs/Dialog.h"

namespace zentyr::ui {
namespace {

const RDAreaPair* pairOfLevel(const RDReportDefinition& report, int level)
{
    // Level 0 is the report's own pair and level n is the group at n - 1, so level 3 asks for
    // index 2.
    return level == 0 ? report.getReportAreaPair()
                      : static_cast<const RDAreaPair*>(report.getGroupAreaPair(static_cast<std::size_t>(level - 1)));
}

/// The section that a chart goes into: its own while it stays in that area, else the area's first.
const RDSection* targetSection(const RDChartObject& chart, const RDReportDefinition& report, int level, bool header)
{
    const RDAreaPair* pair = pairOfLevel(report, level);
    const RDArea* area = pair ? pair->getArea(header) : nullptr;
    const RDSection* current = chart.getSection();
    // Keeping the current section stops a chart in an area's second section from jumping to the
    // first when its area has not changed.
    if (!area || (current && current->getArea() == area))
        return current;
    return area->getSectionCount() > 0 ? area->getSection(0) : current;
}

/// Runs the expert, then has its Data tab build the chart's values; Status::userCancelled when the user closed it.
Status runSheet(VChartExpertSheet& sheet, RDChartStyle& style, std::unique_ptr<RDValueGridDefinitionBase>& valueGrid,
                int& level, bool& inHeader)
{
    RETURN_IF_ERROR(modalAnswer(sheet.doModal()));
    RETURN_IF_ERROR(sheet.commitData(valueGrid, level, inHeader));
    if (sheet.chartTypeChanged())
        style.applyToChartInterface();
    return Status::ok;
}

} // namespace

Status runChartExpert(ChartExpertRequest& request)
{
    RDReportDefinition* report = request.document.getReportDefinition();
    if (!report || !request.style)
        return Status::notSupported;
    VChartExpertSheet sheet(request.owner);
    sheet.setChartContext(request.crossTab, nullptr, request.style.get(), report, request.crossTab);
    std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
    int level = 0;
    bool inHeader = true;
    RETURN_IF_ERROR(runSheet(sheet, *request.style, valueGrid, level, inHeader));
    // release() empties request.style as the pointer goes to the new definition. It comes after
    // runSheet, so that a cancel leaves the style with the request.
    request.choice.definition =
        std::make_unique<RDChartDefinition>(report, std::move(valueGrid), request.style.release());
    request.choice.group = static_cast<std::size_t>(level);
    request.choice.inHeader = inHeader;
    return Status::ok;
}

Status runChartFormat(DesignerDialogRequest& request)
{
    // The cast gives null both for no object and for an object of another class, so one test below
    // covers the two.
    auto* chart = dynamic_cast<RDChartObject*>(request.object);
    RDReportDefinition* report = request.document.getReportDefinition();
    const RDChartStyle* current = chart ? chart->getChartStyle() : nullptr;
    if (!chart || !report || !current)
        return Status::notSupported;
    // The expert edits a copy, with a graph of its own; the chart keeps its style until the command.
    auto style = std::make_unique<RDChartStyle>(*current);
    style->makeGraphUnique();
    VChartExpertSheet sheet(request.owner);
    sheet.setChartContext(chart, chart->getValueGridDefinition(), style.get(), report);
    std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
    int level = 0;
    bool inHeader = true;
    RETURN_IF_ERROR(runSheet(sheet, *style, valueGrid, level, inHeader));
    // The command takes over the edited copy. The level and side must come from runSheet first,
    // since targetSection picks the section by them.
    auto command = std::make_unique<CSFormatChartCommand>(request.document, *chart, std::move(style),
                                                          targetSection(*chart, *report, level, inHeader));
    command->setValueGrid(std::move(valueGrid));
    request.command = std::move(command);
    return Status::ok;
}

} // namespace zentyr::ui
