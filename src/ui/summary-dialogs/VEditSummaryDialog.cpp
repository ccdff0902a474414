/*
 * Edits the summary behind a field object and holds the two conversions that the sibling dialogs
 * share: a summary into choices, and choices into a "Change Summary" command. `runEditSummary` is
 * the entry from the designer; it sends a summary in a cross-tab to the cross-tab form and others
 * to the dialog here. The summary itself is only read, and a change leaves solely as the returned
 * command.
 */
#include "ui/summary-dialogs/VEditSummaryDialog.h"

#include "designer/commands/groups/RDChangeSummaryCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "ui/dialogs/ControlState.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/VCrossTabSummaryDialog.h"

namespace zentyr::ui {

SummaryChoices summaryChoicesOf(const RDSummaryFieldDefinition& summary)
{
    // A negative group level becomes location 0, the grand total. Locations from 1 are groups.
    SummaryChoices choices{
        .summarized = summary.getSummarizedField(),
        .operation = summary.getOperation(),
        .secondField = summary.getSecondSummarizedField(),
        .parameter = summary.getOperationParameter(),
        .location = std::max(summary.getGroupLevel(), 0),
        .percentageOf = summary.getPercentageLevel(),
        .percentage = summary.isPercentageFlagSet(),
        .acrossHierarchy = summary.getHierarchicalType() == HierarchicalSummaryType::acrossHierarchy,
    };
    // The level is dropped when the flag is off, so that a stale one is not taken for a choice:
    // level 2 without the flag gives -1.
    if (!choices.percentage)
        choices.percentageOf = -1;
    return choices;
}

std::unique_ptr<CSCommand> makeChangeSummaryCommand(RDReportDocument& document, RDReportObject& object,
                                                    const SummaryChoices& chosen, CrossTabPercentage crossTabPercentage)
{
    // The index goes back to being a level here: -1, no percentage, is stored as 0, and
    // `isPercentage` alone tells it from a share of level 0. The field travels beside the
    // settings, not in them.
    const SummarySettings settings{
        .operation = chosen.operation,
        .secondField = chosen.secondField,
        .operationParameter = static_cast<std::uint16_t>(chosen.parameter),
        .hierarchicalType =
            chosen.acrossHierarchy ? HierarchicalSummaryType::acrossHierarchy : HierarchicalSummaryType::none,
        .crossTabPercentage = crossTabPercentage,
        .percentageLevel = static_cast<std::int16_t>(std::max(chosen.percentageOf, 0)),
        .isPercentage = chosen.percentage,
    };
    return std::make_unique<RDChangeSummaryCommand>(document, object, settings, chosen.summarized);
}

VEditSummaryDialog::VEditSummaryDialog(HWND parent, RDReportDefinition& report, const RDSummaryFieldDefinition& summary)
    : VSummaryDialogBase(parent, report, summary.getSummarizedField(), editSummaryTemplate)
{
    setChoices(summaryChoicesOf(summary));
}

BOOL VEditSummaryDialog::onInitDialog()
{
    const BOOL focus = VSummaryDialogBase::onInitDialog();
    const SummaryChoices& chosen = choices();
    // A grand total has no wider total to be a share of, so the percentage is cleared. One that
    // already is a percentage keeps it on show.
    if (!chosen.percentage && chosen.location == 0)
        clearPercentage();
    // Asked only for real groups, since location 0 names none.
    if (chosen.location >= 1)
        enable(handle(), summaryAcrossHierarchy, isHierarchicalGroup(chosen.location));
    return focus;
}

// The same rule as in `onInitDialog`, applied whenever the question is put again, such as after a
// choice has changed.
bool VEditSummaryDialog::canShowAsPercentage()
{
    if (!choices().percentage && choices().location == 0)
        return false;
    return VSummaryDialogBase::canShowAsPercentage();
}

std::unique_ptr<CSCommand> runEditSummaryDialog(HWND parent, RDReportDocument& document, RDReportObject& object)
{
    RDReportDefinition* report = document.getReportDefinition();
    // The field is checked here too, because this function can be called without `runEditSummary`.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(object.getFieldDefinition());
    if (!report || !summary) {
        ignoreStatus(reportError(Status::notSupported));
        return nullptr;
    }
    VEditSummaryDialog dialog(parent, *report, *summary);
    if (failed(modalAnswer(dialog.doModal())))
        return nullptr;
    // A summary outside a cross-tab has no row or column direction, hence none.
    return makeChangeSummaryCommand(document, object, dialog.choices(), CrossTabPercentage::none);
}

Status runEditSummary(DesignerDialogRequest& request)
{
    // An object that shows no summary has none to edit: the dialog is not shown, as if it were cancelled.
    if (!request.object || !dynamic_cast<const RDSummaryFieldDefinition*>(request.object->getFieldDefinition()))
        return Status::userCancelled;
    // A cross-tab's summary is edited with its rows and columns, which the cross-tab's own form shows.
    request.command = request.object->isFieldInCrossTab()
                          ? runCrossTabObjectSummaryDialog(request.owner, request.document, *request.object)
                          : runEditSummaryDialog(request.owner, request.document, *request.object);
    // A null command stands for a cancel and for a failure that the runner has already reported,
    // so the caller need not show a second message.
    return request.command ? Status::ok : Status::userCancelled;
}

} // namespace zentyr::ui
