#include "ui/controls/masked/EditWindowMask.h"

#include <windowsx.h>

namespace zentyr::ui {

bool EditWindowMask::routeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& defaultResult, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_CHAR: return onCharacter(static_cast<wchar_t>(wParam));
    case WM_KEYDOWN: return onKeyDown(static_cast<UINT>(wParam));
    case WM_KEYUP: return onKeyUp(static_cast<UINT>(wParam));
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: return onEditCommand(message);
    case WM_LBUTTONDOWN: onLeftButtonDown(GET_X_LPARAM(lParam)); return false;
    case WM_LBUTTONUP: onLeftButtonUp(GET_X_LPARAM(lParam)); return false;
    case WM_GETDLGCODE: result = dialogCode(defaultResult); return true;
    default: return false;
    }
}

std::wstring EditWindowMask::windowText() const
{
    if (!m_edit)
        return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(m_edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void EditWindowMask::setWindowText(const std::wstring& text)
{
    if (m_edit)
        SetWindowTextW(m_edit, text.c_str());
}

void EditWindowMask::getSelection(int& start, int& end) const
{
    DWORD first = 0, last = 0;
    if (m_edit)
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

void EditWindowMask::setSelection(int start, int end)
{
    if (!m_edit)
        return;
    SendMessageW(m_edit, EM_SETSEL, static_cast<WPARAM>(start), end);
    SendMessageW(m_edit, EM_SCROLLCARET, 0, 0);
}

bool EditWindowMask::isModified() const
{
    return m_edit && SendMessageW(m_edit, EM_GETMODIFY, 0, 0) != 0;
}

void EditWindowMask::setModified(bool modified)
{
    if (m_edit)
        SendMessageW(m_edit, EM_SETMODIFY, modified, 0);
}

void EditWindowMask::setControlTextLimit(int limit)
{
    if (m_edit)
        SendMessageW(m_edit, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
}

bool EditWindowMask::isEditable() const
{
    return m_edit && (GetWindowLongW(m_edit, GWL_STYLE) & ES_READONLY) == 0;
}

bool EditWindowMask::hasFocus() const
{
    return m_edit && GetFocus() == m_edit;
}

void EditWindowMask::setPasswordStyle(bool on, wchar_t character)
{
    if (m_edit)
        SendMessageW(m_edit, EM_SETPASSWORDCHAR, on ? character : 0, 0);
}

void EditWindowMask::beep()
{
    MessageBeep(MB_OK);
}

void EditWindowMask::moveFocus(bool previous)
{
    HWND dialog = GetParent(m_edit);
    // The edit child of a combo box moves the focus from the combo box.
    wchar_t className[16]{};
    GetClassNameW(dialog, className, 16);
    HWND from = m_edit;
    if (std::wstring_view(className) == L"ComboBox") {
        from = dialog;
        dialog = GetParent(dialog);
    }
    if (HWND next = GetNextDlgTabItem(dialog, from, previous))
        SetFocus(next);
}

void EditWindowMask::copySelection()
{
    if (m_edit)
        SendMessageW(m_edit, WM_COPY, 0, 0);
}

std::optional<std::wstring> EditWindowMask::clipboardText()
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(m_edit))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = std::wstring(characters);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace zentyr::ui
