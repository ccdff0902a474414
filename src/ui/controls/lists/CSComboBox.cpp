#include "ui/controls/lists/CSComboBox.h"

#include "framework/ResourceStrings.h"

namespace zentyr::ui {

void CSComboBox::onListColours(HWND list)
{
    const auto style = GetWindowLongPtrW(handle(), GWL_STYLE);
    if (!m_list.handle() && !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
        static_cast<void>(m_list.subclass(list));
}

bool CSComboBox::handleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (message != WM_CTLCOLORLISTBOX)
        return false;
    onListColours(reinterpret_cast<HWND>(lParam));
    result = defaultProcessing();
    return true;
}

bool CSComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&, bool&)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP)
        m_list.deactivateTip();
    return false;
}

bool fillComboFromStringTable(HWND combo, unsigned first, unsigned count)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (unsigned id = first; id < first + count; ++id) {
        const std::wstring text = loadString(id);
        if (text.empty())
            return false;
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return true;
}

bool fillDialogComboFromStringTable(HWND dialog, int id, unsigned first, unsigned count)
{
    HWND combo = GetDlgItem(dialog, id);
    return combo && fillComboFromStringTable(combo, first, count);
}

} // namespace zentyr::ui
