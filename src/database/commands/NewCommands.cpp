#include "database/commands/NewCommands.h"

#include "database/DBDatabaseDefinition.h"
#include "database/commands/AddCommandPrompt.h"
#include "database/commands/CommandMessages.h"
#include "database/commands/CommandTables.h"
#include "database/commands/QueryBuilderCall.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

/// The user's parameters, and after them the engine's description of each marker that the user did not describe.
Status describeParameters(const QEObjectRef& table, std::wstring_view text, const CommandParameterList& described,
                          CommandParameterList& parameters)
{
    copyCommandParameters(described, parameters);
    markUsedParameters(text, parameters);
    CommandParameterList engines;
    RETURN_IF_ERROR(buildParametersFromEngine(table.getParameters(true), engines));
    for (auto& parameter : engines) {
        if (findCommandParameter(parameter->name, parameters) < 0)
            parameters.push_back(std::move(parameter));
    }
    return Status::ok;
}

Status makeCommand(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, const AddCommandPrompt& prompt,
                   QEObjectRef& table)
{
    table = {};
    RETURN_IF_ERROR(createCommandTable(connection, makeNewCommandName(database), prompt.commandText, table));
    if (!hasParameterMarker(prompt.commandText) || !connection.canHandleParameterizedCommand())
        return database.setUpCommandTable(table, nullptr, false);
    CommandParameterList parameters;
    RETURN_IF_ERROR(describeParameters(table, prompt.commandText, prompt.parameters, parameters));
    return database.setUpCommandTable(table, &parameters, true);
}

/// Asks the builder until it gives a command that can be made, or the user cancels in it.
Status buildCommand(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, QueryBuilderCall& call,
                    QEObjectRef& table)
{
    for (;;) {
        bool done = false;
        const Status status =
            runQueryBuilder(database, connection, *call.builder, call.function, call.arguments, table, done);
        if (status == Status::notSupported || status == Status::userCancelled || (succeeded(status) && done))
            return status;
        // What failed in making the command was shown while it was set up; the builder is asked again.
        table = {};
        clearCurrentError();
    }
}

} // namespace

bool canExecuteCommand(const QEPropertyBagRef& connection)
{
    // The capability is a Boolean; a driver may give it in another form, which is read as a 16-bit number.
    constexpr short capable = VARIANT_TRUE;
    Variant value;
    if (!connection || FAILED(connection.get()->getCapability(L"Can Execute Command", value)))
        return false;
    return SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I2)) && value.iVal == capable;
}

std::wstring makeNewCommandName(const DBDatabaseDefinition& database)
{
    const std::wstring name = loadString(CommandText::commandName);
    return database.findTableByAlias(name) ? database.makeUniqueAlias(name) : name;
}

Status createUsersCommand(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, HWND parent,
                          QEObjectRef& table, bool& addToRepository)
{
    if (!connection)
        return reportError(Status::notSupported);
    addToRepository = false;
    if (QueryBuilderCall call; prepareQueryBuilder(connection, {}, call))
        return buildCommand(database, connection, call, table);
    AddCommandPrompt prompt(AddCommandMode::add, {});
    prompt.owner = parent;
    for (;;) {
        RETURN_IF_ERROR(promptUser(prompt));
        const Status made = makeCommand(database, connection, prompt, table);
        if (succeeded(made)) {
            addToRepository = prompt.addToRepository;
            return Status::ok;
        }
        table = {};
        // Setting a command up shows its own failure; the user mends the text in the dialog shown again.
        if (getCurrentError())
            ignoreStatus(showError(made, parent));
    }
}

Status addUsersCommandToReport(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, HWND parent)
{
    QEObjectRef table;
    bool addToRepository = false;
    RETURN_IF_ERROR(createUsersCommand(database, connection, parent, table, addToRepository));
    if (const Status added = database.addTable(table); failed(added)) {
        if (added != Status::userCancelled)
            ignoreStatus(showError(added, parent));
        return added;
    }
    return addToRepository ? database.addTableToRepository(table) : Status::ok;
}

} // namespace zentyr
