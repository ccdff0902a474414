#include "ui/location/LocationDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "ui/location/VShowSQLQueryDialog.h"

namespace zentyr::ui {

void installLocationDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installShowSqlQueryDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
