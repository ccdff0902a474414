// One search of a tree's items by their text.
//
// An item matches when its text without leading white space equals the search text ignoring case in the user's
// locale, or, in part, contains it ignoring case. From a start item the search tests each following sibling and then
// its descendants depth-first, then the following siblings of the parent, of the grandparent and so on up to the root
// level. With filling, an item that claims children that it does not have yet is first offered to the tree's
// `onItemExpanding`, so that the tree's parent can fill it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace zentyr::ui {

class CSTreeCtrl;

class TreeTextSearch
{
public:
    TreeTextSearch(CSTreeCtrl& tree, std::wstring text, bool partial, bool fill);

    bool matches(HTREEITEM item) const;
    /// The first match at the start item or after it in search order; null when none.
    HTREEITEM from(HTREEITEM start) const;
    /// The first match after the item in search order: among its descendants, then as `from` its next sibling.
    HTREEITEM after(HTREEITEM item) const;
    /// The first match among the item's descendants, depth-first.
    HTREEITEM inChildren(HTREEITEM item) const;

private:
    HTREEITEM inSiblingsFrom(HTREEITEM first) const;
    /// The first match among the following siblings of the item's parent, grandparent and so on.
    HTREEITEM afterAncestorsOf(HTREEITEM item) const;

    CSTreeCtrl& m_tree;
    std::wstring m_text;
    std::wstring m_upperText;
    bool m_partial;
    bool m_fill;
};

} // namespace zentyr::ui
