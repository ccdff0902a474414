// QEPropertyBagRef: opening a connection, the logon sheet, logging off, and the list of open connections.
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/connections/LogonPrompt.h"
#include "database/connections/LogonSettings.h"
#include "database/engine/EngineErrors.h"
#include "framework/ErrorInfo.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/system/CSLibrary.h"

namespace zentyr {
namespace {

namespace Driver {
constexpr wchar_t query[] = L"ztdb_query.dll";
constexpr wchar_t dictionaryPrefix[] = L"ztdb_dictionary";
constexpr wchar_t queryPrefix[] = L"ztdb_query";
constexpr wchar_t pdsPrefix[] = L"ztdb_pds";
constexpr wchar_t p2sPrefix[] = L"ztdb_p2s";
} // namespace Driver

constexpr wchar_t repositoryUri[] = L"Repository URI";
constexpr wchar_t useSavedProperties[] = L"Use Saved Properties";
constexpr wchar_t dictionaryLoadSucceeded[] = L"Dictionary Load Succeeded";

/// The category under which Windows Installer offers the database drivers, each qualified by its module name.
constexpr wchar_t driverComponentCategory[] = L"{0C993EB9-AE28-4ABE-A236-1BCCFC42B7C6}";
constexpr DWORD installModeDefault = static_cast<DWORD>(-1);

bool beginsWith(std::wstring_view text, std::wstring_view prefix)
{
    return startsWith(text, prefix, Case::ignore);
}

/// Drivers whose sheets are their own: they never show ours.
bool hasOwnLogon(std::wstring_view driver)
{
    return beginsWith(driver, Driver::pdsPrefix) || beginsWith(driver, Driver::p2sPrefix);
}

/// What the user wrote on the sheet goes into the connection's properties, which keep their options.
Status applyLogonSheet(const QEPropertyBagRef& connection, const LogonPrompt& sheet)
{
    for (const LogonPrompt::Item& item : sheet.items) {
        if (!item.isChanged)
            continue;
        IQEProperty* existing = connection.get()->properties()->find(item.name);
        const std::uint32_t options = existing ? existing->options() : item.isSecret ? QEPropertyOption::secret : 0;
        RETURN_IF_ERROR(connection.setStringProperty(item.name, item.value, options));
    }
    return Status::ok;
}

/// What the user entered on a sheet of the connection's logon source: the records of its pages go into the
/// connection's properties by name, secret values too, and keep the options that the connection gave them.
Status applyLogonSource(const QEPropertyBagRef& connection, IQELogonSource* source)
{
    ComPtr<IQEProperties> records;
    RETURN_IF_ERROR(getComErrorDescription(source->getProperties(records.put())));
    IQEProperties* properties = connection.get()->properties();
    for (std::size_t page = 0; records && page < records->count(); ++page) {
        IQEProperty* pageRecord = records->at(page);
        IQEProperty* contents =
            pageRecord && pageRecord->children() ? pageRecord->children()->find(L"PropInfo_TabProperties") : nullptr;
        IQEProperties* shown = contents ? contents->children() : nullptr;
        for (std::size_t index = 0; shown && index < shown->count(); ++index) {
            IQEProperty* record = shown->at(index);
            IQEProperty* existing = properties->find(record->name());
            const std::uint32_t options = existing                                         ? existing->options()
                                          : (record->options() & QEPropertyOption::secret) ? QEPropertyOption::secret
                                                                                           : 0;
            RETURN_IF_ERROR(getComErrorDescription(properties->add(record)));
            if (IQEProperty* added = properties->find(record->name()))
                added->setOptions(options);
        }
    }
    return Status::ok;
}

LogonPrompt makeLogonSheet(const std::vector<VisibleProperty>& properties)
{
    LogonPrompt sheet;
    sheet.caption = loadString(DatabaseText::logonPropertiesCaption);
    sheet.path = getLastBrowseFolder();
    for (const VisibleProperty& property : properties) {
        const bool isSecret = (property.options & QEPropertyOption::secret) != 0;
        Variant text(property.value);
        const bool isText = !isSecret && SUCCEEDED(text.changeType(VT_BSTR));
        sheet.items.push_back({.name = property.name,
                               .value = isText ? std::wstring(bstrView(text.bstrVal)) : std::wstring(),
                               .isSecret = isSecret});
    }
    return sheet;
}

} // namespace

bool QEPropertyBagRef::isConnected(bool acceptPartial) const
{
    const QEConnectionState state = m_connection->state();
    return state == QEConnectionState::connected || (acceptPartial && state == QEConnectionState::partlyConnected);
}

bool QEPropertyBagRef::isSameObject(const QEPropertyBagRef& other) const
{
    const ComPtr<IUnknown> mine = m_connection.as<IUnknown>();
    const ComPtr<IUnknown> theirs = other.m_connection.as<IUnknown>();
    return mine == theirs;
}

bool QEPropertyBagRef::sharesDatabaseWith(const QEPropertyBagRef& other) const
{
    return m_connection && other.m_connection && m_connection->matches(other.get(), false) &&
           other.m_connection->matches(get(), false);
}

HRESULT QEPropertyBagRef::connect() const
{
    if (const HRESULT result = m_connection->connect(); FAILED(result))
        return result;
    // The session shares one logon among connections to one database: ask once more, so that this connection is the
    // one that the others will match. A failure here leaves the connection as it is.
    ComPtr<IQEConnection> match;
    if (FAILED(m_connection->engine()->findMatchingConnection(get(), getMatchLogonInfo(), match.put())))
        clearErrorInfo();
    return S_OK;
}

Status QEPropertyBagRef::openConnection(const OpenConnectionOptions& options, bool* prompted) const
{
    if (prompted)
        *prompted = false;
    if (!options.force && isConnected(options.acceptPartial))
        return finishOpening(options);

    const std::wstring driver = getDatabaseDll();
    if (equalsNoCase(driver, Driver::query) && !getStringProperty(repositoryUri).empty()) {
        const bool useSaved = options.definition && !options.definition->updatesRepositoryObjects();
        RETURN_IF_ERROR(setProperty(useSavedProperties, Variant(useSaved), QEPropertyOption::transient));
    }
    if (options.definition && !options.definition->getReportFolder().empty())
        RETURN_IF_ERROR(getComErrorDescription(m_connection->setReportFolder(options.definition->getReportFolder())));

    // A connection that matches an open one borrows its logon: this is how a saved report, which holds no password,
    // uses a logon that the host or another report made. That none matches is no failure.
    ComPtr<IQEConnection> match;
    HRESULT result = m_connection->engine()->findMatchingConnection(get(), getMatchLogonInfo(), match.put());
    if (SUCCEEDED(result) && !options.force && isConnected(options.acceptPartial))
        return finishOpening(options);
    if (result == DISP_E_BADINDEX)
        result = S_OK;
    clearErrorInfo();

    bool wasInaccessible = false;
    if (options.promptMode != LogonPromptMode::atOnce) {
        result = connect();
        if (SUCCEEDED(result))
            return finishOpening(options);
        if (options.tolerate && result != QEResult::driverNotLoaded && isToleratedFailure(result)) {
            clearErrorInfo();
            return finishOpening(options);
        }
        if (options.promptMode == LogonPromptMode::never)
            return getComErrorDescription(result);
        if (result == QEResult::driverNotLoaded) {
            if (const std::optional<Status> installed = installDriver(options, result))
                return succeeded(*installed) ? finishOpening(options) : *installed;
        }
        wasInaccessible = result == QEResult::dataNotAccessible;
    }

    const bool needsLogon =
        SUCCEEDED(result) || result == QEResult::logonFailed || result == QEResult::dataNotAccessible;
    if (!needsLogon || hasOwnLogon(driver)) {
        RETURN_IF_ERROR(getComErrorDescription(result));
        return finishOpening(options);
    }
    // Where no sheet can be shown, the failure that called for it is the answer, not the missing sheet.
    const Status cause = getComErrorDescription(result);
    const CSErrorRef causeChain = getCurrentError();
    clearCurrentError();
    const Status status = runLogonLoop(options, wasInaccessible, prompted);
    if (status == Status::notImplemented && failed(cause))
        return setCurrentError(causeChain);
    RETURN_IF_ERROR(status);
    return finishOpening(options);
}

bool QEPropertyBagRef::isToleratedFailure(HRESULT result) const
{
    const std::wstring driver = getDatabaseDll();
    const bool isDictionary = beginsWith(driver, Driver::dictionaryPrefix);
    if (result == QEResult::logonFailed && (isDictionary || beginsWith(driver, Driver::queryPrefix)))
        return true;
    return isDictionary && getLongProperty(dictionaryLoadSucceeded).value_or(0) != 0;
}

/// Empty when the opening goes on with `result`: the driver was installed and the new attempt needs a logon.
std::optional<Status> QEPropertyBagRef::installDriver(const OpenConnectionOptions& options, HRESULT& result) const
{
    using ProvideComponent = UINT WINAPI(LPCWSTR, LPCWSTR, DWORD, LPWSTR, LPDWORD);
    CSLibrary installer(L"msi.dll");
    ProvideComponent* provide = nullptr;
    const std::wstring driver = getDatabaseDll();
    const bool isInstalled =
        succeeded(installer.load()) && installer.bindEntryPoint("MsiProvideQualifiedComponentW", provide) &&
        provide(driverComponentCategory, driver.c_str(), installModeDefault, nullptr, nullptr) == ERROR_SUCCESS;
    clearCurrentError();
    if (!isInstalled)
        return getComErrorDescription(QEResult::driverNotLoaded);

    // The engine looks for a driver's module at each connect, so nothing needs refreshing after an installation.
    result = connect();
    if (SUCCEEDED(result) || (options.tolerate && result == QEResult::logonFailed)) {
        clearErrorInfo();
        return Status::ok;
    }
    if (result == QEResult::driverNotLoaded)
        return getComErrorDescription(result);
    return std::nullopt;
}

Status QEPropertyBagRef::promptForLogon() const
{
    std::vector<VisibleProperty> properties;
    RETURN_IF_ERROR(getVisibleProperties(properties));
    LogonPrompt sheet = makeLogonSheet(properties);
    if (FAILED(m_connection->getLogonSource(sheet.source.put())))
        clearErrorInfo(); // the items alone are shown

    const Status answer = promptUser(sheet);
    if (answer == Status::userCancelled)
        return reportError(Status::userCancelled);
    if (answer == Status::notImplemented)
        return Status::notImplemented; // no sheet could be shown: nothing to report
    RETURN_IF_ERROR(answer);
    if (!sheet.path.empty())
        setLastBrowseFolder(sheet.path);
    if (sheet.sourceEdited && sheet.source)
        RETURN_IF_ERROR(applyLogonSource(*this, sheet.source.get()));
    return applyLogonSheet(*this, sheet);
}

Status QEPropertyBagRef::logOnWhileDataNeedsIt() const
{
    for (bool isFirst = true;; isFirst = false) {
        HRESULT result = S_OK;
        {
            const WaitCursor waiting;
            result = connect();
        }
        if (result != QEResult::dataNotAccessible) {
            clearErrorInfo();
            return Status::ok;
        }
        // The user learns why the sheet comes back, but not why it comes the first time.
        const Status failure = getComErrorDescription(result);
        if (!isFirst)
            ignoreStatus(showError(failure, GetActiveWindow()));
        clearCurrentError();
        if (const Status answer = promptForLogon(); failed(answer))
            return answer == Status::userCancelled ? answer : reportError(Status::userCancelled);
    }
}

Status QEPropertyBagRef::runLogonLoop(const OpenConnectionOptions& options, bool wasInaccessible, bool* prompted) const
{
    ComPtr<IQEConnection> needing = findConnectionNeedingLogon(options.acceptPartial);
    while (needing) {
        const QEPropertyBagRef shown(needing);
        RETURN_IF_ERROR(shown.promptForLogon());
        if (prompted)
            *prompted = true;
        HRESULT result = S_OK;
        {
            const WaitCursor waiting;
            result = connect();
        }
        if (SUCCEEDED(result))
            return Status::ok;
        if (result == QEResult::driverNotLoaded)
            return reportError(DatabaseError::loadingInformation, getComErrorDescription(result));
        if (options.tolerate && result != QEResult::dataNotAccessible) {
            clearErrorInfo();
            return Status::ok;
        }
        // The user sees why the sheet comes back, unless the data could not be reached at all.
        const Status failure = getComErrorDescription(result);
        if (!wasInaccessible && findConnectionNeedingLogon(options.acceptPartial) == needing)
            ignoreStatus(showError(failure, GetActiveWindow()));
        clearCurrentError();
        wasInaccessible = result == QEResult::dataNotAccessible;
        needing = findConnectionNeedingLogon(options.acceptPartial);
    }
    return Status::ok;
}

Status QEPropertyBagRef::finishOpening(const OpenConnectionOptions& options) const
{
    return options.registers ? registerConnection() : Status::ok;
}

Status QEPropertyBagRef::ensureConnected(const DBDatabaseDefinition* definition) const
{
    if (!isConnected())
        RETURN_IF_ERROR(openConnection({.definition = definition, .registers = false}));
    clearCurrentError();
    return Status::ok;
}

std::vector<QEPropertyBagRef> QEPropertyBagRef::getSubConnections() const
{
    std::vector<QEPropertyBagRef> connections;
    for (std::size_t index = 0; IQEConnection* each = m_connection->subConnectionAt(index); ++index)
        connections.emplace_back(ComPtr<IQEConnection>(each));
    return connections;
}

ComPtr<IQEConnection> QEPropertyBagRef::findConnectionNeedingLogon(bool acceptPartial) const
{
    // Those that this one reaches its data through come first: their logon is the one it needs.
    for (const QEPropertyBagRef& sub : getSubConnections()) {
        if (!sub.isConnected(acceptPartial))
            return ComPtr<IQEConnection>(sub.get());
    }
    return isConnected(acceptPartial) ? nullptr : m_connection;
}

Status QEPropertyBagRef::logOff(bool all) const
{
    if (!isDisconnected())
        m_connection->disconnect();
    if (!all)
        return Status::ok;
    for (const QEPropertyBagRef& sub : getSubConnections())
        RETURN_IF_ERROR(sub.clearSecretValues());
    return clearSecretValues();
}

Status QEPropertyBagRef::findMatchingConnection(QEPropertyBagRef& match, bool matchLogon) const
{
    ComPtr<IQEConnection> found;
    if (FAILED(m_connection->engine()->findMatchingConnection(get(), matchLogon, found.put()))) {
        clearErrorInfo();
        return reportError(DatabaseError::noMatchingConnection);
    }
    match = QEPropertyBagRef(std::move(found));
    return Status::ok;
}

bool QEPropertyBagRef::matchesConnection(IQEConnection* other, bool matchLogon) const
{
    return isSameObject(QEPropertyBagRef(other)) || (other && m_connection->matches(other, matchLogon));
}

Status QEPropertyBagRef::registerConnection() const
{
    auto& logons = QueryEngineHolder::getInstance().getLogons();
    for (auto& [key, use] : logons) {
        if (isSameObject(QEPropertyBagRef(use.connection))) {
            use.lastUse = GetTickCount();
            return Status::ok;
        }
    }
    logons.try_emplace(get(), ConnectionUse{.connection = m_connection, .lastUse = GetTickCount()});
    return Status::ok;
}

} // namespace zentyr
