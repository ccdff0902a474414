// CSFileAttributeSnapshot carries a file's hidden and system attributes and its access-control list over to the file
// that replaces it: capture the path, replace the file, apply to the path. Where the platform has no file security,
// that half does nothing.
#pragma once

#include "support/Status.h"
#include "support/files/FileMessages.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zentyr {

class CSFileAttributeSnapshot
{
public:
    Status capture(const std::wstring& path);

    /// Applies what was captured, which may be nothing.
    Status apply(const std::wstring& path) const;

    Status captureAttributes(const std::wstring& path);
    Status captureSecurity(const std::wstring& path);
    Status applyAttributes(const std::wstring& path) const;
    Status applySecurity(const std::wstring& path) const;

private:
    DWORD m_attributes = INVALID_FILE_ATTRIBUTES;
    std::vector<std::byte> m_securityDescriptor;
};

} // namespace zentyr
