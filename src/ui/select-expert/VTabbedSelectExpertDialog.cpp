/*
 * Shows the entries of the selection dialog as tabs, followed by one extra tab that starts a new
 * entry. The extra tab stays last, so a field's tab index equals its index in tabFields(), and
 * tabCount() - 1 is the number of field tabs. Before leaving an entry, the code accepts its
 * condition through the base class and stays on it if that fails. The base class changes the
 * entries first, then the tab control is brought into line with them.
 */
#include "ui/select-expert/VTabbedSelectExpertDialog.h"

#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "ui/field-dialogs/VChooseFieldDialog.h"
#include "ui/select-expert/SelectExpertIds.h"
#include "ui/select-expert/SelectExpertMessages.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

// The id lists end with 0 because the getters hand them out as bare pointers without a length.
constexpr unsigned tabStaticIds[] = {selectExpertWildcards, selectExpertComposite, selectExpertAnd, 0};
constexpr unsigned tabButtonIds[] = {selectExpertAdd, selectExpertRemove, 0};

/// The chooser offers fields only, and no running totals, whose values come after the selection.
constexpr FieldListOptions choosableFields{.excludeRunningTotals = true};

} // namespace

VTabbedSelectExpertDialog::VTabbedSelectExpertDialog(HWND parent, RDReportDefinition& report, unsigned templateId,
                                                     bool* fieldAdded, RDFieldDefinition* firstField)
    : VSelectExpertDialog(parent, report, templateId, firstField), m_fieldAdded(fieldAdded)
{}

unsigned VTabbedSelectExpertDialog::getTabControlId() const
{
    return selectExpertTabs;
}

const unsigned* VTabbedSelectExpertDialog::getTabStaticIds() const
{
    return tabStaticIds;
}

const unsigned* VTabbedSelectExpertDialog::getTabButtonIds() const
{
    return tabButtonIds;
}

HWND VTabbedSelectExpertDialog::tabs() const
{
    return GetDlgItem(handle(), selectExpertTabs);
}

int VTabbedSelectExpertDialog::tabCount() const
{
    return TabCtrl_GetItemCount(tabs());
}

void VTabbedSelectExpertDialog::setUpTabControl()
{
    std::wstring label = loadString(SelectExpertText::newTab);
    if (label.empty())
        label = L"<>";
    TCITEMW item{.mask = TCIF_TEXT, .pszText = label.data()};
    TabCtrl_InsertItem(tabs(), 0, &item);
}

void VTabbedSelectExpertDialog::initialise()
{
    // The extra tab has to exist before relabelTabs counts the tabs: with none, tabCount() - 1
    // would wrap to a huge start index and no field would get a tab.
    setUpTabControl();
    VSelectExpertDialog::initialise();
    relabelTabs(true);
    if (m_fieldAdded)
        *m_fieldAdded = false;
}

bool VTabbedSelectExpertDialog::addFieldTab(RDFieldDefinition* field, bool select)
{
    const bool added = VSelectExpertDialog::addFieldTab(field, select);
    if (added && m_fieldAdded)
        *m_fieldAdded = true;
    return added;
}

void VTabbedSelectExpertDialog::relabelTabs(bool select)
{
    const std::vector<FieldUse>& fields = tabFields();
    // Adds tabs only for the entries beyond those that already have one. With two field tabs and
    // the extra one, tabCount() is 3 and the loop starts at 2; four entries then get tabs at 2 and
    // 3, and the extra tab moves to 4.
    for (std::size_t at = static_cast<std::size_t>(tabCount() - 1); at < fields.size(); ++at) {
        std::wstring label = fields[at]->getDisplayName();
        TCITEMW item{.mask = TCIF_TEXT, .pszText = label.data()};
        TabCtrl_InsertItem(tabs(), static_cast<int>(at), &item);
    }
    if (select) {
        selectTabInControl();
        showCurrentTab();
    }
}

