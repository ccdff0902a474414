// The Export dialog and the export's progress window as the export road asks for them. The module installs them at
// start-up. They are shown while the desktop user is the user interface; another (a test's scripted user) declines
// the Export dialog, as cancelled, and gets no progress window of ours.
#pragma once

#include "export/job/ExportDialog.h"

namespace zentyr::ui {

class DesktopExportDialog final : public ExportDialog
{
public:
    Status runExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice) override;
};

/// Installs the Export dialog and the progress window, or with `on` false takes them away.
void installExportDialogs(bool on);

} // namespace zentyr::ui
