// The desktop's answer to a report file prompt (ReportFilePrompt): the designer's file dialog, opening or saving, with
// the prompt's filter, default extension and caption, offering the prompt's path. The Open Report dialog, the save
// dialog of a report without a path, the designer's Save As and Insert Subreport's Browse all come here. The module
// installs it at start-up.
//
//     ReportFilePrompt prompt;
//     prompt.filter = loadString(DocumentText::reportFileFilter);
//     prompt.defaultExtension = L"rpt";
//     if (succeeded(runReportFilePrompt(prompt))) open(prompt.path);
#pragma once

#include "document/RDReportSource.h"

namespace zentyr::ui {

/// Status::ok with the chosen path in the prompt, Status::userCancelled, or a failure when the system could not show
/// its dialog.
Status runReportFilePrompt(ReportFilePrompt& prompt);

/// Installs the dialog as the desktop's answer to report file prompts, or with `on` false takes it away.
void installReportFilePrompt(bool on);

} // namespace zentyr::ui
