/*
 * Follows a drag from the list by capturing the mouse, asks the owner window at each move whether
 * a drop is allowed, and reports the release to it. The list moves no entries itself here.
 */
#include "ui/formula-expert/VDragDropListBox.h"

#include <windowsx.h>

namespace zentyr::ui {

void VDragDropListBox::beginDrag()
{
    if (!m_dragEnabled || SendMessageW(handle(), LB_GETCURSEL, 0, 0) == LB_ERR)
        return;
    POINT start{};
    GetCursorPos(&start);
    m_drag = {this, start, start};
    m_dragging = true;
    // Kept so that endDrag() can give capture and cursor back.
    m_previousCapture = GetCapture();
    m_previousCursor = GetCursor();
    SetCapture(handle());
}

void VDragDropListBox::endDrag()
{
    m_dragging = false;
    SetCursor(m_previousCursor);
    ReleaseCapture();
    if (m_previousCapture && IsWindow(m_previousCapture))
        SetCapture(m_previousCapture);
}

bool VDragDropListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_dragging && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
        // Signed coordinates matter: under capture the mouse may be left of or above the list.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(handle(), &point);
        m_drag.current = point;
        const LPARAM record = reinterpret_cast<LPARAM>(&m_drag);
        if (message == WM_MOUSEMOVE) {
            const LRESULT answer = SendMessageW(getOwnerWindow(), askDropMessage, 0, record);
            const bool accepted = answer >= copyAnswer && answer <= swapAnswer;
            SetCursor(LoadCursorW(nullptr, accepted ? IDC_ARROW : IDC_NO));
        } else {
            // The drag ends first, so the owner handles the drop with the mouse released. It is
            // told even after refusing the last move.
            endDrag();
            SendMessageW(getOwnerWindow(), dropMessage, 0, record);
        }
        result = 0;
        return true;
    }
    return CSDragListBox::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
