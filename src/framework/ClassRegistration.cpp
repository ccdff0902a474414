#include "framework/ClassRegistration.h"

#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "framework/TypeLibrary.h"

#include <iterator>

namespace zentyr {
namespace {

std::wstring classKey(REFCLSID classId)
{
    return L"CLSID\\" + formatGuidString(classId);
}

std::wstring description(const std::wstring& className)
{
    return className + L" Object";
}

/// Sets a text value of a key, which is made if need be; without a name, its default value.
bool writeText(const std::wstring& key, const std::wstring& text, const wchar_t* valueName = nullptr)
{
    const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), valueName, REG_SZ, text.c_str(), size) == ERROR_SUCCESS;
}

bool keyExists(const std::wstring& key)
{
    RegistryKey handle;
    return RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.put()) == ERROR_SUCCESS;
}

bool writeProgramKey(const std::wstring& key, const std::wstring& className, REFCLSID classId)
{
    return writeText(key, description(className)) && writeText(key + L"\\CLSID", formatGuidString(classId));
}

} // namespace

std::wstring formatGuidString(REFGUID id)
{
    wchar_t text[std::size(L"{00000000-0000-0000-0000-000000000000}")] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    return text;
}

bool deleteRegistryTree(HKEY parent, const std::wstring& name)
{
    // An empty name would mean the parent itself.
    return !name.empty() && RegDeleteTreeW(parent, name.c_str()) == ERROR_SUCCESS;
}

bool registerClsidKey(const std::wstring& className, REFCLSID classId)
{
    // Stale entries go first; that there were none is no failure.
    bool whole = true;
    unregisterClsidKey(classId, whole);

    const std::wstring key = classKey(classId);
    const std::wstring serverKey = key + L"\\InprocServer32";
    return writeText(key, description(className)) && writeText(serverKey, modulePath()) &&
           writeText(serverKey, L"Apartment", L"ThreadingModel");
}

bool unregisterClsidKey(REFCLSID classId, bool& whole)
{
    const std::wstring key = classKey(classId);
    whole = !keyExists(key + L"\\InprocServer");
    return deleteRegistryTree(HKEY_CLASSES_ROOT, whole ? key : key + L"\\InprocServer32");
}

bool registerComClass(const ProgramId& programId, REFGUID typeLibraryId, REFCLSID classId)
{
    const std::wstring key = classKey(classId);
    const std::wstring independent = programId.independent();
    const std::wstring versioned = programId.versioned();
    return registerClsidKey(programId.className, classId) &&
           writeProgramKey(independent, programId.className, classId) &&
           writeText(independent + L"\\CurVer", versioned) &&
           writeProgramKey(versioned, programId.className, classId) &&
           writeText(key + L"\\VersionIndependentProgID", independent) && writeText(key + L"\\ProgID", versioned) &&
           writeText(key + L"\\TypeLib", formatGuidString(typeLibraryId));
}

bool unregisterComClass(const ProgramId& programId, REFCLSID classId)
{
    bool whole = true;
    if (!unregisterClsidKey(classId, whole))
        return false;
    return !whole || (deleteRegistryTree(HKEY_CLASSES_ROOT, programId.independent()) &&
                      deleteRegistryTree(HKEY_CLASSES_ROOT, programId.versioned()));
}

HRESULT registerTypeLibrary()
{
    ComPtr<ITypeLib> library;
    RETURN_IF_FAILED(loadModuleTypeLibrary(library));
    return RegisterTypeLib(library.get(), modulePath().data(), nullptr);
}

HRESULT unregisterTypeLibrary()
{
    ComPtr<ITypeLib> library;
    RETURN_IF_FAILED(loadModuleTypeLibrary(library));
    TLIBATTR* attributes = nullptr;
    RETURN_IF_FAILED(library->GetLibAttr(&attributes));
    const ScopeExit release([&] { library->ReleaseTLibAttr(attributes); });
    return UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                             attributes->syskind);
}

} // namespace zentyr
