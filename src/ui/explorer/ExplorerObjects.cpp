#include "ui/explorer/ExplorerObjects.h"

#include "database/engine/EngineErrors.h"
#include "support/strings/Strings.h"
#include "ui/explorer/OdbcDataSources.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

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
};

Status giveIdentity(IQEConnection* object, ComPtr<IUnknown>& connection)
{
    connection = object;
    return object ? Status::ok : Status::notSupported;
}

} // namespace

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

Status ExplorerConnection::getChildren(std::vector<DbEngineObjectRef>& children) const
{
    ComPtr<IQETableList> tables;
    RETURN_IF_ERROR(getComErrorDescription(m_connection.get()->listTables(tables.put())));
    const std::size_t count = tables->count();
    children.reserve(children.size() + count);
    for (std::size_t index = 0; index < count; ++index)
        children.push_back(
            std::make_shared<ExplorerTable>(m_connection, tables->qualifiedNameAt(index), tables->kindAt(index)));
    return Status::ok;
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

Status ExplorerTable::getTable(ComPtr<IQETable>& table) const
{
    return getComErrorDescription(m_connection.get()->findTable(m_qualifiedName, m_kind, table.put()));
}

// A driver.

ExplorerDriver::ExplorerDriver(std::wstring module, std::wstring name)
    : FixedEngineObject(std::move(name), {}, DbEngineObjectType::dataSourceType, module), m_module(std::move(module))
{}

Status ExplorerDriver::getChildren(std::vector<DbEngineObjectRef>& children) const
{
    std::vector<QEPropertyBagRef> connections;
    RETURN_IF_ERROR(listEngineConnections(connections));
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

Status ExplorerRoot::getDrivers(std::vector<DbEngineObjectRef>& drivers) const
{
    for (const DriverRow& row : driverRows)
        drivers.push_back(std::make_shared<ExplorerDriver>(row.module, row.name));
    return Status::ok;
}

DbEngineObjectRef ExplorerRoot::objectFor(QEPropertyBagRef connection) const
{
    return connection ? std::make_shared<ExplorerConnection>(std::move(connection)) : nullptr;
}

} // namespace zentyr::ui
