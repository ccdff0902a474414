/*
 * Lets the user choose, on one tab per group, which summaries order the groups and whether only
 * the first or last of them are kept. The callers build the entries, the dialog edits them, and
 * after OK the callers turn them into a command or write them back. Directions go into the entry
 * at once, while N, percentage and the other options wait in the controls until `readValues` and
 * then `saveCurrentTab` run. That pair runs on a tab change, on OK and on `saveGroupSortMessage`;
 * saving without reading first would store old numbers.
 */
#include "ui/summary-dialogs/VGroupSortExpertDialog.h"

#include "designer/commands/grids/GridFormatGroups.h"
#include "designer/commands/groups/RDGroupSortCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogMessages.h"
#include "ui/summary-dialogs/VSummaryDialogBase.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <array>
#include <cwchar>
#include <iterator>

namespace zentyr::ui {
namespace {

using Kind = GroupSortKind;
// The three states of a summary's `groupSortDirection`. A summary takes part in the sort exactly
// when it is not `unused`.
constexpr std::int32_t ascending = 0;
constexpr std::int32_t descending = 1;
constexpr std::int32_t unused = SummaryWizardInfo::noGroupSort;

/// What the N and the percentage are when a kind that takes them is chosen.
constexpr int defaultN = 5;
constexpr double defaultPercentage = 50;
// The largest signed 16-bit number, so the later cast to an unsigned 16-bit N loses nothing.
constexpr int mostN = 32767;
constexpr std::size_t longestOthersName = 255;

// A text's position is the number of its `GroupSortKind`: the combo box selection is cast to the
// kind and back. The percentage kinds must stay last, because leaving them out just ends the list
// after four.
constexpr StringId kindTexts[] = {SummaryDialogText::noSort,        SummaryDialogText::sortAll,
                                  SummaryDialogText::topN,          SummaryDialogText::bottomN,
                                  SummaryDialogText::topPercentage, SummaryDialogText::bottomPercentage};
/// Without a summary that a percentage can be taken of, the percentage kinds are not offered.
constexpr int kindsWithoutPercentage = 4;

// The getters hand out a bare pointer without a count, so the closing 0 must stay the last element
// of both lists.
constexpr unsigned tabStaticIds[] = {groupSortKindLabel, groupSortPercentageLabel, groupSortNLabel,
                                     groupSortBasedOnLabel, 0};
constexpr unsigned tabButtonIds[] = {groupSortAscending,   groupSortDescending, groupSortIncludeOthers,
                                     groupSortIncludeTies, groupSortRemove,     0};

bool takesN(Kind kind)
{
    return kind == Kind::topN || kind == Kind::bottomN;
}

bool takesPercentage(Kind kind)
{
    return kind == Kind::topPercentage || kind == Kind::bottomPercentage;
}

// The kinds that keep only some of the groups, and so the ones for which the name of the others
// and the ties matter.
bool cutsGroups(Kind kind)
{
    return takesN(kind) || takesPercentage(kind);
}

std::wstring percentageText(double percentage)
{
    wchar_t text[32] = {};
    // A whole number is shown without decimals and another with two: 50 gives "50", 12.5 gives
    // "12.50".
    std::swprintf(text, std::size(text), percentage == static_cast<long long>(percentage) ? L"%.0f" : L"%.2f",
                  percentage);
    return text;
}

// Only the sort list is a list box; another id is taken for a combo box. The callers add to
// `m_basedOn` or `m_sortList` in the same step and later look entries up by position, so the
// control must keep the order of adding.
void addString(HWND dialog, int id, const std::wstring& text)
{
    SendDlgItemMessageW(dialog, id, id == groupSortList ? LB_ADDSTRING : CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

// The dialog writes into the caller's entries, which must outlive it: the callers read their
// result from there.
VGroupSortExpertDialog::VGroupSortExpertDialog(HWND parent, GroupSortEntries& entries, int initialTab, bool crossTab)
    : CSDialog(groupSortTemplate, parent), m_entries(entries), m_initialTab(initialTab), m_crossTab(crossTab)
{}

unsigned VGroupSortExpertDialog::getTabControlId() const
{
    return groupSortTabs;
}

const unsigned* VGroupSortExpertDialog::getTabStaticIds() const
{
    return tabStaticIds;
}

const unsigned* VGroupSortExpertDialog::getTabButtonIds() const
{
    return tabButtonIds;
}

BOOL VGroupSortExpertDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND dialog = handle();
    if (m_crossTab) {
        SetWindowTextW(dialog, loadString(SummaryDialogText::crossTabSortCaption).c_str());
        setItemText(dialog, groupSortDescription, loadString(SummaryDialogText::crossTabSortDescription));
    }
    // Limits what the user types. Text that the program sets is not cut by it.
    SendDlgItemMessageW(dialog, groupSortOthersName, EM_LIMITTEXT, longestOthersName, 0);
    HWND tabs = GetDlgItem(dialog, groupSortTabs);
    for (std::size_t at = 0; at < m_entries.size(); ++at) {
        const RDFieldDefinition* field = m_entries[at]->getField();
        // A missing field gives an empty label instead of no tab, so that tab and entry positions
        // stay equal. The text must be writable, because the item takes a non-const pointer.
        std::wstring label = field ? field->getDisplayName() : std::wstring();
        TCITEMW item{.mask = TCIF_TEXT, .pszText = label.data()};
        TabCtrl_InsertItem(tabs, static_cast<int>(at), &item);
    }
    // Needs at least one entry, since the upper bound would otherwise be -1, below the lower.
    // `runGroupSortExpertForEntries` turns an empty list away before the dialog is made.
    const int first = std::clamp(m_initialTab, 0, static_cast<int>(m_entries.size()) - 1);
    TabCtrl_SetCurSel(tabs, first);
    // Selecting a tab from code sends no change notification, so the tab is loaded by hand.
    loadTab(first);
    return TRUE;
}

std::wstring VGroupSortExpertDialog::summaryName(const SummaryWizardInfo& summary) const
{
    // A report's summary is a field of its own; a cross-tab's is its field and operation.
    return m_crossTab ? summaryText(summary.operation, *summary.getField()) : summary.getField()->getDisplayName();
}

// Offers a share only for a sum, a count or a distinct count, and only with `option2` at 0; an
// average is refused. `loadTab` asks whether one such summary exists, and `fillBasedOn` filters by
// the same test.
bool VGroupSortExpertDialog::allowsPercentage(const SummaryWizardInfo& summary) const
{
    const bool share = summary.operation == SummaryOperation::sum || summary.operation == SummaryOperation::count ||
                       summary.operation == SummaryOperation::distinctCount;
    return share && summary.option2 == 0;
}

// Writes to the entry at once, not at saving. The vector and the list box are emptied together,
// because a row is looked up by its position in both.
void VGroupSortExpertDialog::markAllUnused()
{
    for (const auto& summary : current().summaries)
        summary->groupSortDirection = unused;
    m_sortList.clear();
    ListBox_ResetContent(GetDlgItem(handle(), groupSortList));
}

// The order matters: the tab comes first because `current` is read next, the percentage flag
// before `computeKind` and `fillSortKinds`, which use it, and the kind before the lists that
// depend on it. `fillBasedOn` appends to the sort list, so that is emptied before it.
void VGroupSortExpertDialog::loadTab(int tab)
{
    m_currentTab = tab;
    m_percentageKinds =
        std::ranges::any_of(current().summaries, [&](const auto& summary) { return allowsPercentage(*summary); });
    m_kind = computeKind();
    fillSortKinds();
    // Taken after `fillSortKinds`, which may still lower the kind to none. `saveCurrentTab`
    // compares with it to leave an unsorted tab untouched.
    m_loadedKind = m_kind;
    m_sortList.clear();
    ListBox_ResetContent(GetDlgItem(handle(), groupSortList));
    fillBasedOn();
    updateControls();
}

// Works the kind out from the options and the first used summary, the reverse of what
// `saveCurrentTab` stores. N 5 with a descending summary is top N and with an ascending one bottom
// N; N 0 with 25 percent, ascending, is bottom percentage.
GroupSortKind VGroupSortExpertDialog::computeKind()
{
    const auto& summaries = current().summaries;
    const auto used =
        std::ranges::find_if(summaries, [](const auto& each) { return each->groupSortDirection != unused; });
    if (used == summaries.end())
        return Kind::none;
    const int n = current().options.getTopN();
    const double percentage = current().options.getPercentage();
    // Summaries are used but nothing limits the number of groups, so they are all kept and only
    // sorted.
    if (n < 1 && percentage == 0)
        return Kind::all;
    // A stored percentage cannot be shown when no summary allows one. The directions are cleared
    // as well, so that the entry agrees with the kind none that the tab then shows.
    if (percentage != 0 && !m_percentageKinds) {
        for (const auto& summary : summaries)
            summary->groupSortDirection = unused;
        return Kind::none;
    }
    // From here either N or the percentage is set, and N decides when both are.
    if ((*used)->groupSortDirection == descending)
        return n >= 1 ? Kind::topN : Kind::topPercentage;
    return n >= 1 ? Kind::bottomN : Kind::bottomPercentage;
}

void VGroupSortExpertDialog::fillSortKinds()
{
    HWND combo = GetDlgItem(handle(), groupSortKind);
    ComboBox_ResetContent(combo);
    const int count = m_percentageKinds ? static_cast<int>(std::size(kindTexts)) : kindsWithoutPercentage;
    for (int kind = 0; kind < count; ++kind)
        ComboBox_AddString(combo, loadString(kindTexts[kind]).c_str());
    // With four kinds offered, positions 4 and 5, the percentage kinds, have no row to select.
    if (static_cast<int>(m_kind) >= count)
        m_kind = Kind::none;
    ComboBox_SetCurSel(combo, static_cast<int>(m_kind));
}

// Takes a control's selection as it comes: -1, nothing selected, gives null, as does a position
// past the end.
SummaryWizardInfo* VGroupSortExpertDialog::basedOnAt(int position) const
{
    return position >= 0 && position < static_cast<int>(m_basedOn.size())
               ? m_basedOn[static_cast<std::size_t>(position)]
               : nullptr;
}

SummaryWizardInfo* VGroupSortExpertDialog::sortListAt(int position) const
{
    return position >= 0 && position < static_cast<int>(m_sortList.size())
               ? m_sortList[static_cast<std::size_t>(position)]
               : nullptr;
}

// Fills the combo box and `m_basedOn` in step, and for the kind that sorts all groups the sort
// list too. The caller must have emptied the sort list. Directions in the entry decide what counts
// as used, so they must be right before the call.
void VGroupSortExpertDialog::fillBasedOn()
{
    HWND dialog = handle();
    ComboBox_ResetContent(GetDlgItem(dialog, groupSortBasedOn));
    m_basedOn.clear();
    if (m_kind == Kind::none)
        return;
    for (const auto& summary : current().summaries) {
        // Skipped in both the control and the vector, so positions here can differ from those in
        // the entry's summaries.
        if (takesPercentage(m_kind) && !allowsPercentage(*summary))
            continue;
        m_basedOn.push_back(summary.get());
        addString(dialog, groupSortBasedOn, summaryName(*summary));
    }
    if (m_kind == Kind::all) {
        for (const auto& summary : current().summaries) {
            if (summary->groupSortDirection == unused)
                continue;
            m_sortList.push_back(summary.get());
            addString(dialog, groupSortList, summaryName(*summary));
        }
        // Sorting all groups needs at least one summary. Nothing is selected in the freshly filled
        // combo box, so `onBasedOnChosen` falls back to the first one.
        if (m_sortList.empty() && !m_basedOn.empty())
            onBasedOnChosen();
        // After `onBasedOnChosen` a row is already selected; a list filled from the entry still
        // needs its first one. Setting it from code sends no notification, hence the direct call
        // of `onSortListSelection`.
        if (ListBox_GetCurSel(GetDlgItem(dialog, groupSortList)) < 0 && !m_sortList.empty()) {
            ListBox_SetCurSel(GetDlgItem(dialog, groupSortList), 0);
            ComboBox_SetCurSel(GetDlgItem(dialog, groupSortBasedOn), -1);
            onSortListSelection();
        }
        return;
    }
    // The other kinds rank by one summary, so only the first used one is selected. With none used
    // the box stays empty, and `updateControls` picks one.
    const auto used = std::ranges::find_if(
        m_basedOn, [](const SummaryWizardInfo* each) { return each->groupSortDirection != unused; });
    ComboBox_SetCurSel(GetDlgItem(dialog, groupSortBasedOn),
                       used == m_basedOn.end() ? -1 : static_cast<int>(used - m_basedOn.begin()));
}

// Shows the controls that the kind needs and fills their values from the entry's options, not from
// what was typed before. It must follow `fillBasedOn`, whose lists and selections it reads.
void VGroupSortExpertDialog::updateControls()
{
    HWND dialog = handle();
    const RDGroupOptions& options = current().options;
    for (const int id : {groupSortN, groupSortNLabel})
        show(dialog, id, takesN(m_kind));
    // A kind without an N forgets the old one, so that the member holds 5 and not another tab's
    // number. The percentage below is treated alike, with 50.
    if (!takesN(m_kind))
        m_n = defaultN;
    for (const int id : {groupSortPercentage, groupSortPercentageLabel})
        show(dialog, id, takesPercentage(m_kind));
    if (!takesPercentage(m_kind))
        m_percentage = defaultPercentage;
    for (const int id :
         {groupSortList, groupSortRemove, groupSortDirectionFrame, groupSortAscending, groupSortDescending})
        show(dialog, id, m_kind == Kind::all);
    // The last row may not be removed, because sorting all groups needs a summary: one row
    // disables the button, two rows with one selected enable it.
    enable(dialog, groupSortRemove,
           ListBox_GetCurSel(GetDlgItem(dialog, groupSortList)) >= 0 && m_sortList.size() >= 2);
    for (const int id : {groupSortBasedOn, groupSortBasedOnLabel})
        show(dialog, id, m_kind != Kind::none);
    for (const int id : {groupSortIncludeOthers, groupSortOthersName, groupSortIncludeTies})
        show(dialog, id, cutsGroups(m_kind));
    if (!cutsGroups(m_kind))
        return;
    HWND basedOn = GetDlgItem(dialog, groupSortBasedOn);
    // A kind that cuts must rank by something. With nothing selected it takes the sort list's
    // selected summary if that is offered here, and otherwise the first.
    if (ComboBox_GetCurSel(basedOn) < 0) {
        const SummaryWizardInfo* listed = sortListAt(ListBox_GetCurSel(GetDlgItem(dialog, groupSortList)));
        const auto found = std::ranges::find(m_basedOn, listed);
        ComboBox_SetCurSel(basedOn,
                           listed && found != m_basedOn.end() ? static_cast<int>(found - m_basedOn.begin()) : 0);
    }
    // An N below 1 and a percentage of 0 mean "not set" here as in `computeKind`, so the defaults
    // are shown in their place.
    m_n = options.getTopN() < 1 ? defaultN : options.getTopN();
    m_percentage = options.getPercentage() == 0 ? defaultPercentage : options.getPercentage();
    SetDlgItemInt(dialog, groupSortN, static_cast<UINT>(m_n), FALSE);
    setItemText(dialog, groupSortPercentage, percentageText(m_percentage));
    // The option says that the others are discarded, the box that they are included, so the value
    // is turned round here and again in `saveCurrentTab`.
    check(dialog, groupSortIncludeOthers, !options.getDiscardOthers());
    enable(dialog, groupSortOthersName, !options.getDiscardOthers());
    setItemText(dialog, groupSortOthersName, options.getTopNOthersName());
    check(dialog, groupSortIncludeTies, options.getIncludeTies());
}

void VGroupSortExpertDialog::onSortKindChanged()
{
    HWND dialog = handle();
    // No selection, -1, is read as position 0, no sort.
    const auto chosen = static_cast<Kind>(std::max(ComboBox_GetCurSel(GetDlgItem(dialog, groupSortKind)), 0));
    if (chosen == m_kind)
        return;
    const bool crossesPercentage =
        (takesPercentage(chosen) && !takesPercentage(m_kind)) || (takesPercentage(m_kind) && !takesPercentage(chosen));
    // Directions survive a change among the three kinds that sort all groups or cut by N, so top N
    // to bottom N keeps the summary in use. To or from no sort, or across the percentage kinds,
    // they start afresh.
    if (chosen == Kind::none || m_kind == Kind::none || crossesPercentage)
        markAllUnused();
    // Read before `fillBasedOn` empties the combo box.
    const std::wstring basedOn = itemText(dialog, groupSortBasedOn);
    m_kind = chosen;
    m_sortList.clear();
    ListBox_ResetContent(GetDlgItem(dialog, groupSortList));
    fillBasedOn();
    // Found again by its text, since the percentage filter may have shifted the positions: a
    // summary third in the old list can be first in the new one. When the text is no longer
    // offered the selection stays as it was.
    if (m_kind != Kind::all && !basedOn.empty())
        ComboBox_SelectString(GetDlgItem(dialog, groupSortBasedOn), -1, basedOn.c_str());
    updateControls();
}

// While all groups are sorted, the combo box serves to add rows to the sort list. For the other
// kinds its selection is itself the choice and is read at saving, so nothing is done here.
void VGroupSortExpertDialog::onBasedOnChosen()
{
    if (m_kind != Kind::all)
        return;
    HWND dialog = handle();
    SummaryWizardInfo* chosen = basedOnAt(ComboBox_GetCurSel(GetDlgItem(dialog, groupSortBasedOn)));
    // `fillBasedOn` and `onRemove` call this with nothing selected and rely on getting the first
    // summary. Null after that means that none is offered.
    if (!chosen)
        chosen = basedOnAt(0);
    if (!chosen)
        return;
    // A summary already listed is not added twice and keeps its direction. A new one starts
    // ascending.
    if (std::ranges::find(m_sortList, chosen) == m_sortList.end()) {
        chosen->groupSortDirection = ascending;
        m_sortList.push_back(chosen);
        addString(dialog, groupSortList, summaryName(*chosen));
    }
    // Emptied after use, so that the box is ready for the next summary to add.
    ComboBox_SetCurSel(GetDlgItem(dialog, groupSortBasedOn), -1);
    HWND list = GetDlgItem(dialog, groupSortList);
    ListBox_SetCurSel(list, ListBox_GetCount(list) - 1);
    onSortListSelection();
    enable(dialog, groupSortRemove, m_sortList.size() > 1);
}

// Takes the selected summary out of the sort, in the entry, the vector and the list box.
void VGroupSortExpertDialog::onRemove()
{
    HWND list = GetDlgItem(handle(), groupSortList);
    const int selected = ListBox_GetCurSel(list);
    SummaryWizardInfo* removed = sortListAt(selected);
    if (!removed)
        return;
    removed->groupSortDirection = unused;
    // Vector and list box lose the same position, or later rows would lead to the wrong summaries.
    m_sortList.erase(m_sortList.begin() + selected);
    ListBox_DeleteString(list, selected);
    // The selection stays in place where it can: removing row 0 of three selects the new row 0,
    // removing row 2 selects row 1.
    if (const int left = ListBox_GetCount(list); left > 0)
        ListBox_SetCurSel(list, std::min(selected, left - 1));
    // Puts the first summary offered back when the list has run empty, so that the kind still has
    // one to sort by.
    if (m_sortList.empty())
        onBasedOnChosen();
    onSortListSelection();
    updateControls();
}

// The direction belongs to the selected row alone and goes straight into the entry; without a
// selection nothing happens.
void VGroupSortExpertDialog::onDirection(std::int32_t direction)
{
    if (SummaryWizardInfo* selected = sortListAt(ListBox_GetCurSel(GetDlgItem(handle(), groupSortList))))
        selected->groupSortDirection = direction;
}

// Brings the direction buttons and Remove in line with the selected row. Code that moves the
// selection must call it, since only the user's own selection sends a notification. Without a row
// the buttons show ascending and Remove is off.
void VGroupSortExpertDialog::onSortListSelection()
{
    HWND dialog = handle();
    const SummaryWizardInfo* selected = sortListAt(ListBox_GetCurSel(GetDlgItem(dialog, groupSortList)));
    const bool descends = selected && selected->groupSortDirection == descending;
    CheckRadioButton(dialog, groupSortAscending, groupSortDescending,
                     descends ? groupSortDescending : groupSortAscending);
    enable(dialog, groupSortRemove, selected && m_sortList.size() >= 2);
}

// Checks and takes over the number that the current kind needs; a kind with neither N nor
// percentage passes at once. On false the message has been shown and the focus set, and the caller
// must neither save nor leave the tab.
bool VGroupSortExpertDialog::readValues()
{
    HWND dialog = handle();
    if (takesN(m_kind)) {
        BOOL read = FALSE;
        const UINT n = GetDlgItemInt(dialog, groupSortN, &read, FALSE);
        if (!read || n < 1 || n > static_cast<UINT>(mostN)) {
            // Text that is no number, such as an empty field, asks for a positive integer. A
            // number out of range, such as 0 or 40000, is told the limits 1 and 32767.
            const std::wstring message =
                read ? formatMessageText(enterIntegerBetween, 1, mostN) : loadString(enterPositiveInteger);
            showMessageBox(dialog, message, {}, MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, groupSortN));
            return false;
        }
        m_n = static_cast<int>(n);
    }
    if (takesPercentage(m_kind)) {
        const std::wstring text = itemText(dialog, groupSortPercentage);
        wchar_t* end = nullptr;
        const double percentage = std::wcstod(text.c_str(), &end);
        // The empty text needs its own test, because the conversion gives 0 for it and stops at
        // the end like a good number. The end test refuses leftovers: "25%" stops at the percent
        // sign. 0 and 100 themselves pass.
        if (text.empty() || (end && *end != L'\0') || percentage < 0 || percentage > 100) {
            showMessageBox(dialog, formatMessageText(enterNumberBetween, 0, 100), {}, MB_OK | MB_ICONEXCLAMATION);
            // The text from its start to where the selection ended, so that the part typed last stands out.
            HWND edit = GetDlgItem(dialog, groupSortPercentage);
            DWORD selectionEnd = 0;
            SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&selectionEnd));
            SetFocus(edit);
            Edit_SetSel(edit, 0, selectionEnd);
            Edit_ScrollCaret(edit);
            return false;
        }
        m_percentage = percentage;
    }
    return true;
}

