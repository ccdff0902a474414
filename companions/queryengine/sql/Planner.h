// The planner divides a query between the databases and the engine. A database gets all that it does as a report would
// (Abilities.h); what remains becomes the plan's finishing statement.
#pragma once

#include "companions/queryengine/sql/Plan.h"
#include "companions/queryengine/sql/QueryDefinition.h"

namespace zentyr::qe {

/// Throws if a connection is not open, or if the query cannot be answered.
Plan planQuery(const QueryDefinition& query);

/// See IQueryEngine::countQueries.
std::size_t countSeparateQueries(std::vector<IQETable*> tables, std::span<const ComPtr<IQELink>> links);

} // namespace zentyr::qe
