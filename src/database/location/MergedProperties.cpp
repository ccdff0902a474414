// DBDatabaseDefinition::mergeConnectionProperties: before a table moves to another connection, that connection takes
// the old one's properties that it lacks (database, options, saved logon values); its own stay. A connection of the
// query driver keeps its logon in its query definition, which its root connection stands for: there the merged set
// goes into the definition, without its secrets.
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineConversions.h"
#include "database/engine/EngineErrors.h"
#include "support/errors/ErrorChain.h"
#include "support/options/OptionSection.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr wchar_t adoDriver[] = L"ztdb_ado.dll";
/// A property of a query connection that may hold its definition as an object, in place of the saved data.
constexpr wchar_t queryDefinitionProperty[] = L"Query Definition";

/// "Yes" in the database options merges for every driver. A longer value counts as none.
bool isMergingForced()
{
    constexpr std::size_t longestValue = 3;
    const std::wstring value = OptionSection(L"DatabaseOptions").readText(L"MergeConnectionProperties").value_or(L"");
    return value.size() <= longestValue && equalsNoCase(value, L"Yes");
}

bool isQueryConnection(const QEPropertyBagRef& connection)
{
    return connection && equalsNoCase(connection.getDatabaseDll(), QEDriver::query);
}

/// The object that the connection holds in place of its saved definition, or null.
ComPtr<IUnknown> heldObject(const QEPropertyBagRef& connection)
{
    Variant held;
    if (failed(connection.getProperty(queryDefinitionProperty, held))) {
        clearCurrentError();
        return {};
    }
    return ComPtr<IUnknown>(variantObject(held));
}

/// The definition that the connection holds as an object, or null.
ComPtr<IQEDefinitionObject> heldQueryDefinition(const QEPropertyBagRef& connection)
{
    ComPtr<IQEDefinitionObject> definition;
    if (const ComPtr<IUnknown> object = heldObject(connection))
        object->QueryInterface(__uuidof(IQEDefinitionObject), definition.putVoid());
    return definition;
}

/// The merged properties that the definition's logon keeps: never a password, the back reference or a secret.
bool isKeptInDefinition(IQEProperty& property)
{
    return !equalsNoCase(property.name(), QEPropertyName::password) &&
           !equalsNoCase(property.name(), L"RootConnection") && (property.options() & QEPropertyOption::secret) == 0;
}

} // namespace

Status DBDatabaseDefinition::mergeConnectionProperties(std::wstring_view alias, const QEPropertyBagRef& target) const
{
    if (alias.empty())
        return Status::ok;
    const bool isForced = isMergingForced();
    const QEObjectRef table = findTableByAlias(alias);
    if (!table)
        return reportError(DatabaseError::tableNotFound, alias);
    const QEPropertyBagRef source = table.getPropertyBag();
    const std::wstring sourceDriver = source.getDatabaseDll();
    const bool sourceIsQuery = isQueryConnection(source);
    if (!isForced && !equalsNoCase(sourceDriver, adoDriver) && !sourceIsQuery)
        return Status::ok;

    // A target that names no server, itself or through its root, takes nothing: it is meant to be completed by hand.
    const std::wstring targetDriver = target.getDatabaseDll();
    std::wstring targetServer = target.getStringProperty(QEPropertyName::serverName);
    QEPropertyBagRef targetRoot;
    const bool targetIsQuery = isQueryConnection(target);
    if (targetIsQuery) {
        RETURN_IF_ERROR(getRootConnection(target, targetRoot));
        if (!targetRoot)
            return Status::ok;
        if (targetServer.empty())
            targetServer = targetRoot.getStringProperty(QEPropertyName::serverName);
    }
    if (targetServer.empty())
        return Status::ok;

    std::wstring sourceRootDriver;
    if (sourceIsQuery) {
        QEPropertyBagRef sourceRoot;
        RETURN_IF_ERROR(getRootConnection(source, sourceRoot));
        if (!sourceRoot)
            return Status::ok;
        sourceRootDriver = sourceRoot.getDatabaseDll();
    }
    if (!targetIsQuery) {
        const bool sameDriver =
            equalsNoCase(sourceDriver, targetDriver) || (sourceIsQuery && equalsNoCase(sourceRootDriver, targetDriver));
        return sameDriver ? mergeIntoConnection(source, target) : Status::ok;
    }
    const std::wstring& reaching = sourceIsQuery ? sourceRootDriver : sourceDriver;
    return equalsNoCase(reaching, targetRoot.getDatabaseDll()) ? mergeIntoQueryDefinition(source, target) : Status::ok;
}

