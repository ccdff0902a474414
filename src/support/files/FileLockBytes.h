// FileLockBytes lets structured storage write a compound file through a file handle of its owner's, so that the owner
// chooses how the file is opened and what becomes of it (ReplacementFile makes a file that the system deletes unless
// it is finished). The handle's owner keeps it open while any storage made on this lives.
#pragma once

#include "framework/ComObject.h"

#include <string>

namespace zentyr {

class FileLockBytes final : public ComObject<ILockBytes>
{
public:
    /// `path` is only what Stat names.
    FileLockBytes(HANDLE file, std::wstring path) : m_file(file), m_path(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* bytes, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* bytes, ULONG count, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    /// The owner's sharing mode already keeps others out, so no region is locked.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* status, DWORD flags) override;

    /// Whether a write found the disk full. Structured storage passes that on as a mere write fault.
    bool hasFoundDiskFull() const { return m_hasFoundDiskFull; }

private:
    HANDLE m_file;
    std::wstring m_path;
    bool m_hasFoundDiskFull = false;
};

} // namespace zentyr
