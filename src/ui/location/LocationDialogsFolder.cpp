/*
 * Registers or removes the location dialogs according to one flag, which runInstallSteps receives
 * together with the table of steps.
 */
#include "ui/location/LocationDialogsFolder.h"

#include "ui/dialogs/InstallSteps.h"
#include "support/user/DialogRegistry.h"
#include "ui/location/ConnectionTransfer.h"
#include "ui/location/VSetDatasourceLocationDialog.h"
#include "ui/location/VShowSQLQueryDialog.h"

namespace zentyr::ui {
namespace {

void installSetDatasourceLocationDialog(bool on)
{
    dialogRegistry().installOrRemove<DatasourceLocationRequest>(
        on, DialogId::setDatasourceLocation, [](DatasourceLocationRequest& request) {
            // The request arrives by reference, so the dialog works on the caller's own members,
            // and its result is passed straight back.
            return runSetDatasourceLocationDialog(request.mainReport, request.owner, request.changed);
        });
}

} // namespace

void installLocationDialogsFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installConnectionTransfer,
        installShowSqlQueryDialog,
        installSetDatasourceLocationDialog,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
