// The connection texts and table locations that the automation interface makes from the values that a host gives
// when it adds a table: a server's logon, or a data file. Every value is quoted as connection texts require, so that a
// ";" or "=" in a name or a password is only data.
//
//     buildLogonConnectText({.serverName = L"Sales", .userId = L"ann", .password = L"a;b"}, L"Orders", 0, nullptr,
//                           L"", text, location);    // text: PreQEServerName=Sales;UserId=ann;Password="a;b";
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "database/location/QETableLocation.h"

namespace zentyr {

struct LogonValues
{
    std::wstring_view serverType;
    std::wstring_view serverName;
    std::wstring_view databaseName;
    std::wstring_view userId;
    std::wstring_view password;
};

/// The automation interface's table type of a stored procedure.
inline constexpr std::int16_t storedProcedureTableType = 2;

/// `connectInfo` is the host's own connection text, which comes first as it is. A data object makes a command.
void buildLogonConnectText(const LogonValues& logon, std::wstring_view location, std::int16_t tableType,
                           IUnknown* dataObject, std::wstring_view connectInfo, std::wstring& text,
                           QETableLocation& tableLocation);

/// The table is named by `subLocation`, or else by a `location` that is a plain name rather than a file's path.
void buildDataFileConnectText(std::wstring_view location, std::wstring_view subLocation, std::wstring& text,
                              QETableLocation& tableLocation);

/// The three clauses of the query that a data-explorer dialog edits, in the form of the definition's query options.
struct QueryOptionGroups
{
    std::array<EditedClause, QueryOptions::clauseCount> groups{};

    /// Any clause edited or holding a text.
    bool isSet() const;
};

} // namespace zentyr
