/*
 * Delays reading a field's values until the drop-down list is about to be used, then answers entry
 * texts from the value list instead of the rows. Rows and values share one index, so the combo box
 * must keep the order in which it was filled.
 */
#include "ui/controls/values/VFieldValueComboBox.h"

namespace zentyr::ui {

std::wstring VFieldValueComboBox::entryText(int entry) const
{
    if (!m_values || entry < 0)
        return TMultiValueEntryComboBox::entryText(entry);
    return m_values->getValueText(static_cast<std::size_t>(entry), true, true).value_or(std::wstring());
}

void VFieldValueComboBox::fillWhenEmpty()
{
    // Rows already present are kept, so a caller that changes the field or the options must empty
    // the combo box to have it filled anew.
    if (m_values && SendMessageW(handle(), CB_GETCOUNT, 0, 0) <= 0)
        m_values->fillComboBox(handle());
}

void VFieldValueComboBox::onComboNotification(int code)
{
    if (code == CBN_DROPDOWN)
        fillWhenEmpty();
    TMultiValueEntryComboBox::onComboNotification(code);
}

bool VFieldValueComboBox::preTranslateMessage(MSG& message)
{
    // The Down key comes to the combo box's edit field, which has the focus.
    if (message.message == WM_KEYDOWN && message.wParam == VK_DOWN && handle() &&
        (message.hwnd == handle() || IsChild(handle(), message.hwnd)))
        fillWhenEmpty();
    return TMultiValueEntryComboBox::preTranslateMessage(message);
}

} // namespace zentyr::ui
