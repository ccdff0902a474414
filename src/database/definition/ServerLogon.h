// Logging on to a database server before any report needs it, and off again: the services behind the application
// object's LogOnServer and LogOffServer. A connection that is logged on here stays open in the query engine's session,
// where the reports' connections find it and borrow its logon.
//
//     ServerLogon logon{.driver = L"ztdb_odbc.dll", .serverName = L"Sales", .userId = L"ann", .password = secret};
//     RETURN_IF_ERROR(logOnServer(logon));
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string>

namespace zentyr {

/// What names a server and its logon. Empty texts leave the connection's own.
struct ServerLogon
{
    /// A driver module, or the server type that stands for one.
    std::wstring driver = {};
    std::wstring serverType = {};
    std::wstring serverName = {};
    std::wstring databaseName = {};
    std::wstring userId = {};
    std::wstring password = {};
    /// Items "name=value;" of further properties.
    std::wstring connectionText = {};
};

/// The driver module that the query engine has for a module name or a server type: its own modules under any of their
/// names, whatever the case, and the older drivers and server types that they stand in for ("pdsodbc.dll", "ODBC -
/// Sales"). Empty for a name that it has none for.
std::wstring findCurrentDriver(std::wstring_view moduleOrServerType);

/// Status::notSupported for a driver that the engine does not have. Afterwards the empty texts have what the
/// connection took, and the connection text is the connection's, without its secrets.
Status logOnServer(ServerLogon& logon);
/// For a host that hands over a connection of its own, by its handle.
Status logOnServerWithPrivateInfo(std::wstring_view driver, std::int32_t connectionHandle);
/// Logs off the open connection that matches, and empties its secrets. DatabaseError::noMatchingConnection when none
/// does.
Status logOffServer(const ServerLogon& logon);

} // namespace zentyr
