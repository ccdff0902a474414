// Short ways to read and set the state of a dialog's controls by id: the one set of helpers that every dialog uses, in
// place of copies of its own.
#pragma once

#include "support/strings/StringTable.h"
#include "ui/dialogs/DataExchange.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zentyr::ui {

inline std::wstring itemText(HWND dialog, int id)
{
    return windowText(GetDlgItem(dialog, id));
}

/// Nothing happens without a dialog: a progress window may be told its text before its window is made.
inline void setItemText(HWND dialog, int id, std::wstring_view text)
{
    if (dialog)
        SetDlgItemTextW(dialog, id, std::wstring(text).c_str());
}

inline bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

inline void check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

/// Without activating it.
inline void show(HWND dialog, int id, bool shown)
{
    ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOWNA : SW_HIDE);
}

inline void enable(HWND dialog, int id, bool enabled)
{
    EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

/// Adds the string table's text to a combo box.
inline void addComboText(HWND dialog, int id, StringId text)
{
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(text).c_str()));
}

/// The selected row of a combo box, or CB_ERR.
inline int comboIndex(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

inline void selectCombo(HWND dialog, int id, int index)
{
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

inline int listCount(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, LB_GETCOUNT, 0, 0));
}

/// A list box's row, or the empty text for a row that it does not have.
inline std::wstring listText(HWND dialog, int id, int row)
{
    const auto length = SendDlgItemMessageW(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == LB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendDlgItemMessageW(dialog, id, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace zentyr::ui
