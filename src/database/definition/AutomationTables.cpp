// DBDatabaseDefinition: what the automation interface does to the logons of tables, by their positions.
#include "database/DBDatabaseDefinition.h"

#include "database/DatabaseMessages.h"
#include "database/definition/ServerLogon.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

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
