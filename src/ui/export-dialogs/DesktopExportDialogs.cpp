/*
 * Routes the export's two requests for windows, the dialog and the progress display, to this
 * folder's implementations.
 */
#include "ui/export-dialogs/DesktopExportDialogs.h"

#include "export/engine/ExportProgress.h"
#include "support/user/DesktopUser.h"
#include "ui/export-dialogs/VExportDialog.h"
#include "ui/export-dialogs/VExportingRecordsDialog.h"

namespace zentyr::ui {

Status DesktopExportDialog::runExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice)
{
    if (!dynamic_cast<DesktopUser*>(&userInterface()))
        return Status::userCancelled;
    // The `ui::` picks the free function; unqualified, the name would find this member instead.
    return ui::runExportDialog(parent, document, choice);
}

void installExportDialogs(bool on)
{
    // Static because its address is handed on and used after this call returns.
    static DesktopExportDialog dialog;
    installExportDialog(on ? &dialog : nullptr);
    dialogRegistry().installOrRemove<ExportProgressRequest>(
        on, DialogId::exportingProgress, [](ExportProgressRequest& request) {
            request.window = openExportProgress(request.owner, request.title, request.sink);
            return Status::ok;
        });
}

} // namespace zentyr::ui
