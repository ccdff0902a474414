/*
 * Keeps the width of the widest string in m_widest and gives it to the drop-down list as its
 * horizontal extent. handleMessage follows strings as they come and go; onListColours, called with
 * the list's window, sends the extent and, when the items are wider than the list, makes room for
 * the scroll bar. With m_measureWhenDropping set, additions are not measured and onListColours
 * measures the items instead. With m_autoExtent off, onListColours only passes the call to the
 * base class.
 */
#include "ui/controls/lists/CSOwnerDrawComboBox.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

constexpr LRESULT mostItemsShown = 4;

std::wstring itemText(HWND combo, int index)
{
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

} // namespace

int CSOwnerDrawComboBox::textWidth(const std::wstring& text) const
{
    HDC dc = GetDC(handle());
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(handle(), dc);
    return extent.cx + metrics.tmAveCharWidth;
}

int CSOwnerDrawComboBox::getItemWidth(int index) const
{
    return textWidth(itemText(handle(), index));
}

void CSOwnerDrawComboBox::recomputeWidest()
{
    m_widest = 0;
    const auto count = static_cast<int>(SendMessageW(handle(), CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index)
        m_widest = std::max(m_widest, getItemWidth(index));
    SendMessageW(handle(), CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_widest), 0);
}

bool CSOwnerDrawComboBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
        if (!m_measureWhenDropping && lParam)
            m_widest = std::max(m_widest, textWidth(reinterpret_cast<const wchar_t*>(lParam)));
        return false;
    case CB_DELETESTRING: {
        // Compared before the deletion, because afterwards the index stands for another item. Only
        // losing an item as wide as m_widest can lower it, so other deletions skip the full
        // measuring.
        const bool wasWidest = getItemWidth(static_cast<int>(wParam)) == m_widest;
        result = defaultProcessing();
        if (wasWidest && result != CB_ERR)
            recomputeWidest();
        return true;
    }
    case CB_RESETCONTENT:
        m_widest = 0;
        result = defaultProcessing();
        SendMessageW(handle(), CB_SETHORIZONTALEXTENT, 0, 0);
        return true;
    default: return CSComboBox::handleMessage(message, wParam, lParam, result);
    }
}

bool CSOwnerDrawComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           bool& letParentSee)
{
    // The list has closed: the next drop-down may move it once more.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP)
        m_nudged = false;
    return CSComboBox::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

void CSOwnerDrawComboBox::onListColours(HWND list)
{
    // m_resizing turns away a call that comes in while SetWindowPos below is still at work, which
    // would otherwise resize the list from within its own resizing.
    if (m_autoExtent && !m_resizing) {
        if (m_measureWhenDropping)
            recomputeWidest();
        SendMessageW(handle(), CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_widest), 0);
        RECT client{};
        GetClientRect(list, &client);
        const LRESULT count = SendMessageW(handle(), CB_GETCOUNT, 0, 0);
        const bool integral = !(GetWindowLongPtrW(list, GWL_STYLE) & LBS_NOINTEGRALHEIGHT);
        if (count > 0 && integral && m_widest > client.right) {
            // A horizontal scroll bar is shown, and must not cover the items.
            m_resizing = true;
            RECT window{};
            GetWindowRect(list, &window);
            const int scrollBar = GetSystemMetrics(SM_CYHSCROLL);
            const auto itemHeight = static_cast<int>(SendMessageW(handle(), CB_GETITEMHEIGHT, 0, 0));
            // With 16-pixel items and ten strings this is 16 * 4 = 64. A client height of 47 is
            // too little and the list grows by the scroll bar's height; at 64 it has its room and
            // is only moved.
            const int shownHeight = itemHeight * static_cast<int>(std::min(count, mostItemsShown));
            if (client.bottom < shownHeight || client.bottom <= scrollBar) {
                SetWindowPos(list, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + scrollBar,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else if (!m_nudged) {
                // Moving the list makes the system lay its scroll bar out again, once a drop-down.
                m_nudged = true;
                // SetWindowPos takes the parent's client coordinates for a child window, so the
                // screen position, one pixel to the right, is converted first.
                POINT corner{window.left + 1, window.top};
                ScreenToClient(GetParent(list), &corner);
                SetWindowPos(list, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            m_resizing = false;
        }
    }
    CSComboBox::onListColours(list);
}

} // namespace zentyr::ui
