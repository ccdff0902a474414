// The lower tree of Set Datasource Location, in which the user chooses what replaces the connection or table chosen
// above: the data explorer's tree in its location mode. The dialog reaches it only through this seam, which the data
// explorer's folder installs at start-up; without one the lower tree stays empty, nothing can be chosen in it, and the
// dialog's property lines are still edited.
//
//     installReplacementTree([](DBDatabaseDefinition& database) { return
//     std::make_unique<ExplorerReplacementTree>(database);
//     });
//
// The tree tells the dialog of every change of its selection with TreeMessage::selChanged, as CSTreeCtrl does.
#pragma once

#include "ui/location/LocationSource.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

class DbItem;

class ReplacementTree
{
public:
    virtual ~ReplacementTree() = default;

    /// Binds to the dialog's tree control.
    virtual Status attach(HWND dialog, int controlId) = 0;
    /// Fills the tree, once the dialog has listed the report's sources.
    virtual void fill() = 0;
    virtual HWND handle() const = 0;
    /// The item behind the selected node, or null when none is selected or the node has none.
    virtual DbItem* selectedItem() const = 0;
    /// Shows the selected node.
    virtual void ensureSelectionVisible() = 0;
    /// What the item stands for: a table, or a connection. A saved connection is connected first, which may ask the
    /// user to log on; for "Add Command" the command is made on the item's connection, which may ask for its text.
    /// Empty when there is nothing, the user cancelled or a step failed.
    virtual LocationSource sourceOf(DbItem& item) = 0;
};

using ReplacementTreeMaker = std::function<std::unique_ptr<ReplacementTree>(DBDatabaseDefinition& database)>;

/// Installs the maker of the lower tree; an empty one takes it away.
void installReplacementTree(ReplacementTreeMaker maker);
/// A new lower tree for the report's database definition; null when none is installed.
std::unique_ptr<ReplacementTree> makeReplacementTree(DBDatabaseDefinition& database);

} // namespace zentyr::ui
