// Whether a report's links leave some of its tables unjoined: each group of tables that links join is read from a
// starting point of its own, which the query engine does not generally support. Tables are told apart by their engine
// objects.
#pragma once

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

/// True when the tables and links form more than one group of joined tables.
bool hasSeveralStartingPoints(const DBDatabaseDefinition& database);

} // namespace zentyr::ui
