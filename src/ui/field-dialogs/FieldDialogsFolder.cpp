/*
 * Hands the folder's install step, that of the Find dialog, to runInstallSteps with the flag.
 */
#include "ui/field-dialogs/FieldDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/field-dialogs/DesktopFindDialog.h"

namespace zentyr::ui {

void installFieldDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installFindDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
