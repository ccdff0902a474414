#include "database/definition/ServerLogon.h"

#include "database/connections/LegacyLogonHolder.h"
#include "database/connections/LogonSettings.h"
#include "database/engine/QEPropertyBagRef.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

struct DriverNames
{
    const wchar_t* module;
    const wchar_t* shortName;
    const wchar_t* serverType;
};

constexpr DriverNames drivers[] = {
    {QEDriver::sqlite, L"sqlite", L"SQLite"},
    {QEDriver::odbc, L"odbc", L"ODBC"},
    {QEDriver::ado, L"ado", L"OLE DB (ADO)"},
};

/// Older reports named the server driver for one vendor by these modules.
bool isOlderServerModule(std::wstring_view module)
{
    return startsWith(module, L"p2ssql", Case::ignore) || startsWith(module, L"pdssql", Case::ignore);
}

Status chooseDriver(const QEPropertyBagRef& connection, const ServerLogon& logon, std::wstring& driver)
{
    driver = findCurrentDriver(logon.driver);
    if (driver.empty())
        driver = findCurrentDriver(logon.serverType);
    if (driver.empty())
        return reportError(Status::notSupported);
    return connection.setDatabaseDll(driver);
}

/// A new connection with the driver, the properties and the logon of `logon`.
Status describe(const ServerLogon& logon, bool forLogOff, QEPropertyBagRef& connection)
{
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    std::wstring driver;
    RETURN_IF_ERROR(chooseDriver(connection, logon, driver));
    if (!logon.connectionText.empty())
        RETURN_IF_ERROR(connection.setConnectionName(logon.connectionText));
    if (!logon.serverType.empty() && (forLogOff || logon.serverType != driver))
        RETURN_IF_ERROR(connection.setServerType(logon.serverType));
    else if (!forLogOff && isOlderServerModule(logon.driver))
        RETURN_IF_ERROR(connection.setServerType(L"Microsoft SQL Server"));
    return connection.setLogonInfo({logon.serverName, logon.databaseName, logon.userId}, logon.password);
}

} // namespace

std::wstring findCurrentDriver(std::wstring_view moduleOrServerType)
{
    const auto find = [](std::wstring_view name) {
        const auto names = [&](const DriverNames& entry) {
            return equalsNoCase(entry.module, name) || equalsNoCase(entry.shortName, name) ||
                   equalsNoCase(entry.serverType, name);
        };
        const auto found = std::ranges::find_if(drivers, names);
        return found == std::end(drivers) ? std::wstring() : std::wstring(found->module);
    };
    std::wstring module = find(moduleOrServerType);
    // The driver module of an older report or host ("pdsodbc.dll"), or its server type ("ODBC - Sales").
    if (module.empty() && !moduleOrServerType.empty())
        module = find(mapServerType(moduleOrServerType));
    return module;
}

Status logOnServer(ServerLogon& logon)
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(describe(logon, false, connection));
    RETURN_IF_ERROR(connection.openConnection({.registers = true}));

    LogonInfo used{logon.serverName, logon.databaseName, logon.userId};
    connection.getLogonInfo(used);
    logon.serverName = std::move(used.serverName);
    logon.databaseName = std::move(used.databaseName);
    logon.userId = std::move(used.userId);
    logon.connectionText = connection.getConnectionName();
    return Status::ok;
}

Status logOnServerWithPrivateInfo(std::wstring_view driver, std::int32_t connectionHandle)
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    std::wstring module;
    RETURN_IF_ERROR(chooseDriver(connection, {.driver = std::wstring(driver)}, module));
    Variant handle;
    handle.vt = VT_I4;
    handle.lVal = connectionHandle;
    RETURN_IF_ERROR(connection.setProperty(L"Connection Handle", handle, QEPropertyOption::transient));
    return connection.openConnection({.registers = true});
}

Status logOffServer(const ServerLogon& logon)
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(describe(logon, true, connection));
    QEPropertyBagRef match;
    RETURN_IF_ERROR(connection.findMatchingConnection(match, getMatchLogonInfo()));
    return match.logOff(true);
}

} // namespace zentyr
