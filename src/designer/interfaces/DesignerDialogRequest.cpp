/*
 * Runs a designer dialog through the registry and then, unless it was cancelled, the command that
 * it left in the request.
 */
#include "designer/interfaces/DesignerDialogRequest.h"

#include "document/RDReportDocument.h"

namespace zentyr {

Status openDesignerDialog(DialogId id, DesignerDialogRequest& request)
{
    const Status status = dialogRegistry().run(id, request);
    // Answered before the command is looked at, so a command left by a cancelled dialog is dropped
    // with the request.
    if (status == Status::userCancelled)
        return Status::ok;
    RETURN_IF_ERROR(status);
    if (!request.command)
        return Status::ok;
    return request.document.history().doCommandConfirmed(std::move(request.command));
}

} // namespace zentyr
