// Structured storage with statuses: opening and creating compound files, storages and streams. A failure is recorded on
// the error chain, and leaves the out-argument empty.
#pragma once

#include "framework/ComPtr.h"
#include "support/Status.h"
#include "support/files/FileMessages.h"

#include <functional>
#include <string>

namespace zentyr {

/// The usual modes. Any other combination of the STGM flags serves too.
namespace StorageMode {

constexpr DWORD read = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD readWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD create = STGM_CREATE | readWrite;
constexpr DWORD createWriteOnly = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;

} // namespace StorageMode

/// The file status for a result of structured storage. Records nothing.
Status storageErrorToStatus(HRESULT result);

/// `ok` for any success; otherwise records and gives the failure's file status.
Status checkStorageResult(HRESULT result);

Status openStream(IStorage& storage, const std::wstring& name, ComPtr<IStream>& stream, DWORD mode = StorageMode::read);
Status createStream(IStorage& storage, const std::wstring& name, ComPtr<IStream>& stream,
                    DWORD mode = StorageMode::create);

Status openStorage(IStorage& parent, const std::wstring& name, ComPtr<IStorage>& storage,
                   DWORD mode = StorageMode::read);
Status createStorage(IStorage& parent, const std::wstring& name, ComPtr<IStorage>& storage,
                     DWORD mode = StorageMode::create);

/// Removes a stream or a storage.
Status destroyElement(IStorage& storage, const std::wstring& name);

Status openCompoundFile(const std::wstring& path, ComPtr<IStorage>& storage, DWORD mode = StorageMode::read);
Status createCompoundFile(const std::wstring& path, ComPtr<IStorage>& storage, DWORD mode = StorageMode::create);
/// A compound file in bytes of the caller's, such as a file that it has opened its own way.
Status createCompoundFile(ILockBytes& bytes, ComPtr<IStorage>& storage, DWORD mode = StorageMode::create);

/// Puts a storage of the caller's in front of every compound file that createCompoundFile makes from now on, such as
/// one that fails a chosen write; an empty filter, the default, gives the files themselves.
using CompoundFileFilter = std::function<ComPtr<IStorage>(ComPtr<IStorage> file)>;
void setCompoundFileFilter(CompoundFileFilter filter);

/// A compound file in the temporary folder that is deleted with its last reference.
Status createTemporaryStorage(ComPtr<IStorage>& storage);

/// A compound file in memory.
Status createMemoryStorage(ComPtr<IStorage>& storage);

} // namespace zentyr
