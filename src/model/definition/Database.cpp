// RDReportDefinition: its tables and cubes.
#include "model/RDReportDefinition.h"

#include "database/DBDatabaseDefinition.h"
#include "database/query/FieldValueQuery.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/ModelMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/pictures/PictureLoader.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

constexpr std::uint16_t firstVersionWithLevelNames = 8;

bool isOldOlapName(std::wstring_view name)
{
    const auto contains = [name](std::wstring_view part) { return findNoCase(name, part) != name.npos; };
    return !contains(L", level ") || (name.ends_with(L')') && !contains(L" (long)"));
}

Status reportDimensionProblems(const DimensionCheck& problems)
{
    Status status = Status::ok;
    if (problems.hasMissingDimensions)
        status = reportError(ModelError::olapDimensionsMissing);
    if (problems.lostSliceDimension)
        status = reportError(ModelError::olapSliceDimensionRemoved, status);
    return status;
}

Status reopenGrids(const RDReportDefinition& report, const RDOlapCubeInfo& cube, DimensionCheck& problems)
{
    for (OlapGridRole* grid : report.olapGrids()) {
        RETURN_IF_ERROR(grid->openViewpoint());
        if (grid->getCubeInfo() != &cube)
            continue;
        const DimensionCheck found = grid->checkDimensions();
        problems.hasMissingDimensions |= found.hasMissingDimensions;
        problems.lostSliceDimension |= found.lostSliceDimension;
    }
    return Status::ok;
}

} // namespace

FieldDatabase* RDReportDefinition::getFieldDatabase() const
{
    if (m_fieldDatabase)
        return m_fieldDatabase;
    return m_database.get();
}

Status RDReportDefinition::remapDatabaseFields(bool verifyLinksFirst)
{
    return m_fieldManager->remapDatabaseFields(verifyLinksFirst);
}

void RDReportDefinition::refreshAfterDatabaseChange()
{
    for (SubreportRole* subreport : subreportObjects())
        subreport->refreshLinks();
    m_fieldManager->purgeUnusedFields();
    for (CrossTabRole* crossTab : crossTabs())
        crossTab->refreshGrid();
}

// Tables

std::size_t RDReportDefinition::getTableCount() const
{
    return m_database ? m_database->getTableCount() : 0;
}

bool RDReportDefinition::supportsSqlExpressions() const
{
    return m_database && m_database->getCapability(Capability::expressions);
}

Status RDReportDefinition::getTableLocation(std::size_t tableIndex, TableLocation&) const
{
    if (tableIndex >= getTableCount())
        return Status::notSupported;
    return notBuiltYet("DBDatabaseDefinition::getTableLocation");
}

Status RDReportDefinition::setTableLocation(std::size_t tableIndex, std::wstring_view, std::wstring_view,
                                            std::wstring_view)
{
    if (tableIndex >= getTableCount())
        return Status::notSupported;
    RETURN_IF_ERROR(notBuiltYet("DBDatabaseDefinition::setTableLocation"));
    setModified();
    return Status::ok;
}

GlobalMemory RDReportDefinition::getSampleBlobPicture(const RDFieldDefinition& field) const
{
    constexpr int mostRows = 100;
    if (!field.isBlobType() || getTableCount() == 0)
        return {};

    FieldValueQuery query(*m_database);
    Status status = query.addField(field);
    if (succeeded(status))
        status = query.open();
    for (int row = 0; row < mostRows && succeeded(status); ++row) {
        bool hasRow = false;
        status = query.next(hasRow);
        if (!hasRow)
            break;
        GlobalMemory value;
        status = query.getHandleValue(0, value);
        if (value && isPicture(value.get()))
            return value;
    }
    if (failed(status))
        reportError(status);
    return {};
}

// Cubes

bool RDReportDefinition::hasOldOlapFieldNames() const
{
    return std::ranges::any_of(m_fieldManager->fieldsOfKind(FieldKind::database), isOldOlapName,
                               &RDFieldDefinition::getStoredName);
}

Status RDReportDefinition::reopenOlapGrids()
{
    DimensionCheck problems;
    for (const RDOlapCubeInfo* cube : m_olapCubeManager->getCubes())
        RETURN_IF_ERROR(reopenGrids(*this, *cube, problems));
    return reportDimensionProblems(problems);
}

Status RDReportDefinition::reopenOlapGridsOfCube(const RDOlapCubeInfo& cube)
{
    DimensionCheck problems;
    RETURN_IF_ERROR(reopenGrids(*this, cube, problems));
    return reportDimensionProblems(problems);
}

Status RDReportDefinition::checkOnOpen()
{
    if (m_isDatabaseChecked)
        return Status::ok;
    Status status = Status::ok;
    const bool isOldFile = m_document && m_document->getFileVersion().major < firstVersionWithLevelNames;
    if (m_settings.dataSourceKind == DataSourceKind::olap && isOldFile && hasOldOlapFieldNames()) {
        constexpr StringId question = ModelText::verifyDatabase;
        if (showResourceMessageBox(question, question, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return Status::userCancelled;
        if (const Status reopened = reopenOlapGrids(); failed(reopened))
            ignoreStatus(showError(reopened));
        status = verifyDatabase({});
    }
    m_isDatabaseChecked = true;
    return status;
}

} // namespace zentyr
