// A new command of the user's: an outside query builder gives its SQL text, or, where none is named, the dialog "Add
// Command To Report" (AddCommandPrompt.h) asks for it and its parameters, and the command joins the report's tables on
// the connection. A text that cannot be made into a command is asked for again, with what the user wrote kept.
//
//     RETURN_IF_ERROR(addUsersCommandToReport(database, connection, window)); // Status::userCancelled: nothing added
#pragma once

#include "database/engine/QEObjectRef.h"

#include <windows.h>

#include <string>

namespace zentyr {

class DBDatabaseDefinition;

/// Whether the connection's driver says that it runs commands ("Can Execute Command"); false when it cannot be asked.
bool canExecuteCommand(const QEPropertyBagRef& connection);

/// "Command", or the first of "Command_1", "Command_2" ... that no table of the report is named.
std::wstring makeNewCommandName(const DBDatabaseDefinition& database);

/// Asks the query builder that the registry names for the connection's provider (QueryBuilderCall.h) for a command,
/// or, without one, the user in the dialog, until one is made and set up (its parameter fields made and their
/// values asked for). The parameters that the user described are used where the text names them; a marker that the
/// user left undescribed gets the engine's own description. Status::userCancelled when the user gives up.
/// `addToRepository` tells whether the user asked for the command to be published as well.
Status createUsersCommand(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, HWND parent,
                          QEObjectRef& table, bool& addToRepository);

/// The same, and the command joins the report's tables (and the repository, when the user asked). A failure to add
/// it is shown over `parent`; the user's cancel is Status::userCancelled and shows nothing.
Status addUsersCommandToReport(DBDatabaseDefinition& database, const QEPropertyBagRef& connection, HWND parent);

} // namespace zentyr