void VTabbedSelectExpertDialog::selectTabInControl()
{
    if (!handle())
        return;
    const int current = currentTab();
    // Setting the selection by message sends no TCN_SELCHANGE, so this does not lead back into
    // onTabChange.
    TabCtrl_SetCurSel(tabs(), current >= 0 && current < tabCount() - 1 ? current : -1);
}

void VTabbedSelectExpertDialog::clearTabSelection()
{
    setTabFieldsCurrent(-1);
    TabCtrl_SetCurSel(tabs(), -1);
}

// The control has already moved to the picked tab when this runs, so each refusal has to put the
// selection back on the current entry.
void VTabbedSelectExpertDialog::onTabChange()
{
    const int picked = TabCtrl_GetCurSel(tabs());
    const int newTab = tabCount() - 1;
    if (picked == currentTab() && tabCount() > 1)
        return;
    if (picked == newTab) {
        if (!newField())
            selectTabInControl();
        return;
    }
    // Accepted while currentTab() still names the old entry; moving the index first would apply
    // the condition to the wrong one.
    if (!acceptCurrentTab()) {
        selectTabInControl();
        return;
    }
    setTabFieldsCurrent(picked);
    selectTabInControl();
    showCurrentTab();
}

bool VTabbedSelectExpertDialog::newField()
{
    if (!acceptCurrentTab())
        return false;
    FieldUse chosen = chooseField(handle(), report(), choosableFields);
    if (!chosen) {
        // Accepting has already let go of the condition being edited, so after a cancelled choice
        // the current entry is shown afresh.
        moveFocus();
        showCurrentTab();
        return false;
    }
    const std::size_t before = tabFields().size();
    addFieldTab(chosen.get(), true);
    relabelTabs(true);
    // Even when no entry was added, the result is true if some entry is current; false makes
    // onTabChange restore the selection.
    return tabFields().size() > before || currentTab() >= 0;
}

void VTabbedSelectExpertDialog::deleteField()
{
    // Remembered before the base class runs, since it may change the current entry. An unchanged
    // number of entries means that nothing was deleted, and the tabs stay as they are.
    const int deleted = currentTab();
    const std::size_t before = tabFields().size();
    VSelectExpertDialog::deleteField();
    if (tabFields().size() == before)
        return;
    TabCtrl_DeleteItem(tabs(), deleted);
    // The entry to the left becomes current: deleting 2 goes to 1. Deleting 0 stays at 0, now the
    // next entry, and an empty list gives -1.
    setTabFieldsCurrent(tabFields().empty() ? -1 : (deleted > 0 ? deleted - 1 : 0));
    selectTabInControl();
    showCurrentTab();
}

void VTabbedSelectExpertDialog::rebuildFromFormula()
{
    VSelectExpertDialog::rebuildFromFormula();
    relabelTabs(false);
}

bool VTabbedSelectExpertDialog::takeFormulaDisplay()
{
    const bool taken = VSelectExpertDialog::takeFormulaDisplay();
    if (taken)
        relabelTabs(false);
    return taken;
}

void VTabbedSelectExpertDialog::formulaDisplayFocused()
{
    // With no current entry the display is already in use. If the condition is not accepted, the
    // tab stays selected.
    if (currentTab() < 0 || !acceptCurrentTab())
        return;
    clearTabSelection();
    showCurrentTab();
}

void VTabbedSelectExpertDialog::editInFormulaWorkshop()
{
    // Pending changes go into the formula before the workshop opens: the display's text when no
    // entry is current, otherwise the entry's condition. Either one failing cancels the step.
    if (currentTab() < 0) {
        if (!applyFormulaDisplay())
            return;
    } else if (!acceptCurrentTab()) {
        return;
    }
    VSelectExpertDialog::editInFormulaWorkshop();
}

bool VTabbedSelectExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Checks the sender's id as well, so that notifications from other controls reach the base
        // class.
        if (header && header->idFrom == selectExpertTabs && header->code == TCN_SELCHANGE) {
            onTabChange();
            result = 0;
            return true;
        }
    }
    return VSelectExpertDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
