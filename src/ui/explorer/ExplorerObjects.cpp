/*
 * Presents the query engine's drivers, connections and tables as objects that a tree can ask for
 * names and children. ExplorerRoot hands out the driver objects and the open-connections folder;
 * both find their connections through listEngineConnections and wrap each in an
 * ExplorerConnection, which in turn makes an ExplorerTable for each table it lists. Children are
 * built anew on each call and appended to the caller's vector, so nothing is cached and existing
 * entries stay. Table lists are filtered by the one set of options held in the root, so a changed
 * option takes effect the next time a connection is listed.
 */
#include "ui/explorer/ExplorerObjects.h"

#include "database/engine/EngineErrors.h"
#include "support/strings/Strings.h"
#include "ui/explorer/OdbcDataSources.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

// Pairs a driver's module, which ExplorerDriver compares with each connection's database DLL, with
// the text shown for it.
struct DriverRow
{
    const wchar_t* module;
    const wchar_t* name;
};

/// The engine's drivers that reach a database of their own; the query and dictionary drivers read files that the
/// explorer opens apart.
constexpr DriverRow driverRows[] = {
    {QEDriver::sqlite, L"SQLite"},
    {QEDriver::odbc, L"ODBC"},
    {QEDriver::ado, L"OLE DB (ADO)"},
    {QEDriver::olap, L"OLAP"},
};

// Sets the output even when object is null, so a caller's earlier pointer is replaced in either
// case; null is then answered with notSupported rather than ok.
Status giveIdentity(IQEConnection* object, ComPtr<IUnknown>& connection)
{
    connection = object;
    return object ? Status::ok : Status::notSupported;
}

} // namespace

// Appends to the vector without clearing it and skips the slots for which the engine gives no
// connection, so the result can be shorter than connectionCount. Connections that are not open are
// included; ExplorerOpenConnections filters them itself.
Status listEngineConnections(std::vector<QEPropertyBagRef>& connections)
{
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(QueryEngineHolder::getInstance().getQueryEngine(engine));
    for (std::size_t index = 0; index < engine->connectionCount(); ++index) {
        if (IQEConnection* connection = engine->connectionAt(index))
            connections.emplace_back(connection);
    }
    return Status::ok;
}

// A connection.

ExplorerConnection::ExplorerConnection(QEPropertyBagRef connection, std::wstring name, std::wstring description)
    : m_connection(std::move(connection)), m_name(std::move(name)), m_description(std::move(description))
{}

// A data source that is not connected yet is given its name by ExplorerDriver; other connections
// have an empty m_name and show their server name, read afresh on each call.
Status ExplorerConnection::getName(std::wstring& name) const
{
    name = m_name.empty() ? m_connection.getServerName() : m_name;
    return Status::ok;
}

Status ExplorerConnection::getDescription(std::wstring& description) const
{
    description = m_description.empty() ? m_connection.getServerType() : m_description;
    return Status::ok;
}

Status ExplorerConnection::getType(std::int32_t& type) const
{
    type = static_cast<std::int32_t>(DbEngineObjectType::connection);
    return Status::ok;
}

Status ExplorerConnection::getDriverName(std::wstring& driver) const
{
    driver = m_connection.getDatabaseDll();
    return Status::ok;
}

Status ExplorerConnection::getConnection(ComPtr<IUnknown>& connection) const
{
    return giveIdentity(m_connection.get(), connection);
}

// Asks the engine for its table list and keeps what the root's options allow. When the list cannot
// be had, the error is returned before anything is added to children.
Status ExplorerConnection::getChildren(std::vector<DbEngineObjectRef>& children) const
{
    ComPtr<IQETableList> tables;
    RETURN_IF_ERROR(getComErrorDescription(m_connection.get()->listTables(tables.put())));
    const ExplorerOptions& options = ExplorerRoot::get().options();
    const std::size_t count = tables->count();
    std::size_t listed = 0;
    for (std::size_t index = 0; index < count; ++index) {
        // The limit counts tables that passed the filter, not those looked at. With a limit of 2
        // and a list of base table, hidden system table, view, both the base table and the view
        // are added, and the loop stops at the next index. A limit of 0 or less means no limit,
        // and testing the sign first keeps a negative value from turning into a huge unsigned one.
        if (options.tableLimit > 0 && listed >= static_cast<std::size_t>(options.tableLimit))
            break;
        const std::wstring_view name = tables->qualifiedNameAt(index);
        if (!options.lists(tables->kindAt(index), name))
            continue;
        children.push_back(std::make_shared<ExplorerTable>(m_connection, std::wstring(name), tables->kindAt(index)));
        ++listed;
    }
    return Status::ok;
}

