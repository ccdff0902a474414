/*
 * Passes the install or remove request on to this folder's steps, of which the Options sheet is
 * the only one.
 */
#include "ui/option-pages/OptionPagesFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/option-pages/VOptionsSheet.h"

namespace zentyr::ui {

void installOptionPagesFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installOptionsSheet,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
