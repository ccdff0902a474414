#include "ui/format-dialogs/FormatDialogsFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "ui/format-dialogs/FormatObjectsRunner.h"

namespace zentyr::ui {

void installFormatDialogsFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::formatObjects, runFormatObjectsSheet);
}

} // namespace zentyr::ui
