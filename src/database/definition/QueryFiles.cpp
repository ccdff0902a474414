#include "database/DBDatabaseDefinition.h"

#include "database/definition/QueryFilePrompt.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/QueryEngineHolder.h"
#include "database/legacy/LegacyQueryConversion.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/FileSystem.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr wchar_t queryFileProperty[] = L"Zentyr SQL Query";
constexpr wchar_t useSavedProperty[] = L"Use Saved Properties";

/// A new query definition, filled from the query file. `typedExpressions` keeps the type that the engine finds for an
/// expression that no column describes; `changed` tells whether the conversion handed parameters on, so that the
/// report's fields must follow the query.
Status readQueryFile(const std::wstring& path, bool typedExpressions, ComPtr<IQEDefinitionObject>& definition,
                     bool& changed)
{
    changed = false;
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(QueryEngineHolder::getInstance().getQueryEngine(engine));
    ComPtr<IQEDefinitions> definitions;
    RETURN_IF_ERROR(getComErrorDescription(engine->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid())));
    definition = nullptr;
    RETURN_IF_ERROR(getComErrorDescription(definitions->create(QEDefinitionKind::queryDefinition, definition.put())));

    LegacyQueryReader reader;
    RETURN_IF_ERROR(reader.open(path));
    if (!reader.read())
        return reportError(Status::notSupported);
    const HRESULT converted = reader.convertToQueryDefinition(*definitions, *definition, typedExpressions, changed);
    // The conversion's own refusal: what the file holds is no query, so the file is damaged. The engine has no
    // error of its own to tell.
    if (converted == E_UNEXPECTED)
        return reportError(FileError::invalidTlvRecord);
    return getComErrorDescription(converted);
}

/// Where the connection's query came from, whether the engine is to use the logon saved with it, and the query.
Status storeQuerySettings(std::wstring_view path, bool useSaved, IQEDefinitionObject* definition,
                          const QEPropertyBagRef& connection)
{
    if (!path.empty())
        RETURN_IF_ERROR(connection.setStringProperty(queryFileProperty, path));
    RETURN_IF_ERROR(connection.setProperty(useSavedProperty, Variant(useSaved)));
    return definition ? connection.storeQueryDefinition(*definition) : Status::ok;
}

} // namespace

Status DBDatabaseDefinition::openQueryFile(const std::wstring& path, const std::wstring& copyPath, bool remap,
                                           QEPropertyBagRef& connection, bool addTables)
{
    if (path.empty() && copyPath.empty())
        return reportError(Status::notSupported);
    ComPtr<IQEDefinitionObject> definition;
    bool changed = false;
    Status read = Status::ok;
    if (!path.empty() && fileExists(path)) {
        read = readQueryFile(path, remap, definition, changed);
    } else {
        read = readQueryFile(copyPath, remap, definition, changed);
        DeleteFileW(copyPath.c_str());
    }
    RETURN_IF_ERROR(read);

    if (!connection)
        RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    RETURN_IF_ERROR(connection.setDatabaseDll(QEDriver::query));
    RETURN_IF_ERROR(storeQuerySettings(path, false, definition.get(), connection));
    if (addTables)
        RETURN_IF_ERROR(addConnectionTables(connection));
    // The query's parameters become the report's parameter fields.
    return remap && changed ? m_report.remapDatabaseFields(false) : Status::ok;
}

Status DBDatabaseDefinition::openDictionary(const VARIANT& dictionary)
{
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    RETURN_IF_ERROR(connection.setDatabaseDll(QEDriver::dictionary));
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->setSavedData(dictionary)));
    return addConnectionTables(connection);
}

Status DBDatabaseDefinition::addConnectionTables(const QEPropertyBagRef& connection)
{
    if (!connection)
        return reportError(Status::notSupported);
    if (!getReportFolder().empty())
        RETURN_IF_ERROR(getComErrorDescription(connection.get()->setReportFolder(getReportFolder())));
    QEPropertyBagRef match;
    if (failed(connection.findMatchingConnection(match, false))) {
        clearCurrentError();
        RETURN_IF_ERROR(connection.logOnWhileDataNeedsIt());
    }

    ComPtr<IQETableList> tables;
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->listTables(tables.put())));
    Status last = Status::ok;
    QEObjectRef previous;
    for (std::size_t index = 0; index < tables->count(); ++index) {
        ComPtr<IQETable> made;
        RETURN_IF_ERROR(getComErrorDescription(tables->getTable(index, made.put())));
        if (!made)
            return reportError(Status::notSupported);
        QEObjectRef table(made);
        std::wstring alias = made->alias();
        if (findTableByAlias(alias)) {
            alias = makeUniqueAlias(alias);
            RETURN_IF_ERROR(getComErrorDescription(made->setAlias(alias)));
        }
        addTableToList(table, SIZE_MAX);
        // Each table is linked to the one before it, on their first fields.
        if (previous && previous->fieldCount() > 0 && made->fieldCount() > 0) {
            last = createLink(*previous->fieldAt(0), *made->fieldAt(0), linkTypeToJoinFlags(LinkJoinType::equal));
            if (failed(last))
                clearCurrentError();
        }
        previous = table;
    }
    return last;
}