Status DBDatabaseDefinition::getRootConnection(const QEPropertyBagRef& queryConnection, QEPropertyBagRef& root) const
{
    if (!isQueryConnection(queryConnection))
        return reportError(Status::notSupported);
    // An object held there stands for the definition: one that is none is not read past to the saved one.
    if (!heldObject(queryConnection))
        return buildRootConnection(queryConnection, root);
    const ComPtr<IQEDefinitionObject> held = heldQueryDefinition(queryConnection);
    if (!held)
        return reportError(Status::notSupported);
    return copyLogonProperties(held.get(), root);
}

Status DBDatabaseDefinition::makeMergedProperties(const QEPropertyBagRef& first, const QEPropertyBagRef& second,
                                                  ComPtr<IQEConnection>& merged) const
{
    ComPtr<IQueryEngine> engine;
    if (failed(getQueryEngineSession(engine)) || !engine)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(getComErrorDescription(engine->createConnection(merged.put())));
    RETURN_IF_ERROR(copyConnectionProperties(first, merged->properties()));
    return copyConnectionProperties(second, merged->properties());
}

Status DBDatabaseDefinition::copyConnectionProperties(const QEPropertyBagRef& connection, IQEProperties* target) const
{
    if (!target)
        return reportError(Status::notSupported);
    QEPropertyBagRef from = connection;
    if (isQueryConnection(connection))
        RETURN_IF_ERROR(getRootConnection(connection, from));
    if (!from)
        return reportError(Status::notSupported);
    return zentyr::mergeConnectionProperties(from.get()->properties(), target);
}

Status DBDatabaseDefinition::mergeIntoConnection(const QEPropertyBagRef& source, const QEPropertyBagRef& target) const
{
    ComPtr<IQEConnection> merged;
    RETURN_IF_ERROR(makeMergedProperties(source, target, merged));
    target.get()->properties()->removeAll();
    return zentyr::mergeConnectionProperties(merged->properties(), target.get()->properties());
}

Status DBDatabaseDefinition::mergeIntoQueryDefinition(const QEPropertyBagRef& source,
                                                      const QEPropertyBagRef& target) const
{
    if (!isQueryConnection(target))
        return reportError(Status::notSupported);
    ComPtr<IQEConnection> merged;
    RETURN_IF_ERROR(makeMergedProperties(source, target, merged));

    ComPtr<IQEDefinitionObject> definition = heldQueryDefinition(target);
    const bool isSaved = !definition;
    if (isSaved)
        RETURN_IF_ERROR(target.loadQueryDefinition(definition));
    if (!definition)
        return reportError(Status::notSupported);
    Variant held;
    RETURN_IF_ERROR(getComErrorDescription(definition->getValue(QEDefinitionSlot::connection, held)));
    ComPtr<IQEDefinitionObject> sourceObject;
    if (IUnknown* object = variantObject(held))
        object->QueryInterface(__uuidof(IQEDefinitionObject), sourceObject.putVoid());
    IQEProperties* logon = sourceObject ? sourceObject->properties() : nullptr;
    if (!logon)
        return reportError(Status::notSupported);

    logon->removeAll();
    IQEProperties* all = merged->properties();
    for (std::size_t index = 0; IQEProperty* property = all->at(index); ++index) {
        if (!isKeptInDefinition(*property))
            continue;
        Variant value;
        RETURN_IF_ERROR(getComErrorDescription(property->getValue(value)));
        ComPtr<IQEProperty> entry;
        RETURN_IF_ERROR(getComErrorDescription(merged->engine()->createProperty(entry.put())));
        RETURN_IF_ERROR(getComErrorDescription(entry->setName(property->name())));
        RETURN_IF_ERROR(getComErrorDescription(entry->setValue(value)));
        RETURN_IF_ERROR(getComErrorDescription(logon->add(entry.get())));
    }
    // A definition read from the saved data is a copy: the connection keeps the merged one in its place.
    return isSaved ? target.storeQueryDefinition(*definition) : Status::ok;
}

} // namespace zentyr
