/*
 * Runs this folder's single install step through runInstallSteps, passing on whether to install or
 * remove.
 */
#include "ui/export-dialogs/ExportDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/export-dialogs/DesktopExportDialogs.h"

namespace zentyr::ui {

void installExportDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installExportDialogs,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
