// DBDatabaseDefinition::mergeConnectionProperties: before a table moves to another connection, that connection takes
// the old one's properties that it lacks (database, options, saved logon values); its own stay.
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
constexpr wchar_t queryDriver[] = L"ztdb_query.dll";

/// "Yes" in the database options merges for every driver. A longer value counts as none.
bool isMergingForced()
{
    constexpr std::size_t longestValue = 3;
    const std::wstring value = OptionSection(L"DatabaseOptions").readText(L"MergeConnectionProperties").value_or(L"");
    return value.size() <= longestValue && equalsNoCase(value, L"Yes");
}

/// A new set of properties: those of `first`, then those of `second`, which win.
Status makeMergedProperties(const QEPropertyBagRef& first, const QEPropertyBagRef& second,
                            ComPtr<IQEConnection>& merged)
{
    RETURN_IF_ERROR(getComErrorDescription(first.get()->engine()->createConnection(merged.put())));
    RETURN_IF_ERROR(mergeConnectionProperties(first.get()->properties(), merged->properties()));
    return mergeConnectionProperties(second.get()->properties(), merged->properties());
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
    const std::wstring targetDriver = target.getDatabaseDll();
    const bool isAdo = equalsNoCase(sourceDriver, adoDriver);
    const bool isQuery = equalsNoCase(sourceDriver, queryDriver);
    if (!isForced && !isAdo && !isQuery)
        return Status::ok;
    // The logons of query files live in their query definitions, which no driver of this engine has.
    if (equalsNoCase(targetDriver, queryDriver) || isQuery)
        return Status::notSupported;
    // A target that names no server takes nothing: it is meant to be completed by hand.
    if (target.getStringProperty(QEPropertyName::serverName).empty())
        return Status::ok;
    if (!equalsNoCase(sourceDriver, targetDriver))
        return Status::ok;

    ComPtr<IQEConnection> merged;
    RETURN_IF_ERROR(makeMergedProperties(source, target, merged));
    target.get()->properties()->removeAll();
    return zentyr::mergeConnectionProperties(merged->properties(), target.get()->properties());
}

} // namespace zentyr
