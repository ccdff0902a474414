/*
 * Installs the Highlighting Expert's runner in the dialog registry, or removes it, as the flag
 * passed in asks.
 */
#include "ui/highlighting/HighlightingFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/user/DialogRegistry.h"
#include "ui/highlighting/VHighlightingExpert.h"

namespace zentyr::ui {

void installHighlightingFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::highlightingExpert, runHighlightingExpert);
}

} // namespace zentyr::ui
