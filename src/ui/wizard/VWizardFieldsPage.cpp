/*
 * Keeps the wizard's chosen fields in m_chosen, an ordered list without duplicates, and shows it
 * as a flat tree whose item positions are the list's indexes. The list is loaded from the choices
 * when the page becomes active and written back by storeChoices. Buttons, double clicks and drags
 * change the list first, then rebuildChosenTree shows it again and updateButtons follows.
 * m_filling is set while the tree is refilled, so its selection messages do not reach
 * updateButtons halfway.
 */
#include "ui/wizard/VWizardFieldsPage.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned fieldsHeaderPicture = 19323;

} // namespace

VWizardFieldsPage::VWizardFieldsPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, fieldsPageTemplate, idOf(fieldsHeaderTitle), idOf(fieldsHeaderSubtitle),
                        fieldsHeaderPicture)
{}

VWizardFieldsPage::~VWizardFieldsPage() = default;

std::vector<RDFieldDefinition*> VWizardFieldsPage::chosenFields() const
{
    std::vector<RDFieldDefinition*> fields;
    for (const FieldRef<>& chosen : m_chosen)
        fields.push_back(chosen.get());
    return fields;
}

BOOL VWizardFieldsPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    HWND page = handle();
    m_up.attach(fieldsPageUpButton, page);
    m_down.attach(fieldsPageDownButton, page);
    if (const Status status = m_chosenTree.subclassItem(page, fieldsPageChosenTree); failed(status))
        ignoreStatus(showError(status, page));
    // Without a report definition m_available stays null, which is why later methods test it
    // before use. The builder is made first because the tree is constructed on it.
    if (RDReportDefinition* report = sheet()->document()->getReportDefinition()) {
        m_builder = std::make_unique<VFieldTreeBuilder>(*report);
        m_available = std::make_unique<VLazyTreeCtrl>(*m_builder);
        if (const Status status = m_available->attach(page, fieldsPageAvailableTree); failed(status))
            ignoreStatus(showError(status, page));
    }
    setDragTrees(m_available.get(), m_chosenTree.handle());
    // The two trees share the width that the page gains; the arrows between them keep to the middle.
    addControl(fieldsPageAvailableTree, {0.5, 1, 0, 0});
    // If the page grows by 100 in width, each tree widens by 50 and this one also shifts right by
    // 50, so the gap between them stays the same.
    addControl(fieldsPageChosenTree, {0.5, 1, 0.5, 0});
    for (const int control : {fieldsPageChosenLabel, fieldsPageAddButton, fieldsPageAddAllButton,
                              fieldsPageRemoveButton, fieldsPageRemoveAllButton})
        addControl(control, {0, 0, 0.5, 0});
    for (const int control : {fieldsPageUpButton, fieldsPageDownButton})
        addControl(control, {0, 0, 1, 0});
    for (const int control : {fieldsPageBrowseButton, fieldsPageFindButton})
        addControl(control, {0, 0, 0, 1});
    updateButtons();
    return TRUE;
}

bool VWizardFieldsPage::onSetActive()
{
    refillAvailableTree();
    // Edits that were not stored are lost here, since the list is built again from the choices.
    m_chosen.clear();
    for (RDFieldDefinition* field : choices().getFields())
        m_chosen.emplace_back().set(field);
    rebuildChosenTree(m_chosen.empty() ? -1 : 0);
    updateButtons();
    return VWizardChoicePage::onSetActive();
}

bool VWizardFieldsPage::onKillActive()
{
    // The choices hold the fields now; the tree is shown again from them.
    m_filling = true;
    // Only the tree is emptied. m_chosen keeps its fields, and m_filling keeps the selection
    // messages from updating the buttons meanwhile.
    m_chosenTree.deleteAllItems();
    m_filling = false;
    return VWizardChoicePage::onKillActive();
}

// Replaces the choices' fields with the list in its present order. With no fields left the groups
// go too; otherwise the group fields are moved to the front, so the page may show another order
// when it is next opened.
void VWizardFieldsPage::storeChoices()
{
    WizardInfo& info = choices();
    info.clearFields();
    for (const FieldRef<>& chosen : m_chosen)
        info.addField(*chosen.get());
    if (info.getFields().empty())
        info.groups.clear();
    else
        info.putGroupFieldsFirst();
}

