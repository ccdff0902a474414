/*
 * Puts the handlers of the Cross-Tab Expert's insert and format requests into the dialog registry,
 * or takes both out again, as one flag says.
 */
#include "ui/crosstab-expert/CrossTabExpertFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/user/DialogRegistry.h"
#include "ui/crosstab-expert/VCrossTabSheet.h"

namespace zentyr::ui {

void installCrossTabExpertFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::crossTabExpert, runInsertCrossTabExpert);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::crossTabFormat, runFormatCrossTabExpert);
}

} // namespace zentyr::ui
