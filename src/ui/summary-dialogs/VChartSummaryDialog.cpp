/*
 * Edits a chart value's summary on the template of Edit Summary. The constructor turns the summary
 * into choices, the overrides narrow what the base dialog offers, and `runChartSummaryDialog`
 * writes the choices back after OK. Until then the summary is only read, so a cancelled dialog
 * leaves it as it was.
 */
#include "ui/summary-dialogs/VChartSummaryDialog.h"

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "support/errors/ErrorChain.h"
#include "ui/dialogs/ControlState.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryOperations.h"
#include "ui/summary-dialogs/VEditSummaryDialog.h"

#include <windowsx.h>

namespace zentyr::ui {

// A numeric running total passes the first test and is then judged by the rules below it like
// other fields.
bool isChartSummarizable(const RDFieldDefinition& field)
{
    if (field.isSummaryField() || (field.isRunningTotalField() && !field.isNumericType()))
        return false;
    if (!field.isFormulaFieldBase())
        return !field.isParameterField() && !field.isEvaluatedBeforeReadingRecords();
    // A formula that keeps a state from record to record, or changes one, has no value of its own to total.
    return !(field.isEvaluatedWhilePrintingRecords() &&
             (field.hasRunningState() || field.hasPrintTimeSideEffects() || field.assignsSharedVariable()));
}

VChartSummaryDialog::VChartSummaryDialog(HWND parent, RDReportDefinition& report,
                                         const RDSummaryFieldDefinition& summary, bool allowsPercentage,
                                         std::wstring groupName)
    : VSummaryDialogBase(parent, report, summary.getSummarizedField(), editSummaryTemplate),
      m_allowsPercentage(allowsPercentage),
      m_groupName(std::move(groupName))
{
    SummaryChoices choices = summaryChoicesOf(summary);
    // The location is one past the last total that a percentage may be a share of. Without a group
    // only index 0, the grand total, lies below 1; with one, indexes 0 and 1 lie below 2.
    choices.location = m_groupName.empty() ? 1 : 2;
    choices.acrossHierarchy = false;
    setChoices(choices);
}

BOOL VChartSummaryDialog::onInitDialog()
{
    const BOOL focus = VSummaryDialogBase::onInitDialog();
    // Hidden after the base has set up its controls, to match `acrossHierarchy`, which the
    // constructor holds at false.
    show(handle(), summaryAcrossHierarchy, false);
    return focus;
}

bool VChartSummaryDialog::canShowAsPercentage()
{
    return m_allowsPercentage && VSummaryDialogBase::canShowAsPercentage();
}

void VChartSummaryDialog::addGroupPercentageEntries(const std::wstring& summaryText)
{
    if (m_groupName.empty())
        return;
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    const std::wstring text = m_groupName + L": " + summaryText;
    const int item = ComboBox_AddString(combo, text.c_str());
    // The item carries its percentage-of index as data, so the choice does not depend on where the
    // combo box placed the text. Index 1 is the one group, as 0 is the grand total.
    ComboBox_SetItemData(combo, item, 1);
}

bool VChartSummaryDialog::offersField(const RDFieldDefinition& field) const
{
    return isChartSummarizable(field);
}

std::span<const SummaryOperationRow> VChartSummaryDialog::offeredOperations(ValueType type) const
{
    return chartSummaryOperationsFor(type);
}

bool runChartSummaryDialog(HWND parent, RDReportDefinition& report, RDSummaryFieldDefinition& summary,
                           bool allowsPercentage, const std::wstring& groupName)
{
    VChartSummaryDialog dialog(parent, report, summary, allowsPercentage, groupName);
    if (failed(modalAnswer(dialog.doModal())))
        return false;
    // A reference into the dialog, which must therefore live until the last setter below.
    const SummaryChoices& chosen = dialog.choices();
    summary.setSummarizedField(chosen.summarized);
    summary.setOperation(chosen.operation, false);
    summary.setSecondSummarizedField(chosen.secondField);
    summary.setOperationParameter(static_cast<std::uint16_t>(chosen.parameter));
    // Without a percentage the index may be -1, which is stored as 0.
    summary.setPercentage(chosen.percentage, static_cast<std::int16_t>(std::max(chosen.percentageOf, 0)));
    // The value's type follows its field and operation.
    if (const Status refreshed = summary.refresh(); failed(refreshed))
        ignoreStatus(showError(refreshed, parent));
    // True even when the refresh failed: the choices are already written, and the user has been
    // told.
    return true;
}

} // namespace zentyr::ui
