/*
 * Gathers the folder's two installers into one list, which `runInstallSteps` walks forwards to
 * install and backwards to remove.
 */
#include "ui/dialogs/DialogsFolder.h"

#include "ui/dialogs/InsertObjectDialog.h"
#include "ui/dialogs/InstallSteps.h"
#include "ui/dialogs/VLinkUpdateDialog.h"

namespace zentyr::ui {

void installDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installLinkUpdateWindow,
        installInsertObjectDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
