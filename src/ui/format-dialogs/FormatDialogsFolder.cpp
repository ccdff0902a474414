/*
 * Ties four dialog ids to the functions that run their sheets and dialogs, or removes them again,
 * depending on the flag.
 */
#include "ui/format-dialogs/FormatDialogsFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "ui/format-dialogs/FormatObjectsRunner.h"
#include "ui/format-dialogs/VCssClassDialog.h"
#include "ui/format-dialogs/VFieldElementPropertySheet.h"
#include "ui/format-dialogs/VTextFormatSheet.h"

namespace zentyr::ui {

void installFormatDialogsFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::formatObjects, runFormatObjectsSheet);
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::cssClass, runCssClassDialog);
    // The type argument is the request that the runner takes; these two have their own, while the
    // two above share one and differ only by id.
    dialogRegistry().installOrRemove<TextFormatRequest>(on, DialogId::textFormat, runTextFormatSheet);
    dialogRegistry().installOrRemove<EmbeddedFieldFormatRequest>(on, DialogId::embeddedFieldFormat,
                                                                 runEmbeddedFieldFormatSheet);
}

} // namespace zentyr::ui
