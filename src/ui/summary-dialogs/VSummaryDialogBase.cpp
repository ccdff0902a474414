/*
 * Runs the controls that the summary dialogs have in common and keeps their state in m_choices.
 * Initialisation gathers the fields and places of totals, fills the combo boxes and then lets the
 * field handler set up everything that depends on it. Changes flow one way: the field decides the
 * operations offered, the operation decides the extra argument, and field, operation and location
 * together decide whether a percentage is possible. Control notifications arrive through
 * handleMessage and the virtual onControlChanged, where a derived dialog can take them first. The
 * two check boxes, the typed parameter and the total chosen for a percentage are read back in
 * doDataExchange.
 */
#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogMessages.h"
#include "ui/summary-dialogs/SummaryOperations.h"

#include <windowsx.h>

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

using Operation = SummaryOperation;

/// "Sum of %1s" and the others stand at this id plus the operation's code.
constexpr unsigned firstSummaryTextId = 22155;
/// The field list shows its heading first; the first field stands below it.
constexpr int firstFieldEntry = 1;

/// Every field of the report that can be summarized, memos included (they are counted), and every column.
constexpr FieldListOptions summarizableFields{.includeMemoAndBlob = true};

// Counts can be a share whatever the field's type, because the result is a number; the other four
// need a numeric field. The remaining operations are never offered as a percentage.
bool isShareOperation(Operation operation, bool numeric)
{
    switch (operation) {
    case Operation::count:
    case Operation::distinctCount: return true;
    case Operation::sum:
    case Operation::average:
    case Operation::maximum:
    case Operation::minimum: return numeric;
    default: return false;
    }
}

int comboData(HWND dialog, int id, int item)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

} // namespace

// The operation's numeric value is the offset into the string table, so enum values and string
// order must stay in step: code 2 reads string 22157. Formula fields appear under their name,
// other fields under their display name.
std::wstring summaryText(SummaryOperation operation, const RDFieldDefinition& field)
{
    const std::wstring name = field.isFormulaFieldBase() ? field.getName() : field.getDisplayName();
    return formatMessageText(static_cast<StringId>(firstSummaryTextId + static_cast<unsigned>(operation)), name);
}

VSummaryDialogBase::VSummaryDialogBase(HWND parent, RDReportDefinition& report, RDFieldDefinition* preset,
                                       unsigned templateId)
    : CSDialog(templateId, parent), m_report(report), m_preset(preset)
{
    m_choices.summarized = preset;
}

bool VSummaryDialogBase::reportHasHierarchicalGroup() const
{
    return std::ranges::any_of(m_report.getGroupAreaPairs(),
                               [](const RDGroupAreaPair* group) { return group->isHierarchical(); });
}

// Numbers outside the report's groups give false, which covers 0 for the grand total and groups
// that are still to be inserted.
bool VSummaryDialogBase::isHierarchicalGroup(int number) const
{
    const std::vector<RDGroupAreaPair*> groups = m_report.getGroupAreaPairs();
    return number >= 1 && number <= static_cast<int>(groups.size()) &&
           groups[static_cast<std::size_t>(number - 1)]->isHierarchical();
}

// Runs once, from onInitDialog, before the combo boxes are filled. m_groups is appended to and not
// cleared first, so a second call would list each group twice.
void VSummaryDialogBase::collectChoices()
{
    for (RDGroupAreaPair* group : m_report.getGroupAreaPairs())
        if (!group->isFooterReadOnly())
            m_groups.push_back(group);
    const RDAreaPair* reportPair = m_report.getReportAreaPair();
    // A report without a report area pair still lists its grand total.
    m_listsGrandTotal = !reportPair || !reportPair->isFooterReadOnly();
    RDFieldManager& manager = *m_report.getFieldManager();
    m_fields.clear();
    addReportFieldItems(manager, m_fields, summarizableFields);
    // A failure to list the database fields is shown to the user, and the dialog goes on with the
    // items gathered so far.
    if (const Status listed = addDatabaseFieldItems(manager, m_fields, summarizableFields, true); failed(listed))
        ignoreStatus(showError(listed, handle()));
    // Items without a field are kept; only fields that the dialog variant refuses are removed.
    std::erase_if(m_fields, [this](const FieldListItem& item) { return item.field && !offersField(*item.field); });
}

