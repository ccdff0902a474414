// The server's entry points. Only the server is built with this file.
//
// Starting up loads the language module, which must not happen under the loader lock. So it waits for the first request
// for a class.

#include "automation/module/CDesignRunTimeApp.h"
#include "automation/module/ServerClasses.h"
#include "framework/ClassFactory.h"

using namespace zentyr;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processIsEnding)
{
    if (reason == DLL_PROCESS_DETACH)
        stopModule(processIsEnding ? ModuleEnd::processExit : ModuleEnd::unload);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    return comBoundary(
        [&] { return startModule() ? getServerClassObject(classId, interfaceId, result) : CLASS_E_CLASSNOTAVAILABLE; });
}

STDAPI DllCanUnloadNow()
{
    return canUnloadNow();
}

STDAPI DllRegisterServer()
{
    return comBoundary(registerServer);
}

STDAPI DllUnregisterServer()
{
    return comBoundary(unregisterServer);
}

/// Asked for the help strings of the type library, which are ids of the module's own string table.
STDAPI DLLGetDocumentation(ITypeLib*, ITypeInfo*, LCID, DWORD helpStringContext, BSTR* helpString)
{
    return comBoundary([&] { return getHelpString(helpStringContext, helpString); });
}
