// The entry points of ztqueryengine.dll.
#include "companions/queryengine/Engine.h"
#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

using namespace zentyr;

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    // Another creatable class needs its own row here, and its own registration and removal below.
    static const CreatableClass classes[] = {{queryEngineClassId, createComObject<qe::Engine>}};
    return getClassObject(classes, classId, interfaceId, result);
}

STDAPI DllCanUnloadNow()
{
    return canUnloadNow();
}

STDAPI DllRegisterServer()
{
    // A false answer becomes SELFREG_E_CLASS, the result by which a self-registering server tells
    // that its class entries failed.
    return comBoundary(
        [] { return registerClsidKey(L"Zentyr Query Engine", queryEngineClassId) ? S_OK : SELFREG_E_CLASS; });
}

STDAPI DllUnregisterServer()
{
    bool whole = true;
    return comBoundary([&] { return unregisterClsidKey(queryEngineClassId, whole) ? S_OK : SELFREG_E_CLASS; });
}
