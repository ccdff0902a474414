/*
 * Hands the explorer's install steps to runInstallSteps in one list, for switching on and off
 * alike; the model's step acts just when switched off, since nothing has to be made for it
 * beforehand.
 */
#include "ui/explorer/ExplorerFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer/ExplorerReplacementTree.h"
#include "ui/explorer/VDataExplorerDialog.h"

namespace zentyr::ui {

namespace {

/// The shared model goes with the module.
void releaseModelAtShutDown(bool on)
{
    if (!on)
        releaseDataExplorerModel();
}

} // namespace

void installExplorerFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        releaseModelAtShutDown,
        installDataExplorerDialog,
        installExplorerReplacementTree,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
