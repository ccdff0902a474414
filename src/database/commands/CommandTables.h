// Tables that read the rows of an SQL command, or of a recordset that the host hands over. Both belong to a connection;
// adding them to the report is DBDatabaseDefinition::addTable.
//
//     QEObjectRef table;
//     RETURN_IF_ERROR(addCommandTable(database, connection, L"Command", L"SELECT * FROM orders WHERE region =
//     {?Region}",
//                                     table));
//     RETURN_IF_ERROR(database.addTable(table));
#pragma once

#include "database/engine/QEObjectRef.h"

namespace zentyr {

class DBDatabaseDefinition;

/// Only makes the table: Status::notSupported without a connection, a text or a name.
Status createCommandTable(const QEPropertyBagRef& connection, std::wstring_view name, std::wstring_view commandText,
                          QEObjectRef& table);

/// Makes the table and sets it up (DBDatabaseDefinition::setUpCommandTable): on a connection that can handle
/// parameterized commands, with the parameters that its markers name, their parameter fields and their values. A
/// table made before a later step failed stays in `table`.
Status addCommandTable(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, std::wstring_view name,
                       std::wstring_view commandText, QEObjectRef& table);

/// A table of the host's recordset, named `name`, or "ado" without one. Status::notSupported without a recordset.
Status addObjectTable(const QEPropertyBagRef& connection, IUnknown* recordset, std::wstring_view name,
                      QEObjectRef& table);

/// Calls an outside query builder's function, which answers with the SQL of a command, and makes that command on the
/// connection. `done` says whether a command was made; a builder that answers with no text is to be asked again.
/// A failed call is Status::notSupported, and any answer but S_OK or a text Status::userCancelled.
Status runQueryBuilder(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, IDispatch& builder,
                       DISPID function, DISPPARAMS& arguments, QEObjectRef& table, bool& done);

} // namespace zentyr
