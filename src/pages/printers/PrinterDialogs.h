// Lets the user choose a printer, or the pages and copies of a job. The dialogs themselves belong to a higher tier, and
// the module installs them at start-up.
#pragma once

#include "pages/printers/Printer.h"

namespace zentyr {

struct PrintRequest
{
    std::uint16_t fromPage = 1;
    std::uint16_t toPage = 0xFFFF;
    bool collate = false;
    std::uint16_t copies = 1;
    std::wstring text = {}; ///< The caller's own; the dialog carries it along.
};

/// What a dialog starts from and leaves behind: the blocks of a PRINTDLG, either of which may be empty.
struct PrinterChoice
{
    GlobalMemory devNames;
    GlobalMemory devMode;
    bool withoutPrinter = false;
};

enum class PrinterSetupResult { accepted, cancelled, useDefaultPrinter, failed };

class PrinterDialogs
{
public:
    static constexpr std::uint16_t firstPage = 1;
    static constexpr std::uint16_t lastPage = 0xFFFF;

    virtual PrinterSetupResult runSetupDialog(HWND parent, PrinterChoice& choice) = 0;
    /// Status::ok when the user accepted, Status::userCancelled when not, and the error when the dialog could not be
    /// shown. The pages offered are those from firstPage to lastPage.
    virtual Status runPrintDialog(HWND parent, PrinterChoice& choice, PrintRequest& request) = 0;

protected:
    ~PrinterDialogs() = default;
};

/// Gives those that were installed before. Null takes them away.
PrinterDialogs* installPrinterDialogs(PrinterDialogs* dialogs);

/// `current` may be null. The printer chosen is not yet open, and is null if the dialog failed.
/// Status::userCancelled when the user says so; Status::notSupported when no dialogs are installed.
Status printerSetup(HWND parent, Printer* current, std::unique_ptr<Printer>& chosen);

/// Changes the request only if the user accepts; otherwise Status::userCancelled, or the dialog's error when it could
/// not be shown (Status::notSupported when no dialogs are installed).
Status showPrintDialog(HWND parent, Printer& printer, PrintRequest& request);

} // namespace zentyr
