/*
 * Reads and changes an engine connection: its properties, its saved query, its logon texts and the
 * record of its use. The methods are const because they change the engine's object and not the
 * reference, so each copy of a reference sees the change. Property and driver calls use the
 * connection without testing for null. Use records live in the holder's map, keyed by the
 * connection's pointer; acquireUse() and releaseUse() must come in pairs, which ConnectionUseGuard
 * sees to.
 */
#include "database/engine/QEPropertyBagRef.h"

#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "database/engine/QEObjectRef.h"
#include "framework/Bstr.h"
#include "framework/ErrorInfo.h"
#include "framework/SafeArray.h"
#include "support/errors/ErrorChain.h"

#include <cstring>

namespace zentyr {
namespace {

// The order is the priority, since getFirstText() stops at the first name with a text. "Database
// Name" is in this list and the next, so a connection that has only that property yields the same
// text for server and database.
constexpr const wchar_t* serverSynonyms[] = {
    L"Dictionary Location", QEPropertyName::serverName, L"DSN", L"FILEDSN", L"Data Source", L"Server",
    L"Database Name",       L"Repository Object Name"};
constexpr const wchar_t* databaseSynonyms[] = {
    QEPropertyName::databaseName, L"DBQ",           L"Database",      L"Location", L"DB",
    L"Initial Catalog",           L"Database Name", L"Repository URI"};
constexpr const wchar_t* userSynonyms[] = {QEPropertyName::userId, L"User Id", L"UID", L"User", L"UserName"};

constexpr wchar_t sessionUserId[] = L"Session UserID";
constexpr wchar_t sessionPassword[] = L"Session Password";
constexpr std::uint32_t millisecondsPerMinute = 60000;

/// For calls whose failure is an answer, and leaves nothing behind.
bool worked(HRESULT result)
{
    if (FAILED(result))
        clearErrorInfo();
    return SUCCEEDED(result);
}

// The test for empty comes before the conversion, because COM converts an empty variant to 0 or to
// an empty text, and getLongProperty() would then return 0 instead of nothing.
bool readAs(IQEProperty* property, VARTYPE type, Variant& value)
{
    return property && worked(property->getValue(value)) && !value.isEmpty() && SUCCEEDED(value.changeType(type));
}

} // namespace

Status QEPropertyBagRef::create(std::wstring_view connectionText, QEPropertyBagRef& connection)
{
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(QueryEngineHolder::getInstance().getQueryEngine(engine));
    RETURN_IF_ERROR(getComErrorDescription(engine->createConnection(connection.m_connection.put())));
    // The caller's reference already holds the new connection here, even if the engine refuses the
    // text.
    return connection.setConnectionName(connectionText);
}

// Properties

Status QEPropertyBagRef::getProperty(std::wstring_view name, Variant& value) const
{
    IQEProperty* property = m_connection->properties()->find(name);
    return property ? getComErrorDescription(property->getValue(value)) : DatabaseError::propertyNotFound;
}

std::wstring QEPropertyBagRef::getStringProperty(std::wstring_view name) const
{
    Variant value;
    // Copies the text before `value`, which owns it, is destroyed.
    return std::wstring(readAs(m_connection->properties()->find(name), VT_BSTR, value) ? bstrView(value.bstrVal) : L"");
}

std::optional<long> QEPropertyBagRef::getLongProperty(std::wstring_view name) const
{
    Variant value;
    return readAs(m_connection->properties()->find(name), VT_I4, value) ? std::optional(value.lVal) : std::nullopt;
}

Status QEPropertyBagRef::setProperty(std::wstring_view name, const VARIANT& value, std::uint32_t options) const
{
    IQEProperty* property = nullptr;
    RETURN_IF_ERROR(findOrAddProperty(*m_connection->engine(), *m_connection->properties(), name, property));
    property->setValueType(valueTypeFromVarType(value.vt));
    RETURN_IF_ERROR(getComErrorDescription(property->setValue(value)));
    // The given options are passed on for an existing property too, so a caller that wants to keep
    // bits such as `secret` has to name them again.
    property->setOptions(options);
    return Status::ok;
}

Status QEPropertyBagRef::setStringProperty(std::wstring_view name, std::wstring_view value, std::uint32_t options) const
{
    return setProperty(name, Variant(value), options);
}

Status QEPropertyBagRef::mergeProperties(IQEProperties& source) const
{
    // Stops at the first failure; the properties added before it stay.
    for (std::size_t i = 0; i < source.count(); ++i)
        RETURN_IF_ERROR(getComErrorDescription(m_connection->properties()->add(source.at(i))));
    return Status::ok;
}

Status QEPropertyBagRef::getVisibleProperties(std::vector<VisibleProperty>& properties) const
{
    // There is no count: the loop ends when at() returns null past the last property.
    for (std::size_t i = 0; IQEProperty* property = m_connection->properties()->at(i); ++i) {
        const std::uint32_t options = property->options();
        if (options & QEPropertyOption::hidden)
            continue;
        Variant value;
        // A secret is still listed, with its name and options, but its value is not even read.
        if (!(options & QEPropertyOption::secret))
            RETURN_IF_ERROR(getComErrorDescription(property->getValue(value)));
        properties.push_back({property->name(), std::move(value), options});
    }
    return Status::ok;
}

Status QEPropertyBagRef::clearSecretValues() const
{
    using namespace QEPropertyOption;
    for (std::size_t i = 0; IQEProperty* property = m_connection->properties()->at(i); ++i) {
        // Compares both bits at once: `secret` alone matches, while `secret` with `keptAtLogOff`
        // leaves both bits set and is spared. The property itself stays, with an empty value.
        if ((property->options() & (secret | keptAtLogOff)) == secret)
            RETURN_IF_ERROR(getComErrorDescription(property->setValue(Variant())));
    }
    return Status::ok;
}

// The query of a query connection

Status QEPropertyBagRef::loadQueryDefinition(ComPtr<IQEDefinitionObject>& definition) const
{
    Variant saved;
    RETURN_IF_ERROR(getComErrorDescription(m_connection->getSavedData(saved)));
    SAFEARRAY* array = variantArray(saved);
    if (!array)
        return reportError(Status::notSupported);
    const SafeArrayData<std::uint8_t> bytes(array);
    const std::span<const std::uint8_t> all = bytes.span();
    // Counts whole units only: 7 bytes give 3 units of 2 bytes, and the odd byte is dropped.
    std::wstring text(all.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), all.data(), text.size() * sizeof(wchar_t));
    // Removes the closing zero unit of the saved form, which is not part of the text that load()
    // takes.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    ComPtr<IQEDefinitions> definitions;
    RETURN_IF_ERROR(getComErrorDescription(
        m_connection->engine()->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid())));
    // A failed load leaves null, not the definition that the caller came with. The earlier returns
    // leave the caller's definition alone.
    definition = nullptr;
    return getComErrorDescription(definitions->load(text, definition.put()));
}

