#include "ui/controls/tree/CTreeCtrlEx.h"

#include "ui/controls/tree/TreeMessages.h"

#include <windowsx.h>

namespace zentyr::ui {

namespace {

/// What the control posts to itself for each notice to its parent; wParam is the notice's serial.
constexpr UINT noticeDueMessage = WM_APP + 0x3A1;

bool keyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

bool CTreeCtrlEx::isSelected(HTREEITEM item) const
{
    return item && (TreeView_GetItemState(handle(), item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

void CTreeCtrlEx::setMark(HTREEITEM item, bool marked)
{
    if (item)
        TreeView_SetItemState(handle(), item, marked ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

std::size_t CTreeCtrlEx::getSelectedCount() const
{
    std::size_t count = 0;
    for (HTREEITEM item = getFirstSelectedItem(); item; item = getNextSelectedItem(item))
        ++count;
    return count;
}

HTREEITEM CTreeCtrlEx::getFirstSelectedItem() const
{
    HTREEITEM first = TreeView_GetRoot(handle());
    return isSelected(first) ? first : getNextSelectedItem(first);
}

HTREEITEM CTreeCtrlEx::getNextSelectedItem(HTREEITEM item) const
{
    for (item = item ? TreeView_GetNextVisible(handle(), item) : nullptr; item;
         item = TreeView_GetNextVisible(handle(), item))
        if (isSelected(item))
            return item;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::getPrevSelectedItem(HTREEITEM item) const
{
    for (item = item ? TreeView_GetPrevVisible(handle(), item) : nullptr; item;
         item = TreeView_GetPrevVisible(handle(), item))
        if (isSelected(item))
            return item;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::getLastSelectedItem() const
{
    HTREEITEM last = TreeView_GetRoot(handle());
    for (HTREEITEM next = last; next; next = TreeView_GetNextVisible(handle(), next))
        last = next;
    return isSelected(last) ? last : getPrevSelectedItem(last);
}

std::size_t CTreeCtrlEx::getSelectedItems(std::vector<HTREEITEM>& items) const
{
    std::size_t count = 0;
    for (HTREEITEM item = getFirstSelectedItem(); item; item = getNextSelectedItem(item), ++count)
        items.push_back(item);
    return count;
}

void CTreeCtrlEx::selectItems(HTREEITEM from, HTREEITEM to)
{
    TreeView_SelectItem(handle(), to);
    bool inside = false;
    for (HTREEITEM item = TreeView_GetRoot(handle()); item; item = TreeView_GetNextVisible(handle(), item)) {
        const bool isEnd = item == from || item == to;
        setMark(item, inside || isEnd);
        if (isEnd && from != to)
            inside = !inside;
    }
}

void CTreeCtrlEx::clearMarksBut(HTREEITEM kept)
{
    // Asking is cheaper than setting: a tree of thousands of shown items has few marks.
    for (HTREEITEM item = TreeView_GetRoot(handle()); item; item = TreeView_GetNextVisible(handle(), item))
        if (item != kept && isSelected(item))
            setMark(item, false);
}

void CTreeCtrlEx::clearSelection()
{
    clearMarksBut(caret());
}

void CTreeCtrlEx::DeleteAllItems()
{
    TreeView_DeleteAllItems(handle());
}

void CTreeCtrlEx::DeleteItem(HTREEITEM item)
{
    TreeView_DeleteItem(handle(), item);
}

void CTreeCtrlEx::postToParent(UINT message, HTREEITEM item)
{
    const std::uint32_t serial = m_nextSerial++;
    if (PostMessageW(handle(), noticeDueMessage, static_cast<WPARAM>(serial), 0))
        m_posted.push_back({serial, message, item, false});
}

void CTreeCtrlEx::dropNoticesOf(HTREEITEM item)
{
    for (PostedNotice& notice : m_posted)
        if (notice.item == item)
            notice.dropped = true;
}

void CTreeCtrlEx::deliverNotice(std::uint32_t serial)
{
    // The control's own messages come in the order posted; any before this one were lost with nothing to deliver.
    while (!m_posted.empty() && m_posted.front().serial != serial)
        m_posted.pop_front();
    if (m_posted.empty())
        return;
    const PostedNotice notice = m_posted.front();
    m_posted.pop_front();
    if (!notice.dropped)
        SendMessageW(GetParent(handle()), notice.message, static_cast<WPARAM>(GetDlgCtrlID(handle())),
                     reinterpret_cast<LPARAM>(notice.item));
}

HTREEITEM CTreeCtrlEx::itemAt(LPARAM position) const
{
    TVHITTESTINFO hit{{GET_X_LPARAM(position), GET_Y_LPARAM(position)}};
    HTREEITEM item = TreeView_HitTest(handle(), &hit);
    return (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

void CTreeCtrlEx::onCollapsing(HTREEITEM item)
{
    if (!m_multiSelect)
        return;
    const HTREEITEM caretItem = caret();
    bool caretHidden = false;
    // Depth-first over the branch, which the collapse hides.
    std::vector<HTREEITEM> pending{TreeView_GetChild(handle(), item)};
    while (!pending.empty()) {
        HTREEITEM each = pending.back();
        pending.pop_back();
        if (!each)
            continue;
        pending.push_back(TreeView_GetNextSibling(handle(), each));
        pending.push_back(TreeView_GetChild(handle(), each));
        caretHidden = caretHidden || each == caretItem;
        if (isSelected(each))
            setMark(each, false);
    }
    if (caretHidden)
        setMark(item, true);
}

bool CTreeCtrlEx::refusesLabelEdit()
{
    if (!m_multiSelect || !m_modifierClick)
        return false;
    m_modifierClick = false;
    return true;
}

bool CTreeCtrlEx::onLeftButtonDown(WPARAM keys, LPARAM position, LRESULT& result)
{
    m_modifierClick = false;
    HTREEITEM clicked = itemAt(position);
    if (TreeView_GetEditControl(handle()) || !clicked)
        return false;
    m_dragStarted = false;
    const bool shift = keys & MK_SHIFT, control = keys & MK_CONTROL;
    m_modifierClick = shift || control;
    const HTREEITEM former = caret();
    if (shift) {
        if (!m_anchor)
            m_anchor = former;
        selectItems(m_anchor, clicked);
        UpdateWindow(handle());
        result = defaultProcessing();
        selectItems(m_anchor, clicked);
        postToParent(code(TreeMessage::selChanged), clicked);
        return true;
    }
    if (control) {
        const bool clickedWasMarked = isSelected(clicked), formerWasMarked = isSelected(former);
        if (clicked == former && clickedWasMarked) {
            setMark(clicked, false);
            postToParent(code(TreeMessage::selChanged), clicked);
        } else if (clicked == former) {
            TreeView_SelectItem(handle(), nullptr);
        } else {
            setMark(clicked, true);
        }
        result = defaultProcessing();
        if (formerWasMarked && former != clicked)
            setMark(former, true);
        setMark(clicked, !clickedWasMarked && isSelected(clicked));
        m_anchor = clicked;
        postToParent(code(TreeMessage::selChanged), clicked);
        return true;
    }
    const bool clickedWasMarked = isSelected(clicked);
    if (!clickedWasMarked) {
        clearMarksBut(former);
        if (former != clicked)
            TreeView_SelectItem(handle(), nullptr);
        setMark(clicked, true);
    } else if (clicked != former) {
        // The whole selection stays marked, so that it can be dragged.
        TreeView_SelectItem(handle(), nullptr);
        setMark(former, true);
    }
    UpdateWindow(handle());
    result = defaultProcessing();
    if (m_dragStarted)
        TreeView_SelectItem(handle(), clicked);
    else if (clickedWasMarked && clicked != former)
        clearMarksBut(caret());
    m_anchor = clicked;
    return true;
}

bool CTreeCtrlEx::onRightButtonDown(LPARAM position)
{
    m_modifierClick = false;
    if (HTREEITEM item = itemAt(position); item && getSelectedCount() < 2) {
        clearMarksBut(nullptr);
        TreeView_SelectItem(handle(), item);
        setMark(item, true);
    }
    return false;
}

bool CTreeCtrlEx::onKeyDown(WPARAM key, LRESULT& result)
{
    const bool shift = keyDown(VK_SHIFT), control = keyDown(VK_CONTROL);
    const HTREEITEM before = caret();
    if (key == VK_LEFT || key == VK_RIGHT) {
        result = defaultProcessing();
        const HTREEITEM after = caret();
        if (after == before)
            return true;
        if (!shift)
            clearMarksBut(after);
        else
            setMark(before, key == VK_RIGHT);
        setMark(after, true);
        m_anchor = after;
        return true;
    }
    if (control)
        return false;
    const HTREEITEM target = before ? (key == VK_DOWN ? TreeView_GetNextVisible(handle(), before)
                                                      : TreeView_GetPrevVisible(handle(), before))
                                    : nullptr;
    if (shift) {
        if (target && (!m_anchor || m_anchor == before)) {
            m_anchor = before;
            selectItems(before, target);
        } else if (target) {
            const bool targetWasMarked = isSelected(target);
            if (targetWasMarked)
                setMark(before, false);
            TreeView_SelectItem(handle(), target);
            setMark(target, true);
            setMark(before, !targetWasMarked);
        }
        // The control's own key handling was bypassed, so the parent is told of the key as the control would.
        NMTVKEYDOWN notice{
            {handle(), static_cast<UINT_PTR>(GetDlgCtrlID(handle())), TVN_KEYDOWN}, static_cast<WORD>(key), 0};
        SendMessageW(GetParent(handle()), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
        result = 0;
        return true;
    }
    clearMarksBut(before);
    if (target)
        result = defaultProcessing();
    m_anchor = caret();
    setMark(m_anchor, true);
    return true;
}

bool CTreeCtrlEx::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == noticeDueMessage) {
        deliverNotice(static_cast<std::uint32_t>(wParam));
        result = 0;
        return true;
    }
    if (!m_multiSelect)
        return false;
    switch (message) {
    case WM_LBUTTONDOWN: return onLeftButtonDown(wParam, lParam, result);
    case WM_RBUTTONDOWN: return onRightButtonDown(lParam);
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN)
            return onKeyDown(wParam, result);
        return false;
    default: return false;
    }
}

} // namespace zentyr::ui
