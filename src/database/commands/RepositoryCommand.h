// What a table of the report becomes when it is published to the repository: a command object of the repository's
// registered class (interfaces/RepositoryCommands.h) that holds the table's command text, its source and its
// parameters. `DBDatabaseDefinition::addTableToRepository` makes one through `makeRepositoryCommand`, hands it to the
// repository's dialog with the description made here, and on success puts a table of a new query connection that
// refers to the stored object in the place of the old one.
//
//     RepositoryCommandDraft draft;
//     RETURN_IF_ERROR(definition.makeRepositoryCommand(table, draft));
//     // draft.command holds the text; draft.description is what the dialog offers.
#pragma once

#include "database/commands/CommandParameter.h"
#include "database/engine/QEPropertyBagRef.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/RepositoryCommands.h"
#include "support/Status.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

/// The description that the repository's dialog first offers: the command text with each double quote as "_" and a
/// carriage return before each line feed that has none.
std::wstring repositoryDescriptionText(std::wstring_view commandText);

/// The repository's description of a connection: its driver module and its visible properties. Secrets are left
/// out, so that no password reaches the repository.
Status makeRepositoryConnectionInfo(const QEPropertyBagRef& connection, ComPtr<IRepositoryConnectionInfo>& info);

/// Adds one parameter to the collection for each entry of the list, with its name, type, prompt, default and
/// whether it takes the null value; the first failure ends it, with its result.
HRESULT fillQueryEngineParameters(IRepositoryCommandParameters& collection, const CommandParameterList& parameters);

/// A table made into a command object, before it goes to the repository.
struct RepositoryCommandDraft
{
    ComPtr<IRepositoryCommand> command;
    /// What the repository's dialog offers as the description.
    std::wstring description;
    /// The table's parameters, empty when its text has no marker; the replacing table is set up with them.
    CommandParameterList parameters;
    /// The query connection that was handed the command as its "Query Definition", and what that held before (none
    /// when it had no such property): a command that is not published is taken back from it, so that the query that
    /// it holds stays its query.
    QEPropertyBagRef handedTo = {};
    std::optional<Variant> formerQueryDefinition = {};
};

/// Gives the query connection of the draft back what its "Query Definition" held before the command was handed to it.
void giveBackQueryDefinition(RepositoryCommandDraft& draft);

} // namespace zentyr
