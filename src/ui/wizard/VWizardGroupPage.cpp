/*
 * Edits an ordered list of groups, shown in a tree where each group is the child of the one before
 * it, so an item's depth is its group's index. The page runs either in the wizard's sheet or
 * without a sheet on a caller's lists, and then a second list of section settings is kept in step
 * index by index. The lists are the truth and the tree a picture of them: an edit changes the
 * lists, rebuildGroupTree draws the tree anew, and updateSortCombo and updateButtons follow the
 * new selection. While the tree is being filled or emptied, m_filling keeps its selection
 * notifications from triggering those updates.
 */
#include "ui/wizard/VWizardGroupPage.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/GroupExpertMessages.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "ui/group-expert/VGroupOptionsSheet.h"
#include "framework/ResourceStrings.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

/// A group may be based on any field that has a value for each record.
constexpr FieldListOptions groupableFields{.recordTimeOnly = true};
constexpr unsigned groupingHeaderPicture = 19325;
/// The group tree's menu: "Options..." of the selected group.
constexpr unsigned groupMenu = 19326;
constexpr UINT groupOptionsCommand = 40001;
/// The context-menu key opens the menu this far right of and below the item's corner.
constexpr int menuKeyOffset = 10;

/// The sort combo's entries, in their order.
enum class SortEntry : int { ascending = 0, descending = 1 };

StringId letterOf(SortDirection direction)
{
    switch (direction) {
    case SortDirection::ascending: return AreaText::ascendingLetter;
    case SortDirection::descending: return AreaText::descendingLetter;
    case SortDirection::original: return AreaText::originalLetter;
    case SortDirection::specified: return AreaText::specifiedLetter;
    }
    return AreaText::ascendingLetter;
}

// Depth 0 is the root, and depth 2 is reached by two steps to the first child. A negative depth
// also gives the root, and a depth beyond the chain, or an empty tree, gives null.
HTREEITEM itemAtDepth(HWND tree, int depth)
{
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int at = 0; item && at < depth; ++at)
        item = TreeView_GetChild(tree, item);
    return item;
}

} // namespace

// The sheet must already have a document and wizard information, as both are dereferenced here.
// m_settings stays null, which the editing methods test before they touch the settings.
VWizardGroupPage::VWizardGroupPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, groupPageTemplate, idOf(groupingHeaderTitle), idOf(groupingHeaderSubtitle),
                        groupingHeaderPicture),
      m_document(*sheet.document()),
      m_groups(&sheet.wizardInfo()->groups),
      m_settings(nullptr),
      m_builder(*m_document.getReportDefinition(), groupableFields),
      m_available(m_builder)
{}

// Both lists are held by pointer and edited in place, so they must outlive the page. They must
// also come in with equal lengths, since one index serves both.
VWizardGroupPage::VWizardGroupPage(RDReportDocument& document, WizardGroups& groups,
                                   std::vector<GroupSectionSettings>& settings)
    : VWizardChoicePage(nullptr, groupPageTemplate, 0, 0, 0),
      m_document(document),
      m_groups(&groups),
      m_settings(&settings),
      m_builder(*document.getReportDefinition(), groupableFields),
      m_available(m_builder)
{}

VWizardGroupPage::~VWizardGroupPage() = default;

WizardGroups& VWizardGroupPage::groups() const
{
    return *m_groups;
}

