// The identity of one server connection of an older report: its server type, server name, database name and user id,
// and the password that only a caller gives. Tables of an older report that name the same server share one connection
// entry (LegacyLogonHolder), and this record is what decides that two of them name the same server.
//
// A text that was not given is absent, which differs from an empty one. A record remembers the thread that made it,
// and records of different threads never match.
//
//     LegacyLogonInfo first(L"ODBC - Sales", L" sales ", L"Orders", L"ann");
//     LegacyLogonInfo second(L"odbc - sales", L"Sales", L"orders", L"ANN");
//     first.matches(second, true, true);     // true: texts compare trimmed and in any letter case
//     first.update({}, {}, L"NULL", {});    // the database name becomes empty, but stays present
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

/// Whether two texts are equal once trimmed of white space at both ends, in any letter case.
bool legacyTextsEqual(std::wstring_view first, std::wstring_view second);

struct LegacyLogonInfo
{
    using Text = std::optional<std::wstring>;

    LegacyLogonInfo() = default;
    /// On the calling thread, without a password.
    LegacyLogonInfo(Text serverType, Text serverName, Text databaseName, Text userId);

    /// Takes the texts that are given, by the rules of each: an empty server type or server name replaces the stored
    /// one only in a placeholder record (both stored texts exactly "New"); an empty database name or user id never
    /// does, and "NULL" or "ZTWNull" in any letter case stores an empty one; any given password replaces the stored
    /// one, an empty one too.
    void update(const Text& newServerType, const Text& newServerName, const Text& newDatabaseName,
                const Text& newUserId, const Text& newPassword);

    /// Whether the other record names the same server: the same server type, thread and server name, and, when
    /// either switch is set, the same database name, then, with `includeUserId`, the same user id. Two absent texts
    /// are equal, an absent and a present one are not. The password never takes part.
    bool matches(const LegacyLogonInfo& other, bool includeUserId, bool includeDatabase) const;

    DWORD threadId = GetCurrentThreadId();
    Text serverType;
    Text serverName;
    Text databaseName;
    Text userId;
    Text password;
};

} // namespace zentyr
