/*
 * Lets the user choose a field, an operation and a place for a new summary, and turns the answer
 * into a command. runInsertSummary takes the preset field from the request and calls
 * runInsertSummaryDialog, which runs the dialog and copies its choices into a SummaryInsertion.
 * The dialog adds the location list and Insert Group to what its base class handles. It works out
 * the location from the list position on a location change, on a percentage check and at OK, and
 * the hierarchy and percentage options follow from it.
 */
#include "ui/summary-dialogs/VInsertSummaryDialog.h"

#include "designer/commands/groups/SummaryInsertCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/KindMessages.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/lists/VReportFieldsComboBox.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/VGroupOptionsSheet.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogMessages.h"

#include <windowsx.h>

namespace zentyr::ui {

VInsertSummaryDialog::VInsertSummaryDialog(HWND parent, RDReportDefinition& report, RDFieldDefinition* preset)
    : VSummaryDialogBase(parent, report, preset, insertSummaryTemplate)
{}

BOOL VInsertSummaryDialog::onInitDialog()
{
    // The base class fills listedGroups() and listsGrandTotal(), so it has to run before the
    // location list is built.
    const BOOL focus = VSummaryDialogBase::onInitDialog();
    HWND combo = GetDlgItem(handle(), summaryLocation);
    ComboBox_ResetContent(combo);
    const std::vector<ReportGroupEntry> captions = collectReportGroups(report());
    const std::vector<RDGroupAreaPair*> all = report().getGroupAreaPairs();
    // Captions and groups are matched by index, so the loop stops at the shorter list. The item
    // data counts over all groups: with group 2 of three left out, the entries carry 1 and 3.
    for (std::size_t at = 0; at < all.size() && at < captions.size(); ++at) {
        if (std::ranges::find(listedGroups(), all[at]) == listedGroups().end())
            continue;
        const int item = ComboBox_AddString(combo, captions[at].caption.c_str());
        ComboBox_SetItemData(combo, item, static_cast<LPARAM>(at + 1));
    }
    if (listsGrandTotal()) {
        // Goes in at the top after the groups are added, because resolveLocation takes position 0
        // as the grand total when it is listed.
        const int item = ComboBox_InsertString(combo, 0, loadString(SummaryDialogText::grandTotalLocation).c_str());
        ComboBox_SetItemData(combo, item, 0);
    }
    ComboBox_SetCurSel(combo, 0);
    // Selecting an entry from code sends no CBN_SELCHANGE, so the handler is called by hand.
    onLocationChanged();
    enable(handle(), summaryAcrossHierarchy, false);
    return focus;
}

// Walks the groups by number and moves the location on by one for each left-out group at or before
// it, until it meets a listed one. With the grand total listed and group 2 of 3 left out, position
// 2 starts as 2, becomes 3 at group 2 and stops at group 3. Position 3 becomes 4, the number of
// the first pending group. The entries must therefore stand in group order.
int VInsertSummaryDialog::resolveLocation(int position) const
{
    int location = position;
    // Without the grand total, position 0 is already a group, so the count starts at 1.
    if (!listsGrandTotal())
        ++location;
    const std::vector<RDGroupAreaPair*> all = report().getGroupAreaPairs();
    for (int number = 1; number <= static_cast<int>(all.size()); ++number) {
        const bool listed =
            std::ranges::find(listedGroups(), all[static_cast<std::size_t>(number - 1)]) != listedGroups().end();
        if (listed && number == location)
            break;
        if (!listed && number <= location)
            ++location;
    }
    return location;
}

void VInsertSummaryDialog::onLocationChanged()
{
    HWND dialog = handle();
    SummaryChoices& chosen = editableChoices();
    // No selection counts as the first entry.
    chosen.location = resolveLocation(std::max(comboIndex(dialog, summaryLocation), 0));
    const bool hierarchical = chosen.location >= 1 && isHierarchicalGroup(chosen.location);
    enable(dialog, summaryAcrossHierarchy, hierarchical);
    // Both the stored choice and the box are cleared, so a tick made for a hierarchical group does
    // not carry over to another location.
    if (!hierarchical) {
        chosen.acrossHierarchy = false;
        check(dialog, summaryAcrossHierarchy, false);
    }
    updatePercentageControls();
}

// Refreshes the stored location first, because the base class goes on to fill the list of totals
// from it. Location 0 gives false: the grand total has no larger total to be a share of.
bool VInsertSummaryDialog::canShowAsPercentage()
{
    editableChoices().location = resolveLocation(std::max(comboIndex(handle(), summaryLocation), 0));
    return choices().location != 0 && VSummaryDialogBase::canShowAsPercentage();
}

// Offers the groups outside the chosen one: location 3 gives groups 1 and 2. The caption is made
// from the number alone, since a pending group has no area pair in the report to take a name from.
void VInsertSummaryDialog::addGroupPercentageEntries(const std::wstring& summaryText)
{
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    for (int number = 1; number < choices().location; ++number) {
        const std::wstring text = formatMessageText(AreaText::groupCaption, number) + L": " + summaryText;
        const int item = ComboBox_AddString(combo, text.c_str());
        ComboBox_SetItemData(combo, item, number);
    }
}

void VInsertSummaryDialog::onControlChanged(int id, int code)
{
    if (id == summaryLocation && code == CBN_SELCHANGE) {
        onLocationChanged();
        return;
    }
    if (id == summaryInsertGroup && code == BN_CLICKED) {
        onInsertGroup();
        return;
    }
    VSummaryDialogBase::onControlChanged(id, code);
}

// Numbers the new group after the existing and pending ones: with three groups in the report and
// one pending, it becomes 5. It is then selected as the location.
void VInsertSummaryDialog::onInsertGroup()
{
    auto options = std::make_unique<RDGroupOptions>();
    GroupValues values;
    // A sheet that fails or is left without a condition field adds nothing.
    if (failed(runInsertGroupSheet(handle(), *options, report(), values.repeatHeader, values.keepTogether, true)) ||
        !options->getConditionField())
        return;
    // The new group comes after the report's groups and those asked for before it.
    const int number = static_cast<int>(report().getGroupAreaPairs().size() + m_pendingGroups.size()) + 1;
    const std::wstring text =
        formatMessageText(FieldText::groupName, number) + L": " + options->getConditionField()->getName();
    HWND combo = GetDlgItem(handle(), summaryLocation);
    const int item = ComboBox_AddString(combo, text.c_str());
    ComboBox_SetItemData(combo, item, number);
    // The two vectors grow together, so that one index means the same group in both when the
    // command receives them.
    m_pendingGroups.push_back(std::move(options));
    m_pendingValues.push_back(values);
    ComboBox_SetCurSel(combo, item);
    onLocationChanged();
}

void VInsertSummaryDialog::onOK()
{
    editableChoices().location = resolveLocation(std::max(comboIndex(handle(), summaryLocation), 0));
    VSummaryDialogBase::onOK();
}

// Gives null when the document has no report, when the dialog does not succeed and when no field
// is chosen.
std::unique_ptr<CSCommand> runInsertSummaryDialog(HWND parent, RDReportDocument& document, RDFieldDefinition* preset)
{
    RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return nullptr;
    VInsertSummaryDialog dialog(parent, *report, preset);
    if (failed(modalAnswer(dialog.doModal())))
        return nullptr;
    const SummaryChoices& chosen = dialog.choices();
    if (!chosen.summarized)
        return nullptr;
    // percentageOf is -1 without a percentage and is raised to 0 here; asPercentage tells that
    // case from a share of the grand total.
    const SummaryInsertion insertion{
        .groupNumber = static_cast<std::uint32_t>(chosen.location),
        .summarizedField = chosen.summarized,
        .operation = chosen.operation,
        .secondField = chosen.secondField,
        .operationParameter = static_cast<std::uint16_t>(chosen.parameter),
        .percentOfGroup = static_cast<std::int16_t>(std::max(chosen.percentageOf, 0)),
        .asPercentage = chosen.percentage,
        .acrossHierarchy = chosen.acrossHierarchy,
    };
    std::vector<const RDGroupOptions*> newGroups;
    // These pointers are borrowed: the dialog owns the options and is destroyed when this function
    // returns.
    for (const auto& options : dialog.pendingGroups())
        newGroups.push_back(options.get());
    return std::make_unique<RDInsertSummaryGroupCommand>(document, insertion, newGroups, dialog.pendingGroupValues());
}

Status runInsertSummary(DesignerDialogRequest& request)
{
    RDFieldDefinition* preset = request.object ? request.object->getFieldDefinition() : nullptr;
    request.command = runInsertSummaryDialog(request.owner, request.document, preset);
    return request.command ? Status::ok : Status::userCancelled;
}

} // namespace zentyr::ui
