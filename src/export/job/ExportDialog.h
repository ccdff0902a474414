// Lets the user choose one export format and one export destination among the installed export modules: the Export
// dialog. The dialog itself belongs to a higher tier, which installs it at start-up; the print and export job asks for
// a choice through chooseExportModules.
//
//     FoundExportModules choice;   // empty, or the caller's first choice
//     RETURN_IF_ERROR(chooseExportModules(parent, document, choice));
//     // choice.format and choice.destination are set, with the entries of their lists that the user chose
#pragma once

#include "export/ExportModuleRegistry.h"

#include <windows.h>

namespace zentyr {

class RDReportDocument;

class ExportDialog
{
public:
    /// Shows the modules of ExportModuleRegistry::instance(), selecting the choice's format and destination when it
    /// names them. Status::ok when the user closed the dialog with OK, the choice then holding what the user chose,
    /// or nulls where a list had no selected row; Status::userCancelled for a cancel, and the error when the dialog
    /// could not be shown; both leave the choice as it was.
    virtual Status runExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice) = 0;

protected:
    ~ExportDialog() = default;
};

/// Gives the one that was installed before. Null takes it away.
ExportDialog* installExportDialog(ExportDialog* dialog);

/// Runs the installed dialog over the choice. Status::userCancelled ("User cancelled.") when the user cancels or
/// leaves the format or the destination unchosen, and when no dialog is installed; the dialog's error when it could
/// not be shown.
Status chooseExportModules(HWND parent, RDReportDocument& document, FoundExportModules& choice);

} // namespace zentyr
