// A connection of the query engine in the report's terms: its properties, its logon and its use. A counted reference,
// cheap to copy. An empty one may only be tested and compared.
#pragma once

#include "database/engine/QueryEngineHolder.h"
#include "framework/Variant.h"

#include <vector>

namespace zentyr {

class QEObjectRef;

struct LogonInfo
{
    std::wstring serverName = {};
    std::wstring databaseName = {};
    std::wstring userId = {};
};

struct VisibleProperty
{
    std::wstring name;
    Variant value; ///< empty for a secret
    std::uint32_t options;
};

class QEPropertyBagRef
{
public:
    QEPropertyBagRef(ComPtr<IQEConnection> connection = nullptr) : m_connection(std::move(connection)) {}
    /// A new connection of the shared engine, not yet open.
    static Status create(std::wstring_view connectionText, QEPropertyBagRef& connection);

    IQEConnection* get() const { return m_connection.get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const QEPropertyBagRef&) const = default;

    // Properties

    /// DatabaseError::propertyNotFound is not reported.
    Status getProperty(std::wstring_view name, Variant& value) const;
    /// Empty when it is missing or secret.
    std::wstring getStringProperty(std::wstring_view name) const;
    std::optional<long> getLongProperty(std::wstring_view name) const;
    /// Makes the property if need be. The options are bits of QEPropertyOption.
    Status setProperty(std::wstring_view name, const VARIANT& value, std::uint32_t options = 0) const;
    Status setStringProperty(std::wstring_view name, std::wstring_view value, std::uint32_t options = 0) const;
    /// Each takes the place of the property of its name.
    Status mergeProperties(IQEProperties& source) const;
    Status getVisibleProperties(std::vector<VisibleProperty>& properties) const;
    /// Spares those that are kept at log-off.
    Status clearSecretValues() const;

    // The driver

    /// False when the driver does not know the name.
    bool hasCapability(std::wstring_view name) const;
    bool expressionsSupported() const { return hasCapability(L"Expressions Supported"); }
    bool canHandleParameterizedCommand() const { return hasCapability(L"Can Handle Parameterized Command"); }
    std::wstring getQuotePrefix() const;

    std::wstring getDatabaseDll() const { return m_connection->driverName(); }
    Status setDatabaseDll(std::wstring_view name) const;
    std::wstring getServerType() const { return m_connection->serverType(); }
    std::wstring getServerName() const { return m_connection->serverName(); }
    std::wstring getConnectionName() const { return m_connection->connectionText(); }
    Status setConnectionName(std::wstring_view name) const;

    // Logging on

    /// Fills the texts that are empty, from whatever the driver calls them.
    void getLogonInfo(LogonInfo& logon) const;
    /// Empty texts leave what the connection has; with `forcePassword` an empty password is set too.
    Status setLogonInfo(const LogonInfo& logon, std::wstring_view password, bool forcePassword = false) const;
    Status setServerType(std::wstring_view type) const { return setStringProperty(QEPropertyName::serverType, type); }
    std::wstring getSessionUserId() const;
    Status setSessionLogon(std::wstring_view userId, std::wstring_view password) const;

    bool isConnected() const { return m_connection->state() == QEConnectionState::connected; }
    /// Uses the logon of an open connection to the same database, or else connects. Never prompts.
    Status openConnection(std::wstring_view reportFolder = {}) const;
    /// Needs the connection open.
    Status findTable(std::wstring_view name, QEObjectRef& table) const;

    // Use. A connection has a record from its first opening on; without one these do nothing.

    ConnectionUse* findUseRecord() const;
    void acquireUse() const;
    void releaseUse() const;
    void touchUse() const;
    bool isIdleFor(std::uint32_t minutes) const;

private:
    std::wstring getFirstText(std::span<const wchar_t* const> names) const;

    ComPtr<IQEConnection> m_connection;
};

/// Keeps connections from counting as idle while it lives.
class ConnectionUseGuard
{
public:
    explicit ConnectionUseGuard(std::vector<QEPropertyBagRef> connections);
    ConnectionUseGuard(const ConnectionUseGuard&) = delete;
    ConnectionUseGuard& operator=(const ConnectionUseGuard&) = delete;
    ~ConnectionUseGuard();

private:
    std::vector<QEPropertyBagRef> m_connections;
};

} // namespace zentyr
