// What the tests of the custom-function dialogs do with a dialog's report-style list and its controls: read a cell,
// click one as the user does to edit it, and ask whether a control is shown.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace zentyr::test {

inline std::wstring cellText(HWND dialog, int listId, int row, int column)
{
    wchar_t text[256]{};
    ListView_GetItemText(GetDlgItem(dialog, listId), row, column, text, 256);
    return text;
}

/// Posts a press and a release in the middle of the cell.
inline void clickCell(HWND dialog, int listId, int row, int column)
{
    HWND list = GetDlgItem(dialog, listId);
    RECT place{};
    ListView_GetSubItemRect(list, row, column, LVIR_LABEL, &place);
    const LPARAM point = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(list, WM_LBUTTONUP, 0, point);
}

inline bool shown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

} // namespace zentyr::test
