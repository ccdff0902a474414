/*
 * Puts the runners of the three group dialogs into the dialog registry or takes them out,
 * depending on `on`. Each is filed under its own DialogId and answers a DesignerDialogRequest, so
 * callers can reach a dialog by its id.
 */
#include "ui/group-expert/GroupExpertFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/user/DialogRegistry.h"
#include "ui/group-expert/VGroupExpertDialog.h"
#include "ui/group-expert/VGroupOptionsSheet.h"
#include "ui/group-expert/VHierarchicalGroupOptionsDialog.h"

namespace zentyr::ui {

void installGroupExpertFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::insertGroup, runInsertGroupDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::groupExpert, runGroupExpertDialog);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::hierarchicalGroupOptions,
                                                            runHierarchicalGroupOptionsDialog);
}

} // namespace zentyr::ui
