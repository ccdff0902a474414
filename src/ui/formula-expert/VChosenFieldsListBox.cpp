#include "ui/formula-expert/VChosenFieldsListBox.h"

#include "ui/controls/tree/DragSourceTreeCtrl.h"

namespace zentyr::ui {

bool VChosenFieldsListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case dragQueryDrop: result = 1; return true;
    case dragDropItems:
        m_droppedOn = true;
        result = SendMessageW(GetParent(handle()), dragDropItems, static_cast<WPARAM>(GetDlgCtrlID(handle())), lParam);
        return true;
    default: return VDragDropListBox::handleMessage(message, wParam, lParam, result);
    }
}

} // namespace zentyr::ui
