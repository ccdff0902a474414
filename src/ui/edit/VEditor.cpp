#include "ui/edit/VEditor.h"

namespace zentyr::ui {

BOOL VEditor::routeCommand(UINT command, int code, void*, void*)
{
    HWND window = getWindow();
    if (!window)
        return FALSE;
    return SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, code), 0) != 0;
}

void VEditor::focus() const
{
    if (HWND window = getWindow())
        SetFocus(window);
}

DWORD VEditor::getExStyle() const
{
    HWND window = getWindow();
    return window ? static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)) : 0;
}

} // namespace zentyr::ui
