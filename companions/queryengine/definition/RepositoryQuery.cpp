/*
 * Builds a new query definition from a command by reading its text and its source through COM
 * calls. A source that is itself a definition object goes into the query's connection slot; a
 * source that only describes a connection has its driver and properties copied into the connection
 * that the new query already has. Failed calls leave as EngineErrors by way of `succeed`.
 */
#include "companions/queryengine/definition/RepositoryQuery.h"

#include "companions/queryengine/Names.h"
#include "framework/Bstr.h"
#include "framework/ErrorInfo.h"

namespace zentyr::qe {
namespace {

constexpr wchar_t databaseDll[] = L"Database DLL";

// Keeps the failed call's own code and prefers the description that came with it; `what` is for
// failures that left none.
void succeed(HRESULT result, const wchar_t* what)
{
    if (FAILED(result)) {
        const std::optional<ErrorInfo> error = takeErrorInfo();
        throw EngineError{result, error ? error->description : std::wstring(what)};
    }
}

void addProperty(Properties& properties, std::wstring_view name, const VARIANT& value)
{
    properties.adopt(
        makeComObject<Property>(Property::Data{.name{name}, .localizedName{name}, .value = Variant(value)}));
}

/// The query's connection made from the repository's description of one.
void describeConnection(DefinitionObject& connection, IRepositoryConnectionInfo& info)
{
    Properties& properties = *connection.ownProperties();
    Bstr driver;
    succeed(info.get_DatabaseDll(driver.put()), L"The command's driver cannot be read.");
    addProperty(properties, databaseDll, Variant(driver.view()));
    LONG count = 0;
    succeed(info.get_PropertyCount(&count), L"The command's connection cannot be read.");
    for (LONG index = 0; index < count; ++index) {
        Bstr name;
        Variant value;
        succeed(info.GetProperty(index, name.put(), &value), L"The command's connection cannot be read.");
        // The driver was added above from its own getter, so an entry of that name in the list
        // would make a second one.
        if (!sameName(name.view(), databaseDll))
            addProperty(properties, name.view(), value);
    }
}

} // namespace

ComPtr<DefinitionObject> queryOfRepositoryCommand(IRepositoryCommand& command)
{
    Bstr text;
    succeed(command.get_CommandText(text.put()), L"The command's text cannot be read.");
    ComPtr<IUnknown> source;
    succeed(command.get_Source(source.put()), L"The command's connection cannot be read.");

    ComPtr<DefinitionObject> query = DefinitionObject::make(QEDefinitionKind::queryDefinition);
    succeed(query->setValue(QEDefinitionSlot::sqlText, Variant(text.view())), L"The command cannot be kept.");
    // `held` stays in scope for the branch, and the test finds no object where the source is
    // something other than a definition.
    if (const Variant held(source.get()); definitionObjectOf(held)) {
        // The connection of the query that the command was published from.
        succeed(query->setValue(QEDefinitionSlot::connection, held), L"The command's connection cannot be kept.");
    } else if (const ComPtr<IRepositoryConnectionInfo> info = source.as<IRepositoryConnectionInfo>()) {
        // Filled in place: this relies on a new query definition having a connection in its slot
        // from the start.
        DefinitionObject* connection = definitionObjectOf(*query->find(QEDefinitionSlot::connection));
        describeConnection(*connection, *info);
    } else {
        throw EngineError{QEResult::failed, L"The command does not say which database it reads."};
    }
    return query;
}

} // namespace zentyr::qe
