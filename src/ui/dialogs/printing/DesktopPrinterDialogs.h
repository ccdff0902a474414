// The print and print-setup dialogs as the printers of the engine ask for them (pages/printers/PrinterDialogs.h).
// The module installs the one instance at start-up. They are shown while the desktop user is the user interface; with
// another (a test's scripted user) they are declined, as cancelled.
#pragma once

#include "pages/printers/PrinterDialogs.h"

namespace zentyr::ui {

class DesktopPrinterDialogs final : public PrinterDialogs
{
public:
    PrinterSetupResult runSetupDialog(HWND parent, PrinterChoice& choice) override;
    Status runPrintDialog(HWND parent, PrinterChoice& choice, PrintRequest& request) override;
};

DesktopPrinterDialogs& desktopPrinterDialogs();

} // namespace zentyr::ui
