// Paths on mapped or shared drives turned into network (UNC) paths, which stay valid on other machines: the database
// dialogs store data-source locations this way.
//
//     toUncPath(L"N:\\Sales\\orders.mdb")      // "\\\\server\\share\\Sales\\orders.mdb" when N: is mapped
//     toUncPath(L"C:\\Shared\\orders.mdb")     // "\\\\THISPC\\shared\\orders.mdb" when C:\Shared is shared as "shared"
//
// The network is asked through the system's libraries, loaded by name when needed; a library that is missing leaves
// paths as they are. Tests give the answers of their own through `NetworkLookups`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

struct LocalShare
{
    std::wstring name;
    std::wstring path;
};

/// Where the answers about the network come from.
struct NetworkLookups
{
    /// The remote name of a drive ("N:"), or nothing when it is not connected.
    std::optional<std::wstring> (*driveConnection)(const std::wstring& drive);
    std::vector<LocalShare> (*localShares)();
    std::wstring (*computerName)();
};

/// The system's answers. Installing others gives those installed before.
NetworkLookups systemNetworkLookups();
NetworkLookups installNetworkLookups(const NetworkLookups& lookups);

bool isUncPath(std::wstring_view path);
/// A UNC or empty path is returned as it is; so is one whose drive cannot be turned into a network root.
std::wstring toUncPath(const std::wstring& path);
/// For a path that starts with a drive ("N:\..."): the network root of the drive followed by the rest of the path;
/// `isLocal` is set for a drive without a connection, whose path is then its local share's (with `resolveLocal`) or
/// itself. Nothing for a path without a drive or a connected drive that the network does not name.
std::optional<std::wstring> driveToUnc(const std::wstring& path, bool& isLocal, bool resolveLocal);
/// Two backslashes, the computer's name, the share's name and the rest of the path, for the first share of this
/// computer whose path begins the path (ignoring case; hidden shares, ending in "$", are passed over); otherwise the
/// path itself.
std::wstring localShareUncPath(const std::wstring& path);

} // namespace zentyr::ui
