/*
 * Lets the user choose fields of one category and their order, and stores the choice as a list
 * separated by semicolons in the link's object name. While the window exists the display tree is
 * the working copy: `showFieldList` fills it from the stored list, and `buildFieldList` reads it
 * back in `apply`. The available tree must be filled first, because stored names are looked up
 * there. Buttons, tree notices and mouse messages come in through `handleMessage`, and the edits
 * they start end in `updateControls`. The display tree has at most one root, whose handle
 * `m_category` is null whenever the tree is empty.
 */
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"

#include "formats/object/RDReportObjectFormat.h"
#include "framework/ResourceStrings.h"
#include "model/objects/RDReportPartLink.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"

#include <windowsx.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using Item = RDReportPartLink::Item;

constexpr wchar_t fieldSeparator = L';';
constexpr int treeImageWidth = 16;
constexpr COLORREF treeImageMask = RGB(255, 255, 255);
// Negative, so that it cannot be taken for an index in the tree.
constexpr int atEnd = -1;

bool sameTextIgnoringCase(const std::wstring& one, const std::wstring& other)
{
    return CompareStringOrdinal(one.c_str(), static_cast<int>(one.size()), other.c_str(),
                                static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> splitFieldList(const std::wstring& list)
{
    std::vector<std::wstring> names;
    std::size_t start = 0;
    // `std::min` turns "not found" into the end of the list. In `A;;B` the ends are 1, 2 and 4: A
    // is taken, the empty piece at 2 is skipped, B is taken, and the start of 5 ends the loop. An
    // empty list gives no names.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(fieldSeparator, start), list.size());
        if (end > start)
            names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

/// The pointer is over the window: the panel's dialog lies above whatever else would be there.
bool isOver(HWND window, POINT screen)
{
    RECT box{};
    return GetWindowRect(window, &box) && PtInRect(&box, screen);
}

HTREEITEM treeItemAt(HWND tree, POINT screen)
{
    // The hit test works in the tree's client coordinates, hence the conversion. The result is
    // null where the point meets no item.
    TVHITTESTINFO hit{.pt = screen};
    ScreenToClient(tree, &hit.pt);
    return TreeView_HitTest(tree, &hit);
}

} // namespace

// `LoadCursorW` hands out shared cursors, which the panel must not destroy.
VHyperLinkReportPartDrillDown::VHyperLinkReportPartDrillDown()
    : CSDialog(drillDownPanelTemplate, nullptr),
      m_moveCursor(LoadCursorW(resourceModule(), L"MoveCursor")),
      m_dropCursor(LoadCursorW(resourceModule(), L"DragDropCursor")),
      m_removeCursor(LoadCursorW(resourceModule(), L"DragRemoveCursor"))
{}

// The object name is a field list only in a drill-down link; in other links it names an object and
// is left alone. The trees are not refreshed here, so the state has to be set before
// `onInitDialog` shows the list.
void VHyperLinkReportPartDrillDown::setHyperlink(VFormatObjectState* state)
{
    m_state = state;
    if (state && state->format && state->format->hyperlinkType == HyperlinkType::drillDown && state->reportPartLink)
        m_fieldList = state->reportPartLink->getObjectName();
}

bool VHyperLinkReportPartDrillDown::apply()
{
    // Without a window the stored list stands, so a panel that was never shown does not wipe the
    // link's fields.
    if (handle())
        m_fieldList = buildFieldList();
    if (!m_state)
        return false;
    if (!m_state->reportPartLink)
        m_state->reportPartLink = std::make_unique<RDReportPartLink>();
    RDReportPartLink& link = *m_state->reportPartLink;
    // The report and the context must be empty in a drill-down link. What an earlier link to a
    // report object left in them counts as a change and is cleared below.
    if (link.getReportUri().empty() && link.getObjectName() == m_fieldList && link.getDataContext().empty())
        return false;
    m_state->linkChanged = true;
    link.setText(Item::reportUri, {});
    link.setText(Item::objectName, m_fieldList);
    link.setText(Item::dataContext, {});
    return true;
}

void VHyperLinkReportPartDrillDown::paste()
{
    if (!m_pasteAvailable)
        return;
    // The copied object name is read as a field list. Without a window it waits for
    // `onInitDialog`; with one, names that the available tree does not offer drop out in
    // `showFieldList`.
    m_fieldList = getPasteReportPartInfoOptions().objectName;
    if (!handle())
        return;
    showFieldList();
    updateControls();
}

void VHyperLinkReportPartDrillDown::setReadOnly(bool readOnly)
{
    // The flag is kept even before the window exists, and `onInitDialog` then puts it into effect
    // through `updateControls`.
    m_readOnly = readOnly;
    if (handle())
        updateControls();
}

BOOL VHyperLinkReportPartDrillDown::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND panel = handle();
    m_up.attach(drillDownUpButton, panel);
    m_down.attach(drillDownDownButton, panel);
    for (CSTreeCtrl* tree : {&m_displayTree, &m_availableTree}) {
        const Status bound =
            tree->subclassItem(panel, tree == &m_displayTree ? drillDownDisplayTree : drillDownAvailableTree);
        // Filling needs both trees, so a failure to bind either one ends the setup here.
        if (failed(bound))
            return TRUE;
        tree->setMultiSelect();
        tree->loadStateImages(drillDownTreePicture, treeImageWidth, 0, treeImageMask);
    }
    // The order matters: `showFieldList` finds its names in the available tree, and
    // `updateControls` judges the content and selection of both trees.
    fillAvailableTree();
    showFieldList();
    updateControls();
    return TRUE;
}

void VHyperLinkReportPartDrillDown::fillAvailableTree()
{
    m_availableTree.deleteAllItems();
    if (!m_source)
        return;
    HTREEITEM first = nullptr;
    for (const DrillDownCategory& category : *m_source) {
        // A category without fields gets no root, since nothing in it could be added.
        if (category.fields.empty())
            continue;
        HTREEITEM root = m_availableTree.insertRootItem(category.name, categoryImage, true, categoryData);
        for (const std::wstring& field : category.fields)
            m_availableTree.insertChildItem(root, field, fieldImage, false, fieldData);
        if (!first)
            first = root;
    }
    // The selected root gives `addAll` a category to work on from the start.
    if (first)
        m_availableTree.selectItem(first, true);
}

void VHyperLinkReportPartDrillDown::showFieldList()
{
    emptyDisplayTree();
    // Each name goes to the first category that has it, spelled exactly so, and a name found
    // nowhere is dropped. The categories cannot mix: with A and B in the first category and C only
    // in the second, the list `A;B;C` ends up showing C alone, because `addField` empties the tree
    // when the category changes.
    for (const std::wstring& name : splitFieldList(m_fieldList)) {
        for (HTREEITEM root = m_availableTree.getRootItem(); root; root = m_availableTree.getNextSiblingItem(root)) {
            HTREEITEM found = nullptr;
            for (HTREEITEM field = m_availableTree.getChildItem(root); field && !found;
                 field = m_availableTree.getNextSiblingItem(field))
                if (m_availableTree.getItemText(field) == name)
                    found = field;
            if (found) {
                addField(found, atEnd);
                break;
            }
        }
    }
}

// The comparison ignores case and includes the category's own text, so a field of the same name as
// the displayed category counts as displayed.
bool VHyperLinkReportPartDrillDown::isDisplayed(const std::wstring& text) const
{
    HTREEITEM root = m_displayTree.getRootItem();
    if (!root)
        return false;
    if (sameTextIgnoringCase(m_displayTree.getItemText(root), text))
        return true;
    for (HTREEITEM field = m_displayTree.getChildItem(root); field; field = m_displayTree.getNextSiblingItem(field))
        if (sameTextIgnoringCase(m_displayTree.getItemText(field), text))
            return true;
    return false;
}

void VHyperLinkReportPartDrillDown::addField(HTREEITEM available, int position)
{
    const std::wstring text = m_availableTree.getItemText(available);
    // Category rows are turned away here, which lets the callers pass whatever is selected without
    // sorting it first.
    if (m_availableTree.getItemData(available) != fieldData || isDisplayed(text))
        return;
    const std::wstring category = m_availableTree.getItemText(m_availableTree.getParentItem(available));
    // A field of another category replaces everything displayed so far. The categories are
    // compared by name, as the two trees have separate items.
    if (!m_category || m_displayTree.getItemText(m_category) != category) {
        emptyDisplayTree();
        m_category = m_displayTree.insertRootItem(category, categoryImage, true, categoryData);
    }
    insertDisplayed(text, position);
    // The expansion follows the insertion because an item without children does not expand.
    m_displayTree.expandItem(m_category, true);
}

HTREEITEM VHyperLinkReportPartDrillDown::insertDisplayed(const std::wstring& text, int position)
{
    HTREEITEM after = TVI_LAST;
    if (position == 0) {
        after = TVI_FIRST;
    } else if (position != atEnd) {
        // The new item goes after the one at `position - 1`. When that is the category itself, or
        // there is none, it becomes the first field.
        HTREEITEM before = m_displayTree.getItemAtIndex(position - 1);
        after = !before || before == m_category ? TVI_FIRST : before;
    }
    return m_displayTree.insertItem(text, m_category, after, fieldImage, false, fieldData);
}

// The two steps belong together: deleting the items makes the handle in `m_category` invalid, and
// `addField` would otherwise insert under it.
void VHyperLinkReportPartDrillDown::emptyDisplayTree()
{
    m_displayTree.deleteAllItems();
    m_category = nullptr;
}

std::wstring VHyperLinkReportPartDrillDown::buildFieldList() const
{
    std::wstring list;
    // The category's name is not stored; `showFieldList` finds it again from the field names.
    HTREEITEM root = m_displayTree.getRootItem();
    for (HTREEITEM field = root ? m_displayTree.getChildItem(root) : nullptr; field;
         field = m_displayTree.getNextSiblingItem(field)) {
        if (!list.empty())
            list += fieldSeparator;
        list += m_displayTree.getItemText(field);
    }
    return list;
}

void VHyperLinkReportPartDrillDown::addSelected()
{
    std::vector<HTREEITEM> selected;
    m_availableTree.getSelectedItems(selected);
    for (HTREEITEM item : selected)
        addField(item, atEnd);
    // After a single item the selection steps to the next one, so that repeated use of Add walks
    // down the category.
    if (selected.size() == 1)
        if (HTREEITEM next = m_availableTree.getNextSiblingItem(selected.front()))
            m_availableTree.selectItem(next, true);
    updateControls();
}

void VHyperLinkReportPartDrillDown::addAll()
{
    HTREEITEM category = m_availableTree.getSelectedItem();
    // The selection may be a field or its category; the climb ends at the root, and that category
    // alone is added.
    while (category && m_availableTree.getParentItem(category))
        category = m_availableTree.getParentItem(category);
    if (!category)
        return;
    // The lambda receives itself as an argument because it cannot call itself by name. Fields
    // already displayed are skipped in `addField`.
    const auto addBranch = [this](HTREEITEM parent, const auto& self) -> void {
        for (HTREEITEM item = m_availableTree.getChildItem(parent); item;
             item = m_availableTree.getNextSiblingItem(item)) {
            addField(item, atEnd);
            self(item, self);
        }
    };
    addBranch(category, addBranch);
    updateControls();
}

void VHyperLinkReportPartDrillDown::removeSelected()
{
    HTREEITEM root = m_displayTree.getRootItem();
    // With one field left, removing it or its category gives the same empty tree, so the selection
    // is not consulted.
    if (root && m_displayTree.getChildCount(root) == 1) {
        emptyDisplayTree();
    } else {
        std::vector<HTREEITEM> selected;
        m_displayTree.getSelectedItems(selected);
        for (HTREEITEM item : selected) {
            // Deleting the category takes its fields with it. The handles still waiting in
            // `selected` would then be invalid, so the loop stops.
            if (item == m_category) {
                emptyDisplayTree();
                break;
            }
            m_displayTree.deleteItem(item);
        }
        // A category must not stay behind without fields, as it would keep Remove All enabled.
        if (m_category && !m_displayTree.hasChildItems(m_category))
            emptyDisplayTree();
    }
    updateControls();
}

void VHyperLinkReportPartDrillDown::removeAll()
{
    emptyDisplayTree();
    updateControls();
}

void VHyperLinkReportPartDrillDown::moveSelected(int step)
{
    HTREEITEM item = m_displayTree.getSelectedItem();
    if (!item || item == m_category)
        return;
    // The index is taken before the deletion and used after it. Counting the category as 0 and A,
    // B, C as 1 to 3, B moved down asks for position 3: the item at 2 is now C, and B lands after
    // it. Moved up, B asks for 1, the item at 0 is the category, and B becomes first.
    const int index = m_displayTree.getItemIndex(item);
    const std::wstring text = m_displayTree.getItemText(item);
    m_displayTree.deleteItem(item);
    HTREEITEM moved = insertDisplayed(text, index + step);
    m_displayTree.selectItem(moved, true);
    updateControls();
}

void VHyperLinkReportPartDrillDown::enforceSingleCategory(CSTreeCtrl& tree, HTREEITEM clicked)
{
    if (!clicked || tree.getSelectedCount() < 2)
        return;
    std::vector<HTREEITEM> selected;
    tree.getSelectedItems(selected);
    const bool categorySelected =
        std::ranges::any_of(selected, [&tree](HTREEITEM item) { return tree.getParentItem(item) == nullptr; });
    // A category is not selected together with other items. If two fields are selected and the
    // category is then added to them, the clicked item alone stays selected.
    if (tree.getParentItem(clicked) == nullptr || categorySelected)
        tree.selectItem(clicked, true);
}

void VHyperLinkReportPartDrillDown::collapseOthers(HTREEITEM expanded)
{
    // Only one category stays open at a time. The opened one also becomes the selection, so that
    // `addAll` works on what the user sees.
    for (HTREEITEM root = m_availableTree.getRootItem(); root; root = m_availableTree.getNextSiblingItem(root))
        if (root != expanded && m_availableTree.isExpanded(root))
            m_availableTree.expandItem(root, false);
    m_availableTree.selectItem(expanded, true);
}

void VHyperLinkReportPartDrillDown::updateControls()
{
    HWND panel = handle();
    if (m_readOnly) {
        for (const int id : {drillDownAddButton, drillDownAddAllButton, drillDownRemoveButton, drillDownRemoveAllButton,
                             drillDownUpButton, drillDownDownButton, drillDownDisplayTree, drillDownAvailableTree})
            enable(panel, id, false);
        return;
    }
    // The trees are enabled again explicitly, because an earlier read-only state may have disabled
    // them.
    enable(panel, drillDownDisplayTree, true);
    enable(panel, drillDownAvailableTree, true);
    std::vector<HTREEITEM> available;
    m_availableTree.getSelectedItems(available);
    enable(panel, drillDownAddButton, std::ranges::any_of(available, [this](HTREEITEM item) {
               return m_availableTree.getItemData(item) == fieldData;
           }));
    enable(panel, drillDownRemoveAllButton, m_displayTree.getCount() > 0);
    enable(panel, drillDownAddAllButton, m_availableTree.getCount() > 0);
    std::vector<HTREEITEM> displayed;
    m_displayTree.getSelectedItems(displayed);
    // The category alone can be neither moved nor taken out with Remove; Remove All serves for
    // that.
    const bool onlyRoot = displayed.size() == 1 && displayed.front() == m_category;
    if (displayed.empty() || onlyRoot) {
        for (const int id : {drillDownUpButton, drillDownDownButton, drillDownRemoveButton})
            enable(panel, id, false);
    } else {
        enable(panel, drillDownRemoveButton, true);
        HTREEITEM item = m_displayTree.getSelectedItem();
        // Up and Down need exactly one selected item with a neighbour on that side, which keeps
        // the position that `moveSelected` computes within the fields.
        const bool one = displayed.size() < 2 && item;
        enable(panel, drillDownUpButton, one && m_displayTree.getPrevSiblingItem(item));
        enable(panel, drillDownDownButton, one && m_displayTree.getNextSiblingItem(item));
    }
    // Disabling the control that has the focus can leave no window with it, and keystrokes would
    // then reach nothing in the panel.
    if (!GetFocus())
        SetFocus(panel);
}

// Dragging

void VHyperLinkReportPartDrillDown::beginDrag(HWND sourceTree, HTREEITEM item)
{
    // The capture brings the moves and the release of the button to the panel even when the
    // pointer is over a tree or outside the dialog. The source window is noted because `drop` acts
    // differently for each tree.
    SetCapture(handle());
    m_dragSource = sourceTree;
    m_dragItem = item;
    m_dragging = true;
    SetCursor(m_moveCursor);
}

void VHyperLinkReportPartDrillDown::endDrag()
{
    m_dragging = false;
    // The capture may have passed to another window meanwhile, and it must not be taken from that
    // one.
    if (GetCapture() == handle())
        ReleaseCapture();
}

void VHyperLinkReportPartDrillDown::dragCursor(HWND sourceTree, HWND targetWindow)
{
    HWND display = m_displayTree.handle();
    // The plain move cursor remains for reordering within the display tree and for available
    // fields that are not over it yet.
    HCURSOR cursor = m_moveCursor;
    if (sourceTree == m_availableTree.handle() && targetWindow == display)
        cursor = m_dropCursor;
    else if (sourceTree == display && targetWindow != display)
        cursor = m_removeCursor;
    SetCursor(cursor);
}

HTREEITEM VHyperLinkReportPartDrillDown::lastDisplayedField() const
{
    HTREEITEM last = nullptr;
    for (HTREEITEM field = m_category ? m_displayTree.getChildItem(m_category) : nullptr; field;
         field = m_displayTree.getNextSiblingItem(field))
        last = field;
    return last;
}

void VHyperLinkReportPartDrillDown::dragOver(POINT screen)
{
    HWND display = m_displayTree.handle();
    HWND under = isOver(display, screen) ? display : WindowFromPoint(screen);
    if (under == display) {
        HTREEITEM target = treeItemAt(display, screen);
        // Empty space below the fields stands for the last field, as a displayed field dropped
        // there goes to the end.
        if (!target)
            target = lastDisplayedField();
        TreeView_SelectDropTarget(display, target);
        const bool after = target && (target == lastDisplayedField() || target == m_category);
        TreeView_SetInsertMark(display, target, after);
    } else {
        TreeView_SelectDropTarget(display, nullptr);
        TreeView_SetInsertMark(display, nullptr, FALSE);
    }
    dragCursor(m_dragSource, under);
}

void VHyperLinkReportPartDrillDown::drop(POINT screen)
{
    HWND display = m_displayTree.handle();
    HWND source = m_dragSource;
    HTREEITEM dragged = m_dragItem;
    // The drag ends before the trees change, so that later mouse messages are no longer taken as
    // part of it.
    endDrag();
    TreeView_SetInsertMark(display, nullptr, FALSE);
    TreeView_SelectDropTarget(display, nullptr);
    const bool ontoDisplay = isOver(display, screen);
    if (source == m_availableTree.handle()) {
        // What is added is the selection of the available tree, not just the item under the
        // pointer at the start, and it goes to the end wherever it is dropped.
        if (ontoDisplay)
            addSelected();
        return;
    }
    if (source != display)
        return;
    if (!ontoDisplay) {
        removeSelected();
        return;
    }
    HTREEITEM target = treeItemAt(display, screen);
    // A field dropped on itself stays, and the category cannot be reordered.
    if (target == dragged || !dragged || dragged == m_category)
        return;
    // The move deletes the item and inserts a new one, so the text has to be saved first.
    const std::wstring text = m_displayTree.getItemText(dragged);
    m_displayTree.deleteItem(dragged);
    HTREEITEM moved = nullptr;
    if (!target) {
        moved = insertDisplayed(text, atEnd);
    } else {
        // The neighbour is looked up after the deletion, so it cannot be the deleted item. With A,
        // B, C and A dropped on C, the item before C is B, and the order becomes B, A, C. A drop
        // on the category or the first field puts the item first.
        HTREEITEM before = target == m_category ? nullptr : m_displayTree.getPrevSiblingItem(target);
        moved = m_displayTree.insertItem(text, m_category, before ? before : TVI_FIRST, fieldImage, false, fieldData);
    }
    m_displayTree.selectItem(moved, true);
    updateControls();
}

bool VHyperLinkReportPartDrillDown::preTranslateMessage(MSG& message)
{
    // The keystroke counts only when it is meant for the panel or one of its children. It is used
    // up even when nothing can be pasted.
    if (message.message == WM_KEYDOWN && message.wParam == 'V' && GetKeyState(VK_CONTROL) < 0 &&
        (message.hwnd == handle() || IsChild(handle(), message.hwnd))) {
        paste();
        return true;
    }
    return CSDialog::preTranslateMessage(message);
}

bool VHyperLinkReportPartDrillDown::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // These readings of the parameters hold for the tree notices alone; the mouse and command
    // cases below read them in their own way.
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    const int treeId = static_cast<int>(wParam);
    const auto treeOf = [this](int id) -> CSTreeCtrl* {
        return id == drillDownDisplayTree ? &m_displayTree : id == drillDownAvailableTree ? &m_availableTree : nullptr;
    };
    switch (message) {
    case code(TreeMessage::itemExpanded):
        // Only the opening of a category in the available tree closes the others; the display tree
        // has a single root.
        if (treeId == drillDownAvailableTree && item && !m_availableTree.getParentItem(item))
            collapseOthers(item);
        result = 0;
        return true;
    case code(TreeMessage::selChanged):
        // The selection is put right first, so that the buttons are judged by the final one.
        if (CSTreeCtrl* tree = treeOf(treeId))
            enforceSingleCategory(*tree, item);
        updateControls();
        result = 0;
        return true;
    case code(TreeMessage::doubleClick):
        if (!m_readOnly)
            addSelected();
        result = 0;
        return true;
    case code(TreeMessage::beginDrag): {
        CSTreeCtrl* tree = treeOf(treeId);
        bool allowed = false;
        if (tree == &m_displayTree) {
            // A selected category blocks the drag, since it can neither be moved nor dropped
            // outside.
            allowed = m_category && !m_displayTree.isSelected(m_category);
        } else if (tree == &m_availableTree) {
            std::vector<HTREEITEM> selected;
            m_availableTree.getSelectedItems(selected);
            allowed = std::ranges::any_of(
                selected, [this](HTREEITEM each) { return m_availableTree.getItemData(each) == fieldData; });
        }
        // A notice from an unknown tree leaves `allowed` false, so the null pointer is not used.
        if (allowed && !m_readOnly)
            beginDrag(tree->handle(), item);
        result = 0;
        return true;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (m_dragging) {
            // The coordinates are read as signed values because they turn negative when the
            // captured pointer is left of the panel or above it.
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(handle(), &screen);
            message == WM_MOUSEMOVE ? dragOver(screen) : drop(screen);
            result = 0;
            return true;
        }
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && !m_readOnly) {
            switch (LOWORD(wParam)) {
            case drillDownAddButton: addSelected(); break;
            case drillDownAddAllButton: addAll(); break;
            case drillDownRemoveButton: removeSelected(); break;
            case drillDownRemoveAllButton: removeAll(); break;
            case drillDownUpButton: moveSelected(-1); break;
            case drillDownDownButton: moveSelected(1); break;
            // Buttons that the panel does not know go to the base class instead of being reported
            // as handled.
            default: return CSDialog::handleMessage(message, wParam, lParam, result);
            }
            result = 0;
            return true;
        }
        break;
    default: break;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
