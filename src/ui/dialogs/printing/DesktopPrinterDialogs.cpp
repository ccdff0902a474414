#include "ui/dialogs/printing/DesktopPrinterDialogs.h"

#include "model/objects/ObjectMessages.h"
#include "support/errors/ErrorChain.h"
#include "ui/dialogs/printing/CSPrintDialog.h"
#include "ui/dialogs/printing/CSPrintSetupDialog.h"
#include "ui/dialogs/Dialog.h"
#include "support/user/DesktopUser.h"

namespace zentyr::ui {

namespace {

// The dialogs are the desktop user's: a user of another kind (a test's scripted one) declines them, as it declines
// what it was not told to answer, so that nothing waits for a person who is not there.
bool userIsAtTheDesktop()
{
    return dynamic_cast<DesktopUser*>(&userInterface()) != nullptr;
}

} // namespace

PrinterSetupResult DesktopPrinterDialogs::runSetupDialog(HWND parent, PrinterChoice& choice)
{
    if (!userIsAtTheDesktop())
        return PrinterSetupResult::cancelled;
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

Status DesktopPrinterDialogs::runPrintDialog(HWND parent, PrinterChoice& choice, PrintRequest& request)
{
    if (!userIsAtTheDesktop())
        return Status::userCancelled;
    CSPrintDialog print(parent, std::move(choice.devMode), std::move(choice.devNames), request,
                        PrinterDialogs::firstPage, PrinterDialogs::lastPage);
    const INT_PTR answer = print.doModal();
    // Without a printer the system has no print dialog: the print cannot start, and that is what the user hears.
    if (answer == -1 && print.foundNoPrinter())
        return reportError(ObjectError::noPrinterForText);
    RETURN_IF_ERROR(modalAnswer(answer));
    request = print.range();
    return Status::ok;
}

DesktopPrinterDialogs& desktopPrinterDialogs()
{
    static DesktopPrinterDialogs dialogs;
    return dialogs;
}

} // namespace zentyr::ui
