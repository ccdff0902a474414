#include "ui/workshop-tree/cells/VImageListBox.h"

#include <commctrl.h>
#include <windowsx.h>

namespace zentyr::ui {
namespace {

/// An entry's measured width beyond its text.
constexpr int entryWidthSlack = 4;

} // namespace

void VImageListBox::setLayout(int imageWidth, int imageGap, int textGap)
{
    m_imageWidth = imageWidth;
    m_imageGap = imageGap;
    m_textGap = textGap;
    m_textOffset = imageWidth + imageGap + textGap;
}

void VImageListBox::drawEntry(const DRAWITEMSTRUCT& item, const VImageListEntry* entry) const
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HBRUSH fill = GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    FillRect(item.hDC, &item.rcItem, fill);
    if (!entry)
        return;
    if (entry->image >= 0 && m_images) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(m_images, &width, &height);
        ImageList_Draw(m_images, entry->image, item.hDC, item.rcItem.left,
                       item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - height) / 2, ILD_NORMAL);
    }
    RECT text = item.rcItem;
    text.left += m_textOffset;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, entry->text.c_str(), static_cast<int>(entry->text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int VImageListBox::measureWidth(HDC dc, const VImageListEntry& entry) const
{
    SIZE size{};
    GetTextExtentPoint32W(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &size);
    return m_textOffset + size.cx + entryWidthSlack;
}

void VImageListBox::makeToolTip()
{
    m_toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, handle(),
                                nullptr, nullptr, nullptr);
    if (!m_toolTip)
        return;
    SendMessageW(m_toolTip, WM_SETFONT, SendMessageW(handle(), WM_GETFONT, 0, 0), FALSE);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(handle());
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool VImageListBox::handleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (!m_toolTip && message != WM_NCDESTROY)
        makeToolTip();
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOW) {
        // The whole text of the entry under the mouse.
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(handle(), &point);
        const LRESULT hit = SendMessageW(handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        const int index = LOWORD(hit);
        const int length = static_cast<int>(SendMessageW(handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
        m_tipText.assign(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
        if (HIWORD(hit) == 0 && length > 0)
            SendMessageW(handle(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(m_tipText.data()));
        reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = m_tipText.data();
        result = 0;
        return true;
    }
    return false;
}

} // namespace zentyr::ui
