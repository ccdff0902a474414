/*
 * Registers the function that runs the Select Expert for the designer's dialog requests, or takes
 * it out again when `on` is false.
 */
#include "ui/select-expert/SelectExpertFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/commands/CSCommand.h"
#include "support/user/DialogRegistry.h"
#include "ui/select-expert/VRecordGroupSelectExpertDialog.h"

namespace zentyr::ui {

void installSelectExpertFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::selectExpert, runSelectExpertDialog);
}

} // namespace zentyr::ui
