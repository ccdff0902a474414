/*
 * Puts into the dialog registry, or takes out of it, the handler for cube location requests; the
 * handler runs the dialog and fills `chosen` only when modalAnswer gives no error.
 */
#include "ui/olap-location/OlapLocationFolder.h"

#include "support/user/DialogRegistry.h"
#include "ui/olap-location/VOlapCubeLocationDialog.h"

namespace zentyr::ui {

void installOlapLocationFolder(bool on)
{
    dialogRegistry().installOrRemove<OlapCubeLocationRequest>(
        on, DialogId::olapCubeLocation, [](OlapCubeLocationRequest& request) {
            VOlapCubeLocationDialog dialog(request.report, request.current, request.owner);
            RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
            return dialog.createCubeInfo(request.chosen);
        });
}

} // namespace zentyr::ui
