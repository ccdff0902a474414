#include "ui/controls/lists/CSDragListBox.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

namespace zentyr::ui {

int CSDragListBox::count() const
{
    return static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
}

bool CSDragListBox::isMultiple() const
{
    return (GetWindowLongPtrW(handle(), GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int CSDragListBox::caretIndex() const
{
    return static_cast<int>(isMultiple() ? SendMessageW(handle(), LB_GETCARETINDEX, 0, 0)
                                         : SendMessageW(handle(), LB_GETCURSEL, 0, 0));
}

bool CSDragListBox::isItemSelected(int index) const
{
    return SendMessageW(handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void CSDragListBox::setSelected(int index, bool selected)
{
    SendMessageW(handle(), LB_SETSEL, selected, index);
}

void CSDragListBox::selectRange(int from, int to)
{
    SendMessageW(handle(), LB_SELITEMRANGEEX, static_cast<WPARAM>(std::min(from, to)), std::max(from, to));
}

void CSDragListBox::selectOnly(int index)
{
    setSelected(-1, false);
    setSelected(index, true);
    SendMessageW(handle(), LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
}

void CSDragListBox::notifyParent()
{
    SendMessageW(GetParent(handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(handle()));
}

int CSDragListBox::itemAt(int y) const
{
    const auto itemHeight = static_cast<int>(SendMessageW(handle(), LB_GETITEMHEIGHT, 0, 0));
    if (itemHeight <= 0 || y < 0)
        return -1;
    const int index = static_cast<int>(SendMessageW(handle(), LB_GETTOPINDEX, 0, 0)) + y / itemHeight;
    return index < count() ? index : -1;
}

void CSDragListBox::selectForClick(int index, WPARAM keys, int, int)
{
    if (!isMultiple()) {
        SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    } else if (keys & MK_CONTROL) {
        setSelected(index, !isItemSelected(index));
        SendMessageW(handle(), LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
    } else if (keys & MK_SHIFT) {
        setSelected(-1, false);
        selectRange(m_anchor, index);
        SendMessageW(handle(), LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
    } else {
        selectOnly(index);
        m_anchor = index;
    }
    notifyParent();
}

bool CSDragListBox::onSingleKey(WPARAM key)
{
    const int last = count() - 1, current = caretIndex();
    int target = current;
    switch (key) {
    case VK_UP: target = current <= 0 ? last : current - 1; break;
    case VK_DOWN: target = current >= last ? 0 : current + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    case VK_PRIOR: target = std::max(0, current - pageItems); break;
    case VK_NEXT: target = std::min(last, current + pageItems); break;
    default: return false;
    }
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(target), 0);
    notifyParent();
    return true;
}

bool CSDragListBox::onShiftKey(WPARAM key)
{
    const int last = count() - 1, caret = caretIndex();
    const bool upwards = key == VK_UP || key == VK_LEFT || key == VK_HOME || key == VK_PRIOR;
    bool changed = false;
    if (key == VK_UP || key == VK_LEFT || key == VK_DOWN || key == VK_RIGHT) {
        if (!isItemSelected(caret)) {
            setSelected(caret, true);
            changed = true;
        }
        const int next = upwards ? caret - 1 : caret + 1;
        if (next >= 0 && next <= last) {
            if (isItemSelected(next))
                setSelected(caret, false); // the selection shrinks towards the next item
            else
                setSelected(next, true);
            SendMessageW(handle(), LB_SETCARETINDEX, static_cast<WPARAM>(next), FALSE);
            m_anchor = next;
            changed = true;
        }
    } else if (key == VK_HOME || key == VK_END) {
        if (caret != (upwards ? 0 : last)) {
            setSelected(-1, false);
            selectRange(upwards ? 0 : caret, upwards ? caret : last);
            SendMessageW(handle(), LB_SETCARETINDEX, static_cast<WPARAM>(caret), FALSE);
            changed = true;
        }
    } else {
        const int end = upwards ? std::max(0, caret - pageItems) : std::min(last, caret + pageItems);
        selectRange(caret, end);
        SendMessageW(handle(), LB_SETCARETINDEX, static_cast<WPARAM>(end), FALSE);
        m_anchor = end;
        changed = true;
    }
    if (changed)
        notifyParent();
    return true;
}

bool CSDragListBox::onMultipleKey(WPARAM key)
{
    const int last = count() - 1, caret = caretIndex();
    int target = caret;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        target = key == VK_UP ? caret - 1 : caret + 1;
        if (target < 0 || target > last)
            return true;
        selectOnly(target);
        m_anchor = target;
        notifyParent();
        return true;
    case VK_HOME: m_anchor = 0; break;
    case VK_END: m_anchor = last; break;
    case VK_PRIOR: m_anchor = std::max(0, caret - pageItems); break;
    case VK_NEXT: m_anchor = std::min(last, caret + pageItems); break;
    default: return false;
    }
    selectOnly(m_anchor);
    notifyParent();
    return true;
}

bool CSDragListBox::onKeyDown(WPARAM key)
{
    if (count() == 0)
        return false;
    if (!isMultiple())
        return onSingleKey(key);
    constexpr WPARAM moving[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
    if ((GetKeyState(VK_SHIFT) & 0x8000) && std::ranges::count(moving, key))
        return onShiftKey(key);
    return onMultipleKey(key);
}

bool CSDragListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_LBUTTONDOWN: {
        const int index = itemAt(y);
        if (index >= 0) {
            SetFocus(handle());
            SetCapture(handle());
            m_press = {x, y};
            m_pressed = true;
            m_deferredSelection = isItemSelected(index);
            if (!m_deferredSelection)
                selectForClick(index, wParam, x, y);
        }
        result = 0;
        return true;
    }
    case WM_MOUSEMOVE:
        if (!m_pressed || (std::abs(x - m_press.x) < dragDistance && std::abs(y - m_press.y) < dragDistance))
            return false;
        ReleaseCapture();
        m_pressed = m_deferredSelection = false;
        beginDrag();
        result = 0;
        return true;
    case WM_LBUTTONUP:
        if (!m_pressed)
            return false;
        if (const int index = itemAt(y); m_deferredSelection && index >= 0)
            selectForClick(index, wParam, x, y);
        m_pressed = m_deferredSelection = false;
        ReleaseCapture();
        result = 0;
        return true;
    case WM_KEYDOWN:
        if (!onKeyDown(wParam))
            return false;
        result = 0;
        return true;
    default: return CSExtentListBox::handleMessage(message, wParam, lParam, result);
    }
}

} // namespace zentyr::ui
