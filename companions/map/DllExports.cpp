// The entry points of ztmapctl.dll: the map control and the objects made beside it.
#include "companions/map/MapControl.h"
#include "companions/map/MapCoordSys.h"
#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

using namespace zentyr;
using namespace zentyr::map;

namespace {

// The order matters: registration pairs entry i with classNames[i], so a class added here needs
// its name at the same place there.
const CreatableClass classes[] = {
    {controlClassId, createMapControl}, {fieldListClassId, createFieldList}, {rectangleClassId, createMapRectangle},
    {pointClassId, createMapPoint},     {coordSysClassId, createCoordSys},   {datumClassId, createDatum},
    {affineClassId, createAffine},
};

const wchar_t* const classNames[] = {
    L"Zentyr Map Control",           L"Zentyr Map Field List", L"Zentyr Map Rectangle",       L"Zentyr Map Point",
    L"Zentyr Map Coordinate System", L"Zentyr Map Datum",      L"Zentyr Map Affine Transform"};

// Where hosts look to learn that the control is installed, and in which folder its geosets are.
const wchar_t installKey[] = L"SOFTWARE\\MapInfo\\MapX\\3.0";
const wchar_t installValue[] = L"ProgramDir";

bool writeInstallValue()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, installKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const std::wstring folder = moduleFolder();
    // The size is in bytes and counts the terminating null that REG_SZ data carries: a folder of
    // 10 characters is written as 22 bytes.
    const LONG written = RegSetValueExW(key, installValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                        static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    // RegCloseKey stands first so that the key is closed even when the value was not written.
    return RegCloseKey(key) == ERROR_SUCCESS && written == ERROR_SUCCESS;
}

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
    return comBoundary([] {
        // Stops at the first class that fails; the keys written before it stay.
        for (std::size_t i = 0; i < std::size(classes); ++i)
            if (!registerClsidKey(classNames[i], classes[i].classId))
                return SELFREG_E_CLASS;
        return writeInstallValue() ? S_OK : SELFREG_E_CLASS;
    });
}

STDAPI DllUnregisterServer()
{
    return comBoundary([] {
        bool ok = true;
        for (const CreatableClass& each : classes) {
            bool whole = true;
            // The call stands before && ok so that the remaining classes are still unregistered
            // after one has failed.
            ok = unregisterClsidKey(each.classId, whole) && ok;
        }
        HKEY key = nullptr;
        // A missing key or value does not count as a failure. Only the value is deleted; the key
        // stays with whatever else is kept in it.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, installKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, installValue);
            RegCloseKey(key);
        }
        return ok ? S_OK : SELFREG_E_CLASS;
    });
}
