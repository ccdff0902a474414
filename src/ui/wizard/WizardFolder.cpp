/*
 * Registers runReportWizard under the report wizard's dialog id, or removes it, as the flag says.
 */
#include "ui/wizard/WizardFolder.h"

#include "support/user/DialogRegistry.h"
#include "ui/wizard/ReportWizard.h"

namespace zentyr::ui {

void installWizardFolder(bool on)
{
    dialogRegistry().installOrRemove<ReportWizardRequest>(on, DialogId::reportWizard, runReportWizard);
}

} // namespace zentyr::ui
