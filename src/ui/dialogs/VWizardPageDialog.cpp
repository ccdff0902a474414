/*
 * Turns a click on Help into a message to the page's own window and leaves every other message to
 * the modeless base.
 */
#include "ui/dialogs/VWizardPageDialog.h"

#include "ui/dialogs/CSPropertySheet.h"

namespace zentyr::ui {

LRESULT VWizardPageDialog::sendToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Until the page has a window, the parent held by the dialog object is used.
    HWND parent = handle() ? GetParent(handle()) : parentWindow();
    return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
}

bool VWizardPageDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == helpCommandId && HIWORD(wParam) == BN_CLICKED) {
        result = SendMessageW(handle(), commandHelpMessage, 0, 0);
        return true;
    }
    return CSModelessDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
