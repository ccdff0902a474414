/*
 * Gives wizard pages their Back and Next handling and a drag between a tree of available fields
 * and a destination tree. A page names its trees with setDragTrees(); a tree's beginDrag message
 * then starts a drag, and the page captures the mouse, so moves and the release reach
 * handleMessage() wherever the pointer is. dragOver() marks the place and sets the cursor, and
 * releaseDrag() ends the drag and hands source, item and target to the virtual drop(). Sheet
 * notifications are answered through nextPage(), previousPage() and onQueryCancel(), and the rest
 * goes to the base class.
 */
#include "ui/wizard/VWizardPage.h"

#include "support/errors/ErrorChain.h"
#include "ui/controls/tree/DragCursors.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/wizard/VWizardSheet.h"

#include <windowsx.h>

#include <algorithm>

namespace zentyr::ui {

HCURSOR VWizardPage::dropCursor()
{
    return dragDropCursor();
}

HCURSOR VWizardPage::moveCursor()
{
    return dragMoveCursor();
}

HCURSOR VWizardPage::removeCursor()
{
    return dragRemoveCursor();
}

VWizardPage::VWizardPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                         unsigned headerSubtitleId)
    : CSResizePropPage(templateId, captionId, headerTitleId, headerSubtitleId), m_sheet(sheet)
{}

BOOL VWizardPage::onInitDialog()
{
    static_cast<void>(CSResizePropPage::onInitDialog());
    return TRUE;
}

// The caller owns the new font and must keep it for as long as a control uses it, since WM_SETFONT
// hands over no ownership. The zeroed LOGFONTW matters for a control that reports no font:
// GetObjectW then fills nothing in.
FontHandle VWizardPage::boldCopyOf(HWND control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    return FontHandle(CreateFontIndirectW(&font));
}

bool VWizardPage::isWizardPage() const
{
    return m_sheet && m_sheet->isWizard();
}

// Entering the first page allows only Next, the last only Back, one between both. Leaving the
// first or last page allows both again. Posted messages keep their order, so going from the first
// of two pages to the second posts both buttons and then Back alone, and the later one holds. It
// uses m_sheet untested, so callers check isWizardPage() first.
void VWizardPage::postWizardButtons(bool entering) const
{
    const int index = m_sheet->pageIndex(*this);
    const int last = static_cast<int>(m_sheet->pageCount()) - 1;
    const bool first = index == 0;
    const bool isLast = index == last;
    if (!entering && !first && !isLast)
        return;
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
    if (entering && first)
        buttons = PSWIZB_NEXT;
    else if (entering && isLast)
        buttons = PSWIZB_BACK;
    PostMessageW(m_sheet->handle(), PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(buttons));
}

bool VWizardPage::onSetActive()
{
    if (isWizardPage()) {
        m_sheet->setHeaderBitmap(m_headerBitmapId);
        postWizardButtons(true);
    }
    return CSResizePropPage::onSetActive();
}

bool VWizardPage::onKillActive()
{
    if (isWizardPage())
        postWizardButtons(false);
    return CSResizePropPage::onKillActive();
}

// The choices are stored before onKillActive() can refuse, so they stay stored after a refusal;
// the sheet prepares its finish only once the page has agreed to be left.
bool VWizardPage::onWizardFinish()
{
    storeChoices();
    if (!onKillActive())
        return false;
    if (m_sheet)
        m_sheet->prepareFinish();
    return CSResizePropPage::onWizardFinish();
}

// The drag between the trees

void VWizardPage::setDragTrees(VLazyTreeCtrl* available, HWND destination)
{
    m_availableTree = available;
    m_destinationTree = destination;
}

// Null stands for every reason to have no field: no tree or item, a node without a field, a model
// that is not a VFieldTreeBuilder, or a failed lookup.
RDFieldDefinition* VWizardPage::fieldOfAvailable(HTREEITEM item) const
{
    const FieldTreeNode* node = m_availableTree && item ? VFieldTreeBuilder::nodeOf(*m_availableTree, item) : nullptr;
    const auto* builder = m_availableTree ? dynamic_cast<const VFieldTreeBuilder*>(&m_availableTree->model()) : nullptr;
    if (!node || !node->carriesField() || !builder)
        return nullptr;
    RDFieldDefinition* field = nullptr;
    if (failed(builder->fieldOf(node, field)))
        return nullptr;
    return field;
}