namespace {

/// SQL's LIKE, ignoring case: "%" any run of characters, "_" any one.
bool matchesLike(std::wstring_view text, std::wstring_view pattern)
{
    // The pattern is rewritten for matchWildcard: "%" becomes "*" and "_" becomes "?", while
    // characters that are special there get a backslash so that they stand for themselves. For
    // example, "A_1*%" becomes "A?1\**", which matches "ab1*x" but not "ab1x".
    std::wstring wildcard;
    for (const wchar_t character : pattern) {
        if (character == L'%')
            wildcard += L'*';
        else if (character == L'_')
            wildcard += L'?';
        else if (character == L'*' || character == L'?' || character == L'\\')
            wildcard.append(1, L'\\').append(1, character);
        else
            wildcard += character;
    }
    return matchWildcard(text, wildcard, Case::ignore);
}

/// Whether the options list a table of the kind.
bool listsKind(const ExplorerOptions& options, QETableKind kind)
{
    // Synonyms and aliases share one option. A kind that has no option of its own falls to the
    // default and is listed, so a new kind shows up until a case is added for it.
    switch (kind) {
    case QETableKind::table: return options.baseTables;
    case QETableKind::view: return options.views;
    case QETableKind::systemTable: return options.systemTables;
    case QETableKind::synonym:
    case QETableKind::alias: return options.synonyms;
    case QETableKind::storedProcedure: return options.storedProcedures;
    default: return true;
    }
}

} // namespace

bool ExplorerOptions::lists(QETableKind kind, std::wstring_view qualifiedName) const
{
    if (!listsKind(*this, kind))
        return false;
    // "owner.name" where the database has owners.
    const std::size_t dot = qualifiedName.rfind(L'.');
    // The split is at the last dot: "db.dbo.Orders" gives the name "Orders" and the owner
    // "db.dbo". Without a dot the whole text is the name and the owner is empty, so an owner
    // pattern such as "dbo" rejects the table.
    const std::wstring_view name = dot == std::wstring_view::npos ? qualifiedName : qualifiedName.substr(dot + 1);
    const std::wstring_view owner = dot == std::wstring_view::npos ? std::wstring_view() : qualifiedName.substr(0, dot);
    return (tableNameLike.empty() || matchesLike(name, tableNameLike)) &&
           (ownerNameLike.empty() || matchesLike(owner, ownerNameLike));
}

// An object of fixed texts.

Status FixedEngineObject::getName(std::wstring& name) const
{
    name = m_name;
    return Status::ok;
}

Status FixedEngineObject::getDescription(std::wstring& description) const
{
    description = m_description;
    return Status::ok;
}

Status FixedEngineObject::getType(std::int32_t& type) const
{
    type = static_cast<std::int32_t>(m_type);
    return Status::ok;
}

Status FixedEngineObject::getDriverName(std::wstring& driver) const
{
    driver = m_driver;
    return Status::ok;
}

// Leaves the output untouched. ExplorerTable overrides this, since it does hold a connection.
Status FixedEngineObject::getConnection(ComPtr<IUnknown>& /*connection*/) const
{
    return Status::notSupported;
}

// A table.

ExplorerTable::ExplorerTable(QEPropertyBagRef connection, std::wstring qualifiedName, QETableKind kind)
    : FixedEngineObject(qualifiedName, {}, DbEngineObjectType::table, connection.getDatabaseDll()),
      m_connection(std::move(connection)),
      m_qualifiedName(std::move(qualifiedName)),
      m_kind(kind)
{}

