#include "database/legacy/LegacyDatabaseConversion.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "framework/ComPtr.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status createDatabaseDefinitionFromLegacy(RDReportDefinition& owner, CSTLVFile& file,
                                          std::unique_ptr<DBDatabaseDefinition>& made)
{
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(DBDatabaseDefinition::getQueryEngineSession(engine));
    auto database = std::make_unique<DBDatabaseDefinition>(owner);
    if (const Status status = convertLegacyDatabase(*database, file); failed(status))
        return reportError(DatabaseError::loadingInformation, status);
    made = std::move(database);
    return Status::ok;
}

Status convertLegacyDatabase(DBDatabaseDefinition& /*database*/, CSTLVFile& /*file*/)
{
    return notBuiltYet("converting the tag-length-value database block of older reports");
}

} // namespace zentyr
