// What a tree control tells its parent window. wParam is the tree's control id, lParam the item (or 0). Sent messages
// wait for the parent's answer; posted ones do not, and one whose item is deleted before its turn never comes.
#pragma once

#include <windows.h>

namespace zentyr::ui {

enum class TreeMessage : UINT {
    itemExpanding = 1312,  ///< sent; nonzero forbids it (also sent when a search needs a branch filled)
    itemCollapsing = 1313, ///< sent; nonzero forbids it
    itemExpanded = 1314,   ///< posted
    itemCollapsed = 1315,  ///< posted
    selChanging = 1316,    ///< sent with the new item; nonzero forbids the change
    selChanged = 1317,     ///< posted with the new item
    rightClick = 1318,     ///< sent with the item under the cursor, or 0
    doubleClick = 1319,    ///< sent
    beginDrag = 1320,      ///< sent
    beginLabelEdit = 1321, ///< sent; nonzero forbids editing
    contextMenu = 1322,    ///< sent with the first selected item, or 0
    endLabelEdit = 1328,   ///< sent, also after a cancelled edit; nonzero accepts the new label
};

constexpr UINT code(TreeMessage message)
{
    return static_cast<UINT>(message);
}

} // namespace zentyr::ui
