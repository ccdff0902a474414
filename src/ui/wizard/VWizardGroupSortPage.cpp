/*
 * Turns the groups and summaries of the wizard's choices into two lists and three radio buttons,
 * and the state of these controls back into sort directions and a kept number. Two numberings run
 * side by side: an entry counts the groups shown in the upper list, a group counts those of the
 * choices, and groupOfEntry() leads from the first to the second. Activation builds the lists and
 * the remembered summaries. The radio buttons and the lower list then change only the page, until
 * storeGroup() writes the current entry's group.
 */
#include "ui/wizard/VWizardGroupSortPage.h"

#include "designer/wizard/WizardInfo.h"
#include "fields/RDFieldDefinition.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned groupSortingHeaderPicture = 19327;
/// The N of a top or bottom choice; the others are kept as a group of their own, ties not.
constexpr std::uint16_t keptGroups = 5;
/// What a summary's group order says.
constexpr std::int32_t topDirection = 1;
constexpr std::int32_t bottomDirection = 0;

// The text comes by value because pszText wants a writable buffer; the control copies it, so the
// string may end with the call. An iItem of -1 appends the row.
void addEntry(HWND combo, std::wstring text, int indent)
{
    COMBOBOXEXITEMW row{.mask = CBEIF_TEXT | CBEIF_INDENT, .iItem = -1};
    row.pszText = text.data();
    row.iIndent = indent;
    SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

} // namespace

VWizardGroupSortPage::VWizardGroupSortPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardGroupSortingPageTemplate, idOf(groupSortingHeaderTitle),
                        idOf(groupSortingHeaderSubtitle), groupSortingHeaderPicture)
{}

BOOL VWizardGroupSortPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    addControl(groupSortGroupCombo, {1, 0, 0, 0});
    addControl(groupSortSummaryCombo, {1, 0, 0, 0});
    return TRUE;
}

// An entry outside the list gives -1, and so does the CB_ERR of a list without a selection, which
// leaves callers one value to test.
int VWizardGroupSortPage::groupOfEntry(int entry) const
{
    return entry >= 0 && entry < static_cast<int>(m_entryGroups.size()) ? m_entryGroups[static_cast<std::size_t>(entry)]
                                                                        : -1;
}

// The first summary with one of the two directions decides, but only while the group's kept number
// is at least 1. With a kept number of 5 and a first summary of direction 0 the answer is bottom,
// whatever the later summaries hold.
VWizardGroupSortPage::Order VWizardGroupSortPage::orderOf(int group) const
{
    if (group < 0)
        return Order::none;
    const GroupWizardInfo& info = *choices().groups[static_cast<std::size_t>(group)];
    if (info.options.getTopN() < 1 || info.summaries.empty())
        return Order::none;
    for (const auto& summary : info.summaries) {
        if (summary->groupSortDirection == topDirection)
            return Order::top;
        if (summary->groupSortDirection == bottomDirection)
            return Order::bottom;
    }
    return Order::none;
}

void VWizardGroupSortPage::fillGroupCombo()
{
    HWND combo = GetDlgItem(handle(), groupSortGroupCombo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    m_entryGroups.clear();
    const auto& groups = choices().groups;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        // Skipped groups are why entries and groups are numbered apart: of three groups whose
        // second has no summary, m_entryGroups becomes {0, 2}, and the third group stands at entry
        // 1 with indent 1.
        const RDFieldDefinition* field = groups[group]->getField();
        if (!field || groups[group]->summaries.empty())
            continue;
        // Each group stands one level inside the one before it.
        addEntry(combo, field->getName(), static_cast<int>(m_entryGroups.size()));
        m_entryGroups.push_back(static_cast<int>(group));
    }
    // The entry shown last survives a refill where it still exists; with two entries left, 3
    // becomes 1. The inner max keeps the upper bound at 0 for an empty list, since std::clamp
    // needs its bounds in order.
    m_currentEntry = std::clamp(m_currentEntry, 0, std::max(0, static_cast<int>(m_entryGroups.size()) - 1));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_entryGroups.empty() ? -1 : m_currentEntry), 0);
}

