/*
 * Serves structured storage's reads and writes from a Windows file handle that it neither opens
 * nor closes. ReadAt and WriteAt give their own offset with each call, so they do not depend on
 * the file pointer, which SetSize moves. Failures come back as storage errors; WriteAt and SetSize
 * also note a full disk in a flag, which the owner can ask for once storage has failed.
 */
#include "support/files/FileLockBytes.h"

#include <cstddef>
#include <cstring>

namespace zentyr {

namespace {

// Splits a 64-bit offset into the halves that ReadFile and WriteFile take: 0x100000010 becomes
// Offset 0x10 and OffsetHigh 1.
OVERLAPPED at(ULARGE_INTEGER offset)
{
    OVERLAPPED place{};
    place.Offset = offset.LowPart;
    place.OffsetHigh = offset.HighPart;
    return place;
}

HRESULT lastError()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

} // namespace

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER offset, void* bytes, ULONG count, ULONG* read)
{
    OVERLAPPED place = at(offset);
    DWORD done = 0;
    // Reading at or beyond the end gives fewer bytes, not an error.
    if (!ReadFile(m_file, bytes, count, &done, &place) && GetLastError() != ERROR_HANDLE_EOF)
        return STG_E_READFAULT;
    if (read)
        *read = done;
    return S_OK;
}

HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* bytes, ULONG count, ULONG* written)
{
    // A disk that fills up takes part of a write and then refuses the rest, which is the write that says why.
    ULONG total = 0;
    HRESULT result = S_OK;
    // Each turn writes what is left, behind what has gone: of 4096 bytes for offset 512, if 1000
    // go, the next turn writes 3096 at 1512. A count of zero succeeds without a write.
    while (total < count) {
        ULARGE_INTEGER position;
        position.QuadPart = offset.QuadPart + total;
        OVERLAPPED place = at(position);
        DWORD done = 0;
        if (!WriteFile(m_file, static_cast<const std::byte*>(bytes) + total, count - total, &done, &place)) {
            const DWORD error = GetLastError();
            m_hasFoundDiskFull = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
            result = m_hasFoundDiskFull ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
            break;
        }
        // A write that succeeds with no bytes would keep the loop going for ever.
        if (done == 0) {
            m_hasFoundDiskFull = true;
            result = STG_E_MEDIUMFULL;
            break;
        }
        total += done;
    }
    // Given on failure too, so that the caller learns how much went before the error.
    if (written)
        *written = total;
    return result;
}

HRESULT FileLockBytes::Flush()
{
    return FlushFileBuffers(m_file) ? S_OK : lastError();
}

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER size)
{
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size.QuadPart);
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer has to move first.
    if (!SetFilePointerEx(m_file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(m_file)) {
        m_hasFoundDiskFull = true;
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT FileLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT FileLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT FileLockBytes::Stat(STATSTG* status, DWORD flags)
{
    if (!status)
        return STG_E_INVALIDPOINTER;
    *status = {};
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size))
        return lastError();
    status->type = STGTY_LOCKBYTES;
    status->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
    status->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    // The caller frees the name with CoTaskMemFree, so it must come from CoTaskMemAlloc. The one
    // added is for the closing null: a path of 4 characters takes 10 bytes.
    if (!(flags & STATFLAG_NONAME)) {
        const std::size_t bytes = (m_path.size() + 1) * sizeof(wchar_t);
        status->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!status->pwcsName)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(status->pwcsName, m_path.c_str(), bytes);
    }
    return S_OK;
}

} // namespace zentyr
