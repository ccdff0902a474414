// A command of a host's data environment as the report's table, asked for by a path ("Environment.Command"): an ADO
// command table whose command text is the command's "ShapeText", on a new connection of the command's connection
// (wrapped in the data-shape provider for a shape command, DataEnvironmentTables.h). A command of a hierarchy gives the
// table of its top-level command.
//
//     RETURN_IF_FAILED(addDataEnvironmentCommand(database, environment, L"Shop.Sales"));
#pragma once

#include "database/environment/DataEnvironmentEnumeration.h"
#include "support/Status.h"

#include <string_view>

namespace zentyr {

class DBDatabaseDefinition;

/// S_OK when the table was added; E_INVALIDARG without a data environment or such a command, E_UNEXPECTED without a
/// database definition, E_FAIL when adding the table failed; the result of reading the host's objects otherwise.
HRESULT addDataEnvironmentCommand(DBDatabaseDefinition* database, IDispatch* environment, std::wstring_view path);

/// The index of the top-level command of the named parent among the commands of data environment `environment`
/// (whose name goes to `name`); -1 when the hierarchy has none. A failed read ends the search at the entry read.
int findRootCommand(const DataEnvironmentItems& commands, std::wstring_view environment, std::wstring parent,
                    std::wstring& name);

/// Adds the command (its "ShapeText" and "Name") on the connection as an ADO command table. Status::notSupported
/// without a command or a connection object or when the engine made no table; a failure to add the table is shown to
/// the user unless the user cancelled it.
Status addAdoCommandTable(DBDatabaseDefinition& database, IDispatch* command, IDispatch* connection,
                          std::wstring_view connectString);

} // namespace zentyr
