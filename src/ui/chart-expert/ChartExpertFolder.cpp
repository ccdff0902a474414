/*
 * Ties the chart expert's two dialog ids to the functions that run them, or removes both, as the
 * one flag says.
 */
#include "ui/chart-expert/ChartExpertFolder.h"

#include "designer/commands/charts/ChartCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "support/commands/CSCommand.h"
#include "support/user/DialogRegistry.h"
#include "ui/chart-expert/ChartExpertRunners.h"

namespace zentyr::ui {

void installChartExpertFolder(bool on)
{
    dialogRegistry().installOrRemove<ChartExpertRequest>(on, DialogId::chartExpert, runChartExpert);
    // The request type has to be the one that runChartFormat takes.
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::chartFormat, runChartFormat);
}

} // namespace zentyr::ui
