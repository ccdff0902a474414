/*
 * Works out which database a connection means and opens it. Target::resolve asks driverModuleOf
 * for the module, hands a cube's text over whole, and gathers the properties of other drivers in
 * Settings, from which the SQLite, ODBC and ADO functions build a Target. User and secrets stay
 * out of the location, so mayUseLogonOf can compare databases and logons separately. Target::open
 * adds them to the ODBC string just before it connects. A driver that is not known still gives a
 * Target, and the error comes from open.
 */
#include "companions/queryengine/Target.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Names.h"
#include "companions/queryengine/drivers/OdbcDatabase.h"
#include "companions/queryengine/drivers/OlapDatabase.h"
#include "companions/queryengine/drivers/SqliteDatabase.h"
#include "interfaces/QueryEngineConnection.h"
#include "support/strings/LogonText.h"

#include <algorithm>
#include <filesystem>

namespace zentyr::qe {
namespace {

using NameList = std::initializer_list<std::wstring_view>;

/// Properties from which a driver takes those it knows, leaving the rest.
class Settings
{
public:
    explicit Settings(const ConnectionItems& properties)
    {
        // An inner connection text comes first, so that the properties around it override it.
        for (const auto& property : properties) {
            if (holdsConnectionText(property)) {
                for (auto& item : parseConnectionText(property.value))
                    set(std::move(item));
            }
        }
        // An inner text with "Database=a" and an outer property Database of "b" leave "b", because
        // set replaces an item of the same name. An empty outer property changes nothing, since
        // set drops it.
        for (const auto& property : properties) {
            if (!holdsConnectionText(property))
                set(property);
        }
    }

    /// The first of these that is not empty.
    std::wstring find(NameList names) const
    {
        // The order of `names` decides, not the order of the properties. A found item needs no
        // test for emptiness, because set never stores an empty value.
        for (const std::wstring_view name : names) {
            if (const auto* item = findNamed(m_items, name, &ConnectionItem::name))
                return item->value;
        }
        return {};
    }

    std::wstring take(NameList names)
    {
        std::wstring value = find(names);
        // Removes the items of all these names, not just the one that gave the value. Otherwise a
        // connection with both "UID" and "User ID" would still hold the second in rest(), and it
        // would end up in the ODBC string.
        std::erase_if(m_items, [&](const ConnectionItem& item) { return isOneOf(item.name, names); });
        return value;
    }

    const ConnectionItems& rest() const { return m_items; }

private:
    static bool holdsConnectionText(const ConnectionItem& item)
    {
        if (!sameName(item.name, QEPropertyName::serverName))
            return isOneOf(item.name, {L"Extended Properties", L"Connection String", QEPropertyName::connectionString});
        // Older reports keep an ADO connection text as their server name. Any other server name is only data.
        const std::wstring_view first = std::wstring_view(item.value).substr(0, item.value.find(L'='));
        // Without a "=" the whole value is `first`, so the sizes are equal and the answer is no.
        // "DSN=Sales" gives "DSN" and counts as a connection text; "server1" does not. Just the
        // first name is looked at.
        return first.size() < item.value.size() && isOneOf(first, {L"Provider", L"DSN", L"Driver", L"Data Source"});
    }

    void set(ConnectionItem item)
    {
        if (item.value.empty())
            return;
        // Takes out an earlier item of this name, in whatever case, so that each name is held
        // once. The move must come after, because take reads the name through a view of `item`.
        take({item.name});
        m_items.push_back(std::move(item));
    }