Status QEPropertyBagRef::storeQueryDefinition(IQEDefinitionObject& definition) const
{
    ComPtr<IQEDefinitions> definitions;
    if (FAILED(m_connection->engine()->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid())) || !definitions)
        return reportError(Status::memoryFull);
    BSTR text = nullptr;
    if (FAILED(definitions->save(&definition, &text)) || !text)
        return reportError(Status::notSupported);
    // Takes ownership of the engine's string, so that it is freed on each return below.
    const Bstr saved = Bstr::adopt(text);
    Variant bytes;
    RETURN_IF_ERROR(unitBytesOfText(saved.view(), bytes));
    if (FAILED(m_connection->setSavedData(bytes)))
        return reportError(Status::notSupported);
    return Status::ok;
}

// The driver

bool QEPropertyBagRef::hasCapability(std::wstring_view name) const
{
    Variant value;
    // A capability of a type other than VT_BOOL counts as missing. COM's true is -1, so the value
    // is tested for not being 0 and never compared with 1.
    return worked(m_connection->getCapability(name, value)) && value.vt == VT_BOOL && value.boolVal;
}

std::wstring QEPropertyBagRef::getQuotePrefix() const
{
    Variant value;
    // The type is checked before bstrVal is read, since the variant is a union.
    const bool isText = worked(m_connection->getCapability(L"Quote Prefix", value)) && value.vt == VT_BSTR;
    return std::wstring(isText ? bstrView(value.bstrVal) : L"");
}

Status QEPropertyBagRef::setDatabaseDll(std::wstring_view name) const
{
    return getComErrorDescription(m_connection->setDriverName(name));
}

Status QEPropertyBagRef::setConnectionName(std::wstring_view name) const
{
    return getComErrorDescription(m_connection->setConnectionText(name));
}

// Logging on

std::wstring QEPropertyBagRef::getFirstText(std::span<const wchar_t* const> names) const
{
    for (const wchar_t* name : names) {
        // A property that is there but has no text is passed over like a missing one.
        if (std::wstring text = getStringProperty(name); !text.empty())
            return text;
    }
    return {};
}

