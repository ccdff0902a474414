/*
 * Answers a MapFieldsPrompt by matching the fields automatically, opening the dialog only if that
 * leaves a need for it, and copying the resulting choices into the prompt.
 */
#include "ui/map-dialogs/DesktopMapFields.h"

#include "support/user/PromptRunners.h"
#include "ui/UiMessages.h"
#include "ui/map-dialogs/VMapFieldsDialog.h"

namespace zentyr::ui {

Status runMapFieldsDialog(MapFieldsPrompt& prompt, HWND parent)
{
    VMapFieldsDialog dialog(prompt.reportFields, {}, {prompt.sourceName, prompt.tableName, prompt.databaseFields},
                            prompt.matchType, parent ? parent : GetActiveWindow());
    // Builds the pairs that choices() reads even when no dialog is shown, so it has to come first.
    RETURN_IF_ERROR(dialog.matchAutomatically());
    if (dialog.needsDialog()) {
        const INT_PTR result = dialog.doModal();
        if (result == IDCANCEL)
            return Status::userCancelled;
        if (result != IDOK)
            return windowNotCreated;
    }
    prompt.choices = dialog.choices();
    return Status::ok;
}

void installMapFieldsDialog(bool on)
{
    promptRunners().installOrRemove<MapFieldsPrompt>(
        on, [](MapFieldsPrompt& prompt) { return runMapFieldsDialog(prompt); });
}

} // namespace zentyr::ui
