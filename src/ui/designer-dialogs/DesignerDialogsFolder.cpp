#include "ui/designer-dialogs/DesignerDialogsFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/user/DialogRegistry.h"
#include "ui/designer-dialogs/VPageSetupDialog.h"
#include "ui/designer-dialogs/VPrintDateTimeDialog.h"

namespace zentyr::ui {

void installDesignerDialogsFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::pageSetup, runPageSetupDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::printDateAndTime, runPrintDateTimeDialog);
}

} // namespace zentyr::ui
