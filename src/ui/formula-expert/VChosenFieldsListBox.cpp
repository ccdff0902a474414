/*
 * Passes tree drops on to the parent window, marked with the list's id, and unpacks for the parent
 * the questions and drops of drag lists.
 */
#include "ui/formula-expert/VChosenFieldsListBox.h"

#include "ui/controls/tree/DragSourceTreeCtrl.h"

namespace zentyr::ui {

bool VChosenFieldsListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case dragQueryDrop: result = 1; return true;
    case dragDropItems:
        m_droppedOn = true;
        // The lParam goes on unread, and the parent's result becomes the answer to the drag
        // source.
        result = SendMessageW(GetParent(handle()), dragDropItems, static_cast<WPARAM>(GetDlgCtrlID(handle())), lParam);
        return true;
    default: return VDragDropListBox::handleMessage(message, wParam, lParam, result);
    }
}

bool VChosenFieldsListBox::dispatchDrag(UINT message, LPARAM lParam, LRESULT& result,
                                        const std::function<LRESULT(const Drag&)>& answer,
                                        const std::function<void(const Drag&)>& drop)
{
    if (message != askDropMessage && message != dropMessage)
        return false;
    const auto* drag = reinterpret_cast<const Drag*>(lParam);
    // Anything but one of the answers refuses the drop.
    result = -1;
    // A null record and a finished drop both leave -1 and still count as handled.
    if (drag && message == askDropMessage)
        result = answer(*drag);
    else if (drag)
        drop(*drag);
    return true;
}

} // namespace zentyr::ui
