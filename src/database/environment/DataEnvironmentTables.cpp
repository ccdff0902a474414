#include "database/environment/DataEnvironmentTables.h"

#include "database/DBDatabaseDefinition.h"
#include "database/commands/CommandTables.h"
#include "database/environment/DataEnvironmentEnumeration.h"
#include "database/engine/QEObjectRef.h"
#include "support/strings/Strings.h"

#include <cwctype>

namespace zentyr {

namespace {

constexpr wchar_t providerKey[] = L"provider";
constexpr wchar_t catalogKey[] = L"initial catalog";
constexpr wchar_t dataShapeProvider[] = L"msdatashape";
constexpr wchar_t dataShapePrefix[] = L"Provider=MSDataShape;";

std::wstring lowered(std::wstring_view text)
{
    std::wstring copy(text);
    for (wchar_t& character : copy)
        character = static_cast<wchar_t>(std::towlower(character));
    return copy;
}

bool startsWithNoCase(std::wstring_view text, std::wstring_view start)
{
    return text.size() >= start.size() && lowered(text.substr(0, start.size())) == lowered(start);
}

} // namespace

bool findConnectionStringValue(std::wstring_view key, std::wstring_view connectionString, std::wstring& value,
                               std::int32_t& position)
{
    value.clear();
    position = 0;
    if (key.empty())
        return false;
    const std::wstring text = lowered(connectionString);
    const std::wstring wanted = lowered(key);
    std::size_t from = 0;
    for (;;) {
        const std::size_t found = text.find(wanted, from);
        if (found == std::wstring::npos)
            return false;
        // Inside another key or a value (as "provider" in "Data Provider"): go on after the next separator.
        if (found > 0 && text[found - 1] != L';' && text[found - 1] != L'"') {
            const std::size_t separator = text.find(L';', found);
            if (separator == std::wstring::npos)
                return false;
            from = separator + 1;
            continue;
        }
        const std::size_t keyEnd = found + wanted.size();
        std::size_t end = text.find(L';', keyEnd);
        if (end == std::wstring::npos) {
            end = text.size();
            if (end > keyEnd && text[end - 1] == L'"')
                --end;
        }
        const std::size_t equals = text.find(L'=', keyEnd);
        if (equals == std::wstring::npos || equals >= end)
            return false;
        value = connectionString.substr(equals + 1, end - equals - 1);
        position = static_cast<std::int32_t>(found);
        return true;
    }
}

std::wstring dataEnvironmentConnectionName(std::wstring_view connectionString, std::wstring_view commandText)
{
    std::wstring provider;
    std::int32_t position = 0;
    const bool hasProvider = findConnectionStringValue(providerKey, connectionString, provider, position);
    if (!startsWithNoCase(commandText, L"shape") || startsWithNoCase(provider, dataShapeProvider))
        return std::wstring(connectionString);
    // The connection's own provider becomes the data provider of the data-shape provider.
    std::wstring name = dataShapePrefix;
    if (!hasProvider)
        return name.append(connectionString);
    const auto at = static_cast<std::size_t>(position);
    return name.append(connectionString.substr(0, at)).append(L"Data ").append(connectionString.substr(at));
}

bool isPlainTableCommand(std::wstring_view commandText)
{
    return !startsWithNoCase(commandText, L"select ") && !startsWithNoCase(commandText, L"shape ");
}

std::wstring dataEnvironmentTableName(std::wstring_view connectionString, std::wstring_view commandText)
{
    const std::size_t found = lowered(connectionString).find(catalogKey);
    if (found == std::wstring::npos || found == 0)
        return std::wstring(commandText);
    const std::size_t equals = connectionString.find(L'=', found + std::size(catalogKey) - 1);
    if (equals == std::wstring::npos)
        return std::wstring(commandText);
    const std::size_t end = connectionString.find(L';', equals + 1);
    const std::wstring_view catalog =
        connectionString.substr(equals + 1, end == std::wstring::npos ? std::wstring::npos : end - equals - 1);
    return std::wstring(catalog).append(L".").append(commandText);
}

namespace {

/// Names, types and opens a connection that the session has just made.
Status openMadeConnection(DBDatabaseDefinition& database, std::wstring_view connectionString,
                          std::wstring_view commandText, const QEPropertyBagRef& connection)
{
    RETURN_IF_ERROR(connection.setConnectionName(dataEnvironmentConnectionName(connectionString, commandText)));
    RETURN_IF_ERROR(connection.setServerType(dataEnvironmentServerType));
    RETURN_IF_ERROR(connection.setDatabaseDll(dataEnvironmentDriver));
    return connection.openConnection({.acceptPartial = false,
                                      .definition = &database,
                                      .promptMode = LogonPromptMode::whenNeeded,
                                      .registers = true,
                                      .tolerate = false});
}

/// The table of the plain name under the alias, as the engine describes it with its fields; the engine's own result
/// when it refuses either.
HRESULT addPlainTable(const QEPropertyBagRef& connection, std::wstring_view tableName, std::wstring_view alias,
                      QEObjectRef& table)
{
    ComPtr<IQETable> found;
    if (const HRESULT result = connection.get()->findTable(tableName, QETableKind::table, found.put()); FAILED(result))
        return result;
    if (const HRESULT result = found->setAlias(alias); FAILED(result))
        return result;
    table = std::move(found);
    return S_OK;
}

} // namespace

Status openDataEnvironmentConnection(DBDatabaseDefinition& database, std::wstring_view connectionString,
                                     std::wstring_view commandText, QEPropertyBagRef& connection)
{
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, connection));
    return openMadeConnection(database, connectionString, commandText, connection);
}

