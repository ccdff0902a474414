// The entry points of ztrepository.dll: the repository (interfaces/RepositorySession.h) and the classes of its format
// objects (interfaces/ExternalFormatObjects.h).
#include "companions/repository/FormatObjects.h"
#include "companions/repository/RepositorySession.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

using namespace zentyr;

extern "C" {

HRESULT STDAPICALLTYPE openRepositorySession(const wchar_t* path, IRepositorySession** session)
{
    if (!session)
        return E_POINTER;
    *session = nullptr;
    if (!path)
        return E_INVALIDARG;
    ComPtr<IRepositorySession> opened;
    const HRESULT result = repository::openSession(path, opened);
    *session = opened.detach();
    return result;
}

HRESULT STDAPICALLTYPE makeRepositoryIdDisplay(IRepositoryIdDisplay** display)
{
    if (!display)
        return E_POINTER;
    *display = nullptr;
    ComPtr<IRepositoryIdDisplay> made;
    const HRESULT result = repository::makeIdDisplay(made);
    *display = made.detach();
    return result;
}

} // extern "C"

// The format objects of the model are classes of their own.

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    return getClassObject(repository::formatClasses(), classId, interfaceId, result);
}

STDAPI DllCanUnloadNow()
{
    return canUnloadNow();
}

STDAPI DllRegisterServer()
{
    return comBoundary([] {
        const auto classes = repository::formatClasses();
        for (std::size_t index = 0; index < classes.size(); ++index) {
            if (!registerClsidKey(repository::formatClassNames()[index], classes[index].classId))
                return SELFREG_E_CLASS;
        }
        return S_OK;
    });
}

STDAPI DllUnregisterServer()
{
    return comBoundary([] {
        bool ok = true;
        for (const CreatableClass& each : repository::formatClasses()) {
            bool whole = true;
            ok = unregisterClsidKey(each.classId, whole) && ok;
        }
        return ok ? S_OK : SELFREG_E_CLASS;
    });
}
