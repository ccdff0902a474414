// The query of a command that the repository keeps (interfaces/RepositoryCommands.h), as the query driver reads it:
// the command's text as the query's SQL, run on the connection that the command describes. A command published from
// a query connection has that query's connection definition for its source; any other has the repository's
// description of its connection, whose driver module and properties become those of the query's connection.
#pragma once

#include "companions/queryengine/definition/Definition.h"
#include "interfaces/RepositoryCommands.h"

namespace zentyr::qe {

/// Throws an EngineError when the command cannot be read.
ComPtr<DefinitionObject> queryOfRepositoryCommand(IRepositoryCommand& command);

} // namespace zentyr::qe
