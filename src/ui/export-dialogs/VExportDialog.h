// The Export dialog: one export format and one export destination among the installed export modules.
//
// Both lists are extended combo boxes whose rows carry the format or destination index and the module's base name.
// The rows chosen with OK, the report-file format's row and the disk destination's row are remembered for the life of
// the process, so that the next dialog starts where the last one ended; a subreport is not offered the report-file
// format, and the remembered format row moves with that row as it comes and goes.
//
//     FoundExportModules choice;          // the caller's first choice, or empty
//     if (runExportDialog(parent, document, choice) == Status::ok) use(choice);
#pragma once

#include "export/ExportModuleRegistry.h"
#include "ui/dialogs/CSDialog.h"

#include <commctrl.h>

namespace zentyr {
class RDReportDocument;
}

namespace zentyr::ui {

class VExportDialog final : public CSDialog
{
public:
    VExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice);
    ~VExportDialog() override;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void buildNameMaps();
    void fillDestinations();
    void fillFormats();
    void onCloseUp();
    bool isSubreport() const;
    const ExportListItem* selectedItem(int listId, int& row) const;

    RDReportDocument& m_document;
    FoundExportModules& m_choice;
    HIMAGELIST m_images = nullptr;
};

/// Runs the dialog modally: Status::ok when it closed with OK, the choice then holding the rows chosen (or nulls where
/// a list had no selected row), Status::userCancelled when it did not, and windowNotCreated when it could not open.
Status runExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice);

/// Forgets the rows remembered between dialogs, as at the start of the process.
void resetRememberedExportRows();

} // namespace zentyr::ui
