/*
 * Hands a printer's names and settings to the installed dialogs as global memory blocks, and turns
 * the answer into a new printer or an edited print request. Both entry points share one pointer to
 * the dialogs and stop at once when it is null. The printer passed in is only read, so applying a
 * choice is left to the caller.
 */
#include "pages/printers/PrinterDialogs.h"

#include "pages/printers/DefaultPrinter.h"
#include "pages/printers/UnPrinter.h"

namespace zentyr {

namespace {

PrinterDialogs* installedDialogs = nullptr;

std::unique_ptr<Printer> makeChosenPrinter(const PrinterChoice& choice)
{
    const DevMode settings = DevMode::fromHandle(choice.devMode.get());
    if (choice.withoutPrinter)
        return std::make_unique<UnPrinter>(newDevMode(settings.get()).get());

    // Stays true when the names block is empty or too short, so a choice without names becomes the
    // default printer.
    bool isDefault = true;
    PrinterNames names = readDevNamesBlock(choice.devNames.get(), isDefault).value_or(PrinterNames{});
    if (isDefault)
        return std::make_unique<DefaultPrinter>(std::move(names), settings.get());
    return std::make_unique<SpecificPrinter>(std::move(names), settings.get());
}

} // namespace

PrinterDialogs* installPrinterDialogs(PrinterDialogs* dialogs)
{
    // The dialogs are borrowed, not owned, so they must live until others are installed or null
    // is.
    return std::exchange(installedDialogs, dialogs);
}

Status printerSetup(HWND parent, Printer* current, std::unique_ptr<Printer>& chosen)
{
    // The old printer is released here, so `current` must not be the one that `chosen` holds.
    chosen.reset();
    // The module installs the dialogs at start-up; a program without them has no user to ask.
    if (!installedDialogs)
        return Status::notSupported;

    PrinterChoice choice;
    if (current)
        choice = {current->makeDevNames(), current->makeDevModeHandle(), !current->isRealPrinter()};

    switch (installedDialogs->runSetupDialog(parent, choice)) {
    case PrinterSetupResult::accepted: chosen = makeChosenPrinter(choice); break;
    case PrinterSetupResult::useDefaultPrinter: chosen = Printer::createDefaultPrinter(); break;
    case PrinterSetupResult::cancelled: return Status::userCancelled;
    case PrinterSetupResult::failed: break;
    }
    return Status::ok;
}

Status showPrintDialog(HWND parent, Printer& printer, PrintRequest& request)
{
    if (!installedDialogs)
        return Status::notSupported;

    DevMode settings(printer.getSettings());
    if (settings)
        settings->dmCopies = static_cast<short>(request.copies);
    // Whatever the dialog leaves in these blocks is dropped on return; only the request carries
    // changes back.
    PrinterChoice choice{printer.makeDevNames(), settings.toHandle()};

    PrintRequest edited = request;
    RETURN_IF_ERROR(installedDialogs->runPrintDialog(parent, choice, edited));
    request = std::move(edited);
    return Status::ok;
}

} // namespace zentyr
