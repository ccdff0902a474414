// What the data explorer's nodes below a connection do: the connection that a node belongs to, whether its "Add
// Command" node is offered, and the activation of a file node of the query folders, which opens the query or
// dictionary file that it names in the report.
//
//     if (const DbItem* connection = findConnectionItem(node)) ...
//     if (openFileNode(node, database, tree)) notifyOwner();
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "ui/explorer/DbItem.h"

#include <windows.h>

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

/// The nearest connection node at or above the node; null for none.
const DbItem* findConnectionItem(const DbItem& node);

/// A connection node whose connection can run commands; no other node can.
bool canExecuteCommand(const DbItem& node, const QEPropertyBagRef& connection);

/// Opens the file of the node's "Directory" property as a query or dictionary connection of the report, with its
/// tables. False, with the failure shown over `owner`, when it cannot be opened; false at once without a path.
bool openFileNode(const DbItem& node, DBDatabaseDefinition& database, HWND owner);

} // namespace zentyr::ui
