/*
 * Reads, chooses and limits text through combo box messages sent to the bound control, whose font
 * is set in afterSubclass. m_textLimit is the one value kept here; selection and text stay in the
 * control.
 */
#include "ui/controls/lists/CSTextComboBox.h"

#include "ui/dialogs/DataExchange.h"

namespace zentyr::ui {

void CSTextComboBox::afterSubclass()
{
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

std::wstring CSTextComboBox::getText() const
{
    const LRESULT selected = SendMessageW(handle(), CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return windowText(handle());
    const LRESULT length = SendMessageW(handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(handle(), CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void CSTextComboBox::selectString(const std::wstring& text, bool exact)
{
    // The search starts at -1, which is before the first item, so the whole list is looked through
    // from the top.
    const LRESULT found = SendMessageW(handle(), exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR) {
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return;
    }
    // Clearing the selection also empties the edit field, so the text has to be set after it.
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(handle(), text.c_str());
}

// CBS_DROPDOWNLIST is CBS_SIMPLE and CBS_DROPDOWN together (3), so the masked style is compared
// with the whole value: CBS_DROPDOWN gives 2 and has an edit field.
void CSTextComboBox::limitText(int count)
{
    // Some systems answer nothing for a box that has an edit field, whose limit it then is.
    const bool hasEditField = (GetWindowLongPtrW(handle(), GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
    if (SendMessageW(handle(), CB_LIMITTEXT, static_cast<WPARAM>(count), 0) || hasEditField)
        m_textLimit = count;
}

bool CSTextComboBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_ENABLE && !wParam)
        SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return CSComboBox::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
