// Reading a dialog's tree view as a user sees it: a node's text, the texts of a node's children, the child of that
// text, and the first node whose text starts so.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

inline std::wstring nodeText(HWND tree, HTREEITEM node)
{
    wchar_t buffer[512]{};
    TVITEMW read{.mask = TVIF_TEXT, .hItem = node, .pszText = buffer, .cchTextMax = 512};
    TreeView_GetItem(tree, &read);
    return buffer;
}

/// The texts of the nodes below `parent` (of the top nodes for null).
inline std::vector<std::wstring> childNodeTexts(HWND tree, HTREEITEM parent)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM node = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); node;
         node = TreeView_GetNextSibling(tree, node))
        texts.push_back(nodeText(tree, node));
    return texts;
}

/// The node below `parent` (a top node for null) whose text is `text`; null when there is none.
inline HTREEITEM childNode(HWND tree, HTREEITEM parent, std::wstring_view text)
{
    for (HTREEITEM node = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); node;
         node = TreeView_GetNextSibling(tree, node))
        if (nodeText(tree, node) == text)
            return node;
    return nullptr;
}

/// The first node, depth first, whose text starts with `start`; null when there is none.
inline HTREEITEM findNode(HWND tree, std::wstring_view start, HTREEITEM from = TVI_ROOT)
{
    for (HTREEITEM node = from == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, from); node;
         node = TreeView_GetNextSibling(tree, node)) {
        if (nodeText(tree, node).starts_with(start))
            return node;
        if (HTREEITEM inside = findNode(tree, start, node))
            return inside;
    }
    return nullptr;
}

} // namespace zentyr::test
