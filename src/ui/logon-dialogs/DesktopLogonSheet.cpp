/*
 * Runs the driver's logon sheet on a prompt's source, turns the sheet's dialog result into a
 * Status, and registers this with the prompt runners so that a LogonPrompt raised elsewhere is
 * answered by it.
 */
#include "ui/logon-dialogs/DesktopLogonSheet.h"

#include "database/engine/EngineErrors.h"
#include "support/user/PromptRunners.h"
#include "ui/logon-dialogs/DbLogonSheet.h"

namespace zentyr::ui {

Status runLogonSheet(LogonPrompt& prompt, HWND parent)
{
    if (!prompt.source)
        return Status::notImplemented;
    DbLogonSheet sheet(prompt.source.get(), prompt.path, parent ? parent : GetActiveWindow());
    const INT_PTR result = sheet.doModal();
    if (result == IDCANCEL)
        return Status::userCancelled;
    if (result == DbLogonSheet::nothingToShow)
        return Status::notImplemented;
    // Any result still left is taken for an HRESULT, so the plain dialog codes have to be ruled
    // out first.
    if (result != IDOK)
        return getComErrorDescription(static_cast<HRESULT>(result));
    prompt.sourceEdited = true;
    prompt.path = sheet.browseFolder();
    return Status::ok;
}

void installLogonSheet(bool on)
{
    promptRunners().installOrRemove<LogonPrompt>(on, [](LogonPrompt& prompt) { return runLogonSheet(prompt); });
}

} // namespace zentyr::ui
