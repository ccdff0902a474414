// What the workshop's folders hold while they change their items: the tree's drawing, and its notices to its parent,
// each given back as it was.
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"

#include <utility>

namespace zentyr::ui {

class TreeRedrawHold
{
public:
    explicit TreeRedrawHold(CSTreeCtrl& tree) : m_tree(tree) { SendMessageW(m_tree.handle(), WM_SETREDRAW, FALSE, 0); }
    ~TreeRedrawHold() { SendMessageW(m_tree.handle(), WM_SETREDRAW, TRUE, 0); }
    TreeRedrawHold(const TreeRedrawHold&) = delete;
    TreeRedrawHold& operator=(const TreeRedrawHold&) = delete;

private:
    CSTreeCtrl& m_tree;
};

class TreeNoticesHold
{
public:
    explicit TreeNoticesHold(CSTreeCtrl& tree) : m_tree(tree), m_wereOn(std::exchange(tree.m_notificationsOn, false)) {}
    ~TreeNoticesHold() { m_tree.m_notificationsOn = m_wereOn; }
    TreeNoticesHold(const TreeNoticesHold&) = delete;
    TreeNoticesHold& operator=(const TreeNoticesHold&) = delete;

private:
    CSTreeCtrl& m_tree;
    bool m_wereOn;
};

/// Deletes every child of the item.
inline void deleteChildren(CSTreeCtrl& tree, HTREEITEM item)
{
    while (HTREEITEM child = tree.getChildItem(item))
        tree.deleteItem(child);
}

} // namespace zentyr::ui