// Item handles taken before the call are no longer valid after it.
void VWizardPage::refillAvailableTree()
{
    if (!m_availableTree)
        return;
    m_availableTree->deleteAllItems();
    if (const Status status = m_availableTree->model().fillRootItems(*m_availableTree); failed(status))
        ignoreStatus(showError(status, GetActiveWindow()));
}

// One item with a field is enough, so a selection that passes may still hold items without one. A
// tree other than the available one always passes.
bool VWizardPage::canAddSelection(HWND tree) const
{
    if (!m_availableTree || tree != m_availableTree->handle())
        return true;
    return std::ranges::any_of(selectedAvailableItems(), [this](HTREEITEM item) {
        const FieldTreeNode* node = VFieldTreeBuilder::nodeOf(*m_availableTree, item);
        return node && node->carriesField();
    });
}

std::vector<HTREEITEM> VWizardPage::selectedAvailableItems() const
{
    std::vector<HTREEITEM> items;
    if (!m_availableTree)
        return items;
    m_availableTree->getSelectedItems(items);
    // The caret is chosen even where the tree marks nothing.
    if (HTREEITEM caret = m_availableTree->getSelectedItem(); caret && std::ranges::find(items, caret) == items.end())
        items.push_back(caret);
    return items;
}

// After the last field of a table comes the first of the next table: with a1 and a2 under A and b1
// under B, a2 leads to b1. It looks one parent further only, so a next parent without children
// ends the walk with null.
HTREEITEM VWizardPage::nextAvailableItem(HTREEITEM item) const
{
    if (!m_availableTree || !item)
        return nullptr;
    if (HTREEITEM next = m_availableTree->getNextSiblingItem(item))
        return next;
    HTREEITEM parent = m_availableTree->getParentItem(item);
    HTREEITEM uncle = parent ? m_availableTree->getNextSiblingItem(parent) : nullptr;
    return uncle ? m_availableTree->getChildItem(uncle) : nullptr;
}

HTREEITEM VWizardPage::lastRootItem(HWND tree)
{
    HTREEITEM item = TreeView_GetRoot(tree);
    for (HTREEITEM next = item; next; next = TreeView_GetNextSibling(tree, next))
        item = next;
    return item;
}

// Goes to the last child on each level and then down into it, so in a chain where A holds B and B
// holds C, A gives C. Null means the item has no children.
HTREEITEM VWizardPage::lastChildItem(HWND tree, HTREEITEM item)
{
    HTREEITEM last = nullptr;
    for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetChild(tree, child)) {
        while (HTREEITEM next = TreeView_GetNextSibling(tree, child))
            child = next;
        last = child;
    }
    return last;
}

HTREEITEM VWizardPage::hitTestTree(HWND tree, POINT screen)
{
    TVHITTESTINFO hit{.pt = screen};
    ScreenToClient(tree, &hit.pt);
    return TreeView_HitTest(tree, &hit);
}

void VWizardPage::beginDrag(HWND tree, HTREEITEM item)
{
    SetCapture(handle());
    m_dragSource = tree;
    m_dragItem = item;
    m_dragging = true;
    SetCursor(moveCursor());
}

// m_dragging is cleared first because ReleaseCapture() sends WM_CAPTURECHANGED before it returns.
// The source and item members keep their values.
void VWizardPage::endDrag()
{
    m_dragging = false;
    if (GetCapture() == handle())
        ReleaseCapture();
    clearDropMarks();
}

bool VWizardPage::isDropTree(HWND tree) const
{
    return tree && tree == m_destinationTree;
}

bool VWizardPage::canStartDrag(HWND tree, HTREEITEM) const
{
    const bool fromAvailable = m_availableTree && tree == m_availableTree->handle();
    return tree && (isDropTree(tree) || (fromAvailable && canAddSelection(tree)));
}

