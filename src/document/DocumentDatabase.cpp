// The database definition's share in starting, opening and saving a report.
#include "document/RDReportDocument.h"

#include "model/RDReportDefinition.h"

namespace zentyr {

DBDatabaseDefinition* RDReportDocument::getDatabaseDefinition() const
{
    const RDReportDefinition* definition = getMainDocument().getReportDefinition();
    return definition ? definition->getDatabaseDefinition() : nullptr;
}

// No report has a database definition so far.

Status RDReportDocument::createDatabaseDefinition()
{
    return Status::ok;
}

void RDReportDocument::setDatabaseReportPath(const std::wstring&) {}

Status RDReportDocument::finishLoadingDatabase()
{
    return Status::ok;
}

void RDReportDocument::endDatabaseSave() {}

} // namespace zentyr
