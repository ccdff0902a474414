/*
 * Gathers the installers of the logon sheet and the two query file dialogs in one table, which is
 * run with a single on or off switch.
 */
#include "ui/logon-dialogs/LogonDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/logon-dialogs/DesktopLogonSheet.h"
#include "ui/logon-dialogs/QueryFileDialog.h"

namespace zentyr::ui {

void installLogonDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installLogonSheet,
        installQueryFileDialog,
        installLocateQueryFileDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
