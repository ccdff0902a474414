// The entry points of ztolap.dll.
#include "companions/olap/Connection.h"
#include "companions/olap/ConnectionDialog.h"
#include "companions/olap/ConnectionText.h"
#include "companions/olap/CubeBrowser.h"
#include "companions/olap/Partner.h"
#include "companions/olap/UndoManager.h"
#include "companions/olap/Viewpoint.h"
#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

using namespace zentyr;

namespace {

// Pairs a class's readable name with its identifier for the registry. The identifier is held by
// reference, so it must refer to an object that lives as long as the table.
struct RegisteredClass
{
    const wchar_t* name;
    const CLSID& classId;
};

// Both registration functions walk this list. It must name the same classes as the table in
// DllGetClassObject: a class listed only here would be registered but could not be created, and
// one listed only there would not be registered.
const RegisteredClass registeredClasses[] = {
    {L"Zentyr OLAP Connection", olapConnectionClassId},
    {L"Zentyr OLAP Partner", olapPartnerClassId},
    {L"Zentyr OLAP Connection Text", olapConnectionTextClassId},
    {L"Zentyr OLAP Viewpoint", olapViewpointClassId},
    {L"Zentyr OLAP Connection Dialog", olapConnectionDialogClassId},
    {L"Zentyr OLAP Cube Browser", olapCubeBrowserClassId},
    {L"Zentyr OLAP Undo Manager", olapUndoManagerClassId},
    {L"Zentyr OLAP Parent Undo Unit", olapParentUndoUnitClassId},
};

} // namespace

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    // Pairs each class identifier with the function that creates its object; getClassObject picks
    // the entry for the requested identifier.
    static const CreatableClass classes[] = {
        {olapConnectionClassId, createComObject<olap::Connection>},
        {olapPartnerClassId, createComObject<olap::Partner>},
        {olapConnectionTextClassId, createComObject<olap::ConnectionText>},
        {olapViewpointClassId, createComObject<olap::Viewpoint>},
        {olapConnectionDialogClassId, createComObject<olap::ConnectionDialog>},
        {olapCubeBrowserClassId, createComObject<olap::CubeBrowser>},
        {olapUndoManagerClassId, createComObject<olap::UndoManager>},
        {olapParentUndoUnitClassId, createComObject<olap::ParentUndoUnit>},
    };
    return getClassObject(classes, classId, interfaceId, result);
}

// COM asks this before it unloads the module; S_OK permits unloading and S_FALSE keeps the module
// loaded.
STDAPI DllCanUnloadNow()
{
    return canUnloadNow();
}

STDAPI DllRegisterServer()
{
    return comBoundary([] {
        // The first class that cannot be registered ends the loop. Keys written for the classes
        // before it stay in place.
        for (const RegisteredClass& each : registeredClasses)
            if (!registerClsidKey(each.name, each.classId))
                return SELFREG_E_CLASS;
        return S_OK;
    });
}

STDAPI DllUnregisterServer()
{
    return comBoundary([] {
        bool whole = true;
        // Walks the same list as registration, so what is added there is also removed here.
        for (const RegisteredClass& each : registeredClasses)
            if (!unregisterClsidKey(each.classId, whole))
                return SELFREG_E_CLASS;
        return S_OK;
    });
}
