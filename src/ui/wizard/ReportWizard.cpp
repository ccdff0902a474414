/*
 * Runs the wizard sheet over a set of choices and turns its outcome into a status. The request
 * runner builds the choices, shows the sheet, hands back the document and applies the choices only
 * after an ok status.
 */
#include "ui/wizard/ReportWizard.h"

#include "designer/wizard/WizardApplication.h"
#include "designer/wizard/WizardInfo.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "support/user/DialogRegistry.h"
#include "ui/wizard/VReportWizardSheet.h"

#include <memory>

namespace zentyr::ui {
namespace {

constexpr unsigned wizardHeaderBitmap = 19105;
constexpr unsigned wizardWatermarkBitmap = 19106;

} // namespace

Status showReportWizard(HWND parent, WizardInfo& choices, RDReportDocument* parentDocument)
{
    // Both bitmaps are declared before the sheet, which gets their bare handles, so they are
    // destroyed after it.
    const BitmapHandle header(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(wizardHeaderBitmap)));
    const BitmapHandle watermark(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(wizardWatermarkBitmap)));
    VReportWizardSheet sheet(parent, choices.kind, SheetPictures{.watermark = watermark.get(), .header = header.get()});
    sheet.setParentDocument(parentDocument);
    RETURN_IF_ERROR(sheet.init(choices.document, 0, &choices));
    choices.finished = sheet.doModal() != IDCANCEL;
    return choices.finished ? Status::ok : Status::userCancelled;
}

Status runReportWizard(ReportWizardRequest& request)
{
    // Checked before the cast below, so that only a valid kind becomes a WizardKind.
    if (!isWizardKind(request.kind))
        return Status::userCancelled;
    auto choices = std::make_unique<WizardInfo>(static_cast<WizardKind>(request.kind));
    choices->document = request.document;
    const Status shown = showReportWizard(request.owner, *choices, request.parentDocument);
    // A subreport made for the wizard is the parent's, finished or not.
    if (request.parentDocument && choices->document)
        request.document = choices->document;
    // Returned only now, because the request must receive its document even when the user
    // cancelled.
    RETURN_IF_ERROR(shown);
    return applyWizardInfo(*choices->document, *choices);
}

} // namespace zentyr::ui
