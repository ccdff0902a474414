// A connection of the query engine in the report's terms: its properties, its logon and its use. A counted reference,
// cheap to copy. An empty one may only be tested and compared.
#pragma once

#include "database/engine/QueryEngineHolder.h"
#include "framework/Variant.h"

#include <vector>

namespace zentyr {

class DBDatabaseDefinition;
class QEObjectRef;

/// When the logon sheet may be shown.
enum class LogonPromptMode : std::int32_t {
    never = 0,
    whenNeeded = 1, ///< after a first attempt fails; a missing driver is installed
    atOnce = 2,     ///< without a first attempt
};

struct OpenConnectionOptions
{
    /// A connection that is open in part counts as open.
    bool acceptPartial = false;
    /// Gives the folder of its report, and owns what is made here. May be null.
    const DBDatabaseDefinition* definition = nullptr;
    LogonPromptMode promptMode = LogonPromptMode::never;
    /// Enters the connection in the list of open connections, whose use is tracked.
    bool registers = true;
    /// Accepts the failures of dictionary and query drivers that leave the connection usable.
    bool tolerate = false;
    /// Connects even when the connection is open.
    bool force = false;
};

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

    // The query of a connection of the query driver, kept as its saved data: the text of the definition's saved form
    // as its UTF-16 units and a zero unit.

    /// A new definition, read from the saved data; the engine's error when there is none or it is damaged.
    Status loadQueryDefinition(ComPtr<IQEDefinitionObject>& definition) const;
    /// Keeps the definition as the saved data: Status::memoryFull when the engine cannot write definitions,
    /// Status::notSupported when the text cannot be written or kept.
    Status storeQueryDefinition(IQEDefinitionObject& definition) const;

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

    /// In part counts only with `acceptPartial`. A state that cannot be read counts as not connected.
    bool isConnected(bool acceptPartial = false) const;
    bool isDisconnected() const { return m_connection->state() == QEConnectionState::notConnected; }
    /// Uses the logon of an open connection to the same database, or else connects, and shows the logon sheet as the
    /// options allow until the logon succeeds or the user cancels (Status::userCancelled). `prompted` is set when the
    /// user confirmed the sheet.
    Status openConnection(const OpenConnectionOptions& options = {}, bool* prompted = nullptr) const;
    /// Shows the logon sheet for this connection, from the folder last browsed, and takes what the user confirmed into
    /// its properties: Status::userCancelled (reported) when they cancel, Status::notImplemented (not reported) when
    /// no sheet can be shown.
    Status promptForLogon() const;
    /// Connects, and shows the logon sheet for as long as the engine answers that the data cannot be reached without
    /// a logon: the first such answer quietly, each later one to the user before the sheet. Any other answer counts
    /// as logged on; a sheet that is not confirmed ends with Status::userCancelled.
    Status logOnWhileDataNeedsIt() const;
    /// Opens a closed connection without prompting; on success the thread's current error is cleared.
    Status ensureConnected(const DBDatabaseDefinition* definition) const;
    /// Closes the connection; with `all` the secret values that are not kept at log-off are emptied too, of those
    /// that it reaches its data through first.
    Status logOff(bool all) const;
    /// The connections that this one reaches its data through (a query connection's root), in the engine's order.
    std::vector<QEPropertyBagRef> getSubConnections() const;
    /// The connection that the logon sheet must be shown for, or null: the first of those that this one reaches its
    /// data through that is not connected, else this one when it is not.
    ComPtr<IQEConnection> findConnectionNeedingLogon(bool acceptPartial) const;
    /// The open connection of the session that this one matches. DatabaseError::noMatchingConnection when none does.
    Status findMatchingConnection(QEPropertyBagRef& match, bool matchLogon) const;
    bool matchesConnection(IQEConnection* other, bool matchLogon) const;
    /// Both reach the same object.
    bool isSameObject(const QEPropertyBagRef& other) const;
    /// Whether each of the two matches the other, logon aside: two holders of one database, which the query engine
    /// reads in one statement.
    bool sharesDatabaseWith(const QEPropertyBagRef& other) const;
    /// Enters the connection in the list of open connections, with a use record.
    Status registerConnection() const;
    /// Needs the connection open. Where a stored procedure and a table share the name, the kind says which is meant.
    Status findTable(std::wstring_view name, QEObjectRef& table, QETableKind kind = QETableKind::table) const;

    // Use. A connection has a record from its first opening on; without one these do nothing.

    ConnectionUse* findUseRecord() const;
    void acquireUse() const;
    void releaseUse() const;
    void touchUse() const;
    bool isIdleFor(std::uint32_t minutes) const;

private:
    HRESULT connect() const;
    bool isToleratedFailure(HRESULT result) const;
    std::optional<Status> installDriver(const OpenConnectionOptions& options, HRESULT& result) const;
    Status runLogonLoop(const OpenConnectionOptions& options, bool wasInaccessible, bool* prompted) const;
    Status finishOpening(const OpenConnectionOptions& options) const;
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
