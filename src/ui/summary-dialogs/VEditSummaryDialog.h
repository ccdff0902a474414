// Edit Summary: the operation, second field, N or P, field and percentage of the summary that a field object shows,
// changed by OK's "Change Summary" command, which points the object at the summary of the new settings.
//
//     std::unique_ptr<CSCommand> command = runEditSummaryDialog(owner, document, fieldObject); // null: cancelled
#pragma once

#include "fields/SummaryKey.h"
#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include <memory>

namespace zentyr {
class CSCommand;
class RDReportDocument;
class RDReportObject;
class RDSummaryFieldDefinition;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VEditSummaryDialog final : public VSummaryDialogBase
{
public:
    VEditSummaryDialog(HWND parent, RDReportDefinition& report, const RDSummaryFieldDefinition& summary);

protected:
    BOOL onInitDialog() override;
    bool canShowAsPercentage() override;
};

std::unique_ptr<CSCommand> runEditSummaryDialog(HWND parent, RDReportDocument& document, RDReportObject& object);

/// The choices that a summary holds; without its percentage the percentage-of index is -1.
SummaryChoices summaryChoicesOf(const RDSummaryFieldDefinition& summary);
/// "Change Summary" of the object to the choices.
std::unique_ptr<CSCommand> makeChangeSummaryCommand(RDReportDocument& document, RDReportObject& object,
                                                    const SummaryChoices& chosen,
                                                    CrossTabPercentage crossTabPercentage);

/// The runner of the designer's Edit Summary over the request's summary field object.
Status runEditSummary(DesignerDialogRequest& request);

} // namespace zentyr::ui
