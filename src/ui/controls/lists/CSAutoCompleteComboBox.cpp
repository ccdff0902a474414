#include "ui/controls/lists/CSAutoCompleteComboBox.h"

#include "ui/dialogs/DataExchange.h"

namespace zentyr::ui {

bool CSAutoCompleteComboBox::preTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN || (message.hwnd != handle() && !IsChild(handle(), message.hwnd)))
        return CSOwnerDrawComboBox::preTranslateMessage(message);
    const WPARAM key = message.wParam;
    m_completeNextEdit = key != VK_DELETE && key != VK_BACK;
    if (key == VK_RETURN) {
        const auto id = static_cast<WPARAM>(GetDlgCtrlID(handle()));
        for (HWND parent = GetParent(handle()); parent; parent = GetParent(parent))
            if (SendMessageW(parent, autoCompleteEnter, id, 0))
                break;
        return true;
    }
    const bool modified = (GetKeyState(VK_MENU) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000);
    if (key == VK_DOWN && !modified && !SendMessageW(handle(), CB_GETDROPPEDSTATE, 0, 0)) {
        SendMessageW(handle(), CB_SHOWDROPDOWN, TRUE, 0);
        return true;
    }
    return CSOwnerDrawComboBox::preTranslateMessage(message);
}

void CSAutoCompleteComboBox::complete()
{
    const std::wstring typed = windowText(handle());
    const LRESULT found =
        SendMessageW(handle(), CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
    if (found == CB_ERR || typed.empty())
        SetWindowTextW(handle(), typed.c_str());
    else
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0); // the item's text replaces the typed
    SendMessageW(handle(), CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), -1));
}

bool CSAutoCompleteComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                              bool& letParentSee)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_EDITUPDATE && m_completeNextEdit)
        complete();
    return CSOwnerDrawComboBox::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

} // namespace zentyr::ui