// The order matters: the fields are collected, the combo boxes attached and filled, and the preset
// selected before onFieldChanged runs, because that method overwrites m_choices.summarized with
// whatever the combo box has selected.
BOOL VSummaryDialogBase::onInitDialog()
{
    HWND dialog = handle();
    show(dialog, summaryAcrossHierarchy, true);
    for (const int id : {summaryRow, summaryColumn, summaryFromLabel})
        show(dialog, id, false);
    collectChoices();
    RDFieldManager& manager = *m_report.getFieldManager();
    for (auto [combo, id] : {std::pair{&m_fieldCombo, summaryField}, std::pair{&m_secondCombo, summarySecondField}})
        if (const Status bound = combo->subclassItem(dialog, id); failed(bound))
            ignoreStatus(showError(bound, dialog));
    m_fieldCombo.fillFields(manager, ReportFieldsMode::all, m_fields);
    const int preset = m_choices.summarized ? m_fieldCombo.findField(m_choices.summarized->getFormulaForm()) : -1;
    // A preset that is missing from the list gives -1, and the first field is selected in its
    // place. Entry 0 is the heading, so the fallback is entry 1.
    m_fieldCombo.select(preset >= 0 ? preset : firstFieldEntry);
    m_secondCombo.fillFields(manager, ReportFieldsMode::numbersOnly, m_fields);
    const int second = m_choices.secondField ? m_secondCombo.findField(m_choices.secondField->getFormulaForm()) : -1;
    m_secondCombo.select(second >= 0 ? second : firstFieldEntry);
    CSDialog::onInitDialog();
    onFieldChanged();
    applyParameterRule();
    enable(dialog, summaryAcrossHierarchy, false);
    return TRUE;
}

// Serves both directions: the locals start from m_choices, the exchange helpers pass them to or
// from the controls, and the results are stored back.
Status VSummaryDialogBase::doDataExchange(DataExchange& exchange)
{
    int percentage = m_choices.percentage ? BST_CHECKED : BST_UNCHECKED;
    RETURN_IF_ERROR(exchangeCheck(exchange, summaryPercentage, percentage));
    int hierarchy = m_choices.acrossHierarchy ? BST_CHECKED : BST_UNCHECKED;
    RETURN_IF_ERROR(exchangeCheck(exchange, summaryAcrossHierarchy, hierarchy));
    if (exchange.saving()) {
        m_choices.percentage = percentage == BST_CHECKED;
        m_choices.acrossHierarchy = hierarchy == BST_CHECKED;
        const int chosen = comboIndex(handle(), summaryPercentageOf);
        // The item data is the level of the total, and is read only when a percentage is wanted
        // and an entry is selected; otherwise the index becomes -1.
        m_choices.percentageOf =
            m_choices.percentage && chosen >= 0 ? comboData(handle(), summaryPercentageOf, chosen) : -1;
    }
    // Operations without N or P stop here, so a number left in the hidden box cannot fail the
    // range check.
    const SummaryArgument argument = argumentOf(m_choices.operation);
    if (argument != SummaryArgument::n && argument != SummaryArgument::p)
        return Status::ok;
    int parameter = m_choices.parameter;
    RETURN_IF_ERROR(exchangeInt(exchange, summaryParameter, parameter));
    const int least = argument == SummaryArgument::p ? leastP : leastN;
    // The range is checked only when saving. A number outside it fails the exchange before
    // m_choices.parameter is touched, so the earlier value stays.
    if (exchange.saving() && (parameter < least || parameter > mostNOrP))
        return exchange.failWith(enterIntegerBetween, std::array<MessageInsert, 2>{least, mostNOrP});
    m_choices.parameter = parameter;
    return Status::ok;
}

// The operations come before the percentage controls, because filling them may replace the
// operation that the percentage rule looks at.
void VSummaryDialogBase::onFieldChanged()
{
    m_choices.summarized = m_fieldCombo.selectedField();
    fillOperations();
    updatePercentageControls();
}

