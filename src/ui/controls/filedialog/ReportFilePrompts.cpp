#include "ui/controls/filedialog/ReportFilePrompts.h"

#include "support/user/PromptRunners.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/dialogs/Dialog.h"

namespace zentyr::ui {
namespace {

// A report is opened from a folder that exists; a save asks before it writes over a file. The dialog adds that a file
// to open must exist.
constexpr DWORD openFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD saveFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

} // namespace

Status runReportFilePrompt(ReportFilePrompt& prompt)
{
    const bool opening = prompt.operation == FileOperation::open;
    CSFileDialog dialog(opening, prompt.defaultExtension, prompt.path, opening ? openFlags : saveFlags, prompt.filter,
                        prompt.owner ? prompt.owner : GetActiveWindow(), FilePlace::withoutWebFolders);
    if (!prompt.title.empty())
        dialog.structure().lpstrTitle = prompt.title.c_str();
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    prompt.path = dialog.getPathName();
    return Status::ok;
}

void installReportFilePrompt(bool on)
{
    promptRunners().installOrRemove<ReportFilePrompt>(
        on, [](ReportFilePrompt& prompt) { return runReportFilePrompt(prompt); });
}

} // namespace zentyr::ui
