/*
 * Edits a cell's text in an edit control and tells the list's parent the result. Every way of
 * ending goes through the loss of focus: the keys record whether the edit was cancelled and hand
 * the focus to the list, and WM_KILLFOCUS then sends the one report. The combo box editor sends
 * its report through the same function.
 */
#include "ui/workshop-tree/cells/VCellEdit.h"

#include <commctrl.h>

#include <vector>

namespace zentyr::ui {

void reportCellEditEnd(HWND editor, int row, int column, const std::wstring& text, LPARAM parameter)
{
    // The list is named as the sender, so its parent sees an ordinary end of a label edit.
    const HWND list = GetParent(editor);
    // The notice takes a writable pointer, hence the copy; it lives only until SendMessageW
    // returns.
    std::wstring shown = text;
    NMLVDISPINFOW notice{};
    notice.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(LVN_ENDLABELEDITW)};
    notice.item.mask = LVIF_TEXT | LVIF_PARAM;
    notice.item.iItem = row;
    notice.item.iSubItem = column;
    notice.item.pszText = shown.data();
    notice.item.cchTextMax = static_cast<int>(shown.size());
    notice.item.lParam = parameter;
    SendMessageW(GetParent(list), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

void VCellEdit::beginEdit(std::wstring oldText, const std::wstring& initialText, int row, int column)
{
    m_oldText = std::move(oldText);
    m_row = row;
    m_column = column;
    m_cancelled = false;
    SetWindowTextW(handle(), initialText.c_str());
    if (initialText != m_oldText) {
        const auto end = static_cast<WPARAM>(initialText.size());
        SendMessageW(handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageW(handle(), EM_SCROLLCARET, 0, 0);
    }
}

void VCellEdit::endEdit(bool cancel)
{
    // Set before the focus moves, because SetFocus delivers WM_KILLFOCUS before it returns and the
    // report reads the flag.
    m_cancelled = cancel;
    SetFocus(GetParent(handle()));
}

bool VCellEdit::preTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.hwnd == handle() &&
        (message.wParam == VK_RETURN || message.wParam == VK_F2 || message.wParam == VK_ESCAPE)) {
        endEdit(message.wParam == VK_ESCAPE);
        return true;
    }
    return Window::preTranslateMessage(message);
}

bool VCellEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_F2 || wParam == VK_ESCAPE)) {
        endEdit(wParam == VK_ESCAPE);
        result = 0;
        return true;
    }
    if (message == WM_KILLFOCUS) {
        // The control finishes its own handling of the lost focus before the parent hears of the
        // end.
        result = defaultProcessing();
        std::wstring text = m_oldText;
        if (!m_cancelled) {
            std::vector<wchar_t> buffer(static_cast<std::size_t>(GetWindowTextLengthW(handle())) + 1);
            GetWindowTextW(handle(), buffer.data(), static_cast<int>(buffer.size()));
            text = buffer.data();
        }
        reportCellEditEnd(handle(), m_row, m_column, text, 0);
        return true;
    }
    (void)lParam;
    return false;
}

} // namespace zentyr::ui
