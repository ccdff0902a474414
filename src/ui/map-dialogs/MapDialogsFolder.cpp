/*
 * Puts the installer of the Map Fields dialog in a step table that is run with the on or off
 * switch.
 */
#include "ui/map-dialogs/MapDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/map-dialogs/DesktopMapFields.h"

namespace zentyr::ui {

void installMapDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installMapFieldsDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