LRESULT VWizardFieldsPage::nextPage()
{
    // A standard report without fields jumps straight to the style page; 0 in the other cases
    // names no special target.
    if (choices().kind == WizardKind::standard && choices().getFields().empty())
        return wizardReportStylePageTemplate;
    return 0;
}

LRESULT VWizardFieldsPage::previousPage()
{
    const DBDatabaseDefinition* database = sheet()->getDatabaseDefinition();
    // Mirrors the data source page, whose Next leads straight here when there is one table.
    if (database && database->getTableCount() == 1)
        return dataSourceWizardTemplate;
    return 0;
}

// Puts the field before the given index and leaves the tree alone, so the caller must rebuild it.
// A negative index appends, and one past the end is cut back: with 3 fields chosen, 7 becomes 3. A
// null field or one already chosen gives false and changes nothing.
bool VWizardFieldsPage::addField(RDFieldDefinition* field, int index)
{
    const auto same = [field](const FieldRef<>& chosen) { return chosen.get() == field; };
    if (!field || std::any_of(m_chosen.begin(), m_chosen.end(), same))
        return false;
    const std::size_t at = index < 0 ? m_chosen.size() : std::min<std::size_t>(index, m_chosen.size());
    FieldRef<> held;
    held.set(field);
    m_chosen.insert(m_chosen.begin() + static_cast<std::ptrdiff_t>(at), std::move(held));
    return true;
}

void VWizardFieldsPage::addSelected()
{
    HTREEITEM item = m_available ? m_available->getSelectedItem() : nullptr;
    if (!addField(fieldOfAvailable(item)))
        return;
    // The next field is at hand for the next add.
    if (HTREEITEM next = m_available->getNextSiblingItem(item))
        m_available->selectItem(next, true);
    // The first field added becomes the selected one. Later ones are appended, so the index
    // selected before still means the same field.
    rebuildChosenTree(m_chosen.size() == 1 ? 0 : selectedIndex());
}

// Walks the item and its following siblings, going down into those that are not fields; a null
// item ends the walk. Fields already chosen are skipped by addField. The caller makes sure that
// m_available exists and rebuilds the chosen tree afterwards.
void VWizardFieldsPage::addAll(HTREEITEM first)
{
    for (HTREEITEM item = first; item; item = m_available->getNextSiblingItem(item)) {
        if (RDFieldDefinition* field = fieldOfAvailable(item)) {
            addField(field);
            continue;
        }
        // A heading or a table lists its fields when it is first opened.
        m_available->expandItem(item, true);
        addAll(m_available->getChildItem(item));
    }
}

// The selection goes to the field that takes the removed one's place, or to the new last one:
// removing index 2 of 3 selects 1. Removing the only field gives -1, which selects nothing. An
// index of -1, meaning no selection, is ignored.
void VWizardFieldsPage::remove(int index)
{
    if (index < 0 || index >= static_cast<int>(m_chosen.size()))
        return;
    m_chosen.erase(m_chosen.begin() + index);
    rebuildChosenTree(std::min(index, static_cast<int>(m_chosen.size()) - 1));
}

