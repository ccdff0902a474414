/*
 * Switches the printing dialogs on or off as a list of install steps, each told the direction by
 * the same flag.
 */
#include "ui/dialogs/printing/PrintingFolder.h"

#include "pages/printers/PrinterDialogs.h"
#include "ui/dialogs/InstallSteps.h"
#include "ui/dialogs/printing/DesktopPrinterDialogs.h"
#include "ui/dialogs/printing/VPrintingRecordsDialog.h"

namespace zentyr::ui {
namespace {

void installPrinters(bool on)
{
    // Switching off passes null in place of the dialogs.
    installPrinterDialogs(on ? &desktopPrinterDialogs() : nullptr);
}

} // namespace

void installPrintingFolder(bool on)
{
    static constexpr InstallStep steps[] = {
        installPrinters,
        installPrintingProgress,
    };
    runInstallSteps(on, steps);
}

} // namespace zentyr::ui
