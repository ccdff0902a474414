/*
 * Ties the report alerts dialog to its id in the designer's dialog registry, or removes it, as the
 * flag says.
 */
#include "ui/alert-dialogs/AlertDialogsFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/commands/CSCommand.h"
#include "support/user/DialogRegistry.h"
#include "ui/alert-dialogs/VReportAlertListDialog.h"

namespace zentyr::ui {

void installAlertDialogsFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::reportAlerts, runReportAlertsDialog);
}

} // namespace zentyr::ui
