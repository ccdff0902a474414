// The table that a command of a development environment's data environment gives a report: a new connection of the
// ADO driver, opened from the data environment's connection string, and on it the command's table (a plain table for
// a table name, a command table for a select statement or a shape command), added to the report under an alias made
// of the data environment's name, "_" and the command's name.
//
//     std::wstring tableName;
//     HRESULT result = addDataEnvironmentTable(database, L"Provider=SQLite;Data Source=shop.db",
//                                              L"select * from sales", L"Shop_Sales", tableName);
//
// A connection opened before a later failure stays registered with the session; the report's tables change only when
// the last step succeeds.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class DBDatabaseDefinition;
class QEPropertyBagRef;

/// The driver module of a data environment's connections.
inline constexpr wchar_t dataEnvironmentDriver[] = L"ztdb_ado.dll";
/// Its server type.
inline constexpr wchar_t dataEnvironmentServerType[] = L"ADO";

/// Finds a key of a connection string, without regard to case, where it stands as a key (at the start, or after ";" or
/// a double quote). The value is the text from after the first "=" that follows the key to the next ";" (or the end,
/// less one closing double quote there), exactly as written; the position is the key's. False, with an empty value and
/// position 0, when there is none.
bool findConnectionStringValue(std::wstring_view key, std::wstring_view connectionString, std::wstring& value,
                               std::int32_t& position);

/// The connection name of a command's connection: for a command text that starts with "shape" on a connection whose
/// provider is not already the data-shape provider, "Provider=MSDataShape;" followed by the connection string with
/// "Data " put before its provider key (the whole string when it has none); the connection string otherwise.
std::wstring dataEnvironmentConnectionName(std::wstring_view connectionString, std::wstring_view commandText);

/// Whether the command text names a table rather than being a select statement or a shape command.
bool isPlainTableCommand(std::wstring_view commandText);

/// A plain table's name: the connection string's "Initial Catalog" (when it stands after the start of the string),
/// "." and the command text; the command text alone without a catalog.
std::wstring dataEnvironmentTableName(std::wstring_view connectionString, std::wstring_view commandText);

/// A new connection of the ADO driver for a data environment's command, named by dataEnvironmentConnectionName, opened
/// (prompting when need be) and registered with the session.
Status openDataEnvironmentConnection(DBDatabaseDefinition& database, std::wstring_view connectionString,
                                     std::wstring_view commandText, QEPropertyBagRef& connection);

/// Adds the command's table to the report. S_OK when the connection opened and the table was added, the qualified name
/// of a plain table in `tableName`; E_POINTER without the query engine's session; the engine's own result when it
/// makes no connection, or finds or names no plain table; E_FAIL when the connection does not open or the command
/// table or the adding fails.
HRESULT addDataEnvironmentTable(DBDatabaseDefinition& database, std::wstring_view connectionString,
                                std::wstring_view commandText, std::wstring_view alias, std::wstring& tableName);

/// The same for the command of that name ("Name") of the named data environment among those that the host's object
/// holds, with the command's "ShapeText" and its connection's "ConnectionSource". E_INVALIDARG without the host's
/// object or such a command; the failure of reading the host's objects. The alias is filled once the command is found.
HRESULT addDataEnvironmentTableFromHost(DBDatabaseDefinition& database, IDispatch* host,
                                        std::wstring_view environmentName, std::wstring_view commandName,
                                        std::wstring& alias);

} // namespace zentyr
