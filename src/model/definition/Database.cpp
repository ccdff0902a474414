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
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

// checkOnOpen treats a file with a lower major version as old and looks at its OLAP field names.
constexpr std::uint16_t firstVersionWithLevelNames = 8;

// A name is old when it has no ", level " part, or when it ends in a parenthesis without having "
// (long)". So "Region" and "Region, Level 1 (x)" are old, while "Region, Level 1" and "Region,
// Level 1 (long)" are not. Case does not matter.
bool isOldOlapName(std::wstring_view name)
{
    const auto contains = [name](std::wstring_view part) { return findNoCase(name, part) != name.npos; };
    return !contains(L", level ") || (name.ends_with(L')') && !contains(L" (long)"));
}

// Both problems may be present. The second report is given the status of the first, and the last
// one made is returned.
Status reportDimensionProblems(const DimensionCheck& problems)
{
    Status status = Status::ok;
    if (problems.hasMissingDimensions)
        status = reportError(ModelError::olapDimensionsMissing);
    if (problems.lostSliceDimension)
        status = reportError(ModelError::olapSliceDimensionRemoved, status);
    return status;
}

// Opens the viewpoint of every OLAP grid but checks the dimensions only of those on the given
// cube. Findings are added to what the caller passes in, so one DimensionCheck can gather several
// cubes. The first viewpoint that fails to open ends the walk.
Status reopenGrids(const RDReportDefinition& report, const RDOlapCubeInfo& cube, DimensionCheck& problems)
{
    for (OlapGridRole* grid : report.gridObjects().olapGrids()) {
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

// A field database that has been set goes before the report's own. The result is null when there
// is neither.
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
    for (CrossTabRole* crossTab : gridObjects().crossTabs())
        crossTab->refreshGrid();
}

void RDReportDefinition::cleanUpAfterBuild()
{
    m_fieldManager->purgeUnusedFields();
}

// Tables

std::size_t RDReportDefinition::getTableCount() const
{
    // Zero without a database, so the index checks in getTableLocation and setTableLocation also
    // guard their use of m_database.
    return m_database ? m_database->getTableCount() : 0;
}

bool RDReportDefinition::supportsSqlExpressions() const
{
    return m_database && m_database->getCapability(Capability::expressions);
}

Status RDReportDefinition::getTableLocation(std::size_t tableIndex, TableLocation& location) const
{
    if (tableIndex >= getTableCount())
        return Status::notSupported;
    const QEObjectRef& table = m_database->getTables()[tableIndex];
    const QEPropertyBagRef connection = table.getPropertyBag();
    location.name = table.getName();
    location.subLocation = table.getBaseName();
    location.location = connection.getServerName();
    // For this driver the place is a file: the first of the two properties that has text replaces
    // the server name. If both are empty, the server name stays.
    if (endsWith(connection.getDatabaseDll(), L"DAO.dll", Case::ignore)) {
        for (const wchar_t* name : {QEPropertyName::dataFile, L"Database Name"}) {
            if (std::wstring text = connection.getStringProperty(name); !text.empty()) {
                location.location = std::move(text);
                break;
            }
        }
    }
    // Secrets stay behind: they are shown to nobody.
    std::vector<VisibleProperty> properties;
    RETURN_IF_ERROR(connection.getVisibleProperties(properties));
    location.connectionProperties.clear();
    for (VisibleProperty& property : properties) {
        // A property that is empty or cannot be turned into text is still listed, with an empty
        // text.
        std::wstring text;
        if (!property.value.isEmpty() && SUCCEEDED(property.value.changeType(VT_BSTR)))
            text = bstrView(property.value.bstrVal);
        location.connectionProperties.emplace_back(std::move(property.name), std::move(text));
    }
    return Status::ok;
}

// Takes one of two ways. A closed connection that is given a path for the same table has only its
// properties changed; everything else goes through the database definition. Both mark the report
// as modified, and only after success.
Status RDReportDefinition::setTableLocation(std::size_t tableIndex, std::wstring_view location,
                                            std::wstring_view subLocation, std::wstring_view connectBuffer)
{
    if (tableIndex >= getTableCount())
        return Status::notSupported;
    const QEObjectRef table = m_database->getTables()[tableIndex];
    const QEPropertyBagRef connection = table.getPropertyBag();
    const PathPieces pieces = splitPath(location);
    // Decides how the location is read: "C:\\data\\a.mdb" is a file, while a bare "Orders" can
    // serve as the table's name.
    const bool hasPath = !pieces.drive.empty() || !pieces.directory.empty();
    const std::wstring currentSubLocation = table.getBaseName();

    // A closed connection to another file of the same table only needs to be told where the file is.
    if (!connection.isConnected(true) && hasPath && (subLocation.empty() || subLocation == currentSubLocation)) {
        // Merged before the data file is set, so that the location argument wins over a file named
        // in the connect buffer.
        if (!connectBuffer.empty()) {
            QEPropertyBagRef given;
            RETURN_IF_ERROR(QEPropertyBagRef::create(connectBuffer, given));
            RETURN_IF_ERROR(connection.mergeProperties(*given.get()->properties()));
        }
        RETURN_IF_ERROR(connection.setStringProperty(QEPropertyName::dataFile, location));
        setModified();
        return Status::ok;
    }

    std::wstring target(subLocation);
    std::wstring text(connectBuffer);
    // Without a path and a sublocation, the location itself is the table: "Orders" gives "Orders",
    // and an empty one keeps the present table.
    if (!hasPath && target.empty())
        target = location.empty() ? currentSubLocation : std::wstring(location);
    if (hasPath) {
        // The data file is appended as one more item, so the text before it has to end with a
        // separator: "A=1" becomes "A=1;" first.
        if (!text.empty() && text.back() != L';')
            text.push_back(L';');
        appendConnectionItem(text, QEPropertyName::dataFile, location);
    }
    RETURN_IF_ERROR(m_database->setTableLocation(table.getName(), target, text, {}));
    setModified();
    return Status::ok;
}

// Returns the first value of the field that is a picture, looking at no more than 100 rows. The
// result is empty for a field of another type, a report without tables, no picture in those rows,
// or a failure, which is reported here because the caller gets no status.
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
        // Reached at the end of the data and also after a failed fetch; the status tells them
        // apart below the loop.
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
    // Shared by all cubes, so that each kind of problem is reported once and not once per cube.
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

// Does its work once per report. A refused question returns before the flag is set, so the next
// call asks again. A failed verification does set it: the failure is returned, but the check is
// not repeated.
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
        // Grids that do not reopen are shown to the user but do not keep the database from being
        // verified.
        if (const Status reopened = reopenOlapGrids(); failed(reopened))
            ignoreStatus(showError(reopened));
        status = verifyDatabase({});
    }
    m_isDatabaseChecked = true;
    return status;
}

} // namespace zentyr
