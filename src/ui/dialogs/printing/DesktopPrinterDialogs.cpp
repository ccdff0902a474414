#include "ui/dialogs/printing/DesktopPrinterDialogs.h"

#include "ui/dialogs/printing/CSPrintDialog.h"
#include "ui/dialogs/printing/CSPrintSetupDialog.h"

namespace zentyr::ui {

PrinterSetupResult DesktopPrinterDialogs::runSetupDialog(HWND parent, PrinterChoice& choice)
{
    CSPrintSetupDialog setup(parent, std::move(choice.devNames), std::move(choice.devMode), choice.withoutPrinter);
    switch (setup.doModal()) {
    case IDOK:
        choice.withoutPrinter = setup.noPrinter();
        choice.devNames = setup.takeDevNames();
        choice.devMode = setup.takeDevMode();
        return PrinterSetupResult::accepted;
    case CSPrintSetupDialog::resetToDefault: return PrinterSetupResult::useDefaultPrinter;
    case IDCANCEL: return PrinterSetupResult::cancelled;
    default: return PrinterSetupResult::failed;
    }
}

bool DesktopPrinterDialogs::runPrintDialog(HWND parent, PrinterChoice& choice, PrintRequest& request)
{
    CSPrintDialog print(parent, std::move(choice.devMode), std::move(choice.devNames), request,
                        PrinterDialogs::firstPage, PrinterDialogs::lastPage);
    if (print.doModal() != IDOK)
        return false;
    request = print.range();
    return true;
}

DesktopPrinterDialogs& desktopPrinterDialogs()
{
    static DesktopPrinterDialogs dialogs;
    return dialogs;
}

} // namespace zentyr::ui
