// How older reports name their database access, turned into what the query engine understands: the file names of the
// old layer's driver modules and its server type texts become driver kinds, and an old connection's logon becomes a
// connection text with its properties. Passwords and names are quoted as connection texts require, so that what they
// hold is only data.
//
//     LegacyLogonHolder holder;
//     holder.setLogonTexts(L"ODBC - Sales", L"Sales", L"", L"ann");
//     holder.getDriverKind();                        // "odbc"
#pragma once

#include "database/connections/LegacyLogonInfo.h"
#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

/// A driver kind ("odbc", "oracle" ...) or a "ztdb_" module name for an old module's file name; empty for a name that
/// starts with neither "p2" nor "pd", and for the modules that no driver replaces.
std::wstring mapLegacyDllName(std::wstring_view name);

/// The driver kind for a server type that the old layer showed to users; a text that it does not know comes back.
std::wstring mapServerType(std::wstring_view text);

/// Whether the ODBC driver behind the data source asks for its logon itself, as the setting "NameOfDllHasPrompt" of
/// the "DBDriverOptions" names some.
bool driverHasOwnPrompt(std::wstring_view dataSource);

/// The connection text of an old connection.
struct LegacyConnectInfo
{
    /// 0 when made from a text.
    std::uint32_t kind = 0;
    std::wstring text;
    /// Two connections with equal logons are one only when their texts are equal too.
    bool matchesByText = false;
    /// Without it the text is left out of the engine's connection text.
    bool usesText = true;
};

/// One logon property of the engine's connection, with its description for the user.
struct LegacyConnectionProperty
{
    std::wstring name;
    std::wstring description;
    std::wstring value;
};

class LegacyLogonHolder
{
public:
    /// A record of this thread, without a password.
    void setLogonTexts(std::wstring_view serverType, std::wstring_view serverName, std::wstring_view databaseName,
                       std::wstring_view userId);
    void setPassword(std::wstring_view password);
    void setConnectInfo(std::wstring_view text, bool isUnicode);
    /// Null keeps none.
    void copyConnectInfo(const LegacyConnectInfo* info);

    const LegacyLogonInfo* getLogonInfo() const { return m_logonInfo.get(); }
    const LegacyConnectInfo* getConnectInfo() const { return m_connectInfo.get(); }
    /// Takes the record over; null keeps none.
    void setLogonInfo(std::unique_ptr<LegacyLogonInfo> logon) { m_logonInfo = std::move(logon); }
    std::wstring getServerType() const { return textOf(&LegacyLogonInfo::serverType); }
    std::wstring getServerName() const { return textOf(&LegacyLogonInfo::serverName); }

    /// The file name of the old driver module of the connection's first table; empty when not known.
    std::wstring moduleName;
    /// What the database definition opened from this holder.
    ComPtr<IQEConnection> connection;

    /// The server type's kind, or, when the server type is not one the old layer showed, the module's.
    std::wstring getDriverKind() const;
    /// Whether the kind is that of an SQL database rather than of files or cubes.
    bool isSqlDatabaseKind() const;
    /// The engine's connection text, with a property for each logon value. Empty without a connection text.
    std::wstring buildPreQEConnectionInfo(std::vector<LegacyConnectionProperty>& properties) const;

private:
    /// The text, or an empty one when the record or the text is absent.
    std::wstring textOf(LegacyLogonInfo::Text LegacyLogonInfo::* text) const
    {
        return m_logonInfo ? ((*m_logonInfo).*text).value_or(std::wstring()) : std::wstring();
    }

    std::unique_ptr<LegacyLogonInfo> m_logonInfo;
    std::unique_ptr<LegacyConnectInfo> m_connectInfo;
    bool m_isConnectInfoUnicode = false;
};

} // namespace zentyr
