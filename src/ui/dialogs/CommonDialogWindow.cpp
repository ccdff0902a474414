#include "ui/dialogs/CommonDialogWindow.h"

namespace zentyr::ui {

BOOL CommonDialogWindow::start(HWND window)
{
    if (failed(subclass(window)))
        return TRUE;
    const CurrentMessageScope scope(window, WM_INITDIALOG, 0, 0);
    return onInitDialog();
}

} // namespace zentyr::ui
