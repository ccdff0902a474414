// The lower tree of Set Datasource Location: the data explorer's tree in its choosing mode, from which the user picks
// the connection, table or "Add Command" that replaces what is selected above. The explorer's folder installs it at
// start-up (installExplorerReplacementTree), so that the location dialog reaches the explorer only through its seam.
#pragma once

#include "ui/explorer/VDataExplorerTree.h"
#include "ui/location/ReplacementTree.h"

namespace zentyr::ui {

class ExplorerReplacementTree final : public ReplacementTree
{
public:
    explicit ExplorerReplacementTree(DBDatabaseDefinition& database);

    Status attach(HWND dialog, int controlId) override;
    void fill() override;
    HWND handle() const override { return m_tree.handle(); }
    DbItem* selectedItem() const override;
    void ensureSelectionVisible() override;
    LocationSource sourceOf(DbItem& item) override;

    VDataExplorerTree& tree() { return m_tree; }

private:
    /// A new command on the connection above an "Add Command" node, as the user writes it; empty when cancelled.
    LocationSource makeCommand(const DbItem& node);

    VDataExplorerTree m_tree;
};

/// Installs (or removes) the explorer's tree as the location dialog's lower tree.
void installExplorerReplacementTree(bool on);

} // namespace zentyr::ui
