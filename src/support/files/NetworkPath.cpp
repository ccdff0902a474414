#include "support/files/NetworkPath.h"

#include "framework/Handles.h"

#include <winnetwk.h>

namespace zentyr {
namespace {

constexpr std::size_t driveLength = 2; // "C:"

/// Empty for a local drive. The router is loaded only here, since few reports ever need it.
std::wstring shareOfDrive(const std::wstring& drive)
{
    const ModuleHandle router(LoadLibraryExW(L"mpr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    const auto getConnection =
        router ? findExport<decltype(&WNetGetConnectionW)>(router.get(), "WNetGetConnectionW") : nullptr;
    wchar_t share[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    return getConnection && getConnection(drive.c_str(), share, &length) == NO_ERROR ? share : L"";
}

} // namespace

std::wstring toNetworkPath(std::wstring_view path)
{
    if (path.size() <= driveLength || path.substr(1, 2) != L":\\")
        return std::wstring(path);
    const std::wstring share = shareOfDrive(std::wstring(path.substr(0, driveLength)));
    return share.empty() ? std::wstring(path) : share + std::wstring(path.substr(driveLength));
}

} // namespace zentyr