// Rebuilds the operation list for the field's type and keeps the current operation if it is still
// offered. Without a field the list stays empty and the operation is left as it was.
void VSummaryDialogBase::fillOperations()
{
    HWND dialog = handle();
    HWND combo = GetDlgItem(dialog, summaryOperation);
    ComboBox_ResetContent(combo);
    if (m_choices.summarized) {
        const ValueType type = m_choices.summarized->getValueType();
        const std::span<const SummaryOperationRow> rows = offeredOperations(type);
        // Falls back to the first row offered. An override of offeredOperations must therefore
        // return at least one row, since front() on an empty span is undefined.
        if (std::ranges::find(rows, m_choices.operation, &SummaryOperationRow::operation) == rows.end())
            m_choices.operation = rows.front().operation;
        for (const SummaryOperationRow& row : rows) {
            const int item = ComboBox_AddString(combo, loadString(row.text).c_str());
            ComboBox_SetItemData(combo, item, static_cast<LPARAM>(row.operation));
            if (row.operation == m_choices.operation)
                ComboBox_SetCurSel(combo, item);
        }
    }
    applyParameterRule();
}

void VSummaryDialogBase::onOperationChanged()
{
    HWND dialog = handle();
    const int chosen = comboIndex(dialog, summaryOperation);
    if (chosen < 0)
        return;
    m_choices.operation = static_cast<Operation>(comboData(dialog, summaryOperation, chosen));
    // The old argument is dropped before the new one is set, so that a P does not survive as an N,
    // nor a second field under an operation that takes none.
    m_choices.parameter = 0;
    m_choices.secondField = nullptr;
    switch (argumentOf(m_choices.operation)) {
    case SummaryArgument::secondField: m_choices.secondField = m_secondCombo.selectedField(); break;
    case SummaryArgument::p: m_choices.parameter = defaultP; break;
    case SummaryArgument::n: m_choices.parameter = defaultN; break;
    default: break;
    }
    // Refills the list with the new operation selected and, through applyParameterRule, shows the
    // control for its argument.
    fillOperations();
    updatePercentageControls();
}

// Shows the second field for operations that need one, the number box for N or P, and neither for
// the rest.
void VSummaryDialogBase::applyParameterRule()
{
    HWND dialog = handle();
    const SummaryArgument argument = argumentOf(m_choices.operation);
    const bool second = argument == SummaryArgument::secondField;
    const bool parameter = argument == SummaryArgument::n || argument == SummaryArgument::p;
    show(dialog, summarySecondField, second);
    show(dialog, summaryParameter, parameter);
    if (second && m_choices.secondField) {
        const int entry = m_secondCombo.findField(m_choices.secondField->getFormulaForm());
        if (entry >= 0)
            m_secondCombo.select(entry);
    }
    // Writes the stored parameter over the box's contents. A typed number reaches m_choices only
    // in doDataExchange, so one not yet saved is replaced.
    if (parameter)
        SetDlgItemInt(dialog, summaryParameter, static_cast<UINT>(m_choices.parameter), FALSE);
}

std::span<const SummaryOperationRow> VSummaryDialogBase::offeredOperations(ValueType type) const
{
    return summaryOperationsFor(type);
}

// In a report with a hierarchical group a percentage that is already set may stay, but a new one
// cannot be turned on.
bool VSummaryDialogBase::canShowAsPercentage()
{
    if (reportHasHierarchicalGroup() && !m_choices.percentage)
        return false;
    const bool numeric = m_choices.summarized && m_choices.summarized->isNumericType();
    return isShareOperation(m_choices.operation, numeric);
}

// Brings the controls and m_choices.percentage to the same state. percentageOf is left alone here
// and becomes -1 when the dialog saves.
void VSummaryDialogBase::clearPercentage()
{
    HWND dialog = handle();
    ComboBox_ResetContent(GetDlgItem(dialog, summaryPercentageOf));
    check(dialog, summaryPercentage, false);
    enable(dialog, summaryPercentage, false);
    m_choices.percentage = false;
    enable(dialog, summaryPercentageOf, false);
}