HRESULT addDataEnvironmentTable(DBDatabaseDefinition& database, std::wstring_view connectionString,
                                std::wstring_view commandText, std::wstring_view alias, std::wstring& tableName)
{
    ComPtr<IQueryEngine> engine;
    if (failed(DBDatabaseDefinition::getQueryEngineSession(engine)) || !engine)
        return E_POINTER;
    ComPtr<IQEConnection> made;
    if (const HRESULT result = engine->createConnection(made.put()); FAILED(result))
        return result;
    const QEPropertyBagRef connection(std::move(made));
    if (failed(openMadeConnection(database, connectionString, commandText, connection)))
        return E_FAIL;

    QEObjectRef table;
    if (isPlainTableCommand(commandText)) {
        tableName = dataEnvironmentTableName(connectionString, commandText);
        if (const HRESULT result = addPlainTable(connection, tableName, alias, table); FAILED(result))
            return result;
    } else if (failed(addCommandTable(database, connection, alias, commandText, table))) {
        return E_FAIL;
    }
    const AddTableOptions adding{.copy = true, .askOnDuplicate = true, .openFirst = true, .promptForParameters = true};
    return failed(database.addTable(table, adding)) ? E_FAIL : S_OK;
}

HRESULT addDataEnvironmentTableFromHost(DBDatabaseDefinition& database, IDispatch* host,
                                        std::wstring_view environmentName, std::wstring_view commandName,
                                        std::wstring& alias)
{
    if (!host)
        return E_INVALIDARG;
    DataEnvironmentLists lists;
    if (const HRESULT result = enumerateDataEnvironment(host, lists); FAILED(result))
        return result;
    const DataEnvironmentItem* command = nullptr;
    for (const DataEnvironmentItem& entry : lists.commands) {
        if (entry.environmentName != environmentName)
            continue;
        std::wstring name;
        if (const HRESULT result = readDataEnvironmentProperty(entry.object.get(), name, L"Name"); FAILED(result))
            return result;
        if (name == commandName) {
            command = &entry;
            break;
        }
    }
    if (!command)
        return E_INVALIDARG;
    alias = std::wstring(environmentName).append(L"_").append(commandName);

    std::wstring source;
    ComPtr<IDispatch> commandObject;
    ComPtr<IDispatch> connectionObject;
    if (const HRESULT result =
            getDataEnvironmentCommandSource(*command, lists.connections, source, commandObject, connectionObject);
        FAILED(result))
        return result;
    Variant shapeText;
    if (const HRESULT result = getDispatchProperty(commandObject.get(), L"ShapeText", VT_BSTR, shapeText);
        FAILED(result))
        return result;
    std::wstring tableName;
    return addDataEnvironmentTable(database, source, shapeText.bstrVal ? shapeText.bstrVal : L"", alias, tableName);
}

} // namespace zentyr