    ConnectionItems m_items;
};

void appendOdbcItem(std::wstring& text, std::wstring_view name, std::wstring_view value, bool alwaysBraced = false)
{
    // An empty value leaves no trace in the string, so callers pass optional items without testing
    // them.
    if (value.empty())
        return;
    // The length 5 is given so that the zero character belongs to the set; without it the view
    // would end before that zero.
    if (name.find_first_of(std::wstring_view(L";={}\0", 5)) != name.npos || value.find(L'\0') != value.npos)
        throw EngineError{E_INVALIDARG, L"A connection property holds a character that ODBC cannot take."};

    // A value with outer spaces needs braces too, or the spaces could be lost when the string is
    // read.
    const bool braced = alwaysBraced || value.find_first_of(L";{}") != value.npos || value != withoutOuterSpace(value);
    text.append(name).append(braced ? L"={" : L"=");
    // Inside braces a "}" is doubled so that it does not end the value: "a}b" under PWD becomes
    // "PWD={a}}b};". A value with a "}" is always braced, so doubling never happens outside
    // braces.
    for (const wchar_t character : value)
        text.append(character == L'}' ? 2 : 1, character);
    text.append(braced ? L"};" : L";");
}

bool fileExists(const std::filesystem::path& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Target sqliteTarget(const Settings& settings, const std::wstring& reportFolder)
{
    Target target;
    target.kind = Target::Kind::sqlite;
    target.serverName = settings.find({QEPropertyName::serverName, QEPropertyName::databaseName,
                                       QEPropertyName::dataFile, L"Data Source", L"Database"});
    // The empty location that stays here is what makes open refuse the connection.
    if (target.serverName.empty())
        return target;

    std::filesystem::path path = target.serverName;
    // The report's folder wins only if the file is there. Otherwise the path stays relative, and
    // absolute() below completes it from the current directory.
    if (path.is_relative() && !reportFolder.empty() && fileExists(reportFolder / path))
        path = reportFolder / path;
    std::error_code ignored;
    // With an error code, a failure gives an empty path instead of an exception, and open then
    // reports that no database is named.
    target.location = std::filesystem::absolute(path, ignored).wstring();
    return target;
}

// Takes its own copy of the settings, because it empties them step by step: what is still there at
// the end goes to the driver under its own name. Each name handled here must therefore be taken
// before the loop over rest(), or it would appear twice.
Target odbcTarget(Settings settings)
{
    Target target;
    target.kind = Target::Kind::odbc;
    target.user = settings.take({QEPropertyName::userId, L"User ID", L"UID", L"User", L"UserName"});
    // Whatever name the password came under, it is kept as PWD, the keyword that ODBC knows.
    if (std::wstring password = settings.take({QEPropertyName::password, L"PWD"}); !password.empty())
        target.secrets.push_back({L"PWD", std::move(password)});

    // These speak to the report or to ADO; the last would make the driver manager write a file.
    settings.take({QEPropertyName::serverType, L"Provider", L"Persist Security Info", L"UseDSNProperties",
                   L"Session UserID", L"Session Password", L"Connection Handle", L"SAVEFILE"});

    // ODBC connects either through a named driver and a server or through a data source, so the
    // server name is written as SERVER in the first case and as DSN or FILEDSN in the second.
    if (const std::wstring driver = settings.take({L"Driver"}); !driver.empty()) {
        target.serverName = settings.take({QEPropertyName::serverName, L"Server"});
        appendOdbcItem(target.location, L"DRIVER", driver, true);
        appendOdbcItem(target.location, L"SERVER", target.serverName);
    } else {
        target.serverName = settings.take({QEPropertyName::serverName, L"DSN", L"FILEDSN", L"Data Source"});
        // "sales.dsn" gives "FILEDSN=sales.dsn;", while "sales" gives "DSN=sales;".
        const bool isFile = sameName(std::filesystem::path(target.serverName).extension().native(), L".dsn");
        appendOdbcItem(target.location, isFile ? L"FILEDSN" : L"DSN", target.serverName);
    }
    appendOdbcItem(target.location, L"DATABASE",
                   settings.take({QEPropertyName::databaseName, L"Database", L"Initial Catalog"}));

    for (const auto& item : settings.rest()) {
        // Secrets go beside the location, not into it; open appends them when it connects.
        if (item.isMarkedSecret || isSecretName(item.name))
            target.secrets.push_back(item);
        else
            appendOdbcItem(target.location, item.name, item.value);
    }
    return target;
}

Target unknownTarget(std::wstring_view missing)
{
    // The kind stays at its default, unknown, and open puts the location into its message as the
    // name of the driver.
    Target target;
    target.location = missing;
    return target;
}

Target adoTarget(const Settings& settings, const std::wstring& reportFolder)
{
    const std::wstring provider = settings.find({L"Provider"});
    if (mentions(provider, L"SQLite"))
        return sqliteTarget(settings, reportFolder);
    // MSDASQL is the provider that passes ADO calls on to ODBC, so its connections can go to the
    // ODBC driver directly. Part of the name is enough, which also admits "MSDASQL.1". Any other
    // provider ends as an unknown target.
    if (!provider.empty() && !mentions(provider, L"MSDASQL"))
        return unknownTarget(provider);
    // A provider that is not empty can only be MSDASQL here.
    if (!provider.empty() || !settings.find({L"DSN", L"FILEDSN", L"Driver"}).empty())
        return odbcTarget(settings);

    // Nothing names the driver, so the form of the name decides. "data\sales.db" is a file because
    // of its backslash; plain "Sales" is a file only if one of that name exists, and otherwise an
    // ODBC data source. A data file property settles it at once.
    Target file = sqliteTarget(settings, reportFolder);
    const bool isFile = !settings.find({QEPropertyName::dataFile}).empty() ||
                        file.serverName.find_first_of(L"\\/") != std::wstring::npos || fileExists(file.location);
    return isFile ? file : odbcTarget(settings);
}

/// Older reports hand a cube's connection text over as they keep it, scrambled behind a "z"
/// (support/strings/LogonText.h); the engine's own texts begin with their scheme, "olap:".
std::wstring plainCubeText(const std::wstring& text)
{
    constexpr wchar_t scrambledMark = L'z';
    // The first letter alone proves too little: "z:\cubes" begins with the mark as well, but its
    // "u" lies beyond "o", so it stays as it is. So does a lone "z".
    const bool scrambled = text.size() > 1 && text.front() == scrambledMark &&
                           std::ranges::all_of(text.substr(1), [](wchar_t c) { return c >= L'0' && c <= L'o'; });
    return scrambled ? decodeLogonText(text) : text;
}

/// The cube that a connection text names, as its connection's caption: the report's form puts it after a "#" at its
/// end, the engine's own in its CUBE property. Empty when neither does; the driver's own reading is the one that
/// counts.
std::wstring cubeCaptionOf(std::wstring_view text)
{
    const std::size_t mark = text.rfind(L'#');
    // A quotation mark after the last "#" means that the "#" stands inside a quoted value and
    // marks no caption; the CUBE property is then tried.
    if (mark != std::wstring_view::npos && text.find(L'"', mark) == std::wstring_view::npos)
        return std::wstring(text.substr(mark + 1));
    // The caption only fills serverName, so a text that cannot be parsed must not stop resolve.
    try {
        for (const auto& item : parseConnectionText(text)) {
            if (sameName(item.name, L"CUBE"))
                return item.value;
        }
    } catch (const EngineError&) {
        // A text that the engine cannot read either, as its connect will say.
    }
    return {};
}

/// A cube's connection text is the engine's, whose items are not the query engine's: it is taken whole.
Target olapTarget(const ConnectionItems& properties)
{
    // Without this property the location is empty, and open refuses it.
    const auto* text = findNamed(properties, QEPropertyName::connectionString, &ConnectionItem::name);
    Target target{.kind = Target::Kind::olap, .location = text ? plainCubeText(text->value) : std::wstring()};
    target.serverName = cubeCaptionOf(target.location);
    return target;
}

} // namespace

std::wstring driverModuleOf(std::wstring_view driver, const ConnectionItems& properties)
{
    constexpr std::pair<std::wstring_view, std::wstring_view> modules[] = {
        {L"sqlite", QEDriver::sqlite}, {L"odbc", QEDriver::odbc}, {L"ado", QEDriver::ado}, {L"olap", QEDriver::olap}};
    for (const auto& [kind, module] : modules) {
        // Either name is accepted in any case, but the table's own spelling is returned, because
        // resolve compares it exactly.
        if (isOneOf(driver, {kind, module}))
            return std::wstring(module);
    }
    // A name outside the table goes back unchanged, so that the later error can show it.
    if (!driver.empty() || properties.empty())
        return std::wstring(driver);

    // Tests whether the property is present; one with an empty value counts too.
    const auto has = [&](std::wstring_view name) { return findNamed(properties, name, &ConnectionItem::name); };
    if (has(L"Provider") || has(L"Data Source"))
        return QEDriver::ado;
    return has(QEPropertyName::dataFile) ? QEDriver::sqlite : QEDriver::odbc;
}

Target Target::resolve(std::wstring_view driver, const ConnectionItems& properties, const std::wstring& reportFolder)
{
    const std::wstring module = driverModuleOf(driver, properties);
    if (module == QEDriver::olap)
        return olapTarget(properties);
    const Settings settings(properties);
    if (module == QEDriver::sqlite)
        return sqliteTarget(settings, reportFolder);
    if (module == QEDriver::odbc)
        return odbcTarget(settings);
    if (module == QEDriver::ado)
        return adoTarget(settings, reportFolder);

    // The server name is filled in even here, although this target can never be opened.
    Target target = unknownTarget(module);
    target.serverName = settings.find({QEPropertyName::serverName, QEPropertyName::dataFile});
    return target;
}

bool Target::mayUseLogonOf(const Target& other, bool matchLogon) const
{
    // Compares just the values, in their order, so the names under which the secrets were given
    // make no difference.
    const bool sameSecrets =
        std::ranges::equal(secrets, other.secrets, {}, &ConnectionItem::value, &ConnectionItem::value);
    // The test works in one direction. With matchLogon false, a target without a user may use the
    // logon of one with user "ann", but not the reverse. With matchLogon true, user and secrets
    // must both be equal. Unknown kinds never match, not even each other.
    return kind != Kind::unknown && kind == other.kind && sameName(location, other.location) &&
           (user == other.user || (user.empty() && !matchLogon)) && (sameSecrets || (secrets.empty() && !matchLogon));
}

std::shared_ptr<Database> Target::open() const
{
    if (kind == Kind::unknown)
        throw EngineError{QEResult::driverNotLoaded, L"The database driver " + inQuotes(location) + L" is not loaded."};
    if (location.empty())
        throw EngineError{QEResult::dataNotAccessible, L"The connection names no database."};
    if (kind == Kind::sqlite)
        return SqliteDatabase::openFile(location);
    if (kind == Kind::olap)
        return std::make_shared<OlapDatabase>(location);

    OdbcLogon logon{location, {}};
    appendOdbcItem(logon.connectionString, L"UID", user);
    // ";", "{", "}" and outer spaces already bring braces in appendOdbcItem; the last argument
    // adds further characters, so "p+q" becomes "PWD={p+q};".
    for (const auto& [name, value, isMarked] : secrets) {
        // Some drivers decode "%" and "+" in a password that has no braces.
        appendOdbcItem(logon.connectionString, name, value, value.find_first_of(L"%+=") != value.npos);
        logon.secrets.push_back(value);
    }
    return std::make_shared<OdbcDatabase>(std::move(logon));
}

} // namespace zentyr::qe
