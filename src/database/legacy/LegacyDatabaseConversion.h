// The database of an older report: the block of tag-length-value records (CSTLVFile.h) that reports of version 4 and
// earlier hold among their records, and later ones in the stream "Database (TLV)", which stands where the query
// engine's session would. Its options, connections, tables and links become those of a database definition.
#pragma once

#include "support/Status.h"

#include <memory>
#include <string>

namespace zentyr {

class CSTLVFile;
class DBDatabaseDefinition;
struct LegacyDatabaseModel;
class RDReportDefinition;

/// A definition for the report, filled from the block that the file holds; none after a failure, which is "Failed to
/// load database information." with the reason as its cause.
Status createDatabaseDefinitionFromLegacy(RDReportDefinition& owner, CSTLVFile& file,
                                          std::unique_ptr<DBDatabaseDefinition>& made);

/// Turns the block into the definition's tables and links, and its options into the report's.
Status convertLegacyDatabase(DBDatabaseDefinition& database, CSTLVFile& file);
/// The same for a model that is already read (the reader of older query files fills one too).
Status convertLegacyDatabaseModel(DBDatabaseDefinition& database, LegacyDatabaseModel& model);

/// The name of an older table from its location: what follows the last dot, or the back-quoted name, except for the
/// names of files and of the server types that take locations whole.
std::wstring legacyTableName(std::wstring_view location, std::wstring_view serverType);
/// The location that the engine is given: a stored-procedure call without "Proc(" and its parenthesis, a quoted name
/// without its quotes (but not for cubes, whose names keep them). `driver` is the connection's driver module.
std::wstring legacyEngineLocation(std::wstring_view location, std::wstring_view driver);

} // namespace zentyr
