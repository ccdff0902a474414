/*
 * Sorts the messages that reach the frame of the system's dialog: the places bar is offered each
 * one first, then tooltip requests of the two added buttons, commands and help requests are
 * answered here. A command goes to the owner's virtual methods, while defaultProcessing gives it
 * to the system, either before the owner acts or only if the owner declines.
 */
#include "ui/controls/filedialog/CSFileDialogFrame.h"

#include "framework/ResourceStrings.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/resources/FileDialogIds.h"

#include <commctrl.h>

namespace zentyr::ui {

bool CSFileDialogFrame::onCommand(int command, LRESULT& result)
{
    namespace C = FileDialogCommand;
    result = 0;
    switch (command) {
    // The owner decides first here, as for IDOK: true replaces the system's handling, false lets
    // it run.
    case C::upOneLevel:
        if (!m_owner.onUpOneLevel())
            result = defaultProcessing();
        return true;
    case C::newFolder:
        if (!m_owner.onNewFolder())
            result = defaultProcessing();
        return true;
    // The system acts first for the view and pane commands, so the owner follows up on a command
    // already carried out.
    case C::listView:
        result = defaultProcessing();
        m_owner.onListView();
        return true;
    case C::detailsView:
        result = defaultProcessing();
        m_owner.onDetailsView();
        return true;
    case C::propertiesPane:
        result = defaultProcessing();
        m_owner.onPropertiesPane();
        return true;
    case C::previewPane:
        result = defaultProcessing();
        m_owner.onPreviewPane();
        return true;
    case fileDialogCheckBox: m_owner.onCheckBox(); return true;
    case IDOK:
        if (!m_owner.onOk())
            result = defaultProcessing();
        return true;
    default: return false;
    }
}

bool CSFileDialogFrame::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_owner.placesBarMessage(message, wParam, lParam, result))
        return true;
    if (message == WM_NOTIFY) {
        // The tips of the two buttons that the dialog added to the toolbar: strings of their command ids.
        auto& tip = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const UINT_PTR command = tip.hdr.idFrom;
        // Only the leading NMHDR is common to all notifications, so the tooltip fields may be
        // written only after this check.
        if (tip.hdr.code != TTN_GETDISPINFOW ||
            (command != FileDialogCommand::propertiesPane && command != FileDialogCommand::previewPane))
            return false;
        tip.hinst = resourceModule();
        tip.lpszText = MAKEINTRESOURCEW(command);
        result = 0;
        return true;
    }
    if (message == WM_COMMAND)
        return onCommand(LOWORD(wParam), result);
    if (message == WM_HELP) {
        result = defaultProcessing() != 0;
        return true;
    }
    return false;
}

} // namespace zentyr::ui
