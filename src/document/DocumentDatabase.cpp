// The database definition's share in starting, opening and saving a report.
#include "document/RDReportDocument.h"

#include "database/DBDatabaseDefinition.h"
#include "model/RDReportDefinition.h"

namespace zentyr {
namespace {

DBDatabaseDefinition* ownDatabaseOf(const RDReportDocument& document)
{
    const RDReportDefinition* definition = document.getReportDefinition();
    return definition ? definition->getDatabaseDefinition() : nullptr;
}

} // namespace

DBDatabaseDefinition* RDReportDocument::getDatabaseDefinition() const
{
    return ownDatabaseOf(getMainDocument());
}

Status RDReportDocument::createDatabaseDefinition()
{
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(DBDatabaseDefinition::getQueryEngineSession(engine));
    m_definition->setDatabaseDefinition(std::make_unique<DBDatabaseDefinition>(*m_definition));
    return Status::ok;
}

void RDReportDocument::setDatabaseReportPath(const std::wstring& path)
{
    for (const RDReportDocument* report : getDocumentTree()) {
        if (DBDatabaseDefinition* database = ownDatabaseOf(*report))
            database->setReportFolder(path);
    }
}

Status RDReportDocument::finishLoadingDatabase()
{
    DBDatabaseDefinition* database = ownDatabaseOf(*this);
    if (!database)
        return Status::ok;
    RETURN_IF_ERROR(database->endSessionLoad());
    // Each report's stored procedures are brought in line with what a database that is at hand says of them now.
    return database->refreshParametersAfterLoad();
}

void RDReportDocument::endDatabaseSave()
{
    if (DBDatabaseDefinition* database = ownDatabaseOf(*this))
        database->endSessionSave();
}

} // namespace zentyr
