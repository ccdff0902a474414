// Process-wide choices about logging on: whether an open connection lends its logon only to a connection with the same
// user and password, and the folder in which the logon sheet starts browsing. Both live for the process and are read
// and written on the host's thread only.
#pragma once

#include <string>

namespace zentyr {

/// False at start; the application's SetMatchLogOnInfo sets it.
bool getMatchLogonInfo() noexcept;
void setMatchLogonInfo(bool matches) noexcept;

/// At first the "DataDirectory" of the database options; then the folder that the user last chose on a logon sheet.
const std::wstring& getLastBrowseFolder();
/// Keeps the drive and folder of `path`: a path that does not end in a separator loses its last component.
void setLastBrowseFolder(std::wstring_view path);
/// The next browse starts in the "DataDirectory" of the database options again.
void resetLastBrowseFolder();

} // namespace zentyr
