/*
 * Opens the target for writing to learn whether another process holds it, and if so reports that
 * sharing or lock violation in place of the rename's own error.
 */
#include "support/files/ReplaceFailure.h"

#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFile.h"

namespace zentyr {

Status reportReplaceFailure(const std::wstring& target, DWORD error)
{
    // OPEN_EXISTING neither creates nor empties the target, so the probe leaves its contents
    // alone.
    const KernelHandle probe(CreateFileW(target.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) {
        if (const DWORD held = GetLastError(); held == ERROR_SHARING_VIOLATION || held == ERROR_LOCK_VIOLATION)
            error = held;
    }
    return reportError(systemErrorToStatus(error), target);
}

} // namespace zentyr
