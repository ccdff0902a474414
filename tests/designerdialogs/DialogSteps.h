// What the tests of the designer's dialogs read of their controls and do with them, as a user would.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::test {

inline bool isEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

/// A click on the button, handled before this returns.
inline void press(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

inline std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t text[256] = {};
    TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 255};
    TreeView_GetItem(tree, &data);
    return text;
}

/// Opens every branch of the tree and selects the first item of that text, as the user's click does.
inline bool selectTreeItem(HWND dialog, int treeId, const std::wstring& text)
{
    HWND tree = GetDlgItem(dialog, treeId);
    std::vector<HTREEITEM> pending{TreeView_GetRoot(tree)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            if (itemText(tree, item) == text) {
                TreeView_SelectItem(tree, item);
                return true;
            }
            TreeView_Expand(tree, item, TVE_EXPAND);
            if (HTREEITEM child = TreeView_GetChild(tree, item))
                pending.push_back(child);
        }
    }
    return false;
}

} // namespace zentyr::test
