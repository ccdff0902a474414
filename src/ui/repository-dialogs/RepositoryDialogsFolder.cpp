#include "ui/repository-dialogs/RepositoryDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/repository-dialogs/VRepositoryPublicationDialog.h"

namespace zentyr::ui {

void installRepositoryDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installRepositoryPublicationDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
