// An empty compound file in memory, as a container hands one over to a report.
#pragma once

#include "framework/ComPtr.h"

#include <ole2.h>

namespace zentyr::test {

/// Null when none can be made.
inline ComPtr<IStorage> storageInMemory()
{
    ComPtr<ILockBytes> bytes;
    ComPtr<IStorage> storage;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put())) ||
        FAILED(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                            storage.put())))
        return nullptr;
    return storage;
}

} // namespace zentyr::test
