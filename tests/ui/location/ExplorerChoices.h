// The lower tree of Set Datasource Location as the explorer's folder installs it, for as long as a test lives: the
// data explorer's own tree over the engine's real connections, with a way to open its nodes down to a choice as a user
// would. The shared model goes with the test, and every connection that the test opened is logged off again.
#pragma once

#include "tests/ui/location/TreeNodes.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer/ExplorerObjects.h"
#include "ui/explorer/ExplorerFolder.h"

#include <string>
#include <vector>

namespace zentyr::test {

class ExplorerChoices
{
public:
    ExplorerChoices() { ui::installExplorerFolder(true); }
    ~ExplorerChoices()
    {
        ui::installExplorerFolder(false);
        std::vector<QEPropertyBagRef> connections;
        if (failed(ui::listEngineConnections(connections)))
            return;
        for (const QEPropertyBagRef& connection : connections) {
            if (connection.isConnected(true))
                ignoreStatus(connection.logOff(true));
        }
    }
    ExplorerChoices(const ExplorerChoices&) = delete;
    ExplorerChoices& operator=(const ExplorerChoices&) = delete;

    /// Opens the tree's nodes along the path, each the first child whose text starts so, and selects the last;
    /// false when one is missing.
    static bool choose(HWND dialog, int controlId, const std::vector<std::wstring>& path)
    {
        HWND tree = GetDlgItem(dialog, controlId);
        HTREEITEM node = nullptr;
        for (const std::wstring& start : path) {
            if (node)
                TreeView_Expand(tree, node, TVE_EXPAND);
            HTREEITEM child = node ? TreeView_GetChild(tree, node) : TreeView_GetRoot(tree);
            while (child && !nodeText(tree, child).starts_with(start))
                child = TreeView_GetNextSibling(tree, child);
            if (!child)
                return false;
            node = child;
        }
        TreeView_SelectItem(tree, node);
        return true;
    }
};

} // namespace zentyr::test
