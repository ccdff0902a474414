// The module's registration: how hosts find that the control is installed, and the control made from the module.
#include "companions/map/MapState.h"
#include "tests/harness/PrivateRegistry.h"

#include <gtest/gtest.h>

#include <ole2.h>

using namespace zentyr;

TEST(MapRegistration, TellsHostsWhereTheControlIsAndMakesIt)
{
    test::PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    test::PrivateRegistry classes(HKEY_CLASSES_ROOT);
    const std::wstring folder = map::moduleFolder();
    HMODULE module = LoadLibraryW((folder + L"ztmapctl.dll").c_str());
    ASSERT_NE(module, nullptr);
    using Entry = HRESULT(STDAPICALLTYPE*)();
    using GetClass = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto registerServer = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    auto unregisterServer =
        reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
    auto getClass = reinterpret_cast<GetClass>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    ASSERT_TRUE(registerServer && unregisterServer && getClass);

    auto installedFolder = []() -> std::wstring {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\MapInfo\\MapX\\3.0", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return L"(none)";
        wchar_t value[MAX_PATH] = {};
        DWORD size = sizeof value;
        DWORD type = 0;
        const LONG read = RegQueryValueExW(key, L"ProgramDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
        return read == ERROR_SUCCESS && type == REG_SZ ? std::wstring(value) : L"(none)";
    };
    EXPECT_EQ(installedFolder(), L"(none)");
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(_wcsicmp(installedFolder().c_str(), folder.c_str()), 0);
    HKEY server = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{BB5C2B23-F30E-11D0-9DB6-00AA00A478BC}\\InprocServer32", 0,
                            KEY_READ, &server),
              ERROR_SUCCESS);
    RegCloseKey(server);

    // The control from the module's factory opens the geoset beside the module.
    const CLSID control = {0xBB5C2B23, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClass(control, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IDispatch* made = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&made)), S_OK);
    factory->Release();
    VARIANT name{};
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(L"Sample.gst");
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS arguments{&name, &put, 1, 1};
    EXPECT_EQ(made->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYPUT, &arguments, nullptr, nullptr, nullptr), S_OK);
    VariantClear(&name);
    made->Release();

    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_EQ(installedFolder(), L"(none)");
}
