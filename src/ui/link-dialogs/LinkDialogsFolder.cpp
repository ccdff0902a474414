/*
 * Passes the on or off request through a table of install steps, whose one row installs the
 * subreport dialogs.
 */
#include "ui/link-dialogs/LinkDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/link-dialogs/DesktopSubreportDialogs.h"

namespace zentyr::ui {

void installLinkDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installSubreportDialogs,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
