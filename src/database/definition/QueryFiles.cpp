#include "database/DBDatabaseDefinition.h"

#include "database/engine/EngineErrors.h"
#include "database/engine/QueryEngineHolder.h"
#include "database/legacy/LegacyQueryConversion.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "support/errors/ErrorChain.h"
#include "support/files/FileSystem.h"
#include "support/strings/Strings.h"

#include <cstring>

namespace zentyr {
namespace {

constexpr wchar_t queryFileProperty[] = L"Zentyr SQL Query";
constexpr wchar_t useSavedProperty[] = L"Use Saved Properties";

/// The saved form of a query definition: its text's UTF-16 units and a zero unit.
Status textToByteArray(std::wstring_view text, Variant& array)
{
    std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    SafeArray made = SafeArray::ofBytes(bytes);
    if (!made) {
        array.reset();
        return Status::memoryFull;
    }
    array = std::move(made).toVariant();
    return Status::ok;
}

/// A new query definition, filled from the query file.
Status readQueryFile(const std::wstring& path, ComPtr<IQEDefinitionObject>& definition)
{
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
    bool hasParameters = false;
    return getComErrorDescription(reader.convertToQueryDefinition(*definitions, *definition, true, hasParameters));
}

/// Where the connection's query came from, whether the engine is to use the logon saved with it, and the query.
Status storeQuerySettings(std::wstring_view path, bool useSaved, IQEDefinitionObject* definition,
                          const QEPropertyBagRef& connection)
{
    if (!path.empty())
        RETURN_IF_ERROR(connection.setStringProperty(queryFileProperty, path));
    RETURN_IF_ERROR(connection.setProperty(useSavedProperty, Variant(useSaved)));
    if (!definition)
        return Status::ok;

    ComPtr<IQEDefinitions> definitions;
    if (FAILED(connection.get()->engine()->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid())) ||
        !definitions)
        return reportError(Status::memoryFull);
    BSTR text = nullptr;
    if (FAILED(definitions->save(definition, &text)) || !text)
        return reportError(Status::notSupported);
    const Bstr saved = Bstr::adopt(text);
    Variant bytes;
    RETURN_IF_ERROR(textToByteArray(saved.view(), bytes));
    if (FAILED(connection.get()->setSavedData(bytes)))
        return reportError(Status::notSupported);
    return Status::ok;
}

} // namespace

Status DBDatabaseDefinition::openQueryFile(const std::wstring& path, const std::wstring& copyPath, bool remap,
                                           QEPropertyBagRef& connection, bool addTables)
{
    if (path.empty() && copyPath.empty())
        return reportError(Status::notSupported);
    ComPtr<IQEDefinitionObject> definition;
    Status read = Status::ok;
    if (!path.empty() && fileExists(path)) {
        read = readQueryFile(path, definition);
    } else {
        read = readQueryFile(copyPath, definition);
        DeleteFileW(copyPath.c_str());
    }
    RETURN_IF_ERROR(read);

    if (!connection)
        RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    RETURN_IF_ERROR(connection.setDatabaseDll(QEDriver::query));
    RETURN_IF_ERROR(storeQuerySettings(path, false, definition.get(), connection));
    // The conversion takes a query file as it stands: it never changes the query, so the report's fields need no new
    // mapping, `remap` or not.
    static_cast<void>(remap);
    return addTables ? addConnectionTables(connection) : Status::ok;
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
        RETURN_IF_ERROR(connection.openConnection({.definition = this, .promptMode = LogonPromptMode::whenNeeded}));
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

} // namespace zentyr
