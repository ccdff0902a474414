// Paths that mean the same on other machines.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// A path on a drive that is connected to a share, in the form that names the share; any other path as it is.
std::wstring toNetworkPath(std::wstring_view path);

} // namespace zentyr
