/*
 * Resolves a dotted path to a command of a data environment and adds that command's table to a
 * report's database definition. addDataEnvironmentCommand enumerates the host's objects, takes the
 * first command that matches the path, climbs to the top of its hierarchy and fetches that
 * command's connection. It then passes both objects to addAdoCommandTable, which opens a
 * connection of its own and adds the table. Between these steps a command is known by its index in
 * one list, so that list must not change on the way.
 */
#include "database/environment/DataEnvironmentCommands.h"

#include "database/DBDatabaseDefinition.h"
#include "database/commands/CommandTables.h"
#include "database/engine/QEObjectRef.h"
#include "database/environment/DataEnvironmentTables.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {

namespace {

/// The data environment and the command that a path names.
struct CommandPath
{
    // Both views point into the caller's path, which must outlive them.
    std::wstring_view environment;
    std::wstring_view command;
};

CommandPath splitCommandPath(std::wstring_view path)
{
    // "Shop.Sales" gives Shop and Sales, and a third part is dropped, so "Shop.Sales.Amount" gives
    // the same. A bare "Sales" has an empty environment, which matches just those entries whose
    // data environment has no name.
    const std::size_t first = path.find(L'.');
    if (first == std::wstring_view::npos)
        return {{}, path};
    const std::wstring_view rest = path.substr(first + 1);
    return {path.substr(0, first), rest.substr(0, rest.find(L'.'))};
}

/// Whether the command answers to the name: its own, or that of its grand total or of its summary.
HRESULT matchesCommand(IDispatch* command, std::wstring_view wanted, bool& matches)
{
    matches = false;
    // The three properties are read even after a match, so a command that fails to answer one of
    // them is a failure, not a mismatch. The caller must look at the result before `matches`.
    for (const wchar_t* property : {L"Name", L"GrandTotalName", L"SummaryCommandName"}) {
        std::wstring name;
        if (const HRESULT result = readDataEnvironmentProperty(command, name, property); FAILED(result))
            return result;
        matches = matches || name == wanted;
    }
    return S_OK;
}

// Looks for the entry called `parent`, then calls itself with that entry's own parent until there
// is none. If Lines lies under Orders and Orders under Customers, a search from "Orders" finds
// Orders, then Customers, whose empty ParentCommandName makes it the answer. `name` is shared by
// the calls and so ends as the root's name.
int findRoot(const DataEnvironmentItems& commands, std::wstring_view environment, std::wstring parent,
             std::wstring& name, std::size_t levelsLeft)
{
    for (std::size_t index = 0; index < commands.size(); ++index) {
        const DataEnvironmentItem& entry = commands[index];
        if (entry.environmentName != environment)
            continue;
        if (FAILED(readDataEnvironmentProperty(entry.object.get(), name, L"Name")))
            return static_cast<int>(index);
        if (name != parent)
            continue;
        std::wstring grandParent;
        if (FAILED(readDataEnvironmentProperty(entry.object.get(), grandParent, L"ParentCommandName")) ||
            grandParent.empty())
            return static_cast<int>(index);
        // A hierarchy is no deeper than its commands; one that names itself round has no top.
        return levelsLeft == 0 ? -1 : findRoot(commands, environment, std::move(grandParent), name, levelsLeft - 1);
    }
    return -1;
}

} // namespace

int findRootCommand(const DataEnvironmentItems& commands, std::wstring_view environment, std::wstring parent,
                    std::wstring& name)
{
    // The number of commands bounds the climb: two commands that name each other as parent give -1
    // after three rounds.
    return findRoot(commands, environment, std::move(parent), name, commands.size());
}

Status addAdoCommandTable(DBDatabaseDefinition& database, IDispatch* command, IDispatch* connection,
                          std::wstring_view connectString)
{
    if (!command || !connection)
        return reportError(Status::notSupported);
    std::wstring shapeText;
    // A failed read of either text is ignored and leaves it empty.
    std::wstring name;
    (void)readDataEnvironmentProperty(command, shapeText, L"ShapeText");
    (void)readDataEnvironmentProperty(command, name, L"Name");
    shapeText = trimLeft(shapeText);

    QEPropertyBagRef opened;
    RETURN_IF_ERROR(openDataEnvironmentConnection(database, connectString, shapeText, opened));
    QEObjectRef table;
    RETURN_IF_ERROR(addCommandTable(database, opened, name, shapeText, table));
    if (!table)
        return reportError(Status::notSupported);
    const Status added = database.addTable(
        table, {.copy = true, .askOnDuplicate = true, .openFirst = true, .promptForParameters = true});
    // Just this last step reports to the user here; earlier failures go back to the caller without
    // a message box.
    if (failed(added) && added != Status::userCancelled)
        showStatusMessageBox(added);
    return added;
}

HRESULT addDataEnvironmentCommand(DBDatabaseDefinition* database, IDispatch* environment, std::wstring_view path)
{
    if (!environment)
        return E_INVALIDARG;
    if (!database)
        return E_UNEXPECTED;
    const CommandPath wanted = splitCommandPath(path);
    DataEnvironmentLists lists;
    if (const HRESULT result = enumerateDataEnvironment(environment, lists); FAILED(result))
        return result;
    int found = -1;
    for (std::size_t index = 0; index < lists.commands.size() && found < 0; ++index) {
        const DataEnvironmentItem& entry = lists.commands[index];
        if (entry.environmentName != wanted.environment)
            continue;
        bool matches = false;
        if (const HRESULT result = matchesCommand(entry.object.get(), wanted.command, matches); FAILED(result))
            return result;
        if (matches)
            found = static_cast<int>(index);
    }
    if (found < 0)
        return E_INVALIDARG;

    std::wstring parent;
    if (const HRESULT result =
            readDataEnvironmentProperty(lists.commands[found].object.get(), parent, L"ParentCommandName");
        FAILED(result))
        return result;
    // A command without a parent is its own root and keeps the index found above.
    if (!parent.empty()) {
        std::wstring root;
        found = findRootCommand(lists.commands, wanted.environment, parent, root);
        if (found < 0)
            return E_INVALIDARG;
    }

    // Starts empty because the connection's source is appended to it. The call can succeed without
    // finding a connection; addAdoCommandTable then refuses the null pointer and the result is
    // E_FAIL.
    std::wstring source;
    ComPtr<IDispatch> command;
    ComPtr<IDispatch> connection;
    if (const HRESULT result =
            getDataEnvironmentCommandSource(lists.commands[found], lists.connections, source, command, connection);
        FAILED(result))
        return result;
    return failed(addAdoCommandTable(*database, command.get(), connection.get(), source)) ? E_FAIL : S_OK;
}

} // namespace zentyr
