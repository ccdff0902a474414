/*
 * Shows one item's properties in a list that is filled once as the dialog opens, and passes its
 * help command on to the framework.
 */
#include "ui/explorer/VDataExplorerFoldersDialog.h"

#include "support/errors/ErrorChain.h"
#include "ui/explorer/ExplorerDialogIds.h"

#include <commctrl.h>

namespace zentyr::ui {

namespace {

/// The framework's message that asks a window for its help.
constexpr UINT commandHelpMessage = 0x365;
constexpr int helpCommand = 57670;

} // namespace

// Only a reference to the item is kept, so the item must live until the dialog has ended.
VDataExplorerFoldersDialog::VDataExplorerFoldersDialog(const DbItem& item, HWND parent)
    : Dialog(explorerPropertiesTemplate, parent), m_item(item)
{}

BOOL VDataExplorerFoldersDialog::onInitDialog()
{
    Dialog::onInitDialog();
    // Without the list the dialog still opens, and the error is cleared so that it is not reported
    // later.
    if (failed(m_list.subclassItem(handle(), explorerPropertiesList))) {
        clearCurrentError();
        return TRUE;
    }
    // The list takes the menu colour behind both rows and text.
    const COLORREF menu = GetSysColor(COLOR_MENU);
    ListView_SetBkColor(m_list.handle(), menu);
    ListView_SetTextBkColor(m_list.handle(), menu);
    m_list.fillFromItem(&m_item);
    return TRUE;
}

bool VDataExplorerFoldersDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == helpCommand) {
        SendMessageW(handle(), commandHelpMessage, 0, 0);
        result = 0;
        return true;
    }
    return Dialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
