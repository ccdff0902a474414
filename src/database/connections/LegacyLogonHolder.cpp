#include "database/connections/LegacyLogonHolder.h"

#include "database/DatabaseMessages.h"
#include "framework/ResourceStrings.h"
#include "support/options/OptionSection.h"
#include "support/strings/LogonText.h"
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"
#include "support/system/SettingsKey.h"

#include <algorithm>

namespace zentyr {
namespace {

struct NameMapping
{
    std::wstring_view prefix;
    std::wstring_view result;
};

/// Tried in order: a longer prefix stands before a shorter one that it begins with.
constexpr NameMapping legacyModules[] = {
    {L"p2sodbc", L"odbc"},
    {L"pdsodbc", L"odbc"},
    {L"p2ssql", L"odbc"},
    {L"pdssql", L"odbc"},
    {L"p2sora7", L"oracle"},
    {L"pdsora7", L"oracle"},
    {L"p2smon", L"ado"},
    {L"pdsmon", L"ado"},
    {L"p2soledb", L"ado"},
    {L"pdsoledb", L"ado"},
    {L"p2sfs", L"filesystem"},
    {L"pdsfs", L"filesystem"},
    {L"p2irdao", L"dao"},
    {L"pdirdao", L"dao"},
    {L"p2bdao", L"dao"},
    {L"pdbdao", L"dao"},
    {L"p2solap", L"olap"},
    {L"pdsolap", L"olap"},
    {L"pdstrav", L"olap"},
    {L"p2sevt", L""},
    {L"pdsevt", L""},
    {L"p2sexsr", L""},
    {L"pdsexsr", L""},
    {L"p2srfcfa", L"infoset"},
    {L"pdsrfcfa", L"infoset"},
    {L"p2srfc", L"opensql"},
    {L"pdsrfc", L"opensql"},
    {L"p2sbwquery", L"bwquery"},
    {L"pdsbwquery", L"bwquery"},
    {L"p2sbaan", L"baan"},
    {L"pdsbaan", L"baan"},
    {L"p2sbnirt", L"bnibr"},
    {L"pdsbnirt", L"bnibr"},
    {L"p2ssiebel", L"siebel"},
    {L"pdssiebel", L"siebel"},
    {L"p2smscrm", L"mscrm"},
    {L"pdsmscrm", L"mscrm"},
    {L"p2spsqry", L"psqry"},
    {L"pdspsqry", L"psqry"},
};

/// `p2` and `pd` names go through the module table first.
constexpr NameMapping serverTypes[] = {
    {L"ODBC - ", L"odbc"},
    {L"FDSN - ", L"odbc"},
    {L"Active Data (ADO)", L"ado"},
    {L"Active Data (DAO)", L"dao"},
    {L"Active Data (RDO)", L"odbc"},
    {L"Active Data (Field Definitions Only)", L"fielddef"},
    {L"COM Data", L"com"},
    {L"OLE DB for OLAP", L"OLAP"},
    {L"OLE DB", L"ado"},
    {L"OLEDB - ", L"ado"},
    {L"File System Data", L"filesystem"},
    {L"PDBDAO", L"dao"},
    {L"Microsoft SQL Server", L"odbc"},
    {L"NT Archived Event Log", L"p2sevta"},
    {L"NT Current Event Log", L"p2sevtc"},
    {L"Mailbox Admin", L"p2sexsrm"},
    {L"Public Folder Admin", L"p2sexsrp"},
};

constexpr std::wstring_view sqlKinds[] = {L"ztdb_p2sodbc", L"ztdb_p2sora",  L"ztdb_p2ssyb",
                                          L"ztdb_p2sdb2",  L"ztdb_p2sifmx", L"ztdb_p2ssql"};
constexpr std::wstring_view otherKinds[] = {L"File", L"OLAP", L"ztdb_p2b", L"ztdb_p2s"};

bool beginsWith(std::wstring_view text, std::wstring_view prefix)
{
    return startsWith(text, prefix, Case::ignore);
}

bool beginsWithAny(std::wstring_view text, std::span<const std::wstring_view> prefixes)
{
    return std::ranges::any_of(prefixes, [text](std::wstring_view prefix) { return beginsWith(text, prefix); });
}

/// A cube's connection text is kept masked; the database goes after "#".
std::wstring withCubeDatabase(std::wstring_view masked, std::wstring_view database)
{
    std::wstring text = toWide(decodeLogonTextAnsi(masked));
    if (!database.empty() && text.find(L'#') == std::wstring::npos)
        text.append(L"#").append(database);
    return encodeLogonText(text);
}

} // namespace

std::wstring mapLegacyDllName(std::wstring_view name)
{
    if (!beginsWith(name, L"p2") && !beginsWith(name, L"pd"))
        return {};
    for (const NameMapping& mapping : legacyModules) {
        if (beginsWith(name, mapping.prefix))
            return std::wstring(mapping.result);
    }
    std::wstring module(name);
    if (beginsWith(module, L"pd"))
        module.replace(0, 2, L"p2");
    if (beginsWith(module, L"p2ir"))
        module.replace(0, 4, L"p2b");
    return L"ztdb_" + module;
}

std::wstring mapServerType(std::wstring_view text)
{
    if (beginsWith(text, L"p2") || beginsWith(text, L"pd"))
        return mapLegacyDllName(text);
    for (const NameMapping& mapping : serverTypes) {
        if (beginsWith(text, mapping.prefix))
            return std::wstring(mapping.result);
    }
    return std::wstring(text);
}

bool driverHasOwnPrompt(std::wstring_view dataSource)
{
    // A name with a separator would lead to another key than the data source's.
    if (dataSource.empty() || dataSource.find(L'\\') != std::wstring_view::npos)
        return false;
    constexpr std::size_t longestDriverPath = 260;
    const SettingsKey key =
        SettingsKey::open(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\" + std::wstring(dataSource));
    const std::optional<RegistryValue> driver = key.readValue(L"Driver");
    if (!driver)
        return false;
    std::wstring path = driver->asText();
    if (path.size() >= longestDriverPath)
        return false;
    const std::wstring file = toUpper(splitPath(path).name);
    if (file.empty())
        return false;
    if (loadString(DatabaseText::driversWithOwnPrompt).find(file) != std::wstring::npos)
        return true;
    const std::optional<std::wstring> named =
        OptionSection(L"DBDriverOptions").readText(loadString(DatabaseText::driversWithOwnPromptValue));
    return named && named->size() < longestDriverPath && toUpper(*named).find(file) != std::wstring::npos;
}

void LegacyLogonHolder::setLogonTexts(std::wstring_view serverType, std::wstring_view serverName,
                                      std::wstring_view databaseName, std::wstring_view userId)
{
    m_logonInfo = std::make_unique<LegacyLogonInfo>(std::wstring(serverType), std::wstring(serverName),
                                                    std::wstring(databaseName), std::wstring(userId));
}

void LegacyLogonHolder::setPassword(std::wstring_view password)
{
    if (m_logonInfo)
        m_logonInfo->password = password;
}

void LegacyLogonHolder::setConnectInfo(std::wstring_view text, bool isUnicode)
{
    m_connectInfo = std::make_unique<LegacyConnectInfo>(LegacyConnectInfo{.text = std::wstring(text)});
    m_isConnectInfoUnicode = isUnicode;
}

void LegacyLogonHolder::copyConnectInfo(const LegacyConnectInfo* info)
{
    if (info == m_connectInfo.get())
        return;
    m_connectInfo = info ? std::make_unique<LegacyConnectInfo>(*info) : nullptr;
}

std::wstring LegacyLogonHolder::getDriverKind() const
{
    if (!m_logonInfo)
        return {};
    const std::wstring serverType = getServerType();
    std::wstring kind = mapServerType(serverType);
    if (kind == serverType && !moduleName.empty())
        return mapLegacyDllName(moduleName);
    return kind;
}

bool LegacyLogonHolder::isSqlDatabaseKind() const
{
    const std::wstring kind = getDriverKind();
    return beginsWithAny(kind, sqlKinds) || !beginsWithAny(kind, otherKinds);
}

std::wstring LegacyLogonHolder::buildPreQEConnectionInfo(std::vector<LegacyConnectionProperty>& properties) const
{
    if (!m_logonInfo)
        return {};
    std::wstring type = getServerType();
    const std::wstring server = getServerName();
    const std::wstring database = textOf(&LegacyLogonInfo::databaseName);
    const std::wstring lowerModule = toLower(moduleName);
    const bool isCube =
        lowerModule.find(L"olap.dll") != std::wstring::npos || lowerModule.find(L"trav.dll") != std::wstring::npos;

    // A masked text may hold ";" and "=", so it goes into the text as one quoted item.
    const auto maskedItem = [&](std::wstring_view masked) {
        std::wstring item;
        appendConnectionItem(item, L"PreQEConnectionString", withCubeDatabase(masked, database));
        return item;
    };
    std::wstring connection;
    if (m_connectInfo && !type.starts_with(L"FDSN - ")) {
        const bool takesText =
            type.starts_with(L"ODBC - ") || type.starts_with(L"OLE DB") || type.starts_with(L"Active Data") || isCube;
        if (takesText && m_connectInfo->usesText)
            connection = !m_isConnectInfoUnicode && isCube ? maskedItem(m_connectInfo->text) : m_connectInfo->text;
    } else if (!m_connectInfo && isCube) {
        connection = maskedItem(type);
        type.clear();
    }

    std::wstring rest;
    const auto add = [&](std::wstring_view name, StringId description, const std::wstring& value) {
        appendConnectionItem(rest, name, value);
        properties.push_back({std::wstring(name), loadString(description), value});
    };
    add(QEPropertyName::serverType, DatabaseText::serverTypeProperty, type);
    if (type == L"Active Data (ADO)" && server.find(L'=') != std::wstring::npos && connection.empty())
        connection = server;
    add(QEPropertyName::serverName, DatabaseText::serverNameProperty, server);
    if (!database.empty())
        add(QEPropertyName::databaseName, DatabaseText::databaseProperty, database);
    if (const std::wstring user = textOf(&LegacyLogonInfo::userId); !user.empty())
        add(QEPropertyName::userId, DatabaseText::userIdProperty, user);
    if (const std::wstring password = textOf(&LegacyLogonInfo::password); !password.empty())
        add(QEPropertyName::password, DatabaseText::passwordProperty, password);
    if (connection.empty())
        return {};
    if (connection.back() != L';')
        connection.push_back(L';');
    return connection + rest;
}

} // namespace zentyr
