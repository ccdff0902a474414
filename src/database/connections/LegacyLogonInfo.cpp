#include "database/connections/LegacyLogonInfo.h"

#include "support/strings/Strings.h"

namespace zentyr {
namespace {

/// What an older report wrote for a database name or user id that it had none of.
constexpr std::wstring_view nullMarkers[] = {L"NULL", L"ZTWNull"};
/// The server type and server name of an entry made before its logon was known.
constexpr std::wstring_view placeholderText = L"New";

bool textsEqual(const LegacyLogonInfo::Text& first, const LegacyLogonInfo::Text& second)
{
    if (!first || !second)
        return !first && !second;
    return legacyTextsEqual(*first, *second);
}

/// Server type and server name: an empty text replaces the stored one only in a placeholder.
void updateServerText(LegacyLogonInfo::Text& stored, const LegacyLogonInfo::Text& given, bool isPlaceholder)
{
    if (given && (!given->empty() || isPlaceholder))
        stored = *given;
}

/// Database name and user id: an empty text never replaces the stored one, and a null marker stores an empty text.
void updateNamedText(LegacyLogonInfo::Text& stored, const LegacyLogonInfo::Text& given)
{
    if (!given || given->empty())
        return;
    stored = *given;
    for (const std::wstring_view marker : nullMarkers) {
        if (equalsNoCase(*given, marker))
            stored->clear();
    }
}

} // namespace

bool legacyTextsEqual(std::wstring_view first, std::wstring_view second)
{
    return compareStringsEx(NORM_IGNORECASE, trim(first), trim(second)) == CSTR_EQUAL;
}

LegacyLogonInfo::LegacyLogonInfo(Text serverType, Text serverName, Text databaseName, Text userId)
    : serverType(std::move(serverType)),
      serverName(std::move(serverName)),
      databaseName(std::move(databaseName)),
      userId(std::move(userId))
{}

void LegacyLogonInfo::update(const Text& newServerType, const Text& newServerName, const Text& newDatabaseName,
                             const Text& newUserId, const Text& newPassword)
{
    const bool isPlaceholder = serverType == placeholderText && serverName == placeholderText;
    updateServerText(serverType, newServerType, isPlaceholder);
    updateServerText(serverName, newServerName, isPlaceholder);
    updateNamedText(databaseName, newDatabaseName);
    updateNamedText(userId, newUserId);
    if (newPassword)
        password = *newPassword;
}

bool LegacyLogonInfo::matches(const LegacyLogonInfo& other, bool includeUserId, bool includeDatabase) const
{
    if (!textsEqual(serverType, other.serverType) || threadId != other.threadId ||
        !textsEqual(serverName, other.serverName))
        return false;
    if (!includeUserId && !includeDatabase)
        return true;
    if (!textsEqual(databaseName, other.databaseName))
        return false;
    return !includeUserId || textsEqual(userId, other.userId);
}

} // namespace zentyr