void VSummaryDialogBase::updatePercentageControls()
{
    if (!canShowAsPercentage()) {
        clearPercentage();
        return;
    }
    HWND dialog = handle();
    enable(dialog, summaryPercentage, true);
    fillPercentageOfList();
    // The list of totals can be used only while the percentage box is ticked.
    enable(dialog, summaryPercentageOf, isChecked(dialog, summaryPercentage));
}

void VSummaryDialogBase::onPercentageClicked()
{
    HWND dialog = handle();
    // Stored before canShowAsPercentage is asked, because that rule reads it. With a hierarchical
    // group, unticking the box makes the answer false, so the box is cleared and disabled and
    // cannot be ticked again.
    m_choices.percentage = isChecked(dialog, summaryPercentage);
    enable(dialog, summaryPercentageOf, m_choices.percentage);
    if (!canShowAsPercentage())
        clearPercentage();
}

void VSummaryDialogBase::addGroupPercentageEntries(const std::wstring& summaryText)
{
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    const std::vector<RDGroupAreaPair*> groups = m_report.getGroupAreaPairs();
    // Stops at the report's last group as well as below the location, because the names come from
    // the group objects.
    for (int number = 1; number < m_choices.location && number <= static_cast<int>(groups.size()); ++number) {
        const std::wstring text = groups[static_cast<std::size_t>(number - 1)]->getDisplayName() + L": " + summaryText;
        const int item = ComboBox_AddString(combo, text.c_str());
        ComboBox_SetItemData(combo, item, number);
    }
}

void VSummaryDialogBase::addTotalPercentageEntry(const std::wstring& summaryText)
{
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    const std::wstring text = loadString(SummaryDialogText::grandTotalEntry) + L" " + summaryText;
    // Inserted at the top after the groups, which makes each entry's position equal to its level:
    // 0 for the grand total, 1 for group 1.
    const int item = ComboBox_InsertString(combo, 0, text.c_str());
    ComboBox_SetItemData(combo, item, 0);
}

void VSummaryDialogBase::fillPercentageOfList()
{
    HWND combo = GetDlgItem(handle(), summaryPercentageOf);
    ComboBox_ResetContent(combo);
    if (!m_choices.summarized || !canShowAsPercentage())
        return;
    const std::wstring text = summaryText(m_choices.operation, *m_choices.summarized);
    addGroupPercentageEntries(text);
    addTotalPercentageEntry(text);
    const int location = m_choices.location;
    int chosen = 0;
    // Keeps the stored level if it lies outside the location, and otherwise takes the next level
    // out. At location 3 a stored 1 stays 1, while -1 or 3 gives 2; at location 1 the result is 0,
    // the grand total.
    if (location >= 1)
        chosen =
            m_choices.percentageOf >= 0 && m_choices.percentageOf < location ? m_choices.percentageOf : location - 1;
    // Never selects past the last entry, in case fewer groups were added than the location
    // suggests.
    ComboBox_SetCurSel(combo, std::min(chosen, ComboBox_GetCount(combo) - 1));
}

// The parameter box and the list of totals have no case here, since their values are read when the
// dialog saves.
void VSummaryDialogBase::onControlChanged(int id, int code)
{
    switch (id) {
    case summaryField:
        if (code == CBN_SELCHANGE)
            onFieldChanged();
        break;
    case summaryOperation:
        if (code == CBN_SELCHANGE)
            onOperationChanged();
        break;
    case summarySecondField:
        if (code == CBN_SELCHANGE)
            m_choices.secondField = m_secondCombo.selectedField();
        break;
    case summaryPercentage:
        if (code == BN_CLICKED)
            onPercentageClicked();
        break;
    default: break;
    }
}

bool VSummaryDialogBase::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The callback makes a virtual call, so a derived dialog sees each control notification before
    // this class. Messages not handled here go on to CSDialog.
    if (dispatchControlCommand(message, wParam, lParam, result,
                               [this](int id, int code) { onControlChanged(id, code); }))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
