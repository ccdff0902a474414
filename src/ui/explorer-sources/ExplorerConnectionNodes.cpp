/*
 * These functions answer questions about a node from its kind, its ancestors and its properties,
 * and keep no state. Only openFileNode acts on the report, through the database it is given.
 */
#include "ui/explorer-sources/ExplorerConnectionNodes.h"

#include "database/DBDatabaseDefinition.h"
#include "database/commands/NewCommands.h"
#include "support/errors/ErrorChain.h"

namespace zentyr::ui {
namespace {

constexpr wchar_t filePathProperty[] = L"Directory";

} // namespace

const DbItem* findConnectionItem(const DbItem& node)
{
    // The walk begins with the node itself, so a connection node is its own answer.
    for (const DbItem* item = &node; item; item = item->parent()) {
        if (item->getKind() == DbItemKind::connection)
            return item;
    }
    return nullptr;
}

bool canExecuteCommand(const DbItem& node, const QEPropertyBagRef& connection)
{
    // The inner call goes to the overload that takes only the connection; it is not a recursion.
    return node.getKind() == DbItemKind::connection && canExecuteCommand(connection);
}

bool openFileNode(const DbItem& node, DBDatabaseDefinition& database, HWND owner)
{
    std::wstring path;
    if (!node.getProperty(filePathProperty, path) || path.empty())
        return false;
    // The call needs somewhere to put the connection; it is not used afterwards.
    QEPropertyBagRef connection;
    if (const Status status = database.openQueryFile(path, {}, true, connection, true); failed(status)) {
        ignoreStatus(showError(status, owner));
        return false;
    }
    return true;
}

} // namespace zentyr::ui
