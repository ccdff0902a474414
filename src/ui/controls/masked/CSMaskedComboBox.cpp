#include "ui/controls/masked/CSMaskedComboBox.h"

#include <string_view>

namespace zentyr::ui {

bool CSMaskedComboEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    LRESULT defaultResult = message == WM_GETDLGCODE ? defaultProcessing() : 0;
    if (m_engine.routeMessage(message, wParam, lParam, defaultResult, result))
        return true;
    return Window::handleMessage(message, wParam, lParam, result);
}

void CSMaskedComboBox::setReformatVeto(ReformatVeto veto, void* first, void* second)
{
    m_veto = veto;
    m_vetoFirst = first;
    m_vetoSecond = second;
}

void CSMaskedComboBox::setReadOnly(bool readOnly)
{
    if (editWindow())
        SendMessageW(editWindow(), EM_SETREADONLY, readOnly, 0);
}

void CSMaskedComboBox::afterSubclass()
{
    HWND child = GetWindow(handle(), GW_CHILD);
    wchar_t className[16]{};
    if (child)
        GetClassNameW(child, className, 16);
    if (child && std::wstring_view(className) != L"Edit")
        child = GetWindow(child, GW_HWNDNEXT);
    setEditWindow(child);
    if (child)
        static_cast<void>(m_edit.subclass(child));
}

void CSMaskedComboBox::afterLastMessage()
{
    setEditWindow(nullptr);
}

bool CSMaskedComboBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != reformatMessage)
        return Window::handleMessage(message, wParam, lParam, result);
    if (m_veto && m_veto(m_vetoFirst, m_vetoSecond) == 0) {
        result = -1;
        return true;
    }
    setText(getText());
    result = 0;
    return true;
}

void CSMaskedComboBox::setWindowText(const std::wstring& text)
{
    if (!handle())
        return;
    const LRESULT found =
        SendMessageW(handle(), CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR)
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    SetWindowTextW(handle(), text.c_str());
}

} // namespace zentyr::ui