BOOL VWizardGroupPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    HWND page = handle();
    m_up.attach(groupPageUpButton, page);
    m_down.attach(groupPageDownButton, page);
    if (const Status status = m_available.attach(page, groupPageAvailableTree); failed(status))
        ignoreStatus(showError(status, page));
    setDragTrees(&m_available, GetDlgItem(page, groupPageGroupTree));
    ShowWindow(GetDlgItem(page, groupPageOptionsButton), isWizardForm() ? SW_HIDE : SW_SHOW);
    HWND sort = GetDlgItem(page, groupPageSortCombo);
    ShowWindow(sort, isWizardForm() ? SW_SHOW : SW_HIDE);
    // The order of the texts must match SortEntry, because the combo's row number is read back as
    // that enum.
    for (const StringId text : {GroupExpertText::inAscendingOrder, GroupExpertText::inDescendingOrder})
        SendMessageW(sort, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(idOf(text)).c_str()));
    if (!isWizardForm())
        if (HTREEITEM first = m_available.getRootItem())
            m_available.selectItem(first, true);
    rebuildGroupTree(0);
    updateSortCombo();
    updateButtons();
    // The two trees share the width that the page gains; the buttons between them keep to the middle.
    addControl(groupPageAvailableTree, {0.5, 1, 0, 0});
    // With 100 pixels more width, each tree grows by 50, this one also moves right by 50, and the
    // up and down buttons beside it move by the full 100.
    addControl(groupPageGroupTree, {0.5, 1, 0.5, 0});
    for (const int control :
         {groupPageAddButton, groupPageAddAllButton, groupPageRemoveButton, groupPageRemoveAllButton, groupByLabel})
        addControl(control, {0, 0, 0.5, 0});
    for (const int control : {groupPageUpButton, groupPageDownButton})
        addControl(control, {0, 0, 1, 0});
    for (const int control : {groupPageBrowseButton, groupPageFindButton})
        addControl(control, {0, 0, 0, 1});
    addControl(groupPageOptionsButton, {0, 0, 0.5, 1});
    addControl(groupPageSortCombo, {0.5, 0, 0.5, 1});
    // The size before any stretching is the base for WM_SIZE, which works out the gain from it
    // each time.
    RECT client{};
    GetClientRect(page, &client);
    m_initialSize = {client.right, client.bottom};
    // FALSE tells the dialog manager to leave the keyboard focus alone.
    return isWizardForm() ? TRUE : FALSE;
}

// The group tree was emptied when the page was left, so it is filled again here, with the first
// group selected.
bool VWizardGroupPage::onSetActive()
{
    refillAvailableTree();
    rebuildGroupTree(0);
    updateSortCombo();
    updateButtons();
    return VWizardChoicePage::onSetActive();
}

// The tree's items carry pointers to the group objects. Emptying the tree on leaving means that
// none of them can outlast its group while other pages are shown.
bool VWizardGroupPage::onKillActive()
{
    m_filling = true;
    TreeView_DeleteAllItems(GetDlgItem(handle(), groupPageGroupTree));
    m_filling = false;
    return VWizardChoicePage::onKillActive();
}

// The groups themselves are edited in place and need no copying; what remains is to bring their
// fields to the front of the chosen ones.
void VWizardGroupPage::storeChoices()
{
    choices().putGroupFieldsFirst();
}

// Without groups the wizard jumps to the record filter page; 0 stands for the page that follows in
// the sheet.
LRESULT VWizardGroupPage::nextPage()
{
    return groups().empty() ? wizardRecordFilterPageTemplate : 0;
}

// Walks the chain of first children, so the third group's item gives 2, the index of that group in
// the list. Null or an item that is not in the tree gives -1, which callers take as "no group".
int VWizardGroupPage::depthOf(HTREEITEM item) const
{
    HWND tree = GetDlgItem(handle(), groupPageGroupTree);
    int depth = 0;
    for (HTREEITEM at = TreeView_GetRoot(tree); at; at = TreeView_GetChild(tree, at), ++depth)
        if (at == item)
            return depth;
    return -1;
}

int VWizardGroupPage::selectedGroup() const
{
    return depthOf(TreeView_GetSelection(GetDlgItem(handle(), groupPageGroupTree)));
}

// Callers pass the index that should be selected afterwards and may overshoot the end. The update
// of the combo and the buttons is left to them, as notifications are ignored during the rebuild.
void VWizardGroupPage::rebuildGroupTree(int selected)
{
    HWND tree = GetDlgItem(handle(), groupPageGroupTree);
    m_filling = true;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    HTREEITEM parent = TVI_ROOT;
    for (std::size_t at = 0; at < groups().size(); ++at) {
        const GroupWizardInfo& group = *groups()[at];
        // A group without a field is captioned by its position, counted from 1: the group at index
        // 2 gets the number 3.
        const RDFieldDefinition* field = group.getField();
        std::wstring text =
            field ? field->getDisplayName() : formatMessageText(AreaText::groupCaption, static_cast<int>(at + 1));
        if (const std::wstring letter = loadString(letterOf(group.options.getSortDirection())); !letter.empty())
            text += L" - " + letter;
        TVINSERTSTRUCTW insert{.hParent = parent, .hInsertAfter = TVI_LAST};
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = text.data();
        insert.item.lParam = reinterpret_cast<LPARAM>(&group);
        // The new item becomes the parent of the next one, which builds the chain that depthOf and
        // itemAtDepth rely on.
        parent = TreeView_InsertItem(tree, &insert);
    }
    // Expanding has to wait until the chain is complete, because an item without children cannot
    // be expanded.
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item))
        TreeView_Expand(tree, item, TVE_EXPAND);
    // The index is held to the last group: after the last of three is removed, 2 becomes 1. With
    // no groups the depth is -1, the root is null and nothing is selected.
    if (HTREEITEM item = itemAtDepth(tree, std::min<int>(selected, static_cast<int>(groups().size()) - 1)))
        TreeView_SelectItem(tree, item);
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    m_filling = false;
}

