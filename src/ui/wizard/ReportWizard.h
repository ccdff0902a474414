// The report creation wizard's doors: `showReportWizard` runs the sheet of a kind over the choices, and
// `runReportWizard`, the runner of the dialog registry's row, makes the choices
// for the report that the request names, runs the wizard and applies the choices when the user finished.
//
//     ReportWizardRequest request(owner, 4, &document);
//     RETURN_IF_ERROR(dialogRegistry().run(DialogId::reportWizard, request)); // userCancelled when not finished
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>

namespace zentyr {
class RDReportDocument;
class WizardInfo;
struct ReportWizardRequest;
} // namespace zentyr

namespace zentyr::ui {

/// Runs the wizard of the choices' kind: ok when the user finished, userCancelled when not; a failure to make the
/// sheet is given back, and nothing is shown.
Status showReportWizard(HWND parent, WizardInfo& choices, RDReportDocument* parentDocument);

/// A kind that the wizard does not make shows nothing and answers userCancelled. With a parent document the request's
/// document becomes the subreport that the wizard made.
Status runReportWizard(ReportWizardRequest& request);

} // namespace zentyr::ui
