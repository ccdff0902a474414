#include "export/job/ExportDialog.h"

#include "support/errors/ErrorChain.h"

#include <utility>

namespace zentyr {
namespace {

ExportDialog* installedDialog = nullptr;

} // namespace

ExportDialog* installExportDialog(ExportDialog* dialog)
{
    return std::exchange(installedDialog, dialog);
}

Status chooseExportModules(HWND parent, RDReportDocument& document, FoundExportModules& choice)
{
    // Where the dialog is not installed (a host without a display) nobody can choose: the export is declined.
    const Status answer =
        installedDialog ? installedDialog->runExportDialog(parent, document, choice) : Status::userCancelled;
    if (answer == Status::ok && (!choice.format || !choice.destination))
        return reportError(Status::userCancelled);
    return answer == Status::userCancelled ? reportError(answer) : answer;
}

} // namespace zentyr
