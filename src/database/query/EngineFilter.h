// A record selection in the form that the query engine takes.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngine.h"
#include "support/Status.h"

namespace zentyr {

class DBDatabaseDefinition;
class DSSelectionFilter;

/// Null for a filter that is empty, false or assumed true. The filter must have been adapted to the query engine.
Status buildQueryEngineFilter(const DBDatabaseDefinition& database, const DSSelectionFilter& selection,
                              ComPtr<IQEFilter>& filter);

} // namespace zentyr