namespace {

/// Whether the property is there with a text, however empty.
bool holdsText(IQEProperties& properties, std::wstring_view name)
{
    IQEProperty* property = properties.find(name);
    Variant value;
    return property && SUCCEEDED(property->getValue(value)) && value.type() == VT_BSTR && value.bstrVal != nullptr;
}

/// A new property of the engine, under the engine's name for it, with a copy of the value.
Status addRenamedProperty(IQueryEngine& engine, IQEProperties& target, std::wstring_view name, const VARIANT& value)
{
    ComPtr<IQEProperty> property;
    RETURN_IF_ERROR(getComErrorDescription(engine.createProperty(property.put())));
    if (!property)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(getComErrorDescription(property->setName(QEPropertyName::ofQueryLogon(name))));
    RETURN_IF_ERROR(getComErrorDescription(property->setValue(value)));
    return getComErrorDescription(target.add(property.get()));
}

} // namespace

Status DBDatabaseDefinition::buildRootConnection(const QEPropertyBagRef& queryConnection, QEPropertyBagRef& root) const
{
    if (!queryConnection || !equalsNoCase(queryConnection.getDatabaseDll(), QEDriver::query))
        return Status::ok;
    IQEProperties* properties = queryConnection.get()->properties();
    if (!properties)
        return reportError(Status::notSupported);
    if (holdsText(*properties, queryFileProperty) || holdsText(*properties, L"Repository URI"))
        return Status::ok;
    ComPtr<IQEDefinitionObject> definition;
    RETURN_IF_ERROR(queryConnection.loadQueryDefinition(definition));
    RETURN_IF_ERROR(copyLogonProperties(definition.get(), root));
    // Our connections are no automation objects: the reference is kept as an unknown one.
    ignoreStatus(root.setProperty(L"RootConnection", Variant(static_cast<IUnknown*>(queryConnection.get())),
                                  QEPropertyOption::hidden));
    return Status::ok;
}

Status DBDatabaseDefinition::copyLogonProperties(IQEDefinitionObject* definition, QEPropertyBagRef& connection) const
{
    if (!definition)
        return Status::notSupported;
    Variant held;
    RETURN_IF_ERROR(getComErrorDescription(definition->getValue(QEDefinitionSlot::connection, held)));
    ComPtr<IQEDefinitionObject> source;
    if (IUnknown* object = variantObject(held))
        RETURN_IF_ERROR(
            getComErrorDescription(object->QueryInterface(__uuidof(IQEDefinitionObject), source.putVoid())));
    IQEProperties* logon = source ? source->properties() : nullptr;
    if (!logon)
        return reportError(Status::notSupported);

    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(getQueryEngineSession(engine));
    connection = QEPropertyBagRef();
    ComPtr<IQEConnection> made;
    RETURN_IF_ERROR(getComErrorDescription(engine->createConnection(made.put())));
    if (!made)
        return reportError(Status::notSupported);
    connection = QEPropertyBagRef(made);
    IQEProperties* target = made->properties();
    if (!target)
        return reportError(Status::notSupported);
    for (std::size_t index = 0; index < logon->count(); ++index) {
        IQEProperty* property = logon->at(index);
        if (!property)
            return reportError(Status::notSupported);
        const std::wstring_view name = property->name();
        if (equalsNoCase(name, L"QE_LogonProperties")) {
            IQEProperties* inner = property->children();
            if (!inner)
                return Status::notSupported;
            for (std::size_t each = 0; each < inner->count(); ++each) {
                IQEProperty* logonProperty = inner->at(each);
                if (!logonProperty)
                    return reportError(Status::notSupported);
                Variant value;
                RETURN_IF_ERROR(getComErrorDescription(logonProperty->getValue(value)));
                RETURN_IF_ERROR(addRenamedProperty(*engine, *target, logonProperty->name(), value));
            }
            continue;
        }
        Variant value;
        RETURN_IF_ERROR(getComErrorDescription(property->getValue(value)));
        if (equalsNoCase(name, L"Database DLL") && value.type() == VT_BSTR)
            RETURN_IF_ERROR(getComErrorDescription(made->setDriverName(bstrView(value.bstrVal))));
        RETURN_IF_ERROR(addRenamedProperty(*engine, *target, name, value));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::refreshQueryConnections()
{
    Status result = Status::ok;
    for (const QEPropertyBagRef& connection : collectConnections()) {
        const std::wstring driver = connection.getDatabaseDll();
        if (equalsNoCase(driver, QEDriver::dictionary)) {
            if (!connection.isConnected(true))
                result = connection.openConnection({.acceptPartial = true,
                                                    .definition = this,
                                                    .promptMode = LogonPromptMode::whenNeeded,
                                                    .registers = true,
                                                    .tolerate = true});
            continue;
        }
        if (!equalsNoCase(driver, QEDriver::query))
            continue;
        if (!connection.get()->properties())
            return reportError(Status::notSupported);
        Variant saved;
        bool useSaved = succeeded(connection.getProperty(useSavedProperty, saved)) && saved.type() == VT_BOOL &&
                        saved.boolVal != VARIANT_FALSE;
        clearCurrentError();
        const std::wstring stored = connection.getStringProperty(queryFileProperty);
        std::wstring file;
        if (stored.empty()) {
            useSaved = true;
        } else if (fileExists(stored)) {
            file = stored;
        } else {
            // The answer counts however the user left the dialog; one who is not there leaves it as it was asked.
            QueryFilePrompt ask;
            ask.path = stored;
            if (failed(promptUser(ask)))
                clearCurrentError();
            file = ask.path;
            useSaved = ask.useCachedQuery;
        }
        ComPtr<IQEDefinitionObject> definition;
        bool changed = false;
        if (!useSaved)
            RETURN_IF_ERROR(readQueryFile(file, true, definition, changed));
        const bool storesChosen = endsWith(file, L".qry", Case::ignore) && fileExists(file);
        RETURN_IF_ERROR(storeQuerySettings(storesChosen ? file : stored, useSaved, definition.get(), connection));
    }
    return result;
}

} // namespace zentyr
