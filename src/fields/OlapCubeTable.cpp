#include "fields/OlapCubeTable.h"

#include "database/engine/EngineValues.h"
#include "database/engine/QueryEngineHolder.h"
#include "framework/Bstr.h"
#include "interfaces/QueryEngine.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

Status metaDataFailure()
{
    return reportComError(OlapError::readingMetaDataFailed);
}

/// The cube's connection text as the query engine's OLAP driver takes it: the cube's name after a "#" at its end,
/// unless the text has one already.
std::wstring driverConnectionText(std::wstring text, const std::wstring& cube)
{
    if (!cube.empty() && text.find(L'#') == std::wstring::npos)
        text += L'#' + cube;
    std::wstring properties;
    appendConnectionItem(properties, QEPropertyName::connectionString, text);
    return properties;
}

} // namespace

Status OlapCubeTable::readFields(std::vector<DatabaseColumn>& fields) const
{
    fields.clear();
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(m_cube.logon(connection));
    if (!connection)
        return reportError(Status::userCancelled);
    // The text as connected holds what the user confirmed at the logon.
    Bstr text;
    if (FAILED(connection->text(text.put())))
        return metaDataFailure();
    const std::wstring cube = m_cube.cubeName().value_or(std::wstring());

    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(QueryEngineHolder::getInstance().getQueryEngine(engine));
    ComPtr<IQEConnection> driver;
    ComPtr<IQETable> table;
    if (FAILED(engine->createConnection(driver.put())) || FAILED(driver->setDriverName(QEDriver::olap)) ||
        FAILED(driver->setConnectionText(driverConnectionText(text.str(), cube))) || FAILED(driver->connect()))
        return metaDataFailure();
    ComPtr<IQETableList> tables;
    if (cube.empty()) {
        // A text that names its cube itself: the driver's one table.
        if (FAILED(driver->listTables(tables.put())) || !tables || tables->count() != 1 ||
            FAILED(tables->getTable(0, table.put())))
            return metaDataFailure();
    } else if (FAILED(driver->findTable(cube, QETableKind::table, table.put()))) {
        return metaDataFailure();
    }
    if (!table)
        return metaDataFailure();
    for (std::size_t index = 0; index < table->fieldCount(); ++index) {
        IQEField* field = table->fieldAt(index);
        fields.push_back({.name = field->name(),
                          .valueType = valueTypeFromColumnType(field->valueType()),
                          .description = field->description(),
                          .canBeSelectedOnServer = false});
    }
    return Status::ok;
}

} // namespace zentyr
