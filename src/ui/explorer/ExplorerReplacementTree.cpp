/*
 * Lets the user pick a replacement connection, table or new command from an embedded data explorer
 * tree. The tree is built with the database definition, attached to a dialog control and then
 * filled; sourceOf turns a chosen item into a LocationSource. An empty LocationSource means that
 * there is nothing to replace with, whether through a cancel, a failure or an item that has no
 * connection.
 */
#include "ui/explorer/ExplorerReplacementTree.h"

#include "database/commands/NewCommands.h"
#include "support/errors/ErrorChain.h"
#include "ui/explorer-sources/ExplorerConnectionNodes.h"

namespace zentyr::ui {

// The tree keeps the address of the database, which must therefore outlive this object.
ExplorerReplacementTree::ExplorerReplacementTree(DBDatabaseDefinition& database)
    : m_tree({.mode = ExplorerMode::chooseTable, .definition = &database})
{}

Status ExplorerReplacementTree::attach(HWND dialog, int controlId)
{
    // The dialog is recorded in the context only after the control has been subclassed, so a
    // failed attach leaves the context as it was.
    RETURN_IF_ERROR(m_tree.subclassItem(dialog, controlId));
    m_tree.context().window = dialog;
    return Status::ok;
}

void ExplorerReplacementTree::fill()
{
    // An engine that cannot be reached leaves the tree empty, and nothing can be chosen in it.
    m_tree.populate();
}

// Null both when nothing is selected and when the selected row has no node.
DbItem* ExplorerReplacementTree::selectedItem() const
{
    const DBTableTreeNode* node = m_tree.nodeOf(m_tree.getSelectedItem());
    return node ? node->getItem() : nullptr;
}

void ExplorerReplacementTree::ensureSelectionVisible()
{
    if (HTREEITEM selected = m_tree.getSelectedItem())
        m_tree.ensureVisible(selected);
}

LocationSource ExplorerReplacementTree::sourceOf(DbItem& item)
{
    // A saved connection is connected first, which may ask the user to log on.
    if (!item.getObject())
        m_tree.filler().connectSavedConnection(item);
    // Tested again because connecting may have given the item an object. Without one, only an "Add
    // Command" node can still lead to a source.
    if (!item.getObject())
        return item.getKind() == DbItemKind::addCommand ? makeCommand(item) : LocationSource{};
    ComPtr<IQETable> table;
    // The table is tried first, since a table item also has a connection and would otherwise be
    // taken for it. An item that yields no table is an ordinary case here, so the error it leaves
    // is cleared before falling back to its connection.
    if (succeeded(item.getObject()->getTable(table)) && table)
        return LocationSource::ofTable(QEObjectRef(table));
    clearCurrentError();
    const QEPropertyBagRef connection = DataExplorerFiller::connectionOf(item);
    return connection ? LocationSource::ofConnection(connection) : LocationSource{};
}

// Needs both a connection item found from the node and a database definition in the context; if
// either is lacking, no dialog is opened and the result is empty.
LocationSource ExplorerReplacementTree::makeCommand(const DbItem& node)
{
    const DbItem* connectionItem = findConnectionItem(node);
    const QEPropertyBagRef connection =
        connectionItem ? DataExplorerFiller::connectionOf(*connectionItem) : QEPropertyBagRef{};
    DBDatabaseDefinition* database = m_tree.context().definition;
    if (!connection || !database)
        return {};
    QEObjectRef command;
    bool addToRepository = false;
    // The command's own dialog shows what fails; a cancel replaces nothing.
    if (failed(createUsersCommand(*database, connection, m_tree.handle(), command, addToRepository))) {
        clearCurrentError();
        return {};
    }
    return LocationSource::ofTable(command);
}

void installExplorerReplacementTree(bool on)
{
    if (!on) {
        // An empty function takes the place of the installed maker.
        installReplacementTree({});
        return;
    }
    installReplacementTree(
        [](DBDatabaseDefinition& database) { return std::make_unique<ExplorerReplacementTree>(database); });
}

} // namespace zentyr::ui
