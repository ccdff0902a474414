#include "ui/controls/tree/TreeTextSearch.h"

#include "ui/controls/tree/CSTreeCtrl.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

std::wstring upper(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

TreeTextSearch::TreeTextSearch(CSTreeCtrl& tree, std::wstring text, bool partial, bool fill)
    : m_tree(tree), m_text(std::move(text)), m_upperText(upper(m_text)), m_partial(partial), m_fill(fill)
{}

bool TreeTextSearch::matches(HTREEITEM item) const
{
    std::wstring itemText = m_tree.getItemText(item);
    itemText.erase(0, std::min(itemText.size(), itemText.find_first_not_of(L" \t\r\n")));
    if (itemText.size() < m_text.size())
        return false;
    if (m_partial)
        return upper(itemText).find(m_upperText) != std::wstring::npos;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, itemText.c_str(), static_cast<int>(itemText.size()),
                          m_text.c_str(), static_cast<int>(m_text.size())) == CSTR_EQUAL;
}

HTREEITEM TreeTextSearch::inChildren(HTREEITEM item) const
{
    if (m_fill && m_tree.needsChildItems(item))
        static_cast<void>(m_tree.onItemExpanding(item, true));
    for (HTREEITEM child = m_tree.getChildItem(item); child; child = m_tree.getNextSiblingItem(child)) {
        if (matches(child))
            return child;
        if (HTREEITEM found = inChildren(child))
            return found;
    }
    return nullptr;
}

HTREEITEM TreeTextSearch::inSiblingsFrom(HTREEITEM first) const
{
    for (HTREEITEM sibling = first; sibling; sibling = m_tree.getNextSiblingItem(sibling)) {
        if (matches(sibling))
            return sibling;
        if (HTREEITEM found = inChildren(sibling))
            return found;
    }
    return nullptr;
}

HTREEITEM TreeTextSearch::from(HTREEITEM start) const
{
    if (HTREEITEM found = inSiblingsFrom(start))
        return found;
    return afterAncestorsOf(start);
}

HTREEITEM TreeTextSearch::after(HTREEITEM item) const
{
    if (HTREEITEM found = inChildren(item))
        return found;
    if (HTREEITEM found = inSiblingsFrom(m_tree.getNextSiblingItem(item)))
        return found;
    return afterAncestorsOf(item);
}

HTREEITEM TreeTextSearch::afterAncestorsOf(HTREEITEM item) const
{
    for (HTREEITEM ancestor = m_tree.getParentItem(item); ancestor; ancestor = m_tree.getParentItem(ancestor))
        if (HTREEITEM found = inSiblingsFrom(m_tree.getNextSiblingItem(ancestor)))
            return found;
    return nullptr;
}

} // namespace zentyr::ui
