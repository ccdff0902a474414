#include "framework/TypeLibrary.h"

#include "framework/ResourceStrings.h"

#include <mutex>

namespace zentyr {

HRESULT loadModuleTypeLibrary(ComPtr<ITypeLib>& library)
{
    static std::mutex mutex;
    static ComPtr<ITypeLib> cached;

    const std::scoped_lock lock(mutex);
    if (!cached)
        RETURN_IF_FAILED(LoadTypeLibEx(modulePath().c_str(), REGKIND_NONE, cached.put()));
    library = cached;
    return S_OK;
}

ComPtr<ITypeInfo> findTypeInfo(REFGUID id)
{
    ComPtr<ITypeLib> library;
    ComPtr<ITypeInfo> info;
    if (FAILED(loadModuleTypeLibrary(library)) || FAILED(library->GetTypeInfoOfGuid(id, info.put())))
        return nullptr;
    return info;
}

} // namespace zentyr
