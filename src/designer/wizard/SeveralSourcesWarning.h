// The warning that a report reads tables that cannot be read as one query: tables of several connections, or a stored
// procedure or a command among them. The wizard gives it for the report it made, and the designer after tables were
// added.
#pragma once

namespace zentyr {

class DBDatabaseDefinition;

/// Two tables or more, and either several connections or a table that is not a plain one.
bool readsSeveralSources(const DBDatabaseDefinition& database);

/// Shows the warning when readsSeveralSources; it names several drivers when the tables use several.
void warnOfSeveralSources(const DBDatabaseDefinition* database);

} // namespace zentyr
