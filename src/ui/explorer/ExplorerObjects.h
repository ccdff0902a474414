// The engine objects behind the data explorer's items, over the query engine: the open connections, the drivers with
// their connections (and, for ODBC, the machine's data sources), a connection with its tables, and a table. The
// explorer root gives the object of a connection and the lists that the tree starts from.
//
//     ExplorerRoot& root = ExplorerRoot::get();
//     DbItem drivers(root.drivers());                 // "ztdb_sqlite.dll", "ztdb_odbc.dll" ...
//     DbEngineObjectRef sales = root.objectFor(connection);
//     sales->getChildren(tables);                     // needs the connection open
//
// Objects are made on the host's thread, as the tree needs them, and hold counted references to their connections.
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "ui/explorer/DbEngineObject.h"

namespace zentyr::ui {

/// What a connection lists of its tables: the kinds, how many, and the patterns of their names and owners ("%" any
/// run of characters, "_" any one, ignoring case; empty for any). The tree copies them from the database options.
struct ExplorerOptions
{
    bool baseTables = true;
    bool views = true;
    bool systemTables = false;
    bool synonyms = false; ///< synonyms and aliases
    bool storedProcedures = true;
    std::int32_t tableLimit = 8000; ///< 0 for no limit
    std::wstring tableNameLike;
    std::wstring ownerNameLike;

    bool lists(QETableKind kind, std::wstring_view qualifiedName) const;
};

/// A connection of the query engine; its children are its tables, views and stored procedures.
class ExplorerConnection final : public DbEngineObject
{
public:
    /// `name` and `description` stand in for the connection's own while they are not empty.
    explicit ExplorerConnection(QEPropertyBagRef connection, std::wstring name = {}, std::wstring description = {});

    Status getName(std::wstring& name) const override;
    Status getDescription(std::wstring& description) const override;
    Status getType(std::int32_t& type) const override;
    Status getDriverName(std::wstring& driver) const override;
    Status getConnection(ComPtr<IUnknown>& connection) const override;
    Status getChildren(std::vector<DbEngineObjectRef>& children) const override;

    const QEPropertyBagRef& connection() const { return m_connection; }

private:
    QEPropertyBagRef m_connection;
    std::wstring m_name;
    std::wstring m_description;
};

/// An engine object whose texts and type are fixed when it is made; it belongs to no connection unless it says so.
class FixedEngineObject : public DbEngineObject
{
public:
    FixedEngineObject(std::wstring name, std::wstring description, DbEngineObjectType type, std::wstring driver)
        : m_name(std::move(name)), m_description(std::move(description)), m_type(type), m_driver(std::move(driver))
    {}

    Status getName(std::wstring& name) const override;
    Status getDescription(std::wstring& description) const override;
    Status getType(std::int32_t& type) const override;
    Status getDriverName(std::wstring& driver) const override;
    Status getConnection(ComPtr<IUnknown>& connection) const override;

private:
    std::wstring m_name;
    std::wstring m_description;
    DbEngineObjectType m_type;
    std::wstring m_driver;
};

/// One entry of a connection's list of tables; the engine's table object is made when it is asked for.
class ExplorerTable final : public FixedEngineObject
{
public:
    ExplorerTable(QEPropertyBagRef connection, std::wstring qualifiedName, QETableKind kind);

    Status getConnection(ComPtr<IUnknown>& connection) const override;
    Status getTableKind(QETableKind& kind) const override;
    Status getTable(ComPtr<IQETable>& table) const override;

private:
    QEPropertyBagRef m_connection;
    std::wstring m_qualifiedName;
    QETableKind m_kind;
};

/// A driver of the query engine; its children are its connections and, for ODBC, the data sources that no
/// connection reaches yet.
class ExplorerDriver final : public FixedEngineObject
{
public:
    ExplorerDriver(std::wstring module, std::wstring name);

    Status getChildren(std::vector<DbEngineObjectRef>& children) const override;

private:
    std::wstring m_module;
};

/// The folder of the connections that are open.
class ExplorerOpenConnections final : public FixedEngineObject
{
public:
    ExplorerOpenConnections();

    Status getChildren(std::vector<DbEngineObjectRef>& children) const override;
};

/// Where the tree starts: the open connections, the drivers, and the object of any connection.
class ExplorerRoot
{
public:
    /// The process's, made on first use.
    static ExplorerRoot& get();

    const DbEngineObjectRef& openConnections() const { return m_openConnections; }
    ExplorerOptions& options() { return m_options; }
    /// One object a driver of the engine, each with its module name.
    Status getDrivers(std::vector<DbEngineObjectRef>& drivers) const;
    DbEngineObjectRef objectFor(QEPropertyBagRef connection) const;

private:
    DbEngineObjectRef m_openConnections = std::make_shared<ExplorerOpenConnections>();
    ExplorerOptions m_options;
};

/// The engine's live connections.
Status listEngineConnections(std::vector<QEPropertyBagRef>& connections);

} // namespace zentyr::ui
