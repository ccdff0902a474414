#include "ui/controls/tree/DragSourceTreeCtrl.h"

#include "framework/ResourceStrings.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

/// The system's cursor for "no drop here".
HCURSOR noDropCursor()
{
    return LoadCursorW(nullptr, IDC_NO);
}

HCURSOR dropCursor()
{
    HCURSOR own = LoadCursorW(resourceModule(), L"DRAGDROPCURSOR");
    return own ? own : LoadCursorW(nullptr, IDC_ARROW);
}

} // namespace

DragSourceItem* DragSourceTreeCtrl::itemOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<DragSourceItem*>(getItemData(item)) : nullptr;
}

void DragSourceTreeCtrl::beginDrag(HTREEITEM item)
{
    const DragSourceItem* model = itemOf(item);
    if (!model || !model->dragObject(dragIntoDialogList))
        return;
    if (!isSelected(item))
        setMark(item, true);
    SetCapture(handle());
    m_dragging = true;
}

HWND DragSourceTreeCtrl::findDropTarget(POINT screen) const
{
    HWND under = WindowFromPoint(screen);
    return under && SendMessageW(under, dragQueryDrop, 0, reinterpret_cast<LPARAM>(&screen)) ? under : nullptr;
}

POINT DragSourceTreeCtrl::toScreen(LPARAM position) const
{
    POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ClientToScreen(handle(), &point);
    return point;
}

void DragSourceTreeCtrl::endDrag()
{
    m_dragging = false;
    if (GetCapture() == handle())
        ReleaseCapture();
}

void DragSourceTreeCtrl::drop(POINT screen)
{
    HWND target = findDropTarget(screen);
    std::vector<DragSourceItem*> dragged;
    if (target) {
        std::vector<HTREEITEM> selected;
        getSelectedItems(selected);
        for (HTREEITEM item : selected)
            if (DragSourceItem* model = itemOf(item); model && model->dragObject(dragIntoDialogList))
                dragged.push_back(model);
    }
    endDrag();
    if (!dragged.empty())
        SendMessageW(target, dragDropItems, 0, reinterpret_cast<LPARAM>(&dragged));
}

bool DragSourceTreeCtrl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_dragging)
        switch (message) {
        case WM_MOUSEMOVE:
            SetCursor(findDropTarget(toScreen(lParam)) ? dropCursor() : noDropCursor());
            result = 0;
            return true;
        case WM_LBUTTONUP:
            drop(toScreen(lParam));
            result = 0;
            return true;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE)
                endDrag();
            result = 0;
            return true;
        case WM_RBUTTONDOWN:
        case WM_CANCELMODE: endDrag(); break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != handle())
                m_dragging = false;
            break;
        default: break;
        }
    return VLazyTreeCtrl::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
