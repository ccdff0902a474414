/*
 * Ties four dialog ids to the functions that answer a `DesignerDialogRequest`, through the shared
 * dialog registry. One call both adds and takes out the same four, so a runner added here needs no
 * second list for the shut-down.
 */
#include "ui/summary-dialogs/SummaryDialogsFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/commands/CSCommand.h"
#include "support/user/DialogRegistry.h"
#include "ui/summary-dialogs/VEditSummaryDialog.h"
#include "ui/summary-dialogs/VGroupSortExpertDialog.h"
#include "ui/summary-dialogs/VInsertSummaryDialog.h"

namespace zentyr::ui {

// `on` goes to the registry unchanged: true adds the runners, false takes them out.
void installSummaryDialogsFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::insertSummary, runInsertSummary);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::editSummary, runEditSummary);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::groupSortExpert, runGroupSortExpertDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::crossTabGroupSortExpert,
                                                            runCrossTabGroupSortExpertDialog);
}

} // namespace zentyr::ui
