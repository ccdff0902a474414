// DBDatabaseDefinition: what the automation interface does to the logons of tables, by their positions.
#include "database/DBDatabaseDefinition.h"

#include "database/DatabaseMessages.h"
#include "database/commands/CommandTables.h"
#include "database/definition/ServerLogon.h"
#include "database/engine/EngineErrors.h"
#include "database/location/QETableLocation.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The tag with which automation hands over a recordset.
constexpr std::int32_t recordsetDataTag = 3;

std::wstring primaryName(const QETableLocation& location)
{
    return location.location.empty() ? location.name : location.location;
}

/// The driver that the engine has for the name or for the connection's server type; else the name as it is.
Status setDriverOf(const QEPropertyBagRef& connection, std::wstring_view driver)
{
    std::wstring module = findCurrentDriver(driver);
    if (module.empty())
        module = findCurrentDriver(connection.getStringProperty(QEPropertyName::serverType));
    RETURN_IF_ERROR(connection.setDatabaseDll(module.empty() ? std::wstring(driver) : module));
    if (startsWith(driver, L"p2ssql", Case::ignore) || startsWith(driver, L"pdssql", Case::ignore))
        return connection.setServerType(L"Microsoft SQL Server");
    return Status::ok;
}

bool anyFieldSharesAName(const QEObjectRef& oldTable, const QEObjectRef& newTable)
{
    for (std::size_t index = 0; index < newTable->fieldCount(); ++index) {
        if (oldTable->findField(newTable->fieldAt(index)->name()))
            return true;
    }
    return false;
}

/// How a host's tables are added. No one is there to answer the question whether a table that the report has already
/// should have a second alias: the host asked for the table, and so it comes under the first alias that is free
/// ("Orders_1"), which the host reads back from the table's name.
constexpr AddTableOptions hostTable{.copy = true, .askOnDuplicate = false, .openFirst = true};

} // namespace

Status DBDatabaseDefinition::getConnectionAt(std::size_t position, QEPropertyBagRef& connection) const
{
    if (position > m_tables.size())
        return reportError(DatabaseError::tableNotFound, std::wstring_view());
    if (position == m_tables.size())
        return reportError(Status::notSupported);
    connection = m_tables[position].getPropertyBag();
    return connection ? Status::ok : reportError(Status::notSupported);
}

Status DBDatabaseDefinition::getTableSessionUserId(std::size_t position, std::wstring& userId) const
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(getConnectionAt(position, connection));
    userId = connection.getSessionUserId();
    return Status::ok;
}

Status DBDatabaseDefinition::setTableSessionLogon(std::size_t position, std::wstring_view userId,
                                                  std::wstring_view password) const
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(getConnectionAt(position, connection));
    return connection.setSessionLogon(userId, password);
}

Status DBDatabaseDefinition::getTableLogonInfo(std::size_t position, std::wstring& driver, LogonInfo& logon) const
{
    driver.clear();
    logon = {};
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(getConnectionAt(position, connection));
    driver = connection.getDatabaseDll();
    connection.getLogonInfo(logon);
    return Status::ok;
}

Status DBDatabaseDefinition::setTableLogonInfo(std::size_t position, const LogonInfo& logon, std::wstring_view password,
                                               bool forcePassword) const
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(getConnectionAt(position, connection));
    return connection.setLogonInfo(logon, password, forcePassword);
}

Status DBDatabaseDefinition::testTableConnection(std::size_t position) const
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(getConnectionAt(position, connection));
    if (!m_tables[position]->needsConnection())
        return Status::ok;
    return connection.ensureConnected(this);
}

Status DBDatabaseDefinition::addCommandTableFromLocation(const QEPropertyBagRef& connection,
                                                         const QETableLocation& location, QEObjectRef& table)
{
    if (location.commandText.empty())
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(addCommandTable(*this, connection, primaryName(location), location.commandText, table));
    // Its parameters were asked for as it was set up, and their values are handed to the copy.
    return addTable(table, hostTable);
}

Status DBDatabaseDefinition::addObjectTableFromLocation(const QEPropertyBagRef& connection,
                                                        const QETableLocation& location, QEObjectRef& table)
{
    if (!location.object)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(addObjectTable(connection, location.object.get(), primaryName(location), table));
    return addTable(table, hostTable);
}

Status DBDatabaseDefinition::addTableWithLogon(std::wstring_view driver, std::wstring_view connectionText,
                                               const QETableLocation& location, QEObjectRef& table,
                                               bool promptForParameters,
                                               std::span<const GivenParameterValue> parameterValues)
{
    if (!location.isValid())
        return reportError(Status::notSupported);
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    if (!connectionText.empty())
        RETURN_IF_ERROR(connection.setConnectionName(connectionText));
    RETURN_IF_ERROR(setDriverOf(connection, driver));

    const bool isCommand = location.kind == QETableKind::command;
    if (!isCommand || !location.commandText.empty())
        RETURN_IF_ERROR(connection.openConnection({.acceptPartial = true, .registers = true}));
    if (isCommand) {
        return location.commandText.empty() ? addObjectTableFromLocation(connection, location, table)
                                            : addCommandTableFromLocation(connection, location, table);
    }

    AddTableOptions options = hostTable;
    options.promptForParameters = promptForParameters;
    options.parameterValues = parameterValues;
    if (!location.location.empty() || !location.object) {
        RETURN_IF_ERROR(connection.findTable(location.location, table, location.kind));
        if (!location.name.empty())
            RETURN_IF_ERROR(table.setName(location.name));
        return addTable(table, options);
    }
    ComPtr<IQETableList> list;
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->listTables(list.put())));
    for (std::size_t index = 0; index < list->count(); ++index) {
        ComPtr<IQETable> listed;
        RETURN_IF_ERROR(getComErrorDescription(list->getTable(index, listed.put())));
        table = std::move(listed);
        RETURN_IF_ERROR(addTable(table, options));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::attachDataObject(std::size_t position, std::int32_t dataTag, const VARIANT& data)
{
    const bool isObject = (data.vt == VT_DISPATCH || data.vt == VT_UNKNOWN) && data.punkVal;
    if (dataTag != recordsetDataTag || !isObject)
        return reportError(DatabaseError::invalidArgument);
    QEPropertyBagRef unused;
    RETURN_IF_ERROR(getConnectionAt(position, unused));

    QEPropertyBagRef connection;
    QEObjectRef table;
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    RETURN_IF_ERROR(addObjectTable(connection, data.punkVal, {}, table));

    const DatabaseOptions& options = getDatabaseOptions();
    const QEObjectRef oldTable = m_tables[position];
    const bool byPosition = options.mapFieldsByOrdinalForAttachedRecordset || !anyFieldSharesAName(oldTable, table);
    return replaceTable(oldTable, table,
                        {.alsoSubreports = true,
                         .carriesFieldsOver = options.dontVerifyAttachedRecordset,
                         .mapsByPosition = byPosition,
                         .opensFirst = true});
}

Status DBDatabaseDefinition::convertDatabaseDriver(std::wstring_view driver) const
{
    const std::wstring module = findCurrentDriver(driver);
    if (module.empty())
        return reportError(Status::notSupported);
    for (const QEPropertyBagRef& connection : collectConnections())
        RETURN_IF_ERROR(connection.setDatabaseDll(module));
    return Status::ok;
}

} // namespace zentyr
