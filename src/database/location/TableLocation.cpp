// DBDatabaseDefinition: moving a table to another name, file or connection, and making a command anew on another
// connection.
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/commands/CommandParameter.h"
#include "database/commands/CommandTables.h"
#include "database/engine/EngineErrors.h"
#include "database/location/QETableLocation.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "framework/ErrorInfo.h"
#include "model/RDReportDefinition.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSReportParameters.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr wchar_t queryDriver[] = L"ztdb_query.dll";
constexpr wchar_t sqlQueryProperty[] = L"Zentyr SQL Query";
constexpr wchar_t queryDefinitionProperty[] = L"Query Definition";

/// A name such as "owner.table" is looked for only as it is.
bool isQualified(std::wstring_view location)
{
    return location.find(L'.', 1) != std::wstring_view::npos;
}

} // namespace

Status DBDatabaseDefinition::setTableLocation(std::wstring_view alias, std::wstring_view location,
                                              std::wstring_view connectionText, std::wstring_view driver)
{
    const QEObjectRef table = findTableByAlias(alias);
    if (!table)
        return reportError(DatabaseError::tableNotFound, alias);
    if (connectionText.empty())
        return setTableLocationOnConnection(alias, location, table.getPropertyBag());

    ComPtr<IQueryEngine> engine;
    ComPtr<IQEConnection> made;
    if (failed(getQueryEngineSession(engine)) || FAILED(engine->createConnection(made.put()))) {
        clearCurrentError();
        clearErrorInfo();
        return Status::notSupported;
    }
    const QEPropertyBagRef target(std::move(made));
    RETURN_IF_ERROR(target.setConnectionName(connectionText));
    const std::wstring module(driver.empty() ? table.getPropertyBag().getDatabaseDll() : std::wstring(driver));
    RETURN_IF_ERROR(target.setDatabaseDll(module));
    if (equalsNoCase(module, queryDriver)) {
        std::wstring path = target.getStringProperty(QEPropertyName::dataFile);
        if (path.empty())
            path = target.getStringProperty(sqlQueryProperty);
        if (!path.empty()) {
            if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
                return reportError(FileError::fileNotFound, path);
            // The query file's query becomes the new connection's; without a file, opening it below says that it
            // holds none.
            QEPropertyBagRef opened = target;
            RETURN_IF_ERROR(openQueryFile(path, L"", true, opened, false));
        }
    }
    return setTableLocationOnConnection(alias, location, target);
}

Status DBDatabaseDefinition::setTableLocationOnConnection(std::wstring_view alias, std::wstring_view location,
                                                          const QEPropertyBagRef& target,
                                                          const CommandParameterList* parameters)
{
    QEObjectRef oldTable;
    if (!alias.empty()) {
        oldTable = findTableByAlias(alias);
        if (!oldTable)
            return reportError(DatabaseError::tableNotFound, alias);
        RETURN_IF_ERROR(mergeConnectionProperties(alias, target));
    }
    // A connection of the query driver that holds its query as an object takes no command of another's.
    bool holdsQueryDefinition = false;
    if (equalsNoCase(target.getDatabaseDll(), queryDriver)) {
        Variant held;
        if (failed(target.getProperty(queryDefinitionProperty, held)))
            clearCurrentError();
        if (IUnknown* object = variantObject(held)) {
            ComPtr<IQEDefinitionObject> definition;
            if (FAILED(object->QueryInterface(__uuidof(IQEDefinitionObject), definition.putVoid())) || !definition)
                return reportError(Status::notSupported);
            holdsQueryDefinition = true;
        }
    }
    RETURN_IF_ERROR(target.openConnection({.acceptPartial = true,
                                           .definition = this,
                                           .promptMode = LogonPromptMode::whenNeeded,
                                           .registers = false,
                                           .tolerate = true}));
    const bool checksProcedures = getDatabaseOptions().verifyStoredProceduresOnSetLocation;
    const auto replace = [&](const QEObjectRef& old, const QEObjectRef& found) {
        return replaceTable(old, found,
                            {.useCopy = true,
                             .commandParameters = parameters,
                             .carriesFieldsOver = old.isStoredProcedure() && !checksProcedures});
    };

    if (alias.empty() && location.empty()) {
        Status status = Status::ok;
        for (const QEObjectRef& table : std::vector(m_tables)) {
            QEObjectRef found;
            if (failed(findCorrespondingTable(table, target, found)) || !found) {
                clearCurrentError();
                continue;
            }
            status = replace(table, found);
            RETURN_IF_ERROR(status);
        }
        return status;
    }

    // A stored procedure moves to a stored procedure of its name, though a table may bear it too.
    QEObjectRef found;
    if (!location.empty()) {
        const QETableKind kind = oldTable ? oldTable->kind() : QETableKind::table;
        if (failed(target.findTable(location, found, kind)))
            clearCurrentError();
    }
    if (!found && oldTable) {
        const std::wstring newName(location.empty() ? oldTable.getBaseName() : std::wstring(location));
        const std::wstring text = oldTable->commandText();
        if (oldTable->kind() == QETableKind::command && !text.empty() && !holdsQueryDefinition &&
            target.hasCapability(L"Can Execute Command")) {
            RETURN_IF_ERROR(recreateCommandTable(oldTable, text, newName, target, parameters, found));
        } else if (!isQualified(location)) {
            RETURN_IF_ERROR(findCorrespondingTable(oldTable, target, found));
        }
    }
    if (!found || !oldTable)
        return reportError(DatabaseError::tableNotFound, alias);
    return replace(oldTable, found);
}

Status DBDatabaseDefinition::recreateCommandTable(const QEObjectRef& oldTable, std::wstring_view commandText,
                                                  std::wstring_view name, const QEPropertyBagRef& target,
                                                  const CommandParameterList* parameters, QEObjectRef& made)
{
    made = {};
    if (!oldTable || commandText.empty())
        return Status::notSupported;
    QETableLocation location;
    location.kind = QETableKind::command;
    location.commandText = commandText;
    location.location = name.empty() ? oldTable.getBaseName() : std::wstring(name);

    CommandParameterList own;
    if (!parameters) {
        RETURN_IF_ERROR(buildParametersFromEngine(oldTable.getParameters(true), own));
        fillCommandParameterValues(own);
    }
    RETURN_IF_ERROR(createCommandTable(target, location.location, location.commandText, made));
    return setUpCommandTable(made, parameters ? parameters : &own, false, oldTable.getName());
}

const DSDataSourceParameters* DBDatabaseDefinition::findReportParameterValues() const
{
    RDReportDocument* document = m_report.getReportDocument();
    const RDReportParametersEntry* entry =
        document ? document->getReportParametersRegistry().findEntry(*document) : nullptr;
    const DSReportParameters* values = entry ? entry->getParameters() : nullptr;
    return values ? values->findSet(document) : nullptr;
}

void DBDatabaseDefinition::fillCommandParameterValues(CommandParameterList& parameters) const
{
    const DSDataSourceParameters* set = findReportParameterValues();
    if (!set)
        return;
    for (const auto& parameter : parameters) {
        if (parameter->hasCurrent())
            continue;
        for (const auto& value : set->valueSets()) {
            const RDPromptingVarFieldDefinition* field = value->getPromptingVarField();
            if (!field || !equalsNoCase(field->getCreationName(), parameter->name))
                continue;
            const void* bytes = nullptr;
            const DSCachedDataValue* first = set->firstDiscreteValue(field->getNumber());
            if (first && succeeded(first->getValue(bytes)) && bytes)
                parameter->currentValue = ValueBytes(parameter->valueType, bytes);
            break;
        }
    }
}

} // namespace zentyr
