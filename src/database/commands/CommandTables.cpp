#include "database/commands/CommandTables.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/commands/CommandMessages.h"
#include "database/commands/CommandParameter.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"

namespace zentyr {

Status createCommandTable(const QEPropertyBagRef& connection, std::wstring_view name, std::wstring_view commandText,
                          QEObjectRef& table)
{
    if (!connection || commandText.empty() || name.empty())
        return reportError(Status::notSupported);
    ComPtr<IQETable> made;
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->createTable(QETableKind::command, name, made.put())));
    table = std::move(made);
    // A connection that handles parameterized commands takes the text first as the bytes of its UTF-16 units and its
    // zero unit. The engine reads the markers of the text, and binds their values: they never become SQL.
    if (connection.canHandleParameterizedCommand()) {
        Variant bytes;
        RETURN_IF_ERROR(unitBytesOfText(commandText, bytes));
        RETURN_IF_ERROR(getComErrorDescription(table->setCommandBytes(bytes)));
    }
    return getComErrorDescription(table->setCommandText(commandText));
}

Status addCommandTable(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, std::wstring_view name,
                       std::wstring_view commandText, QEObjectRef& table)
{
    RETURN_IF_ERROR(createCommandTable(connection, name, commandText, table));
    if (!connection.canHandleParameterizedCommand())
        return database.setUpCommandTable(table, nullptr, false);

    CommandParameterList parameters;
    RETURN_IF_ERROR(buildParametersFromEngine(table.getParameters(true), parameters));
    return database.setUpCommandTable(table, &parameters, true);
}

Status addObjectTable(const QEPropertyBagRef& connection, IUnknown* recordset, std::wstring_view name,
                      QEObjectRef& table)
{
    if (!connection || !recordset)
        return reportError(Status::notSupported);
    ComPtr<IQETable> made;
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->createTableFromObject(recordset, made.put())));
    table = std::move(made);
    return name.empty() ? Status::ok : table.setName(name);
}

Status runQueryBuilder(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, IDispatch& builder,
                       DISPID function, DISPPARAMS& arguments, QEObjectRef& table, bool& done)
{
    done = false;
    Variant result;
    const HRESULT called =
        builder.Invoke(function, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &arguments, &result, nullptr, nullptr);
    if (FAILED(called))
        return reportError(Status::notSupported);
    if (called != S_OK)
        return reportError(Status::userCancelled);
    if (result.vt != VT_BSTR)
        return Status::ok;

    table = {};
    const std::wstring name = loadString(CommandText::commandName);
    RETURN_IF_ERROR(addCommandTable(database, connection, name,
                                    std::wstring_view(result.bstrVal, SysStringLen(result.bstrVal)), table));
    done = true;
    return Status::ok;
}

// DBDatabaseDefinition

Status DBDatabaseDefinition::setUpCommandTable(const QEObjectRef& table, const CommandParameterList* parameters,
                                               bool prompt, std::wstring_view name)
{
    if (!table)
        return reportError(Status::notSupported);
    const QEPropertyBagRef connection = table.getPropertyBag();
    if (!connection)
        return reportError(Status::notSupported);
    if (!connection.isConnected(true))
        RETURN_IF_ERROR(connection.openConnection(
            {.acceptPartial = true, .definition = this, .promptMode = LogonPromptMode::whenNeeded}));

    if (parameters)
        RETURN_IF_ERROR(addParametersToCommand(*table.get(), *parameters));
    if (!name.empty())
        forgetParameterValues(name);
    if (parameters) {
        makeCommandParameterFields(*parameters, prompt);
        if (const Status status = collectCommandParameterValues(table, *parameters, prompt); failed(status)) {
            clearCommandParameters();
            return status;
        }
    }

    // Running the command tells its fields. One that gives no rowset is data that cannot be reached.
    QETableChanges changes;
    Status status = getComErrorDescription(table->verify(QEVerify::update, changes));
    if (succeeded(status) && changes.tableGone)
        status = reportError(DatabaseError::dataNotAccessible);
    if (failed(status)) {
        const Status shown = status;
        ignoreStatus(showError(status));
        forgetParameterValues(table.getName());
        clearCommandParameters();
        return shown;
    }
    return Status::ok;
}

} // namespace zentyr