void VWizardPage::clearDropMarks()
{
    if (m_destinationTree) {
        TreeView_SetInsertMark(m_destinationTree, nullptr, FALSE);
        TreeView_SelectDropTarget(m_destinationTree, nullptr);
    }
}

// Over an item the mark stands before it; below the items it stands after the last root item. In
// an empty tree the target stays null, and the calls show no mark.
void VWizardPage::markDropPlace(HWND tree, POINT screen)
{
    HTREEITEM target = hitTestTree(tree, screen);
    const bool after = !target;
    if (!target)
        target = lastRootItem(tree);
    TreeView_SelectDropTarget(tree, target);
    TreeView_SetInsertMark(tree, target, after);
    if (target)
        TreeView_EnsureVisible(tree, target);
}

void VWizardPage::showDragCursor(HWND source, HWND under)
{
    HCURSOR cursor = moveCursor();
    if (source == m_destinationTree && under != m_destinationTree)
        cursor = removeCursor();
    else if (m_availableTree && source == m_availableTree->handle() && under == m_destinationTree)
        cursor = dropCursor();
    SetCursor(cursor);
}

void VWizardPage::drop(HWND, HTREEITEM, HTREEITEM, bool) {}

// A null target means either the empty part of the destination or a place outside it;
// onDestination tells drop() which.
void VWizardPage::dropOnto(HWND source, HTREEITEM item, HWND under, POINT screen)
{
    const bool onDestination = under && under == m_destinationTree;
    drop(source, item, onDestination ? hitTestTree(m_destinationTree, screen) : nullptr, onDestination);
}

void VWizardPage::dragOver(POINT screen)
{
    HWND under = WindowFromPoint(screen);
    // Cleared on each move, so that no mark stays behind when the pointer leaves the destination
    // tree.
    clearDropMarks();
    if (isDropTree(under))
        markDropPlace(under, screen);
    showDragCursor(m_dragSource, under);
}

// Capture and marks are gone before drop() runs, so a page may rebuild its trees or open a dialog
// there. Source and item are copied first, so they hold whatever happens to the members.
void VWizardPage::releaseDrag(POINT screen)
{
    HWND source = m_dragSource;
    HTREEITEM item = m_dragItem;
    endDrag();
    dropOnto(source, item, WindowFromPoint(screen), screen);
}

bool VWizardPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == code(TreeMessage::beginDrag)) {
        HWND tree = GetDlgItem(handle(), static_cast<int>(wParam));
        const auto item = reinterpret_cast<HTREEITEM>(lParam);
        if (canStartDrag(tree, item))
            beginDrag(tree, item);
        result = 0;
        return true;
    }
    if (m_dragging) {
        // Only the mouse cases use the point. The macros keep the sign, which captured moves need:
        // a low word of 0xFFF6 is -10, left of the page.
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (message) {
        case WM_MOUSEMOVE:
            ClientToScreen(handle(), &screen);
            dragOver(screen);
            result = 0;
            return true;
        case WM_LBUTTONUP:
            ClientToScreen(handle(), &screen);
            releaseDrag(screen);
            result = 0;
            return true;
        case WM_RBUTTONDOWN: endDrag(); break;
        case WM_CAPTURECHANGED:
            // Taking the capture again while holding it names this window too, and that must not
            // end the drag.
            if (reinterpret_cast<HWND>(lParam) != handle())
                m_dragging = false;
            break;
        default: break;
        }
    }
    if (message == WM_NOTIFY) {
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case PSN_QUERYCANCEL:
            // The sheet reads TRUE as a refusal to cancel, so the answer is turned round. It reads
            // the value from DWLP_MSGRESULT, as a dialog procedure's own return value only says
            // that the message was handled.
            result = onQueryCancel() ? FALSE : TRUE;
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
            return true;
        case PSN_WIZNEXT:
            result = nextPage();
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
            return true;
        case PSN_WIZBACK:
            result = previousPage();
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, result);
            return true;
        default: break;
        }
    }
    return CSResizePropPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