// Besides showing the selected group's order, this is where the combo is enabled; updateButtons
// can only disable it. Both are therefore called after a change of selection.
void VWizardGroupPage::updateSortCombo()
{
    if (!isWizardForm())
        return;
    HWND sort = GetDlgItem(handle(), groupPageSortCombo);
    const int selected = selectedGroup();
    EnableWindow(sort, selected >= 0);
    if (selected < 0) {
        SendMessageW(sort, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    // An order other than these two leaves the entry as it was.
    switch (groups()[static_cast<std::size_t>(selected)]->options.getSortDirection()) {
    case SortDirection::ascending:
        SendMessageW(sort, CB_SETCURSEL, static_cast<WPARAM>(SortEntry::ascending), 0);
        break;
    case SortDirection::descending:
        SendMessageW(sort, CB_SETCURSEL, static_cast<WPARAM>(SortEntry::descending), 0);
        break;
    default: break;
    }
}

void VWizardGroupPage::updateButtons()
{
    HWND page = handle();
    const int selected = selectedGroup();
    const int count = static_cast<int>(groups().size());
    enable(page, groupPageRemoveAllButton, count > 0);
    enable(page, groupPageAddButton, canAddSelection(m_available.handle()));
    enable(page, groupPageBrowseButton, fieldOfAvailable(m_available.getSelectedItem()) != nullptr);
    // Of three groups, the first can go down only, the second both ways and the third up only.
    enable(page, groupPageUpButton, selected > 0);
    enable(page, groupPageDownButton, selected >= 0 && selected < count - 1);
    enable(page, groupPageRemoveButton, selected >= 0);
    enable(page, groupPageOptionsButton, selected >= 0);
    if (selected < 0)
        enable(page, groupPageSortCombo, false);
}

// Changes the lists but not the tree, so that addAll can add many fields before a single rebuild.
// An item that stands for no field is refused, and so is a field already grouped on in the wizard;
// without the wizard a field may be grouped on more than once.
bool VWizardGroupPage::addField(HTREEITEM item, int index)
{
    RDFieldDefinition* field = fieldOfAvailable(item);
    if (!field)
        return false;
    const auto grouping = [field](const auto& group) { return group->getField() == field; };
    if (isWizardForm() && std::any_of(groups().begin(), groups().end(), grouping))
        return false;
    // A date is grouped by the week from the start.
    const bool dated = field->getValueType() == ValueType::date || field->getValueType() == ValueType::dateTime;
    auto group = std::make_unique<GroupWizardInfo>(RDGroupOptions(field, dated ? 1 : 0, SortDirection::ascending));
    // A negative index appends, and one past the end is held to the end. With three groups, index
    // 1 puts the new group second and moves the former second and third down.
    const std::size_t at = index < 0 ? groups().size() : std::min<std::size_t>(index, groups().size());
    groups().insert(groups().begin() + static_cast<std::ptrdiff_t>(at), std::move(group));
    // The settings entry goes in at the same index, or the later groups would take over each
    // other's settings.
    if (m_settings)
        m_settings->insert(m_settings->begin() + static_cast<std::ptrdiff_t>(at), GroupSectionSettings{});
    return true;
}

// A refused field leaves both the selection and the tree as they are. The last field of a branch
// has no next sibling and stays selected.
void VWizardGroupPage::addSelected()
{
    HTREEITEM item = m_available.getSelectedItem();
    if (!addField(item))
        return;
    // The next field is at hand for the next add.
    if (HTREEITEM next = TreeView_GetNextSibling(m_available.handle(), item))
        m_available.selectItem(next, true);
    rebuildGroupTree(static_cast<int>(groups().size()) - 1);
}

// Covers `first`, its later siblings and everything below them; null does nothing. The rebuild of
// the group tree is left to the caller, as the method calls itself for each branch.
void VWizardGroupPage::addAll(HTREEITEM first)
{
    HWND tree = m_available.handle();
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        if (!fieldOfAvailable(item)) {
            // Expanded before its children are asked for, since a tree that fills its branches on
            // demand has none to give until then.
            TreeView_Expand(tree, item, TVE_EXPAND);
            addAll(TreeView_GetChild(tree, item));
        } else {
            addField(item);
        }
    }
}

// An index out of range, such as the -1 of "no selection", is ignored. Afterwards the group that
// moved up into the gap is selected, or the new last one when the end was removed.
void VWizardGroupPage::remove(int index)
{
    if (index < 0 || index >= static_cast<int>(groups().size()))
        return;
    groups().erase(groups().begin() + index);
    if (m_settings)
        m_settings->erase(m_settings->begin() + index);
    rebuildGroupTree(index);
}

// `to` is the index the group has at the end, because it is taken out before it is put back.
// Moving 0 to 2 in A B C D gives B C D and then B C A D; moving 2 to 0 gives C A B D. Out-of-range
// indexes are ignored, so the up and down buttons can pass selected - 1 and selected + 1
// unchecked.
void VWizardGroupPage::move(int from, int to)
{
    const int count = static_cast<int>(groups().size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    auto group = std::move(groups()[static_cast<std::size_t>(from)]);
    groups().erase(groups().begin() + from);
    groups().insert(groups().begin() + to, std::move(group));
    if (m_settings) {
        // Copied before the erase, which would otherwise destroy the entry. The same two indexes
        // keep the settings beside their group.
        const GroupSectionSettings settings = (*m_settings)[static_cast<std::size_t>(from)];
        m_settings->erase(m_settings->begin() + from);
        m_settings->insert(m_settings->begin() + to, settings);
    }
    rebuildGroupTree(to);
}

void VWizardGroupPage::editOptions()
{
    const int selected = selectedGroup();
    // This test also guards the dereference of m_settings below, which is null in the wizard.
    if (isWizardForm() || selected < 0)
        return;
    GroupWizardInfo& group = *groups()[static_cast<std::size_t>(selected)];
    GroupSectionSettings& settings = (*m_settings)[static_cast<std::size_t>(selected)];
    // The sheet works on copies, so cancelling or failing leaves the group and its settings
    // untouched. Cancelling is silent, while other failures are shown.
    RDGroupOptions options(group.options);
    bool repeatHeader = settings.repeatHeader;
    bool keepTogether = settings.keepTogether;
    const Status status =
        runInsertGroupSheet(handle(), options, *m_document.getReportDefinition(), repeatHeader, keepTogether, false);
    if (failed(status)) {
        if (status != Status::userCancelled)
            ignoreStatus(showError(status, handle()));
        return;
    }
    group.options = options;
    settings = {repeatHeader, keepTogether};
    // Brings the item's text, with its sort letter, up to date and keeps the same group selected.
    rebuildGroupTree(selected);
}

void VWizardGroupPage::browse()
{
    if (RDFieldDefinition* field = fieldOfAvailable(m_available.getSelectedItem()))
        browseFieldData(handle(), *m_document.getReportDefinition()->getFieldManager(), *field, nullptr);
}

// Takes screen coordinates. TPM_RETURNCMD makes the call return the chosen command instead of
// posting WM_COMMAND, and 0 when the menu is dismissed.
void VWizardGroupPage::showMenu(POINT screen)
{
    MenuHandle menu(LoadMenuW(resourceModule(), MAKEINTRESOURCEW(groupMenu)));
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup)
        return;
    const auto chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, handle(), nullptr));
    if (chosen == groupOptionsCommand)
        editOptions();
}

