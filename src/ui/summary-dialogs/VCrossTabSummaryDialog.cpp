/*
 * Edits a cross-tab summary whose percentage is a share of a row group's or a column group's
 * total. The dialog holds both lists of group names and a flag for the one in use, and refills the
 * percentage-of entries when Row or Column is clicked. Two runners feed it: one reads and writes
 * plain values, the other reads a summary object and its grid and returns a command. Both ask
 * `percentageMode` after OK, because the choices hold only whether there is a percentage, not its
 * direction.
 */
#include "ui/summary-dialogs/VCrossTabSummaryDialog.h"

#include "designer/commands/groups/RDChangeSummaryCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/grid/GridMessages.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/dialogs/ControlState.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/VChartSummaryDialog.h"
#include "ui/summary-dialogs/VEditSummaryDialog.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

/// The percentage's place in the lists: the grand total 0, the groups from 1.
int locationAfter(const std::vector<std::wstring>& groups)
{
    // Two groups give 3: the indexes 0 for the grand total, 1 for the outer and 2 for the inner
    // group all lie below it.
    return static_cast<int>(groups.size()) + 1;
}

/// The names of the fields of a direction's groups, outermost first; the grand total's group has none.
template <typename GroupAt>
std::vector<std::wstring> groupNames(std::size_t count, GroupAt groupAt)
{
    std::vector<std::wstring> names;
    for (std::size_t at = 0; at < count; ++at) {
        const auto* group = static_cast<const RDGridGroup*>(groupAt(at));
        const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
        // A missing group, condition or field is skipped instead of leaving an empty name, so the
        // names close up and number from 1 without gaps.
        if (const RDFieldDefinition* field = condition ? condition->getConditionField() : nullptr)
            names.push_back(field->getDisplayName());
    }
    return names;
}

} // namespace

// `m_row` is false only for a share of a row, so a summary without a percentage starts on the row
// groups. The flag and both lists must be set before the body, which calls `chosenGroups`.
VCrossTabSummaryDialog::VCrossTabSummaryDialog(HWND parent, RDReportDefinition& report, const SummaryChoices& initial,
                                               CrossTabPercentage mode, std::vector<std::wstring> rowGroups,
                                               std::vector<std::wstring> columnGroups)
    : VSummaryDialogBase(parent, report, initial.summarized, editSummaryTemplate),
      m_row(mode != CrossTabPercentage::shareOfRow),
      m_rowGroups(std::move(rowGroups)),
      m_columnGroups(std::move(columnGroups))
{
    SummaryChoices choices = initial;
    choices.percentage = mode != CrossTabPercentage::none;
    choices.location = locationAfter(chosenGroups());
    // Keeps a stored index within the chosen list: 3 with two groups becomes 2, the innermost.
    // Without a percentage the index is -1.
    choices.percentageOf = choices.percentage ? std::min(initial.percentageOf, choices.location - 1) : -1;
    choices.acrossHierarchy = false;
    setChoices(choices);
}

// The reverse of the constructor's choice of `m_row`, so a mode passed in comes back unchanged if
// the user touches neither the direction nor the percentage.
CrossTabPercentage VCrossTabSummaryDialog::percentageMode() const
{
    if (!choices().percentage)
        return CrossTabPercentage::none;
    // A share of a row group's total runs down the columns.
    return m_row ? CrossTabPercentage::shareOfColumn : CrossTabPercentage::shareOfRow;
}

BOOL VCrossTabSummaryDialog::onInitDialog()
{
    const BOOL focus = VSummaryDialogBase::onInitDialog();
    HWND dialog = handle();
    show(dialog, summaryAcrossHierarchy, false);
    for (const int id : {summaryRow, summaryColumn, summaryFromLabel})
        show(dialog, id, true);
    // The two ids must stay neighbours, because the call clears the buttons from the first id to
    // the last before it checks one.
    CheckRadioButton(dialog, summaryRow, summaryColumn, m_row ? summaryRow : summaryColumn);
    enableDirection();
    return focus;
}

// The direction means something only for a percentage, so its controls follow that check box. It
// reads the box itself and so must run after the box has its new state.
void VCrossTabSummaryDialog::enableDirection()
{
    const bool percentage = isChecked(handle(), summaryPercentage);
    for (const int id : {summaryRow, summaryColumn, summaryFromLabel})
        enable(handle(), id, percentage);
}

