/*
 * Connects six designer dialogs to the dialog registry, each under its own DialogId with the
 * runner function that answers a DesignerDialogRequest for it.
 */
#include "ui/designer-dialogs/DesignerDialogsFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/user/DialogRegistry.h"
#include "ui/designer-dialogs/CSDocumentPropertiesSheet.h"
#include "ui/designer-dialogs/VPageSetupDialog.h"
#include "ui/designer-dialogs/VPrintDateTimeDialog.h"
#include "ui/designer-dialogs/VRecordSortExpertDialog.h"
#include "ui/designer-dialogs/VReportOptionsDialog.h"
#include "ui/designer-dialogs/VRunningTotalExpertDialog.h"

namespace zentyr::ui {

// One function serves both directions: `on` goes unchanged into each call, so the set put in with
// true is the same set taken out with false. A new dialog therefore needs a single call here,
// under its own id.
void installDesignerDialogsFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::pageSetup, runPageSetupDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::printDateAndTime, runPrintDateTimeDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::recordSortExpert, runRecordSortExpertDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::documentProperties,
                                                            runDocumentPropertiesSheet);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::runningTotalExpert,
                                                            runRunningTotalExpertDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::reportOptions, runReportOptionsDialog);
}

} // namespace zentyr::ui
