#include "database/connections/LogonSettings.h"

#include "support/options/DatabaseOptions.h"
#include "support/strings/PathText.h"

#include <optional>

namespace zentyr {
namespace {

bool matchLogonInfo = false;

std::optional<std::wstring>& lastBrowseFolder()
{
    [[clang::no_destroy]] static std::optional<std::wstring> folder;
    return folder;
}

} // namespace

bool getMatchLogonInfo() noexcept
{
    return matchLogonInfo;
}

void setMatchLogonInfo(bool matches) noexcept
{
    matchLogonInfo = matches;
}

const std::wstring& getLastBrowseFolder()
{
    std::optional<std::wstring>& folder = lastBrowseFolder();
    if (!folder)
        folder = getDatabaseOptions().dataDirectory;
    return *folder;
}

void resetLastBrowseFolder()
{
    lastBrowseFolder().reset();
}

void setLastBrowseFolder(std::wstring_view path)
{
    const PathPieces pieces = splitPath(path);
    lastBrowseFolder() = std::wstring(pieces.drive).append(pieces.directory);
}

} // namespace zentyr