// Leaves the list without a selection, so showOrder() has to follow. The rows stand in the order
// of the group's summaries, which lets storeGroup() use the selected row as an index into them.
void VWizardGroupSortPage::fillSummaryCombo()
{
    HWND combo = GetDlgItem(handle(), groupSortSummaryCombo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const int group = groupOfEntry(m_currentEntry);
    if (group < 0)
        return;
    for (const auto& summary : choices().groups[static_cast<std::size_t>(group)]->summaries)
        addEntry(combo, summary->getDisplayText(), 0);
}

// Changes the controls and not the choices. For none the summary list loses its selection, but
// m_chosenSummaries keeps the position, so going back to top or bottom selects the same summary
// again.
void VWizardGroupSortPage::showOrder(Order order)
{
    CheckRadioButton(handle(), groupSortNoneRadio, groupSortTopRadio,
                     order == Order::top      ? groupSortTopRadio
                     : order == Order::bottom ? groupSortBottomRadio
                                              : groupSortNoneRadio);
    HWND combo = GetDlgItem(handle(), groupSortSummaryCombo);
    const int group = groupOfEntry(m_currentEntry);
    EnableWindow(combo, order != Order::none);
    const bool known = group >= 0 && static_cast<std::size_t>(group) < m_chosenSummaries.size();
    const int chosen = known && order != Order::none ? m_chosenSummaries[static_cast<std::size_t>(group)] : -1;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

VWizardGroupSortPage::Order VWizardGroupSortPage::shownOrder() const
{
    if (IsDlgButtonChecked(handle(), groupSortTopRadio) == BST_CHECKED)
        return Order::top;
    if (IsDlgButtonChecked(handle(), groupSortBottomRadio) == BST_CHECKED)
        return Order::bottom;
    return Order::none;
}

// A group starts with its first summary, position 0, unless one carries a direction. The positions
// must be known before showOrder() reads them, and fillGroupCombo() must come before the two calls
// after it because it brings m_currentEntry back into range.
bool VWizardGroupSortPage::onSetActive()
{
    const auto& groups = choices().groups;
    m_chosenSummaries.assign(groups.size(), 0);
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const auto& summaries = groups[group]->summaries;
        const auto deciding = std::find_if(summaries.begin(), summaries.end(), [](const auto& summary) {
            return summary->groupSortDirection == topDirection || summary->groupSortDirection == bottomDirection;
        });
        if (deciding != summaries.end())
            m_chosenSummaries[group] = static_cast<int>(deciding - summaries.begin());
    }
    fillGroupCombo();
    fillSummaryCombo();
    showOrder(orderOf(groupOfEntry(m_currentEntry)));
    return VWizardChoicePage::onSetActive();
}

// Reads the controls, so it must run while they still show the group of m_currentEntry. With the
// second of three summaries chosen for top, that one gets direction 1, the others noGroupSort, and
// the kept number becomes 5.
void VWizardGroupSortPage::storeGroup()
{
    const int group = groupOfEntry(m_currentEntry);
    if (group < 0)
        return;
    GroupWizardInfo& info = *choices().groups[static_cast<std::size_t>(group)];
    const Order order = shownOrder();
    const auto selected = static_cast<int>(SendDlgItemMessageW(handle(), groupSortSummaryCombo, CB_GETCURSEL, 0, 0));
    if (order == Order::none) {
        for (auto& summary : info.summaries)
            summary->groupSortDirection = SummaryWizardInfo::noGroupSort;
        info.options.setGroupSortOptions(0, true, false);
        return;
    }
    // Without a selected summary there is nothing to order by, and the group keeps its earlier
    // settings.
    if (selected < 0 || selected >= static_cast<int>(info.summaries.size()))
        return;
    for (std::size_t at = 0; at < info.summaries.size(); ++at)
        info.summaries[at]->groupSortDirection = static_cast<int>(at) != selected ? SummaryWizardInfo::noGroupSort
                                                 : order == Order::top            ? topDirection
                                                                                  : bottomDirection;
    info.options.setGroupSortOptions(keptGroups, true, false);
}

void VWizardGroupSortPage::storeChoices()
{
    storeGroup();
    m_chosenSummaries.clear();
}

// 0 follows the sheet's own page order; a template id makes the sheet jump to that page.
LRESULT VWizardGroupSortPage::nextPage()
{
    return choices().hasChartableGroups() ? 0 : wizardRecordFilterPageTemplate;
}

bool VWizardGroupSortPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int control = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if ((control == groupSortNoneRadio || control == groupSortTopRadio || control == groupSortBottomRadio) &&
            notification == BN_CLICKED) {
            showOrder(shownOrder());
            result = 0;
            return true;
        }
        if (control == groupSortGroupCombo && notification == CBN_SELCHANGE) {
            // Must come before m_currentEntry moves, or the old group's controls would be written
            // into the new group.
            storeGroup();
            m_currentEntry = static_cast<int>(SendDlgItemMessageW(handle(), groupSortGroupCombo, CB_GETCURSEL, 0, 0));
            fillSummaryCombo();
            showOrder(orderOf(groupOfEntry(m_currentEntry)));
            result = 0;
            return true;
        }
        if (control == groupSortSummaryCombo && notification == CBN_SELCHANGE) {
            const int group = groupOfEntry(m_currentEntry);
            if (group >= 0 && static_cast<std::size_t>(group) < m_chosenSummaries.size())
                m_chosenSummaries[static_cast<std::size_t>(group)] =
                    static_cast<int>(SendDlgItemMessageW(handle(), groupSortSummaryCombo, CB_GETCURSEL, 0, 0));
            result = 0;
            return true;
        }
    }
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
