#include "framework/ClassFactory.h"

#include <algorithm>

namespace zentyr {
namespace {

class ClassFactory final : public ComObject<IClassFactory>
{
public:
    explicit ClassFactory(CreateObjectFunction create) : m_create(create) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId, void** result) override
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return comBoundary([&] { return m_create(interfaceId, result); });
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            ModuleLock::acquire();
        else
            ModuleLock::release();
        return S_OK;
    }

private:
    CreateObjectFunction m_create;
};

} // namespace

HRESULT getClassObject(std::span<const CreatableClass> classes, REFCLSID classId, REFIID interfaceId, void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    const auto found = std::ranges::find_if(classes, [&](const auto& entry) { return entry.classId == classId; });
    if (found == classes.end())
        return CLASS_E_CLASSNOTAVAILABLE;
    return comBoundary([&] { return makeComObject<ClassFactory>(found->create)->QueryInterface(interfaceId, result); });
}

HRESULT canUnloadNow()
{
    return ModuleLock::count() == 0 ? S_OK : S_FALSE;
}

} // namespace zentyr
