/*
 * Reports what happens in the value list and on its buttons to the combo box they serve, and lets
 * that combo box read and search the list. Messages that can alter the list run first and are
 * reported afterwards, so that the combo box sees the new state. What the user does with the mouse
 * arrives as WM_COMMAND notifications reflected from the parent. A list without a combo box keeps
 * the behaviour of its base class.
 */
#include "ui/controls/values/TValueListBox.h"

#include "support/strings/Strings.h"
#include "ui/controls/values/TMultiValueComboBox.h"

namespace zentyr::ui {
namespace {

/// The list's messages after which what it holds or what is selected may have changed.
bool changesContentsOrSelection(UINT message)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SELECTSTRING:
    case LB_DIR: return true;
    default: return false;
    }
}

} // namespace

int TValueListBox::count() const
{
    return handle() ? static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0)) : 0;
}

int TValueListBox::selection() const
{
    return handle() ? static_cast<int>(SendMessageW(handle(), LB_GETCURSEL, 0, 0)) : LB_ERR;
}

std::wstring TValueListBox::entryText(int entry) const
{
    const auto length = SendMessageW(handle(), LB_GETTEXTLEN, static_cast<WPARAM>(entry), 0);
    if (length < 0)
        return {};
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence one character
    // more here; the resize below drops it again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        SendMessageW(handle(), LB_GETTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return text;
}

int TValueListBox::findExact(std::wstring_view text, int after) const
{
    if (!handle())
        return LB_ERR;
    // LB_FINDSTRINGEXACT ignores case and wraps around by itself. It needs a terminated string,
    // which a string_view does not promise, so the text is copied.
    if (!m_exactCase) {
        const std::wstring wanted(text);
        return static_cast<int>(SendMessageW(handle(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(after),
                                             reinterpret_cast<LPARAM>(wanted.c_str())));
    }
    const int entries = count();
    for (int step = 1; step <= entries; ++step) {
        // Adding `entries` keeps the sum from going negative. With 3 entries, -1 tries 0, 1, 2,
        // and 2 tries 0, 1, 2, so the starting entry comes last. An empty list skips the loop and
        // with it the division by zero.
        const int entry = (after + step + entries) % entries;
        if (entryText(entry) == text)
            return entry;
    }
    return LB_ERR;
}

void TValueListBox::afterAttach()
{
    if (m_combo)
        m_combo->refreshButtons();
}

bool TValueListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_combo && message == WM_KEYDOWN && wParam == VK_DELETE) {
        m_combo->onListDeleteKey();
        result = 0;
        return true;
    }
    if (m_combo && changesContentsOrSelection(message)) {
        // The list must change before the combo box is told, or its buttons would be set from the
        // old selection.
        result = defaultProcessing();
        m_combo->onListChanged();
        return true;
    }
    return CSExtentListBox::handleMessage(message, wParam, lParam, result);
}

bool TValueListBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (m_combo && message == WM_COMMAND)
        m_combo->onListNotification(HIWORD(wParam));
    return CSExtentListBox::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

void TValueButton::afterAttach()
{
    m_combo.refreshButtons();
}

bool TValueButton::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        m_combo.onButtonClicked(*this);
        result = 0;
        // The click ends here; the dialog gets no WM_COMMAND for it.
        letParentSee = false;
        return true;
    }
    return Window::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

} // namespace zentyr::ui
