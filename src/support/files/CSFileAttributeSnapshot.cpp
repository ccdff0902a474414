#include "support/files/CSFileAttributeSnapshot.h"

#include "support/errors/ErrorChain.h"

namespace zentyr {

namespace {

constexpr DWORD keptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

/// The status of a security call that has just failed.
Status securityFailure()
{
    const DWORD error = GetLastError();
    const bool hasNoSecurity = error == ERROR_SUCCESS || error == ERROR_CALL_NOT_IMPLEMENTED;
    return hasNoSecurity ? Status::ok : reportError(FileError::accessDenied);
}

} // namespace

Status CSFileAttributeSnapshot::capture(const std::wstring& path)
{
    m_securityDescriptor.clear();
    RETURN_IF_ERROR(captureAttributes(path));
    return captureSecurity(path);
}

Status CSFileAttributeSnapshot::apply(const std::wstring& path) const
{
    RETURN_IF_ERROR(applyAttributes(path));
    return applySecurity(path);
}

Status CSFileAttributeSnapshot::captureAttributes(const std::wstring& path)
{
    m_attributes = GetFileAttributesW(path.c_str());
    return m_attributes != INVALID_FILE_ATTRIBUTES ? Status::ok : reportError(FileError::fileNotFound);
}

Status CSFileAttributeSnapshot::captureSecurity(const std::wstring& path)
{
    m_securityDescriptor.clear();
    DWORD size = 0;
    if (!GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size)) {
        if (const DWORD error = GetLastError(); error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_SUCCESS)
            return securityFailure();
    }
    if (size == 0)
        return reportError(FileError::accessDenied);

    std::vector<std::byte> descriptor(size);
    if (!GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        return securityFailure();
    m_securityDescriptor = std::move(descriptor);
    return Status::ok;
}

Status CSFileAttributeSnapshot::applyAttributes(const std::wstring& path) const
{
    if (m_attributes == INVALID_FILE_ATTRIBUTES)
        return Status::ok;
    const DWORD current = GetFileAttributesW(path.c_str());
    if (current == INVALID_FILE_ATTRIBUTES)
        return reportError(FileError::fileNotFound);
    const DWORD merged = (current & ~keptAttributes) | (m_attributes & keptAttributes);
    return SetFileAttributesW(path.c_str(), merged) ? Status::ok : reportError(FileError::accessDenied);
}

Status CSFileAttributeSnapshot::applySecurity(const std::wstring& path) const
{
    if (m_securityDescriptor.empty())
        return Status::ok;
    // The call does not change the descriptor, though it is not declared const.
    auto* const descriptor = const_cast<std::byte*>(m_securityDescriptor.data());
    return SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor) ? Status::ok : securityFailure();
}

} // namespace zentyr
