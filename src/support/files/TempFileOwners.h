// The names of the files that the process makes for itself carry its key, and the process holds a lock file of that key
// in the temporary folder for as long as it lives; the system deletes the lock when the process ends, however it ends.
// A process that starts sweeps the temporary folder of the files whose owner has gone, which a killed export or save
// leaves behind and nothing else would remove:
//
//     ~exp{1B4E28BA-2FA1-E1D2-883F-0016D3CCA427}.tmp   a file of the process whose key is {1B4E28BA-2FA1-E1D2-883F-
//     ~ztl{1B4E28BA-2FA1-E1D2-883F-000000000000}.tmp   the lock of that process
//
// The first digit of the third group, E, marks a name that carries a key. A file whose name carries none (where the
// lock could not be made, or one made by another program) is never swept, nor is a file that is open.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// A braced GUID text for the name of a new file: the process's key and then a part of the file's own. A plain new
/// GUID where the process has no lock; empty if not even that can be made.
std::wstring ownedFileGuid();

/// Deletes from the folder (the temporary folder when empty) the files whose names carry the key of a process that no
/// longer lives, such as those that a killed save leaves beside its report. The locks are looked for in `lockFolder`
/// (the temporary folder when empty), where every process makes its own. Gives how many files went.
std::size_t sweepAbandonedTempFiles(std::wstring_view folder = {}, std::wstring_view lockFolder = {});

} // namespace zentyr