// The target is the field's index after the move. With A, B, C, moving 0 to 2 first leaves B, C
// and then gives B, C, A. Up on the first field or Down on the last falls outside the range and
// does nothing.
void VWizardFieldsPage::move(int from, int to)
{
    const int count = static_cast<int>(m_chosen.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    FieldRef<> moved = std::move(m_chosen[static_cast<std::size_t>(from)]);
    m_chosen.erase(m_chosen.begin() + from);
    m_chosen.insert(m_chosen.begin() + to, std::move(moved));
    rebuildChosenTree(to);
}

int VWizardFieldsPage::indexOf(HTREEITEM chosenItem) const
{
    return chosenItem ? m_chosenTree.getItemIndex(chosenItem) : -1;
}

int VWizardFieldsPage::selectedIndex() const
{
    return indexOf(m_chosenTree.getSelectedItem());
}

// Refills the tree from m_chosen and selects the entry at the given index, or none for -1. The
// buttons are not updated here, because the selection message is ignored while m_filling is set;
// callers do that afterwards.
void VWizardFieldsPage::rebuildChosenTree(int selected)
{
    m_filling = true;
    SendMessageW(m_chosenTree.handle(), WM_SETREDRAW, FALSE, 0);
    m_chosenTree.deleteAllItems();
    HTREEITEM select = nullptr;
    for (std::size_t at = 0; at < m_chosen.size(); ++at) {
        RDFieldDefinition* field = m_chosen[at].get();
        HTREEITEM item =
            m_chosenTree.insertRootItem(field->getDisplayName(), 0, false, reinterpret_cast<LPARAM>(field));
        if (static_cast<int>(at) == selected)
            select = item;
    }
    if (select)
        m_chosenTree.selectItem(select, true);
    SendMessageW(m_chosenTree.handle(), WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not by itself repaint what changed while it was off.
    InvalidateRect(m_chosenTree.handle(), nullptr, TRUE);
    m_filling = false;
}

void VWizardFieldsPage::updateButtons()
{
    HWND page = handle();
    const int selected = selectedIndex();
    const int count = static_cast<int>(m_chosen.size());
    const bool fieldAtHand = m_available && fieldOfAvailable(m_available->getSelectedItem());
    enable(page, fieldsPageAddButton, m_available && canAddSelection(m_available->handle()));
    enable(page, fieldsPageBrowseButton, fieldAtHand);
    enable(page, fieldsPageRemoveAllButton, count > 0);
    // With 3 fields chosen, Up needs index 1 or 2 and Down needs 0 or 1; without a selection the
    // index is -1 and both are off.
    enable(page, fieldsPageUpButton, selected > 0);
    enable(page, fieldsPageDownButton, selected >= 0 && selected < count - 1);
    enable(page, fieldsPageRemoveButton, selected >= 0);
    enable(page, fieldsPageAddAllButton, true);
    // A focused button that was just disabled leaves the focus nowhere.
    if (!GetFocus())
        SetFocus(page);
}

void VWizardFieldsPage::browse()
{
    RDFieldDefinition* field = m_available ? fieldOfAvailable(m_available->getSelectedItem()) : nullptr;
    RDFieldManager* fields = sheet()->document()->getFieldManager();
    if (field && fields)
        browseFieldData(handle(), *fields, *field, nullptr);
}

void VWizardFieldsPage::drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination)
{
    // The dropped field goes in front of the target item, or to the end when there is no target.
    const int before = target ? indexOf(target) : static_cast<int>(m_chosen.size());
    if (source == m_chosenTree.handle()) {
        // Dragging A onto D in A, B, C, D has from 0 and before 3, so it moves to 2 and gives B,
        // C, A, D. A chosen field dropped outside the list is removed from it.
        const int from = indexOf(item);
        if (!onDestination) {
            remove(from);
        } else if (from >= 0 && from != before) {
            // Taking the field out first moves the places after it up by one.
            move(from, before > from ? before - 1 : before);
        }
    } else if (m_available && source == m_available->handle() && onDestination) {
        // A field already in the list is refused and keeps its place; a new one is selected where
        // it was dropped.
        if (addField(fieldOfAvailable(item), before))
            rebuildChosenTree(before);
    }
    updateButtons();
}

bool VWizardFieldsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // For the tree messages wParam carries the control id of the tree that sent them.
    const int tree = static_cast<int>(wParam);
    if (message == code(TreeMessage::selChanged) && (tree == fieldsPageAvailableTree || tree == fieldsPageChosenTree)) {
        if (!m_filling)
            updateButtons();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && tree == fieldsPageAvailableTree) {
        addSelected();
        updateButtons();
        result = 0;
        return true;
    }
    const auto onControl = [this](int control, int notification) {
        if (notification != BN_CLICKED)
            return;
        const int selected = selectedIndex();
        switch (control) {
        case fieldsPageAddButton: addSelected(); break;
        case fieldsPageAddAllButton:
            if (m_available) {
                addAll(m_available->getRootItem());
                // addAll only appends, so the old selection still fits; with none, the first field
                // is selected.
                rebuildChosenTree(selected < 0 ? 0 : selected);
            }
            break;
        case fieldsPageRemoveButton: remove(selected); break;
        case fieldsPageRemoveAllButton:
            m_chosen.clear();
            rebuildChosenTree(-1);
            break;
        case fieldsPageUpButton: move(selected, selected - 1); break;
        case fieldsPageDownButton: move(selected, selected + 1); break;
        case fieldsPageBrowseButton: browse(); break;
        case fieldsPageFindButton:
            if (m_available)
                findFieldInTree(*m_available, handle());
            break;
        // Other controls leave here without the button update below.
        default: return;
        }
        updateButtons();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
