#include "ui/command-dialogs/CommandDialogsFolder.h"

#include "ui/command-dialogs/VAddCommandDialog.h"
#include "ui/dialogs/InstallSteps.h"

namespace zentyr::ui {

void installCommandDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installAddCommandDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
