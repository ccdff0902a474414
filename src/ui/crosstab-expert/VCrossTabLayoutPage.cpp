/*
 * Edits the groups, totals and grid options of a cross-tab description on a wizard page. fill
 * copies the groups into two list boxes and into two flag vectors that run parallel to them; the
 * handlers change these working copies, and commit writes them back. Grid lines are the exception:
 * onFormatGridLines changes the description at once and notes it in m_customized. The code keeps a
 * selection in one list at a time, and selected() turns it into the list, flags and index that the
 * handlers work on.
 */
#include "ui/crosstab-expert/VCrossTabLayoutPage.h"

#include "fields/RDFieldDefinition.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"
#include "ui/crosstab-expert/CrossTabExpertMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/grid-format/GridStyles.h"
#include "ui/grid-format/VFormatGridLinesDialog.h"

#include <cstdlib>

namespace zentyr::ui {
namespace {

/// The largest indent of the row labels: sixteen inches.
constexpr std::int32_t mostRowLabelIndent = 23040;

/// The check boxes and the options that they show.
struct OptionBox
{
    int id;
    bool CrossTabDescriptionOptions::* option;
};
// loadOptions shows these rows and commit stores them, so a box added here works in both
// directions. The orientation is not among them, because two buttons share its one value.
constexpr OptionBox optionBoxes[] = {
    {crossTabLayoutKeepColumns, &CrossTabDescriptionOptions::keepColumnsTogether},
    {crossTabLayoutRepeatRowLabels, &CrossTabDescriptionOptions::repeatRowLabels},
    {crossTabLayoutCellMargins, &CrossTabDescriptionOptions::showCellMargins},
    {crossTabLayoutIndent, &CrossTabDescriptionOptions::indentRowLabels},
    {crossTabLayoutRowTotalsOnLeft, &CrossTabDescriptionOptions::rowTotalsOnLeft},
    {crossTabLayoutSuppressEmptyRows, &CrossTabDescriptionOptions::suppressEmptyRows},
    {crossTabLayoutSuppressEmptyColumns, &CrossTabDescriptionOptions::suppressEmptyColumns},
    {crossTabLayoutColumnTotalsOnTop, &CrossTabDescriptionOptions::columnTotalsOnTop},
    {crossTabLayoutSuppressRowTotals, &CrossTabDescriptionOptions::suppressRowGrandTotals},
    {crossTabLayoutSuppressColumnTotals, &CrossTabDescriptionOptions::suppressColumnGrandTotals},
    {crossTabLayoutShowLabels, &CrossTabDescriptionOptions::showLabels},
};

/// The grand-total kinds of line, each drawn like the kind beside it where the dialog's choice says so.
constexpr std::pair<GridLineKind, GridLineKind> grandTotalKinds[] = {
    {GridLineKind::grandTotalCellVertical, GridLineKind::cellVertical},
    {GridLineKind::grandTotalColumnLabelVertical, GridLineKind::columnLabelVertical},
    {GridLineKind::grandTotalCellHorizontal, GridLineKind::cellHorizontal},
    {GridLineKind::grandTotalRowLabelHorizontal, GridLineKind::rowLabelHorizontal},
};

// LB_ERR, which is -1, when nothing is selected; selected() therefore tests for zero or more.
int selectionOf(const VGridGroupListBox& list)
{
    return static_cast<int>(SendMessageW(list.handle(), LB_GETCURSEL, 0, 0));
}

// Counts the grand total too, which fillList adds as the last entry.
int countOf(const VGridGroupListBox& list)
{
    return static_cast<int>(SendMessageW(list.handle(), LB_GETCOUNT, 0, 0));
}

} // namespace

VCrossTabLayoutPage::VCrossTabLayoutPage(HWND sheet)
    : VWizardPageDialog(crossTabLayoutTemplate, sheet, keptByOwner), m_sheet(sheet)
{}

VCrossTabLayoutPage::~VCrossTabLayoutPage() = default;

BOOL VCrossTabLayoutPage::onInitDialog()
{
    VWizardPageDialog::onInitDialog();
    HWND page = handle();
    // A control that already has its window is not subclassed a second time.
    if (!m_colour.handle())
        ignoreStatus(m_colour.subclassItem(page, crossTabLayoutColour));
    ignoreStatus(m_rows.subclass(GetDlgItem(page, crossTabLayoutRows)));
    ignoreStatus(m_columns.subclass(GetDlgItem(page, crossTabLayoutColumns)));
    // False moves data from the program to the controls, as in loadOptions; commit passes true to
    // read them.
    DataExchange units(*this, false);
    ignoreStatus(ddxMeasurementUnitsLabel(units, crossTabLayoutIndentUnit));
    // Has to follow the subclassing, since it fills the lists through their handles.
    fill();
    // Until this is set, handleMessage ignores the alias edit's loss of focus.
    m_active = true;
    SetFocus(m_columns.handle());
    // FALSE tells the dialog manager that the focus has been set here; with TRUE it would move it
    // to its own default control.
    return FALSE;
}

void VCrossTabLayoutPage::onCancel()
{
    // Cancelling the page cancels the whole sheet. The command is posted, not sent, so this
    // handler has returned before the sheet acts on it.
    PostMessageW(m_sheet, WM_COMMAND, IDCANCEL, 0);
}

// Fills one list and its flags entry for entry: the groups in their order, then the grand total.
// Two groups give entries 0 and 1 with the grand total at 2, and three flags.
void VCrossTabLayoutPage::fillList(VGridGroupListBox& list, std::vector<Flags>& flags, bool rows)
{
    list.deleteAllItems();
    flags.clear();
    const CrossTabDescriptionOptions& options = m_description->options();
    for (const auto& group : rows ? m_description->rowGroups() : m_description->columnGroups()) {
        const RDFieldDefinition* field = group->groupOptions.getConditionField();
        // Stops instead of skipping, so that entry n is still group n when commit stores the
        // entries by position.
        if (!field)
            break;
        list.addItem({field->getDisplayName(), static_cast<COLORREF>(group->colour), group->alias});
        flags.push_back({group->groupOptions.suppressesSubtotalInGrid(), group->groupOptions.suppressesLabelInGrid()});
    }
    const std::wstring grandTotal = loadString(CrossTabExpertText::grandTotal);
    // The grand total's alias is its own caption, which makes that text count as taken when
    // validateAlias checks another entry.
    list.addItem({grandTotal,
                  static_cast<COLORREF>(rows ? options.rowGrandTotalColour : options.columnGrandTotalColour),
                  grandTotal});
    // The grand total has nothing to suppress, but needs its place so that the flags can be
    // indexed like the list.
    flags.push_back({});
}

void VCrossTabLayoutPage::fill()
{
    // Does nothing until there are both a description and a window.
    if (!m_description || !handle())
        return;
    fillList(m_rows, m_rowFlags, true);
    fillList(m_columns, m_columnFlags, false);
    // Starts on the outermost column group with no row selected. LB_SETCURSEL sends no
    // LBN_SELCHANGE, so the group controls have to be updated by hand.
    SendMessageW(m_columns.handle(), LB_SETCURSEL, 0, 0);
    SendMessageW(m_rows.handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Reads the indent check box only for a selected row, so it may run before loadOptions sets
    // that box.
    updateGroupControls();
    loadOptions();
}

void VCrossTabLayoutPage::loadOptions()
{
    HWND page = handle();
    const CrossTabDescriptionOptions& options = m_description->options();
    for (const OptionBox& box : optionBoxes)
        check(page, box.id, options.*box.option);
    CheckDlgButton(page, crossTabLayoutVertical,
                   options.orientation == SummaryOrientation::vertical ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, crossTabLayoutHorizontal,
                   options.orientation == SummaryOrientation::horizontal ? BST_CHECKED : BST_UNCHECKED);
    // With a single summary there is nothing to place beside or below another, so the choice is
    // shown but cannot be changed.
    const bool severalSummaries = m_description->summarizedFields().size() > 1;
    enable(page, crossTabLayoutVertical, severalSummaries);
    enable(page, crossTabLayoutHorizontal, severalSummaries);
    std::int32_t indent = options.rowLabelIndent;
    DataExchange exchange(*this, false);
    ignoreStatus(ddxMeasurement(exchange, crossTabLayoutIndentEdit, indent));
    // Comes last because it reads the check boxes set above.
    enableDependents();
}

// Changes only what can be used: a disabled box keeps its check mark and the edit its text, and
// commit reads them all the same.
void VCrossTabLayoutPage::enableDependents()
{
    HWND page = handle();
    enable(page, crossTabLayoutRepeatRowLabels, isChecked(page, crossTabLayoutKeepColumns));
    const bool indent = isChecked(page, crossTabLayoutIndent);
    enable(page, crossTabLayoutIndentEdit, indent);
    enable(page, crossTabLayoutIndentUnit, indent);
}

// Looks at the rows first, so a row selection wins if both lists had one. The list stays null when
// neither has.
VCrossTabLayoutPage::Selection VCrossTabLayoutPage::selected()
{
    Selection selection;
    if (const int row = selectionOf(m_rows); row >= 0)
        selection = {&m_rows, &m_rowFlags, row, true};
    else if (const int column = selectionOf(m_columns); column >= 0)
        selection = {&m_columns, &m_columnFlags, column, false};
    if (selection.list) {
        // With four entries, index 3 is the grand total and index 2 the innermost group. With the
        // grand total alone, the count is 1 and no index can match the innermost.
        const int count = countOf(*selection.list);
        selection.isGrandTotal = selection.index == count - 1;
        selection.isInnermost = selection.index == count - 2;
    }
    return selection;
}

void VCrossTabLayoutPage::updateGroupControls()
{
    HWND page = handle();
    const Selection chosen = selected();
    if (chosen.list) {
        const COLORREF colour = chosen.list->getItemColour(chosen.index);
        // The picker has its own value for no colour, so the list's is translated unless the
        // picker is choosing a text colour.
        if (m_colour.m_selectionMode == PickerSelection::textColour)
            m_colour.setTextColour(colour);
        else
            m_colour.setColour(colour == noGroupColour ? noPickerColour : colour);
        setItemText(page, crossTabLayoutAlias, chosen.list->getItemAlias(chosen.index));
    } else {
        setItemText(page, crossTabLayoutAlias, L"");
    }
    // No selection counts as nothing suppressed.
    const Flags flags = chosen.list ? (*chosen.flags)[static_cast<std::size_t>(chosen.index)] : Flags{};
    check(page, crossTabLayoutSuppressSubtotal, flags.suppressSubtotal);
    check(page, crossTabLayoutSuppressLabel, flags.suppressLabel);
    // The grand total and the innermost group have no subtotal to suppress. Only the boxes are
    // cleared here; the stored flags stay as they are.
    if (!chosen.list || chosen.isGrandTotal || chosen.isInnermost) {
        check(page, crossTabLayoutSuppressSubtotal, false);
        check(page, crossTabLayoutSuppressLabel, false);
        enable(page, crossTabLayoutSuppressSubtotal, false);
        enable(page, crossTabLayoutSuppressLabel, false);
    } else {
        enable(page, crossTabLayoutSuppressSubtotal, true);
        // An indented row group without its subtotal has no label of its own either.
        if (chosen.row && isChecked(page, crossTabLayoutIndent) && flags.suppressSubtotal) {
            check(page, crossTabLayoutSuppressLabel, true);
            enable(page, crossTabLayoutSuppressLabel, false);
        } else {
            // A label can be suppressed only together with its subtotal.
            enable(page, crossTabLayoutSuppressLabel, flags.suppressSubtotal);
        }
    }
    // The grand total's caption comes from the string table and cannot be edited.
    enable(page, crossTabLayoutAlias, chosen.list && !chosen.isGrandTotal);
}

// Clears the other list's selection. Without this a row left selected would hide a click among the
// columns, because selected() asks the rows first.
void VCrossTabLayoutPage::onSelectionChanged(bool rows)
{
    VGridGroupListBox& other = rows ? m_columns : m_rows;
    SendMessageW(other.handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    updateGroupControls();
}

void VCrossTabLayoutPage::onSuppressSubtotal()
{
    HWND page = handle();
    const bool suppress = isChecked(page, crossTabLayoutSuppressSubtotal);
    const Selection chosen = selected();
    // With no entry to store the flag in, only the label box follows.
    if (!chosen.list) {
        enable(page, crossTabLayoutSuppressLabel, suppress);
        return;
    }
    Flags& flags = (*chosen.flags)[static_cast<std::size_t>(chosen.index)];
    flags.suppressSubtotal = suppress;
    if (suppress) {
        // For rows under indented labels the label goes with the subtotal: its flag is set and its
        // box locked. For a column, or without indenting, the label stays a free choice.
        const bool locked = chosen.row && isChecked(page, crossTabLayoutIndent);
        if (locked) {
            flags.suppressLabel = true;
            check(page, crossTabLayoutSuppressLabel, true);
        }
        enable(page, crossTabLayoutSuppressLabel, !locked);
    } else {
        // Bringing the subtotal back also brings back the label, so an earlier choice to suppress
        // the label is lost.
        flags.suppressLabel = false;
        check(page, crossTabLayoutSuppressLabel, false);
        enable(page, crossTabLayoutSuppressLabel, false);
    }
}

// The reverse of the translation in updateGroupControls: the picker's value for no colour becomes
// the list's. A colour chosen with no entry selected is dropped.
void VCrossTabLayoutPage::onColourChosen(COLORREF colour)
{
    const Selection chosen = selected();
    if (chosen.list)
        chosen.list->setItemColour(chosen.index, colour == noPickerColour ? noGroupColour : colour);
}

// Works on the description itself, not on a working copy, once the dialog is closed with OK; any
// other answer changes nothing.
void VCrossTabLayoutPage::onFormatGridLines()
{
    CrossTabDescriptionOptions& options = m_description->options();
    VFormatGridLinesDialog dialog(options.gridLines, options.showGridLines, handle());
    if (dialog.doModal() != IDOK)
        return;
    // Copies, because the lines and the switch are overwritten below and compared with these at
    // the end.
    const RDGridLines before = options.gridLines;
    const bool shownBefore = options.showGridLines;
    options.gridLines = dialog.lines();
    m_description->setShowGridLines(dialog.showGrid(), -1);
    // The position in grandTotalKinds is also the position in the dialog's answers, so both must
    // keep the same order. At 0 the grand total's vertical cell line takes the format of the
    // ordinary vertical cell line, and answer 0 decides whether it is drawn.
    for (std::size_t at = 0; at < std::size(grandTotalKinds); ++at) {
        const auto [grandTotal, like] = grandTotalKinds[at];
        options.gridLines.setLineFormat(grandTotal, options.gridLines.getLine(like));
        options.gridLines.setLineDrawn(grandTotal, dialog.grandTotalsOnly()[at]);
    }
    // Grid lines shown or hidden here are a change of the grid lines as much as their formats are.
    if (!(options.gridLines == before) || options.showGridLines != shownBefore)
        m_customized = true;
}

bool VCrossTabLayoutPage::validateAlias()
{
    // Without a window there is no edit to check.
    if (!handle())
        return true;
    HWND page = handle();
    const bool validating = m_validateAlias;
    // The message box below takes the focus, and the EN_KILLFOCUS this can cause would start a
    // second check inside this one. Each way out restores the former value.
    m_validateAlias = false;
    const std::wstring alias = itemText(page, crossTabLayoutAlias);
    bool valid = true;
    if (alias.empty()) {
        showMessageBox(page, formatMessageText(CrossTabExpertText::emptyAlias), {}, MB_OK | MB_ICONEXCLAMATION);
        valid = false;
    }
    const Selection chosen = selected();
    if (!chosen.list) {
        m_validateAlias = validating;
        return true;
    }
    // A group may keep its own alias; any other one's is refused, the grand totals' too.
    if (valid && alias != chosen.list->getItemAlias(chosen.index) &&
        (m_rows.isAliasInUse(alias) || m_columns.isAliasInUse(alias)))
        valid = false;
    if (valid) {
        // Goes into the list at once, so the next check for aliases in use already sees it; the
        // description gets it in commit.
        chosen.list->setItemAlias(chosen.index, alias);
    } else {
        // Returns to the refused entry and puts the focus back in the edit. Setting the selection
        // by message sends no notification, so the group controls are not refilled here and the
        // refused text stays to be corrected.
        VGridGroupListBox& other = chosen.row ? m_columns : m_rows;
        SendMessageW(other.handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessageW(chosen.list->handle(), LB_SETCURSEL, static_cast<WPARAM>(chosen.index), 0);
        SetFocus(GetDlgItem(page, crossTabLayoutAlias));
    }
    m_validateAlias = validating;
    return valid;
}

// Stores the page in the description. False only when the indent cannot be read or is out of
// range; with nothing to store, the answer is true.
bool VCrossTabLayoutPage::commit(GridStyle& styleChoice)
{
    if (!m_description || !handle())
        return true;
    HWND page = handle();
    // Read and checked before anything is written, so a refused indent leaves the description as
    // it was.
    std::int32_t indent = m_description->options().rowLabelIndent;
    {
        DataExchange exchange(*this, true);
        if (failed(ddxMeasurement(exchange, crossTabLayoutIndentEdit, indent)) ||
            failed(ddvMeasurement(exchange, indent, 0, mostRowLabelIndent)))
            return false;
    }
    // The state to compare with after the options have been changed in place. What
    // onFormatGridLines changed is already in this copy, so it takes m_customized to report it.
    const VCrossTabDescription before(*m_description);
    CrossTabDescriptionOptions& options = m_description->options();
    // Writes one list back to its groups. With three entries, 0 and 1 go to the groups, 1 being
    // the innermost since 1 + 2 is 3, and entry 2 gives the grand total's colour.
    const auto store = [](VCrossTabDescription::Groups& groups, const VGridGroupListBox& list,
                          const std::vector<Flags>& flags, std::int32_t& grandTotalColour) {
        const int entries = countOf(list);
        // Leaves out the last entry, the grand total, and never goes beyond the groups there are.
        for (int at = 0; at + 1 < entries && at < static_cast<int>(groups.size()); ++at) {
            VCrossTabGroupDescription& group = *groups[static_cast<std::size_t>(at)];
            group.colour = static_cast<std::int32_t>(list.getItemColour(at));
            group.alias = list.getItemAlias(at);
            // The innermost group has no subtotal of its own to leave out.
            const bool innermost = at + 2 == entries;
            const Flags& flag = flags[static_cast<std::size_t>(at)];
            group.groupOptions.setSuppressSubtotalInGrid(!innermost && flag.suppressSubtotal);
            group.groupOptions.setSuppressLabelInGrid(!innermost && flag.suppressLabel);
        }
        // An empty list, or a count that failed with LB_ERR, leaves the grand total's colour
        // alone.
        if (entries > 0)
            grandTotalColour = static_cast<std::int32_t>(list.getItemColour(entries - 1));
    };
    store(m_description->rowGroups(), m_rows, m_rowFlags, options.rowGrandTotalColour);
    store(m_description->columnGroups(), m_columns, m_columnFlags, options.columnGrandTotalColour);
    for (const OptionBox& box : optionBoxes)
        options.*box.option = isChecked(page, box.id);
    options.rowLabelIndent = indent;
    // Vertical also when neither button is checked.
    options.orientation =
        isChecked(page, crossTabLayoutHorizontal) ? SummaryOrientation::horizontal : SummaryOrientation::vertical;

    const CrossTabDescriptionOptions& old = before.options();
    // Compares only the groups that both have; a different number of groups is tested separately.
    const auto coloursDiffer = [](const VCrossTabDescription::Groups& a, const VCrossTabDescription::Groups& b) {
        for (std::size_t at = 0; at < a.size() && at < b.size(); ++at)
            if (a[at]->colour != b[at]->colour)
                return true;
        return false;
    };
    // Only these differences make the style a custom one. Aliases, suppressions, orientation and
    // the options for keeping columns, repeating row labels and showing labels are stored without
    // touching the style. The indent may differ by one unit: 240 to 241 does not count, 240 to 242
    // does.
    const bool changed =
        m_customized || options.showCellMargins != old.showCellMargins ||
        options.indentRowLabels != old.indentRowLabels || options.rowTotalsOnLeft != old.rowTotalsOnLeft ||
        options.columnTotalsOnTop != old.columnTotalsOnTop || options.rowGrandTotalColour != old.rowGrandTotalColour ||
        options.columnGrandTotalColour != old.columnGrandTotalColour ||
        std::abs(options.rowLabelIndent - old.rowLabelIndent) > 1 || options.showGridLines != old.showGridLines ||
        options.gridStyleValue != old.gridStyleValue ||
        m_description->rowGroups().size() != before.rowGroups().size() ||
        m_description->columnGroups().size() != before.columnGroups().size() ||
        m_description->summarizedFields().size() != before.summarizedFields().size() ||
        coloursDiffer(m_description->rowGroups(), before.rowGroups()) ||
        coloursDiffer(m_description->columnGroups(), before.columnGroups());
    // Otherwise the caller's choice of style stays as it was passed in.
    if (changed)
        styleChoice = GridStyle::custom;
    return true;
}

bool VCrossTabLayoutPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The picker's own message, not a WM_COMMAND: wParam carries the colour and lParam the
    // control's id.
    if (message == messageNumber(ColourPickerMessage::selectionEnded) && lParam == crossTabLayoutColour) {
        onColourChosen(static_cast<COLORREF>(wParam));
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        // The lists and the edit are dealt with first and return, so that their notification codes
        // never reach the test for button clicks.
        switch (id) {
        case crossTabLayoutRows:
        case crossTabLayoutColumns:
            if (notification == LBN_SELCHANGE)
                onSelectionChanged(id == crossTabLayoutRows);
            return;
        case crossTabLayoutAlias:
            // Not checked while a check is already running or before the page is set up. The
            // result is not needed, as validateAlias itself returns the focus to the edit.
            if (notification == EN_KILLFOCUS && m_validateAlias && m_active)
                validateAlias();
            return;
        default: break;
        }
        if (notification != BN_CLICKED)
            return;
        switch (id) {
        case crossTabLayoutSuppressSubtotal: onSuppressSubtotal(); break;
        case crossTabLayoutSuppressLabel:
            // Only the flag is recorded, since no other control depends on it.
            if (const Selection chosen = selected(); chosen.list)
                (*chosen.flags)[static_cast<std::size_t>(chosen.index)].suppressLabel =
                    isChecked(handle(), crossTabLayoutSuppressLabel);
            break;
        case crossTabLayoutKeepColumns:
        case crossTabLayoutIndent: enableDependents(); break;
        case crossTabLayoutGridLines: onFormatGridLines(); break;
        default: break;
        }
    };
    // Whatever is not dispatched to a control here goes on to the base page.
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
