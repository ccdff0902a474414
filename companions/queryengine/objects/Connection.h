// Connection holds the properties that name a database and, while it is open, the logon to it. Tables share it.
#pragma once

#include "companions/queryengine/Target.h"
#include "companions/queryengine/definition/Definition.h"
#include "companions/queryengine/objects/Properties.h"

namespace zentyr::qe {

class Engine;

class Connection final : public ComObject<IQEConnection>
{
public:
    /// One that is no session's (a query connection's root) is not offered to others as an open connection.
    explicit Connection(Engine& engine, bool isSessions = true);
    ~Connection() override;

    IQueryEngine* engine() override;
    IQEProperties* properties() override { return m_properties.get(); }
    const wchar_t* driverName() override;
    HRESULT setDriverName(std::wstring_view name) override;
    const wchar_t* connectionText() override;
    HRESULT setConnectionText(std::wstring_view text) override;
    const wchar_t* serverType() override;
    const wchar_t* serverName() override;
    HRESULT setReportFolder(std::wstring_view folder) override;
    QEConnectionState state() override;
    HRESULT connect() override;
    void disconnect() override;
    bool matches(IQEConnection* other, bool matchLogon) override;
    HRESULT getCapability(std::wstring_view name, VARIANT& value) override;
    HRESULT getFunctions(std::span<const QEFunction>& functions) override;
    HRESULT listTables(IQETableList** tables) override;
    HRESULT findTable(std::wstring_view name, QETableKind kind, IQETable** table) override;
    HRESULT createTable(QETableKind kind, std::wstring_view name, IQETable** table) override;
    HRESULT createNamedTable(QETableKind kind, std::wstring_view name, std::wstring_view location,
                             IQETable** table) override;
    HRESULT createTableFromObject(IUnknown* recordset, IQETable** table) override;
    HRESULT createExpression(std::wstring_view name, std::wstring_view text, QEValueType type, std::int32_t length,
                             std::span<IQETable* const> tables, IQEExpression** expression) override;
    HRESULT getLogonSource(IQELogonSource** source) override;
    HRESULT getSavedData(VARIANT& value) override;
    HRESULT setSavedData(const VARIANT& value) override;
    std::size_t subConnectionCount() override;
    IQEConnection* subConnectionAt(std::size_t index) override;
    HRESULT getNativeConnection(IDispatch** connection) override;

    Properties& ownProperties() const { return *m_properties; }

    /// Throws when the connection is not open.
    std::shared_ptr<Database> database() const;

    bool hasLogon() const { return logon() != nullptr; }

    /// Of the query driver.
    bool isQueryConnection() const;

    /// Uses the other's logon for as long as it lasts, unless this one has a logon already.
    void borrowLogonOf(const Connection& other);

    /// A connection without properties needs no logon once it serves a data object.
    void noteDataObject() { m_servesDataObject = true; }

private:
    struct Logon
    {
        Target target;
        std::shared_ptr<Database> database;
    };

    ConnectionItems items() const;
    Target target() const;
    /// The query definition of a connection of the query driver; throws when it holds none.
    ComPtr<DefinitionObject> queryDefinition() const;
    /// The saved query made from what "Query Definition" holds; null when it holds nothing that is a query.
    Property* keepHeldQueryDefinition() const;
    /// The root of a connection of the query driver, made anew when the saved query changes; throws when it holds
    /// none.
    Connection& root() const;

    /// Null unless it still suits the properties.
    std::shared_ptr<Logon> logon() const;

    ComPtr<Engine> m_engine;
    ComPtr<Properties> m_properties = makeComObject<Properties>();
    std::wstring m_driver;
    std::wstring m_reportFolder;
    // The saved query definition as last read, and the text it was read from.
    mutable std::wstring m_queryText;
    mutable ComPtr<DefinitionObject> m_query;
    // The root of a query connection, and the saved text it was made from.
    mutable ComPtr<Connection> m_root;
    mutable std::wstring m_rootText;
    bool m_servesDataObject = false;
    bool m_isSessions = true;

    /// Only the connection that logged on keeps the logon alive, so that logging it off ends it for all.
    std::shared_ptr<Logon> m_ownLogon;
    std::weak_ptr<Logon> m_logon;

    // What the texts that are worked out on request are lent from.
    std::wstring m_driverName;
    std::wstring m_connectionText;
    std::wstring m_serverName;
};

/// The entry that a plain or qualified name means, or null. Where a table and a stored procedure share the name, a
/// stored procedure when the kind is one, and a table, view or other kind otherwise.
const TableName* findTableName(const std::vector<TableName>& tables, std::wstring_view name, QETableKind kind);
/// As findTableName, by the qualified name alone.
const TableName* findQualifiedTableName(const std::vector<TableName>& tables, std::wstring_view name, QETableKind kind);

} // namespace zentyr::qe