// Moves the tab's state from the controls and members into its entry. It trusts `m_n` and
// `m_percentage`, so `readValues` must have returned true just before.
void VGroupSortExpertDialog::saveCurrentTab()
{
    HWND dialog = handle();
    GroupWizardInfo& entry = current();
    RDGroupOptions& options = entry.options;
    if (m_kind == Kind::none) {
        // Sorted no more, a group that kept only its first groups keeps them all: an N or a percentage left behind
        // would still cut the groups, in their own order. A tab left as it came changes nothing.
        if (m_loadedKind != Kind::none)
            options.setGroupSortOptions(0, false, false);
        return;
    }
    if (m_kind == Kind::all) {
        // The order of the list is the order in which the summaries rank the groups, so the
        // entry's summaries are put in it, the unused ones after them. With A, B, C in the entry
        // and C, A in the list, the result is C, A, B.
        std::vector<std::unique_ptr<SummaryWizardInfo>> ordered;
        for (SummaryWizardInfo* listed : m_sortList) {
            const auto at =
                std::ranges::find_if(entry.summaries, [&](const auto& each) { return each.get() == listed; });
            if (at != entry.summaries.end()) {
                ordered.push_back(std::move(*at));
                // The moved-from pointer is now null and must go, or the loop over the rest would
                // carry it into the result. The summaries themselves do not move in memory, so the
                // pointers in `m_sortList` stay good.
                entry.summaries.erase(at);
            }
        }
        for (auto& rest : entry.summaries)
            ordered.push_back(std::move(rest));
        entry.summaries = std::move(ordered);
        // An N of 0 is what `computeKind` later reads as no limit.
        options.setGroupSortOptions(0, false, false);
        return;
    }
    const SummaryWizardInfo* chosen = basedOnAt(ComboBox_GetCurSel(GetDlgItem(dialog, groupSortBasedOn)));
    const bool top = m_kind == Kind::topN || m_kind == Kind::topPercentage;
    // One summary ranks and the others are set to unused. Top means the largest first, so
    // descending; bottom means ascending.
    for (const auto& summary : entry.summaries)
        summary->groupSortDirection = summary.get() == chosen ? (top ? descending : ascending) : unused;
    const bool includeOthers = isChecked(dialog, groupSortIncludeOthers);
    const bool includeTies = isChecked(dialog, groupSortIncludeTies);
    if (takesN(m_kind))
        options.setGroupSortOptions(static_cast<std::uint16_t>(m_n), !includeOthers, includeTies);
    else
        options.setGroupSortPercentage(m_percentage, !includeOthers, includeTies);
    // The name is stored only while the others are included, so leaving them out does not
    // overwrite the earlier name.
    if (includeOthers)
        options.setTopNOthersName(itemText(dialog, groupSortOthersName));
}