Status ExplorerTable::getConnection(ComPtr<IUnknown>& connection) const
{
    return giveIdentity(m_connection.get(), connection);
}

Status ExplorerTable::getTableKind(QETableKind& kind) const
{
    kind = m_kind;
    return Status::ok;
}

// Looks the table up on each call by qualified name and kind, the same pair that the connection's
// list gave. A table dropped since the listing therefore fails here and not when the tree is
// filled.
Status ExplorerTable::getTable(ComPtr<IQETable>& table) const
{
    return getComErrorDescription(m_connection.get()->findTable(m_qualifiedName, m_kind, table.put()));
}

// A driver.

ExplorerDriver::ExplorerDriver(std::wstring module, std::wstring name)
    : FixedEngineObject(std::move(name), {}, DbEngineObjectType::dataSourceType, module), m_module(std::move(module))
{}

// Lists the engine's connections whose database DLL is this module, ignoring case. For ODBC it
// then adds the machine's data sources, leaving out those a connection already stands for.
Status ExplorerDriver::getChildren(std::vector<DbEngineObjectRef>& children) const
{
    std::vector<QEPropertyBagRef> connections;
    RETURN_IF_ERROR(listEngineConnections(connections));
    // Server names of the connections just added. For ODBC they are compared with the data source
    // names, so a connection to "Sales" keeps the data source "sales" from appearing a second
    // time.
    std::vector<std::wstring> reached;
    for (const QEPropertyBagRef& connection : connections) {
        if (!equalsNoCase(connection.getDatabaseDll(), m_module))
            continue;
        reached.push_back(connection.getServerName());
        children.push_back(std::make_shared<ExplorerConnection>(connection));
    }
    if (!equalsNoCase(m_module, QEDriver::odbc))
        return Status::ok;
    for (OdbcDataSource& source : listOdbcDataSources()) {
        if (std::ranges::any_of(reached, [&](const std::wstring& name) { return equalsNoCase(name, source.name); }))
            continue;
        // A new connection to the data source, which logs on when it is first opened.
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::serverName, source.name);
        QEPropertyBagRef connection;
        // A failure here ends the listing with an error, but the children added before it stay in
        // the caller's vector.
        RETURN_IF_ERROR(QEPropertyBagRef::create(text, connection));
        RETURN_IF_ERROR(connection.setDatabaseDll(QEDriver::odbc));
        children.push_back(std::make_shared<ExplorerConnection>(connection, source.name, source.driver));
    }
    return Status::ok;
}

// The open connections.

ExplorerOpenConnections::ExplorerOpenConnections()
    : FixedEngineObject(L"Current Connections", {}, DbEngineObjectType::folder, {})
{}

// Asks each connection for its state at the time of the call, so the folder has to be listed again
// to show a connection opened or closed since.
Status ExplorerOpenConnections::getChildren(std::vector<DbEngineObjectRef>& children) const
{
    std::vector<QEPropertyBagRef> connections;
    RETURN_IF_ERROR(listEngineConnections(connections));
    for (const QEPropertyBagRef& connection : connections) {
        if (connection.isConnected())
            children.push_back(std::make_shared<ExplorerConnection>(connection));
    }
    return Status::ok;
}

// The root.

ExplorerRoot& ExplorerRoot::get()
{
    static ExplorerRoot root;
    return root;
}

// Appends the drivers in the order of driverRows, which is thus the order the caller receives.
Status ExplorerRoot::getDrivers(std::vector<DbEngineObjectRef>& drivers) const
{
    for (const DriverRow& row : driverRows)
        drivers.push_back(std::make_shared<ExplorerDriver>(row.module, row.name));
    return Status::ok;
}

// Makes a new object on each call, so two calls for one connection give different pointers;
// compare the connections, not the objects. An empty connection gives a null object.
DbEngineObjectRef ExplorerRoot::objectFor(QEPropertyBagRef connection) const
{
    return connection ? std::make_shared<ExplorerConnection>(std::move(connection)) : nullptr;
}

} // namespace zentyr::ui
