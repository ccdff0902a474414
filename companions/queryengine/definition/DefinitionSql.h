// What the query driver makes of a query definition: the SQL of its query in a database's dialect, and its name.
#pragma once

#include "companions/queryengine/drivers/Database.h"

namespace zentyr::qe {

class DefinitionObject;

/// Its SQL text, or else the statement that its tables, links, result fields, selection and sorts come to. Throws
/// queryImpossible for what the engine cannot run (codes of QEDefined that it does not know, parts that are missing).
std::wstring definitionSql(const DefinitionObject& definition, const Dialect& dialect);

/// Its property "Name", or QEDefined::queryName.
std::wstring definitionQueryName(const DefinitionObject& definition);

} // namespace zentyr::qe
