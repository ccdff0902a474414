#include "ui/dialogs/CommonDialogWindow.h"

#include <commdlg.h>

#include <utility>

namespace zentyr::ui {

BOOL CommonDialogWindow::start(HWND window)
{
    m_shown = true;
    if (failed(subclass(window)))
        return TRUE;
    const CurrentMessageScope scope(window, WM_INITDIALOG, 0, 0);
    return onInitDialog();
}

INT_PTR CommonDialogWindow::answerOf(BOOL accepted)
{
    const bool shown = std::exchange(m_shown, false);
    // Some systems pass on the -1 of a dialog box that could not be made, which is no TRUE.
    if (accepted == TRUE)
        return IDOK;
    return shown && accepted == FALSE && CommDlgExtendedError() == 0 ? IDCANCEL : -1;
}

} // namespace zentyr::ui
