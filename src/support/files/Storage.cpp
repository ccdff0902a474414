/*
 * Wraps the calls of structured storage so that callers get a file status in place of an HRESULT.
 * The results go through checkStorageResult, which looks a failure up in one table and records it.
 * Compound files that createCompoundFile makes also pass through a filter shared by the whole
 * process; opened, temporary and in-memory ones do not.
 */
#include "support/files/Storage.h"

#include "support/errors/ErrorChain.h"

namespace zentyr {

namespace {

// Built on first use, so it is ready even for a caller that runs while static objects are being
// initialised. No lock guards it, so it must be set while no other thread creates a compound file.
CompoundFileFilter& compoundFileFilter()
{
    static CompoundFileFilter filter;
    return filter;
}

// Matched by exact value, with several results sharing a status. Some drive errors come as wrapped
// Windows codes: ERROR_NOT_READY, 21, arrives as 0x80070015. A failure that is not listed, such as
// STG_E_WRITEFAULT, becomes the generic status.
constexpr struct
{
    HRESULT result;
    Status status;
} storageResults[] = {
    {S_OK, Status::ok},
    {STG_S_CONVERTED, Status::ok},
    {STG_E_FILENOTFOUND, FileError::fileNotFound},
    {STG_E_PATHNOTFOUND, FileError::badPath},
    {__HRESULT_FROM_WIN32(ERROR_INVALID_DRIVE), FileError::badPath},
    {__HRESULT_FROM_WIN32(ERROR_NOT_READY), FileError::badPath},
    {STG_E_TOOMANYOPENFILES, FileError::tooManyOpenFiles},
    {STG_E_ACCESSDENIED, FileError::accessDenied},
    {STG_E_DISKISWRITEPROTECTED, FileError::accessDenied},
    {STG_E_INUSE, FileError::accessDenied},
    {STG_E_INVALIDHANDLE, FileError::invalidFile},
    {STG_E_INVALIDPOINTER, FileError::invalidFile},
    {STG_E_INVALIDHEADER, FileError::invalidFile},
    {STG_E_INVALIDNAME, FileError::invalidFile},
    {STG_E_INSUFFICIENTMEMORY, Status::memoryFull},
    {STG_E_NOMOREFILES, FileError::noMoreFiles},
    {STG_E_SHAREVIOLATION, FileError::sharingViolation},
    {STG_E_SHAREREQUIRED, FileError::sharingViolation},
    {STG_E_LOCKVIOLATION, FileError::lockViolation},
    {STG_E_FILEALREADYEXISTS, FileError::alreadyExists},
    {STG_E_MEDIUMFULL, FileError::diskFull},
    {STG_E_UNIMPLEMENTEDFUNCTION, Status::notImplemented},
};

/// A compound file just made, behind the filter if there is one.
Status filtered(HRESULT created, ComPtr<IStorage>& storage)
{
    // A failed creation returns here, so the filter is called only for a file that was made.
    RETURN_IF_ERROR(checkStorageResult(created));
    // The filter takes over the reference, and what it returns replaces it, so it must return a
    // storage even for a file that it means to leave alone.
    if (const CompoundFileFilter& filter = compoundFileFilter())
        storage = filter(std::move(storage));
    return Status::ok;
}

} // namespace

Status storageErrorToStatus(HRESULT result)
{
    for (const auto& entry : storageResults) {
        if (entry.result == result)
            return entry.status;
    }
    return FileError::generic;
}

Status checkStorageResult(HRESULT result)
{
    // Success is tested before the table is asked, because the table would turn an unlisted
    // success such as S_FALSE into the generic failure.
    return SUCCEEDED(result) ? Status::ok : reportError(storageErrorToStatus(result));
}

Status openStream(IStorage& storage, const std::wstring& name, ComPtr<IStream>& stream, DWORD mode)
{
    // Structured storage requires STGM_SHARE_EXCLUSIVE for elements inside a storage, so a mode
    // passed here has to include it.
    return checkStorageResult(storage.OpenStream(name.c_str(), nullptr, mode, 0, stream.put()));
}

Status createStream(IStorage& storage, const std::wstring& name, ComPtr<IStream>& stream, DWORD mode)
{
    return checkStorageResult(storage.CreateStream(name.c_str(), mode, 0, 0, stream.put()));
}

Status openStorage(IStorage& parent, const std::wstring& name, ComPtr<IStorage>& storage, DWORD mode)
{
    return checkStorageResult(parent.OpenStorage(name.c_str(), nullptr, mode, nullptr, 0, storage.put()));
}

Status createStorage(IStorage& parent, const std::wstring& name, ComPtr<IStorage>& storage, DWORD mode)
{
    return checkStorageResult(parent.CreateStorage(name.c_str(), mode, 0, 0, storage.put()));
}

Status destroyElement(IStorage& storage, const std::wstring& name)
{
    return checkStorageResult(storage.DestroyElement(name.c_str()));
}

Status openCompoundFile(const std::wstring& path, ComPtr<IStorage>& storage, DWORD mode)
{
    return checkStorageResult(StgOpenStorage(path.c_str(), nullptr, mode, nullptr, 0, storage.put()));
}

Status createCompoundFile(const std::wstring& path, ComPtr<IStorage>& storage, DWORD mode)
{
    // The file is created while the arguments are evaluated, so `storage`, passed by reference, is
    // already filled when the body of filtered runs.
    return filtered(StgCreateDocfile(path.c_str(), mode, 0, storage.put()), storage);
}

Status createCompoundFile(ILockBytes& bytes, ComPtr<IStorage>& storage, DWORD mode)
{
    return filtered(StgCreateDocfileOnILockBytes(&bytes, mode, 0, storage.put()), storage);
}

void setCompoundFileFilter(CompoundFileFilter filter)
{
    compoundFileFilter() = std::move(filter);
}

Status createTemporaryStorage(ComPtr<IStorage>& storage)
{
    // Given no name, StgCreateDocfile makes up a unique one itself.
    return checkStorageResult(StgCreateDocfile(nullptr, StorageMode::create | STGM_DELETEONRELEASE, 0, storage.put()));
}

Status createMemoryStorage(ComPtr<IStorage>& storage)
{
    // Emptied first, because a failure to make the bytes returns before the storage is created and
    // would leave the caller's old one in place.
    storage.reset();
    ComPtr<ILockBytes> bytes;
    // TRUE hands the memory to the byte array, which frees it on its last release. The storage
    // keeps a reference of its own, so `bytes` can go when this returns.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put())))
        return reportError(Status::memoryFull);
    return checkStorageResult(StgCreateDocfileOnILockBytes(bytes.get(), StorageMode::create, 0, storage.put()));
}

} // namespace zentyr