// The tab control has already switched when this runs, while the fields still belong to
// `m_currentTab`.
void VGroupSortExpertDialog::onTabChange()
{
    HWND tabs = GetDlgItem(handle(), groupSortTabs);
    const int picked = TabCtrl_GetCurSel(tabs);
    if (picked == m_currentTab)
        return;
    if (!readValues()) {
        // Puts the old tab back when its number is refused. This sends no notification, so the
        // function is not entered again.
        TabCtrl_SetCurSel(tabs, m_currentTab);
        return;
    }
    // Saving comes first, because `loadTab` overwrites the members and controls that it reads.
    saveCurrentTab();
    loadTab(picked);
}

void VGroupSortExpertDialog::onOK()
{
    if (!readValues())
        return;
    // The tabs visited before were saved when they were left, so only the current one is still
    // open.
    saveCurrentTab();
    endDialog(IDOK);
}

bool VGroupSortExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Saves the current tab without closing the dialog and answers 1, or 0 when the number was
    // refused. A dialog procedure returns such an answer through `DWLP_MSGRESULT`, hence the extra
    // call.
    if (message == saveGroupSortMessage) {
        const bool kept = readValues();
        if (kept)
            saveCurrentTab();
        result = kept ? 1 : 0;
        SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == groupSortTabs && header->code == TCN_SELCHANGE) {
            onTabChange();
            result = 0;
            return true;
        }
    }
    const auto onControl = [this](int id, int code) {
        switch (id) {
        case groupSortKind:
            if (code == CBN_SELCHANGE)
                onSortKindChanged();
            break;
        case groupSortBasedOn:
            // Sent when the user settles on an entry, so moving through the open list and
            // cancelling adds no summary to the sort.
            if (code == CBN_SELENDOK)
                onBasedOnChosen();
            break;
        case groupSortList:
            if (code == LBN_SELCHANGE)
                onSortListSelection();
            break;
        case groupSortRemove:
            if (code == BN_CLICKED)
                onRemove();
            break;
        case groupSortAscending:
        case groupSortDescending:
            if (code == BN_CLICKED)
                onDirection(id == groupSortDescending ? descending : ascending);
            break;
        case groupSortIncludeOthers:
            // The name can be edited only while the others are included. The option itself waits
            // for `saveCurrentTab`.
            if (code == BN_CLICKED)
                enable(handle(), groupSortOthersName, isChecked(handle(), groupSortIncludeOthers));
            break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

// Builds an entry for each group that has summaries: first those that the report already sorts by,
// in that order, then the rest as unused. `initialTab` becomes the tab of the given summary, or
// stays 0 when that is null or not found.
void collectGroupSortEntries(RDReportDefinition& report, const RDSummaryFieldDefinition* summary, int& initialTab,
                             GroupSortEntries& entries)
{
    initialTab = 0;
    entries.clear();
    const RDFieldManager& manager = *report.getFieldManager();
    for (RDGroupAreaPair* pair : report.getGroupAreaPairs()) {
        std::vector<RDFieldDefinition*> summaries = manager.getSummariesOf(*pair);
        if (summaries.empty())
            continue;
        auto entry = std::make_unique<GroupWizardInfo>(pair->getGroupOptions());
        const auto add = [&](RDFieldDefinition* field, std::int32_t direction) {
            const auto* total = dynamic_cast<const RDSummaryFieldDefinition*>(field);
            if (!total)
                return;
            auto made = std::make_unique<SummaryWizardInfo>(
                field, total->getOperation(), total->getSecondSummarizedField(), total->getOperationParameter(), true,
                0, static_cast<std::uint16_t>(total->isPercentageFlagSet()));
            made->groupSortDirection = direction;
            if (total == summary) {
                // The entry is appended only after its summaries are made, so the present size is
                // the position it will get: after two entries, 2.
                initialTab = static_cast<int>(entries.size());
                // The summary that the expert was opened for is put into the sort if it was not
                // there, with the largest totals first.
                if (direction == unused)
                    made->groupSortDirection = descending;
            }
            entry->summaries.push_back(std::move(made));
        };
        for (const auto& sort : report.groupSortFields()) {
            const auto found = std::ranges::find(summaries, sort->getField());
            // The report keeps one list of sort fields for its groups, so those that belong to
            // another group are passed over.
            if (found == summaries.end())
                continue;
            add(*found, sort->getDirection() == SortDirection::descending ? descending : ascending);
            // Taken out so that the loop over the rest does not add it a second time.
            summaries.erase(found);
        }
        for (RDFieldDefinition* rest : summaries)
            add(rest, unused);
        entries.push_back(std::move(entry));
    }
}

bool runGroupSortExpertForEntries(HWND parent, int initialTab, GroupSortEntries& entries, bool crossTab)
{
    // Without entries the dialog would have no tab to load; the caller sees the same false as for
    // a cancel.
    if (entries.empty())
        return false;
    VGroupSortExpertDialog dialog(parent, entries, initialTab, crossTab);
    return succeeded(modalAnswer(dialog.doModal()));
}

bool runGroupSortExpert(HWND parent, RDReportDocument& document, const RDSummaryFieldDefinition* summary,
                        std::unique_ptr<CSCommand>& command)
{
    RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return false;
    GroupSortEntries entries;
    int initialTab = 0;
    collectGroupSortEntries(*report, summary, initialTab, entries);
    if (!runGroupSortExpertForEntries(parent, initialTab, entries))
        return false;

    // Each group with summaries takes its new options, and the report's group sorting becomes the summaries used,
    // group by group.
    std::vector<GroupSortRecord> records;
    // A record points to the entry's options, so the entries must stay alive until the command has
    // been made. Unused summaries are listed too, with the direction `original`.
    for (const auto& entry : entries) {
        GroupSortRecord& record = records.emplace_back();
        record.options = &entry->options;
        for (const auto& each : entry->summaries)
            record.entries.push_back({each->getField(), each->groupSortDirection == unused ? SortDirection::original
                                                        : each->groupSortDirection == descending
                                                            ? SortDirection::descending
                                                            : SortDirection::ascending});
    }
    command = std::make_unique<RDGroupSortCommand>(document, records);
    return true;
}

bool runCrossTabGroupSortExpert(HWND parent, VCrossTabDescription& description)
{
    // An entry for each row group, its summaries the cross-tab's summarized fields: those that rank it first, in
    // their order, then the others.
    const VCrossTabDescription::Summaries& fields = description.summarizedFields();
    GroupSortEntries entries;
    // Remembers which summarized field a summary stands for. Saving a tab reorders the summaries
    // within their entry, but their addresses stay, so the address serves as the key.
    std::map<const SummaryWizardInfo*, std::int32_t> positions;
    std::vector<VCrossTabGroupDescription*> groups;
    for (const auto& group : description.rowGroups()) {
        // A group without a condition field gets no tab. `groups` is filled beside `entries` so
        // that both keep the same positions after the skip.
        if (!group->groupOptions.getConditionField())
            continue;
        auto entry = std::make_unique<GroupWizardInfo>(group->groupOptions);
        const auto add = [&](std::int32_t position, std::int32_t direction) {
            const SummarizedFieldValues values = fields[static_cast<std::size_t>(position)]->values();
            auto made = std::make_unique<SummaryWizardInfo>(values.field, values.operation, values.secondField,
                                                            values.parameter, false, 0,
                                                            values.percentage != CrossTabPercentage::none ? 1 : 0);
            made->groupSortDirection = direction;
            positions[made.get()] = position;
            entry->summaries.push_back(std::move(made));
        };
        // Guards against positions outside the fields and against repeats. With three fields and
        // stored positions 2, 7, 2, field 2 is added once as used, then 0 and 1 as unused.
        std::vector<bool> taken(fields.size());
        for (const SummarySort& sort : group->groupOptions.summarySorts())
            if (sort.summaryPosition >= 0 && static_cast<std::size_t>(sort.summaryPosition) < fields.size() &&
                !taken[static_cast<std::size_t>(sort.summaryPosition)]) {
                taken[static_cast<std::size_t>(sort.summaryPosition)] = true;
                add(sort.summaryPosition, sort.direction == SortDirection::descending ? descending : ascending);
            }
        for (std::size_t position = 0; position < fields.size(); ++position)
            if (!taken[position])
                add(static_cast<std::int32_t>(position), unused);
        groups.push_back(group.get());
        entries.push_back(std::move(entry));
    }
    if (!runGroupSortExpertForEntries(parent, 0, entries, true))
        return false;
    // Reached only after OK, so a cancel leaves the description's groups unwritten. The sorts are
    // gathered in the order that saving gave the summaries, which makes the first used one the
    // first to rank.
    for (std::size_t at = 0; at < entries.size(); ++at) {
        std::vector<SummarySort> sorts;
        for (const auto& summary : entries[at]->summaries)
            if (summary->groupSortDirection != unused)
                sorts.push_back(
                    {summary->groupSortDirection == descending ? SortDirection::descending : SortDirection::ascending,
                     positions[summary.get()]});
        RDGroupOptions& options = groups[at]->groupOptions;
        // The sorts must be set after this assignment, which replaces the whole of the options.
        options = entries[at]->options;
        options.setSummarySorts(std::move(sorts));
    }
    return true;
}

Status runCrossTabGroupSortExpertDialog(DesignerDialogRequest& request)
{
    const RDCrossTabObject* crossTab = request.object ? request.object->asCrossTab() : nullptr;
    if (!crossTab)
        return reportError(Status::notSupported);
    // The dialog works on this description and not on the cross-tab, which is only read here; the
    // change reaches it through the command. A cancel simply drops the description.
    VCrossTabDescription description;
    RETURN_IF_ERROR(crossTab->crossTabDefinition().fillViewDescription(description));
    if (!runCrossTabGroupSortExpert(request.owner, description))
        return Status::userCancelled;
    CrossTabDescription detached;
    RETURN_IF_ERROR(description.makeDetached(detached));
    request.command = std::make_unique<RDFormatCrossTabGroup>(request.document, *crossTab, detached);
    return Status::ok;
}

Status runGroupSortExpertDialog(DesignerDialogRequest& request)
{
    // A request without an object, or with one that shows no summary, is still served: the expert
    // then opens on its first tab.
    const auto* summary =
        request.object ? dynamic_cast<const RDSummaryFieldDefinition*>(request.object->getFieldDefinition()) : nullptr;
    std::unique_ptr<CSCommand> command;
    // False also covers a missing report and a report without summaries to sort by, which
    // therefore end like a cancel.
    if (!runGroupSortExpert(request.owner, request.document, summary, command))
        return Status::userCancelled;
    request.command = std::move(command);
    return Status::ok;
}

} // namespace zentyr::ui
