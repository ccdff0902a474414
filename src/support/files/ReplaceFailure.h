// Why a file could not take the place of another. The system's rename may name a consequence ("Access denied.") or,
// where it falls back on copying, what the copy met last ("No more files."); an open of the target says whether another
// process holds it, which is the cause a user can act on.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Records and gives the status of the failure, naming the target. `error` is the rename's Windows error.
Status reportReplaceFailure(const std::wstring& target, DWORD error);

} // namespace zentyr
