// The entry points of vle.dll: the table-linking control.
#include "companions/links/LinkControl.h"
#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

using namespace zentyr;

namespace {

// `DllGetClassObject` serves what stands in this table. The registration functions below name
// their class id themselves, so a class added here must be added to both of them as well.
const CreatableClass classes[] = {{tableLinkingControlClassId, links::createLinkControl}};

} // namespace

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    return getClassObject(classes, classId, interfaceId, result);
}

STDAPI DllCanUnloadNow()
{
    return canUnloadNow();
}

STDAPI DllRegisterServer()
{
    return comBoundary(
        [] { return registerClsidKey(L"Zentyr Table Links", tableLinkingControlClassId) ? S_OK : SELFREG_E_CLASS; });
}

STDAPI DllUnregisterServer()
{
    // A false result from `unregisterClsidKey` reaches the caller as `SELFREG_E_CLASS`.
    return comBoundary([] {
        bool whole = true;
        return unregisterClsidKey(tableLinkingControlClassId, whole) ? S_OK : SELFREG_E_CLASS;
    });
}