void VWizardGroupPage::drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination)
{
    HWND tree = GetDlgItem(handle(), groupPageGroupTree);
    const int count = static_cast<int>(groups().size());
    // A drop on no particular item counts as one on the last group: index 2 of three, or -1 when
    // there are none.
    const int at = target ? depthOf(target) : count - 1;
    if (source == tree) {
        const int from = depthOf(item);
        // A group dragged out of its tree is taken off the list.
        if (!onDestination)
            remove(from);
        else if (from >= 0 && at >= 0 && at != from + 1)
            move(from, at);
    } else if (source == m_available.handle() && onDestination) {
        // A field dropped on a group takes that group's index and pushes it down; dropped on empty
        // space, it goes to the end. The size is read again after the insertion, so size - 1 is
        // the new group.
        if (addField(item, target ? at : -1))
            rebuildGroupTree(target ? at : static_cast<int>(groups().size()) - 1);
    }
    updateSortCombo();
    updateButtons();
}

bool VWizardGroupPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Without a sheet the page stretches its own controls. The gain is counted from the initial
    // size, not from the last one: a page that began 400 wide and is now 460 passes 60. The
    // message still goes on to the base class.
    if (message == WM_SIZE && !sheet() && m_initialSize.cx > 0)
        applyLayout(LOWORD(lParam) - m_initialSize.cx, HIWORD(lParam) - m_initialSize.cy, false);
    const int tree = static_cast<int>(wParam);
    if (message == code(TreeMessage::selChanged) && tree == groupPageAvailableTree) {
        updateButtons();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && tree == groupPageAvailableTree) {
        addSelected();
        updateSortCombo();
        updateButtons();
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The group tree is the system's own, which tells the page of a drag that the mouse begins on a group.
        if (header->idFrom == groupPageGroupTree && header->code == TVN_BEGINDRAGW) {
            beginDrag(header->hwndFrom, reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
            result = 0;
            return true;
        }
        // Notifications sent during a rebuild are skipped, as they would read a half-built tree.
        // The message is not marked as handled.
        if (header->idFrom == groupPageGroupTree && header->code == TVN_SELCHANGEDW && !m_filling) {
            updateSortCombo();
            updateButtons();
        }
        if (header->idFrom == groupPageGroupTree && header->code == NM_RCLICK) {
            POINT cursor{};
            GetCursorPos(&cursor);
            if (HTREEITEM item = hitTestTree(header->hwndFrom, cursor)) {
                // A right click does not by itself move a tree view's selection, and editOptions
                // works on the selected group, so the clicked one is selected first.
                TreeView_SelectItem(header->hwndFrom, item);
                showMenu(cursor);
            }
        }
    }
    if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == GetDlgItem(handle(), groupPageGroupTree)) {
        HWND groupTree = reinterpret_cast<HWND>(wParam);
        RECT rect{};
        // The rectangle is that of the item's text in the tree's client coordinates, hence the
        // conversion to screen coordinates. It is not available for an item that is not visible,
        // and then no menu opens.
        if (HTREEITEM item = TreeView_GetSelection(groupTree);
            item && TreeView_GetItemRect(groupTree, item, &rect, TRUE)) {
            POINT corner{rect.left + menuKeyOffset, rect.top + menuKeyOffset};
            ClientToScreen(groupTree, &corner);
            showMenu(corner);
        }
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == groupPageSortCombo && HIWORD(wParam) == CBN_SELCHANGE) {
        const int selected = selectedGroup();
        if (selected >= 0) {
            const auto entry =
                static_cast<int>(SendMessageW(GetDlgItem(handle(), groupPageSortCombo), CB_GETCURSEL, 0, 0));
            // Whatever is not the descending entry, including the -1 of an empty combo, sets
            // ascending order.
            groups()[static_cast<std::size_t>(selected)]->options.setSortDirection(
                entry == static_cast<int>(SortEntry::descending) ? SortDirection::descending
                                                                 : SortDirection::ascending);
            // The sort letter is part of the item's text, so the tree is rebuilt with the same
            // group selected.
            rebuildGroupTree(selected);
        }
        result = 0;
        return true;
    }
    // The selection is read once, before the action changes the tree. Known buttons end in a
    // common refresh of the combo and the buttons, while other controls return without it.
    const auto onControl = [this](int control, int notification) {
        if (notification != BN_CLICKED)
            return;
        const int selected = selectedGroup();
        switch (control) {
        case groupPageAddButton: addSelected(); break;
        case groupPageAddAllButton:
            // Starts at the root, so the whole tree of fields is walked; the last group is then
            // selected, whether or not anything was added.
            addAll(m_available.getRootItem());
            rebuildGroupTree(static_cast<int>(groups().size()) - 1);
            break;
        case groupPageRemoveButton: remove(selected); break;
        case groupPageRemoveAllButton:
            groups().clear();
            // Cleared together with the groups, so that the two lists keep equal lengths.
            if (m_settings)
                m_settings->clear();
            rebuildGroupTree(0);
            break;
        case groupPageUpButton: move(selected, selected - 1); break;
        case groupPageDownButton: move(selected, selected + 1); break;
        case groupPageOptionsButton: editOptions(); break;
        case groupPageBrowseButton: browse(); break;
        case groupPageFindButton: findFieldInTree(m_available, handle()); break;
        default: return;
        }
        updateSortCombo();
        updateButtons();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
