/*
 * Answers each question from the engine's table reference and its property bag: the table kind,
 * the driver and two text properties decide. A null reference or a table without a bag is neither
 * a command nor in the repository.
 */
#include "ui/explorer/CommandTableKinds.h"

#include "database/engine/QEObjectRef.h"
#include "support/strings/Strings.h"

#include <string_view>

namespace zentyr::ui {
namespace {

constexpr std::wstring_view queryDriver = L"ztdb_query.dll";
constexpr std::wstring_view querySqlProperty = L"Zentyr SQL Query";
constexpr std::wstring_view repositoryUriProperty = L"Repository URI";

} // namespace

bool isCommandTable(const QEObjectRef& table)
{
    if (!table || !table.getPropertyBag())
        return false;
    if (table->kind() == QETableKind::command)
        return true;
    const QEPropertyBagRef connection = table.getPropertyBag();
    // Both parts must hold: a query-driver table whose connection carries SQL text is no command.
    return equalsNoCase(connection.getDatabaseDll(), queryDriver) &&
           connection.getStringProperty(querySqlProperty).empty();
}

bool isInRepository(const QEObjectRef& table)
{
    return table && table.getPropertyBag() && !table.getPropertyBag().getStringProperty(repositoryUriProperty).empty();
}

bool isRepositoryCommand(const QEObjectRef& table)
{
    return isCommandTable(table) && isInRepository(table);
}

} // namespace zentyr::ui
