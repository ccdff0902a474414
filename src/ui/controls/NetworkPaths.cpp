/*
 * Turns a drive path into a UNC path by asking first for the drive's network connection and then
 * for a share of this computer that holds the path. toUncPath cuts off the file name and hands the
 * folder to driveToUnc, which falls back to localShareUncPath when the drive has no connection.
 * The questions go through one table of function pointers kept for the process, so installing
 * another table changes what later calls see.
 */
#include "ui/controls/NetworkPaths.h"

#include "framework/Handles.h"

#include <windows.h>

#include <lm.h>

#include <cwctype>

namespace zentyr::ui {

namespace {

constexpr DWORD shareListBytes = 16384;
constexpr DWORD shareInformationLevel = 2;

std::optional<std::wstring> systemDriveConnection(const std::wstring& drive)
{
    using GetConnection = DWORD(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);
    const ModuleHandle library(LoadLibraryW(L"MPR.DLL"));
    const auto getConnection = library ? findExport<GetConnection>(library.get(), "WNetGetConnectionW") : nullptr;
    if (!getConnection)
        return std::nullopt;
    std::wstring remote(MAX_PATH, L'\0');
    DWORD length = MAX_PATH;
    // Any status but NO_ERROR counts as no connection, and driveToUnc then treats the drive as
    // local.
    if (getConnection(drive.c_str(), remote.data(), &length) != NO_ERROR)
        return std::nullopt;
    // The string still has MAX_PATH characters here; cutting it at the terminator keeps nulls out
    // of the paths built from it.
    remote.resize(std::wcslen(remote.c_str()));
    return remote;
}

std::vector<LocalShare> systemLocalShares()
{
    using ShareEnum = DWORD(WINAPI*)(LPWSTR, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD, LPDWORD);
    using BufferFree = DWORD(WINAPI*)(LPVOID);
    std::vector<LocalShare> shares;
    const ModuleHandle library(LoadLibraryW(L"netapi32.dll"));
    const auto enumerate = library ? findExport<ShareEnum>(library.get(), "NetShareEnum") : nullptr;
    const auto release = library ? findExport<BufferFree>(library.get(), "NetApiBufferFree") : nullptr;
    if (!enumerate || !release)
        return shares;
    BYTE* buffer = nullptr;
    DWORD read = 0, total = 0;
    const DWORD status = enumerate(nullptr, shareInformationLevel, &buffer, shareListBytes, &read, &total, nullptr);
    // ERROR_MORE_DATA still delivers the entries that fitted, so they are used; other failures
    // leave the list empty.
    if ((status == NERR_Success || status == ERROR_MORE_DATA) && buffer) {
        const auto* entries = reinterpret_cast<const SHARE_INFO_2*>(buffer);
        // The entries' texts lie in the system's buffer, so they are copied into strings before it
        // is released.
        for (DWORD index = 0; index < read; ++index)
            shares.push_back({entries[index].shi2_netname ? entries[index].shi2_netname : L"",
                              entries[index].shi2_path ? entries[index].shi2_path : L""});
    }
    if (buffer)
        release(buffer);
    return shares;
}

std::wstring systemComputerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1]{};
    // The length counts the terminator going in but not coming out, where it is the exact length
    // of the name.
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &length) ? std::wstring(name, length) : std::wstring();
}

NetworkLookups& installed()
{
    // Filled on first use and returned by reference, so that installNetworkLookups can swap the
    // content in place.
    static NetworkLookups lookups = systemNetworkLookups();
    return lookups;
}

bool startsWithDrive(const std::wstring& path)
{
    // iswalpha may accept letters beyond ASCII, which are no drive letters; the test against 0x80
    // shuts them out.
    return path.size() >= 3 && std::iswalpha(path[0]) && path[0] < 0x80 && path[1] == L':' && path[2] == L'\\';
}

bool startsWithIgnoringCase(const std::wstring& text, const std::wstring& start)
{
    return text.size() >= start.size() &&
           CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), static_cast<int>(start.size()),
                          start.c_str(), static_cast<int>(start.size())) == CSTR_EQUAL;
}

} // namespace

NetworkLookups systemNetworkLookups()
{
    return {&systemDriveConnection, &systemLocalShares, &systemComputerName};
}

NetworkLookups installNetworkLookups(const NetworkLookups& lookups)
{
    return std::exchange(installed(), lookups);
}

bool isUncPath(std::wstring_view path)
{
    return path.starts_with(L"\\\\");
}

std::optional<std::wstring> driveToUnc(const std::wstring& path, bool& isLocal, bool resolveLocal)
{
    isLocal = false;
    if (!startsWithDrive(path))
        return std::nullopt;
    // Only "N:" is replaced: with N: on \\server\share, "N:\Sales\" becomes \\server\share
    // followed by "\Sales\".
    if (const auto remote = installed().driveConnection(path.substr(0, 2)))
        return *remote + path.substr(2);
    isLocal = true;
    if (!resolveLocal)
        return std::nullopt;
    return localShareUncPath(path);
}

std::wstring localShareUncPath(const std::wstring& path)
{
    const std::wstring computer = installed().computerName();
    if (computer.empty())
        return path;
    for (const LocalShare& share : installed().localShares()) {
        // An empty share path would count as the start of any path, so such entries are skipped.
        if (share.path.empty() || share.name.ends_with(L'$') || !startsWithIgnoringCase(path, share.path))
            continue;
        const std::wstring rest = path.substr(share.path.size());
        const bool endsInSeparator = share.path.ends_with(L'\\');
        // "C:\\Sh" is no share of "C:\\Shared\\...": the share's path must end at a folder of the path.
        if (!endsInSeparator && !rest.empty() && !rest.starts_with(L'\\'))
            continue;
        // A share "data" of "C:\" loses its backslash with the prefix, so it is put back:
        // "C:\Sales\" gives \\PC\data\Sales\. For "C:\Shared" the rest brings its own.
        return L"\\\\" + computer + L"\\" + share.name + (endsInSeparator ? L"\\" : L"") + rest;
    }
    return path;
}

std::wstring toUncPath(const std::wstring& path)
{
    if (path.empty() || isUncPath(path))
        return path;
    // The drive and folders are turned; the file's name and extension follow unchanged.
    const std::size_t nameStart = path.find_last_of(L'\\');
    if (!startsWithDrive(path) || nameStart == std::wstring::npos)
        return path;
    bool isLocal = false;
    // The folder keeps its final backslash, so the file name can be appended directly to the
    // result.
    const auto root = driveToUnc(path.substr(0, nameStart + 1), isLocal, true);
    if (!root)
        return path;
    return *root + path.substr(nameStart + 1);
}

} // namespace zentyr::ui
