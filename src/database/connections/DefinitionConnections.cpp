// DBDatabaseDefinition: opening, closing and registering the connections of its tables.
#include "database/DBDatabaseDefinition.h"
#include "database/connections/LogonSettings.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {
namespace {

constexpr wchar_t queryDriver[] = L"ztdb_query.dll";
constexpr wchar_t repositoryUri[] = L"Repository URI";

} // namespace

Status DBDatabaseDefinition::openConnections(const ConnectionOpening& how, bool* changed) const
{
    CSTraceScope trace;
    trace.start(L"Opening database connections");
    trace.logLong(L"Number of tables in report", static_cast<std::int32_t>(m_tables.size()));
    // A logon that changed a connection is told even when later tables share it, so that the report is saved anew.
    bool anyChanged = false;
    for (const QEObjectRef& table : m_tables) {
        bool tableChanged = false;
        const Status status = openTableConnection(table, how, false, &tableChanged);
        anyChanged = anyChanged || tableChanged;
        if (changed)
            *changed = anyChanged;
        RETURN_IF_ERROR(status);
    }
    return Status::ok;
}

Status DBDatabaseDefinition::openTableConnection(const QEObjectRef& table, const ConnectionOpening& how, bool tolerate,
                                                 bool* changed) const
{
    if (changed)
        *changed = false;
    const QEPropertyBagRef connection = table.getPropertyBag();
    connection.touchUse();
    if (!how.force && connection.isConnected(how.partialOk))
        return Status::ok;
    if (!table->needsConnection())
        return Status::ok;
    const OpenConnectionOptions options{
        .acceptPartial = how.partialOk,
        .definition = this,
        .promptMode = how.suppressPrompt ? LogonPromptMode::never : m_logonPromptMode,
        .registers = true,
        .tolerate = tolerate,
        .force = how.force,
    };
    return connection.openConnection(options, changed);
}

Status DBDatabaseDefinition::closeConnections(bool keepShared) const
{
    const bool anyInUse = !QueryEngineHolder::getInstance().getLogons().empty();
    for (const QEObjectRef& table : m_tables) {
        const QEPropertyBagRef connection = table.getPropertyBag();
        if (connection.isDisconnected())
            continue;
        if (keepShared && anyInUse && !connection.isIdleFor(0))
            continue;
        RETURN_IF_ERROR(connection.logOff(false));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::registerConnections(bool skipRepositoryQueries) const
{
    for (const QEPropertyBagRef& connection : collectConnections()) {
        if (skipRepositoryQueries && equalsNoCase(connection.getDatabaseDll(), queryDriver) &&
            !connection.getStringProperty(repositoryUri).empty())
            continue;
        // What the session answers does not matter here: a match lends its logon, and none leaves all as it was.
        QEPropertyBagRef match;
        if (failed(connection.findMatchingConnection(match, getMatchLogonInfo())))
            clearCurrentError();
    }
    return Status::ok;
}

bool DBDatabaseDefinition::isFirstConnectionClosed() const
{
    return m_tables.empty() || getFirstConnection().isDisconnected();
}

void DBDatabaseDefinition::beginQuietLogon()
{
    m_quietLogonFailed = false;
    m_quietLogon = true;
}

void DBDatabaseDefinition::endQuietLogon()
{
    m_quietLogon = false;
    m_quietLogonFailed = false;
}

} // namespace zentyr