void QEPropertyBagRef::getLogonInfo(LogonInfo& logon) const
{
    // Keeps a text that is already there, so the order of the calls below is the order of
    // preference, with the caller's own texts first.
    const auto fill = [](std::wstring& text, const std::wstring& found) { text = text.empty() ? found : text; };
    fill(logon.serverName, getFirstText(serverSynonyms));
    fill(logon.serverName, getServerName());
    fill(logon.databaseName, getFirstText(databaseSynonyms));
    // For a connection that knows only a database, such as a file, the database name serves as the
    // server name too. It has to follow the line that fills the database name.
    fill(logon.serverName, logon.databaseName);
    fill(logon.userId, getFirstText(userSynonyms));
}

Status QEPropertyBagRef::setLogonInfo(const LogonInfo& logon, std::wstring_view password, bool forcePassword) const
{
    const auto setIfGiven = [this](const wchar_t* name, const std::wstring& text) {
        return text.empty() ? Status::ok : setStringProperty(name, text);
    };
    if (getStringProperty(QEPropertyName::serverType).empty())
        RETURN_IF_ERROR(setServerType(getServerType()));
    RETURN_IF_ERROR(setIfGiven(QEPropertyName::serverName, logon.serverName));
    RETURN_IF_ERROR(setIfGiven(QEPropertyName::databaseName, logon.databaseName));
    RETURN_IF_ERROR(setIfGiven(QEPropertyName::userId, logon.userId));
    // The password property is not touched, so an earlier password stays in force. Logging on with
    // an empty one takes `forcePassword`.
    if (password.empty() && !forcePassword)
        return Status::ok;
    // Marked secret, so that getVisibleProperties() withholds it and clearSecretValues() empties
    // it.
    return setStringProperty(QEPropertyName::password, password, QEPropertyOption::secret);
}

std::wstring QEPropertyBagRef::getSessionUserId() const
{
    return getStringProperty(sessionUserId);
}

Status QEPropertyBagRef::setSessionLogon(std::wstring_view userId, std::wstring_view password) const
{
    RETURN_IF_ERROR(setStringProperty(sessionUserId, userId));
    return setStringProperty(sessionPassword, password, QEPropertyOption::secret);
}

Status QEPropertyBagRef::findTable(std::wstring_view name, QEObjectRef& table, QETableKind kind) const
{
    if (!m_connection || name.empty())
        return Status::notSupported;
    ComPtr<IQETable> found;
    const Status status = getComErrorDescription(m_connection->findTable(name, kind, found.put()));
    // Both answers are taken to mean that there is no such table, and are replaced by an error
    // that names it. Other failures pass through as they are.
    if (status == DatabaseError::propertyNotFound || status == DatabaseError::unknownEngineError)
        return reportError(DatabaseError::tableNotFound, name);
    RETURN_IF_ERROR(status);
    table = std::move(found);
    return Status::ok;
}

// Use

ConnectionUse* QEPropertyBagRef::findUseRecord() const
{
    // The result points into the holder's map, so use it at once and do not keep it: it is void
    // once the entry is removed.
    auto& logons = QueryEngineHolder::getInstance().getLogons();
    const auto found = logons.find(get());
    return found == logons.end() ? nullptr : &found->second;
}

void QEPropertyBagRef::acquireUse() const
{
    if (ConnectionUse* use = findUseRecord())
        ++use->useCount;
}

void QEPropertyBagRef::releaseUse() const
{
    // The time is taken only when the last user leaves: going from 2 to 1 changes just the count,
    // going from 1 to 0 starts the idle time. A release at 0 does nothing, so the count cannot
    // drop below it.
    if (ConnectionUse* use = findUseRecord(); use && use->useCount > 0 && --use->useCount == 0)
        use->lastUse = GetTickCount();
}

void QEPropertyBagRef::touchUse() const
{
    if (ConnectionUse* use = findUseRecord())
        use->lastUse = GetTickCount();
}

bool QEPropertyBagRef::isIdleFor(std::uint32_t minutes) const
{
    const ConnectionUse* use = findUseRecord();
    // A connection without a record, or one in use, is never idle. The tick count wraps after
    // about 49.7 days, but the unsigned difference stays right across the wrap: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms. Ten minutes make 600000 ms; the product is 32 bits wide, which holds
    // up to 71582 minutes.
    return use && use->useCount == 0 && GetTickCount() - use->lastUse >= minutes * millisecondsPerMinute;
}

ConnectionUseGuard::ConnectionUseGuard(std::vector<QEPropertyBagRef> connections)
    : m_connections(std::move(connections))
{
    // The guard owns its references, so the connections outlive it. One that is listed twice is
    // counted twice here and released twice in the destructor.
    for (const QEPropertyBagRef& connection : m_connections)
        connection.acquireUse();
}

ConnectionUseGuard::~ConnectionUseGuard()
{
    for (const QEPropertyBagRef& connection : m_connections)
        connection.releaseUse();
}

} // namespace zentyr
