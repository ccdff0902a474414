// The window layer's one install call: every folder's install file is a row of it, so that each door up the tiers is
// filled at the module's start-up, and each is emptied again at its shut-down.

#include "designer/interfaces/InsertObjectPrompt.h"
#include "designer/links/SubreportDialogs.h"
#include "document/RDReportSource.h"
#include "export/job/ExportDialog.h"
#include "pages/printers/PrinterDialogs.h"
#include "support/user/DialogRegistry.h"
#include "support/user/PromptRunners.h"
#include "ui/UiDialogs.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

/// What the doors hold now, each taken out and put back as it was.
struct Doors
{
    bool printers = false;
    bool exportDialog = false;
    bool subreports = false;
    bool reportFiles = false;
    bool insertObject = false;
    bool progress[3] = {};

    static Doors now()
    {
        Doors doors;
        PrinterDialogs* printers = installPrinterDialogs(nullptr);
        doors.printers = installPrinterDialogs(printers) == nullptr && printers;
        ExportDialog* exporting = installExportDialog(nullptr);
        doors.exportDialog = installExportDialog(exporting) == nullptr && exporting;
        SubreportDialogs* subreports = installSubreportDialogs(nullptr);
        doors.subreports = installSubreportDialogs(subreports) == nullptr && subreports;
        doors.reportFiles = promptRunners().find(ReportFilePrompt()) != nullptr;
        doors.insertObject = promptRunners().find(InsertObjectPrompt()) != nullptr;
        const DialogId windows[] = {DialogId::linkUpdateProgress, DialogId::printingProgress,
                                    DialogId::exportingProgress};
        for (std::size_t at = 0; at < std::size(windows); ++at)
            doors.progress[at] = dialogRegistry().has(windows[at]);
        return doors;
    }
    bool all(bool filled) const
    {
        for (const bool door :
             {printers, exportDialog, subreports, reportFiles, insertObject, progress[0], progress[1], progress[2]})
            if (door != filled)
                return false;
        return true;
    }
};

TEST(DialogInstalls, TheStartUpFillsEveryDoorAndTheShutDownEmptiesThem)
{
    ui::installDialogs(true);
    const Doors filled = Doors::now();
    ui::installDialogs(false);
    const Doors emptied = Doors::now();
    EXPECT_TRUE(filled.all(true));
    EXPECT_TRUE(emptied.all(false));
}

} // namespace
} // namespace zentyr
