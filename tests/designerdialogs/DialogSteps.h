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

/// Opens every branch of the tree and selects the first item whose text, as `textOf` (tree, item) reads it, is that
/// text, as the user's click does.
template <class TextOf>
bool selectTreeItemBy(HWND tree, const std::wstring& text, const TextOf& textOf)
{
    std::vector<HTREEITEM> pending{TreeView_GetRoot(tree)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            if (textOf(tree, item) == text) {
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

/// Opens every branch of the tree and selects the first item of that text, as the user's click does.
inline bool selectTreeItem(HWND dialog, int treeId, const std::wstring& text)
{
    return selectTreeItemBy(GetDlgItem(dialog, treeId), text, itemText);
}

/// The centre of a list's entry, or a place of the list below its entries for none, in the list's client coordinates.
inline POINT listPlace(HWND list, int entry)
{
    RECT rect{};
    if (entry < 0 ||
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&rect)) == LB_ERR) {
        GetClientRect(list, &rect);
        return {(rect.left + rect.right) / 2, rect.bottom - 2};
    }
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

/// A point in the client coordinates of `target`, as a mouse message to `window` carries it.
inline LPARAM seenFrom(HWND window, HWND target, POINT place)
{
    MapWindowPoints(target, window, &place, 1);
    return MAKELPARAM(place.x, place.y);
}

/// Lets the dialog answer what its controls posted, as it does before the user's next move.
inline void answerPosted()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/// The mouse, held by whichever window took it for a drag, moves over the place of the target and is let go there.
/// False when no window took it.
inline bool releaseOver(HWND target, POINT place)
{
    HWND holder = GetCapture();
    if (!holder)
        return false;
    SendMessageW(holder, WM_MOUSEMOVE, MK_LBUTTON, seenFrom(holder, target, place));
    SendMessageW(holder, WM_LBUTTONUP, 0, seenFrom(holder, target, place));
    return true;
}

/// The tree's item, which the mouse begins to drag: the tree tells its dialog of the drag, as a press and a move on
/// the item make it.
inline void beginTreeDrag(HWND dialog, int treeId, HTREEITEM item)
{
    HWND tree = GetDlgItem(dialog, treeId);
    NMTREEVIEWW notice{};
    notice.hdr = {tree, static_cast<UINT_PTR>(treeId), TVN_BEGINDRAGW};
    notice.itemNew.hItem = item;
    SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(treeId), reinterpret_cast<LPARAM>(&notice));
}

/// The mouse drags the tree's item of that text and lets it go over the place of the target. False when the item is
/// not there or nothing took the mouse.
inline bool dragTreeItem(HWND dialog, int treeId, const std::wstring& text, HWND target, POINT place)
{
    if (!selectTreeItem(dialog, treeId, text))
        return false;
    answerPosted();
    beginTreeDrag(dialog, treeId, TreeView_GetSelection(GetDlgItem(dialog, treeId)));
    return releaseOver(target, place);
}

/// The mouse presses on a list's entry, moves `distance` down to begin the drag and lets it go over the place of the
/// target. False when the list did not take the mouse.
inline bool dragListEntry(HWND list, int entry, HWND target, POINT place, int distance)
{
    const POINT from = listPlace(list, entry);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + distance));
    return GetCapture() == list && releaseOver(target, place);
}

} // namespace zentyr::test