void VCrossTabSummaryDialog::addGroupPercentageEntries(const std::wstring& summaryText)
{
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    const std::vector<std::wstring>& groups = chosenGroups();
    for (std::size_t at = 0; at < groups.size(); ++at) {
        const std::wstring text = groups[at] + L": " + summaryText;
        const int item = ComboBox_AddString(combo, text.c_str());
        // The group at position 0 gets index 1, because 0 belongs to the total that
        // `addTotalPercentageEntry` adds.
        ComboBox_SetItemData(combo, item, static_cast<LPARAM>(at + 1));
    }
}

void VCrossTabSummaryDialog::addTotalPercentageEntry(const std::wstring& summaryText)
{
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    const std::wstring text = loadString(GridText::total) + L": " + summaryText;
    // Inserted at position 0, so the total heads the list whether or not the groups are already in
    // it.
    const int item = ComboBox_InsertString(combo, 0, text.c_str());
    ComboBox_SetItemData(combo, item, 0);
}

void VCrossTabSummaryDialog::onControlChanged(int id, int code)
{
    if ((id == summaryRow || id == summaryColumn) && code == BN_CLICKED) {
        m_row = isChecked(handle(), summaryRow);
        SummaryChoices& chosen = editableChoices();
        // An index into the old list says nothing about the new one, so the choice moves to the
        // last, innermost group: with two groups the location is 3 and the index 2. With no groups
        // they are 1 and 0, the grand total.
        chosen.location = locationAfter(chosenGroups());
        chosen.percentageOf = chosen.location - 1;
        updatePercentageControls();
        return;
    }
    // The base handles the click first, so `enableDirection` sees the check box as the base left
    // it.
    VSummaryDialogBase::onControlChanged(id, code);
    if (id == summaryPercentage && code == BN_CLICKED)
        enableDirection();
}

bool VCrossTabSummaryDialog::offersField(const RDFieldDefinition& field) const
{
    // A cross-tab totals the records as a chart does.
    return isChartSummarizable(field);
}

bool runCrossTabSummaryDialog(HWND parent, RDReportDefinition& report, CrossTabSummaryValues& values,
                              std::vector<std::wstring> rowGroups, std::vector<std::wstring> columnGroups)
{
    // The percentage flag is left out because the constructor derives it from the mode.
    const SummaryChoices initial{.summarized = values.field,
                                 .operation = values.operation,
                                 .secondField = values.secondField,
                                 .parameter = values.parameter,
                                 .percentageOf = values.percentageOf};
    VCrossTabSummaryDialog dialog(parent, report, initial, values.percentage, std::move(rowGroups),
                                  std::move(columnGroups));
    if (failed(modalAnswer(dialog.doModal())))
        return false;
    const SummaryChoices& chosen = dialog.choices();
    values.field = chosen.summarized;
    values.operation = chosen.operation;
    values.parameter = static_cast<std::uint16_t>(chosen.parameter);
    values.secondField = chosen.secondField;
    values.percentage = dialog.percentageMode();
    // Stored as unsigned, so -1 must not reach the cast: it would become 65535.
    values.percentageOf = static_cast<std::uint16_t>(chosen.percentage ? std::max(chosen.percentageOf, 0) : 0);
    return true;
}

std::unique_ptr<CSCommand> runCrossTabObjectSummaryDialog(HWND parent, RDReportDocument& document,
                                                          RDReportObject& object)
{
    RDReportDefinition* report = document.getReportDefinition();
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(object.getFieldDefinition());
    const auto* grid = dynamic_cast<const RDGridObject*>(object.getContainingObject());
    // A cast of a null pointer gives null, so an object without a field or a container ends here
    // as well.
    if (!report || !summary || !grid) {
        ignoreStatus(reportError(Status::notSupported));
        return nullptr;
    }
    SummaryChoices initial = summaryChoicesOf(*summary);
    // `summaryChoicesOf` gives -1 when the summary's percentage flag is not set. The stored level
    // is put back, and the constructor drops it again if the cross-tab's own mode is none.
    initial.percentageOf = summary->getPercentageLevel();
    VCrossTabSummaryDialog dialog(
        parent, *report, initial, summary->getCrossTabPercentage(),
        groupNames(grid->getRowCount(), [&](std::size_t at) { return grid->getRow(at); }),
        groupNames(grid->getColumnCount(), [&](std::size_t at) { return grid->getColumn(at); }));
    if (failed(modalAnswer(dialog.doModal())))
        return nullptr;
    SummaryChoices chosen = dialog.choices();
    if (!chosen.percentage)
        chosen.percentageOf = 0;
    return makeChangeSummaryCommand(document, object, chosen, dialog.percentageMode());
}

} // namespace zentyr::ui
