// DBDatabaseDefinition: its life, its connections and what their driver can do.
#include "database/DBDatabaseDefinition.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/options/ReportViewOptions.h"
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

/// In the order of Capability.
constexpr const wchar_t* capabilityNames[] = {
    L"Can Push Down Sorting",           L"Can Push Down Grouping",
    L"Can Push Down Selection",         L"Can Push Down Or Selections",
    L"Can Push Down Select Is Null",    L"Can Do Select Distinct",
    L"Expressions Supported",           L"Can Execute Asynchronously",
    L"Apply Inner Joins First",         L"Links Are Read Only",
    L"Tables Are Table Joined",         L"Left Outer Joins Are Supported",
    L"Right Outer Joins Are Supported", L"Full Outer Joins Are Supported",
    L"Union Joins Are Supported",       L"Cross Joins Are Supported",
    L"Can Verify Inexpensively",        L"Can Handle Parameterized Command",
};
// The enumeration starts at 1, so its last value equals the number of names. A capability added at
// the end without its name stops the build; two names in the wrong order do not.
static_assert(std::size(capabilityNames) == static_cast<std::size_t>(Capability::parameterizedCommand));

} // namespace

ObjectDocument* DBDatabaseDefinition::getDocument() const
{
    return m_report.getDocument();
}

DBDatabaseDefinition::DBDatabaseDefinition(RDReportDefinition& report)
    : m_report(report), m_updatesRepositoryObjects(getReportViewOptions().updateRepositoryObjects)
{
    // A report without a document leaves the folder empty until setReportFolder is called.
    if (const RDReportDocument* document = report.getReportDocument())
        setReportFolder(document->getMainDocument().getPathName());
}

DBDatabaseDefinition::~DBDatabaseDefinition()
{
    // A destructor has no caller to tell of a failure. The tables are still there in this body, as
    // members are destroyed after it, so the connections can be collected from them once more
    // below.
    ignoreStatus(closeConnections(true));
    // Closed connections leave the list of open ones. One that a reader still uses stays in it.
    for (const QEPropertyBagRef& connection : collectConnections()) {
        if (connection.isIdleFor(0))
            QueryEngineHolder::getInstance().getLogons().erase(connection.get());
    }
}

Status DBDatabaseDefinition::getQueryEngineSession(ComPtr<IQueryEngine>& engine)
{
    return QueryEngineHolder::getInstance().getQueryEngine(engine);
}

// Connections

std::vector<QEPropertyBagRef> DBDatabaseDefinition::collectConnections() const
{
    std::vector<QEPropertyBagRef> connections;
    for (const QEObjectRef& table : m_tables) {
        // Tables on connections A, B, A give A, B: the first table on a connection sets its place.
        if (const QEPropertyBagRef each = table.getPropertyBag(); std::ranges::count(connections, each) == 0)
            connections.push_back(each);
    }
    return connections;
}

bool DBDatabaseDefinition::usesSeveralConnections() const
{
    // Comparing with the first table's connection is enough, since one table elsewhere settles the
    // answer. Without tables nothing is compared, and the result is false.
    const QEPropertyBagRef first = getFirstConnection();
    return std::ranges::any_of(m_tables, [&](const QEObjectRef& table) {
        const QEPropertyBagRef each = table.getPropertyBag();
        return !(each == first) && !each.sharesDatabaseWith(first);
    });
}

QEPropertyBagRef DBDatabaseDefinition::getFirstConnection() const
{
    return m_tables.empty() ? QEPropertyBagRef() : m_tables.front().getPropertyBag();
}

std::wstring DBDatabaseDefinition::getQuotePrefix() const
{
    return m_tables.empty() ? L"" : getFirstConnection().getQuotePrefix();
}

void DBDatabaseDefinition::setReportFolder(std::wstring_view reportPath)
{
    const PathPieces pieces = splitPath(reportPath);
    // Replaces the earlier folder; only drive and directory are kept, not the file's name.
    m_reportFolder.assign(pieces.drive).append(pieces.directory);
}

// Capabilities

bool DBDatabaseDefinition::getCapability(Capability capability) const
{
    // A failed quiet logon or an empty table list answers first, before any connection is looked
    // at. The driver of the first connection can speak for all tables only when they share its
    // database.
    if (m_quietLogonFailed || m_tables.empty() || usesSeveralConnections() || hasSpecialLink())
        return false;
    // Commands and stored procedures rule out every capability but asynchronous execution, for
    // which the driver is still asked.
    if (capability != Capability::executeAsynchronously && !allTablesQueryable())
        return false;
    // Less 1, because the enumeration starts at 1: pushDownSelection is 3 and reads index 2, "Can
    // Push Down Selection".
    return getFirstConnection().hasCapability(capabilityNames[static_cast<std::size_t>(capability) - 1]);
}

bool DBDatabaseDefinition::usesSeveralDrivers() const
{
    // Unlike usesSeveralConnections, two databases reached through the same driver module count as
    // one here.
    return std::ranges::any_of(m_tables, [this](const QEObjectRef& table) {
        return !equalsNoCase(table.getPropertyBag().getDatabaseDll(), getFirstConnection().getDatabaseDll());
    });
}

bool DBDatabaseDefinition::allTablesQueryable() const
{
    // Also true without tables, a case that getCapability has already refused by then.
    return std::ranges::none_of(m_tables, [](const QEObjectRef& table) {
        return table.isStoredProcedure() || table->kind() == QETableKind::command;
    });
}

bool DBDatabaseDefinition::hasSpecialLink() const
{
    return std::ranges::any_of(m_links, &QELinkRef::isSpecialKind);
}

} // namespace zentyr
