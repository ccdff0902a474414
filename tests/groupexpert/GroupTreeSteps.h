// The grouping page's tree of groups, as the Group Expert and the report wizard show it: its lines and a selection.
#pragma once

#include "tests/designerdialogs/DialogSteps.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::test {

/// The group tree's lines, outermost first.
inline std::vector<std::wstring> groupLines(HWND page)
{
    HWND tree = GetDlgItem(page, groupPageGroupTree);
    std::vector<std::wstring> lines;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item))
        lines.push_back(itemText(tree, item));
    return lines;
}

/// Selects the group `depth` levels below the outermost.
inline void selectGroup(HWND page, int depth)
{
    HWND tree = GetDlgItem(page, groupPageGroupTree);
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int at = 0; item && at < depth; ++at)
        item = TreeView_GetChild(tree, item);
    TreeView_SelectItem(tree, item);
}

} // namespace zentyr::test
