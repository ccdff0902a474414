// The database of an older report: the block of tag-length-value records (CSTLVFile.h) that reports of version 4 and
// earlier hold among their records, and later ones in the stream "Database (TLV)", which stands where the query
// engine's session would. Its options, connections, tables and links become those of a database definition.
#pragma once

#include "support/Status.h"

#include <memory>

namespace zentyr {

class CSTLVFile;
class DBDatabaseDefinition;
class RDReportDefinition;

/// A definition for the report, filled from the block that the file holds; none after a failure, which is "Failed to
/// load database information." with the reason as its cause.
Status createDatabaseDefinitionFromLegacy(RDReportDefinition& owner, CSTLVFile& file,
                                          std::unique_ptr<DBDatabaseDefinition>& made);

/// Turns the block into the definition's tables and links.
Status convertLegacyDatabase(DBDatabaseDefinition& database, CSTLVFile& file);

} // namespace zentyr
