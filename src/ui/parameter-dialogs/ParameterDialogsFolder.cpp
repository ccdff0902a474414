/*
 * Passes the two dialog installers to runInstallSteps as a fixed list, together with the flag that
 * says whether to switch them on.
 */
#include "ui/parameter-dialogs/ParameterDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/parameter-dialogs/VEnterParameterValuesDialog.h"
#include "ui/parameter-dialogs/VParameterFieldDialog.h"

namespace zentyr::ui {

void installParameterDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installParameterDialogs,
        installParameterFieldDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
