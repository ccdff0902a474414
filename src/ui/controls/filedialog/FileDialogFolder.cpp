#include "ui/controls/filedialog/FileDialogFolder.h"

#include "ui/controls/filedialog/ReportFilePrompts.h"
#include "ui/dialogs/InstallSteps.h"

namespace zentyr::ui {

void installFileDialogFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installReportFilePrompt,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
