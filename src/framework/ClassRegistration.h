// Self-registration: the keys under HKEY_CLASSES_ROOT through which COM finds this module's classes and type library.
//
// For the prefix P, the class name N and the version V:
//
//     P.N            = "N Object"     CLSID, CurVer
//     P.N.V          = "N Object"     CLSID
//     CLSID\{id}     = "N Object"     InprocServer32 (ThreadingModel), ProgID, VersionIndependentProgID, TypeLib
#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>

namespace zentyr {

struct ProgramId
{
    std::wstring prefix;
    std::wstring className;
    std::wstring version;

    std::wstring independent() const { return prefix + L'.' + className; }
    std::wstring versioned() const { return independent() + L'.' + version; }
};

/// "{3707A984-F69A-42D1-9BC5-ABF34AE34B1D}"
std::wstring formatGuidString(REFGUID id);

/// Deletes a key with everything below it. False if there is no such key.
bool deleteRegistryTree(HKEY parent, const std::wstring& name);

/// Writes the class key afresh, naming this module as its apartment-threaded server.
bool registerClsidKey(const std::wstring& className, REFCLSID classId);

/// Deletes the class key. Where a 16-bit server shares it, only our part goes and `whole` becomes false.
bool unregisterClsidKey(REFCLSID classId, bool& whole);

bool registerComClass(const ProgramId& programId, REFGUID typeLibraryId, REFCLSID classId);
bool unregisterComClass(const ProgramId& programId, REFCLSID classId);

/// The type library in this module's resources.
HRESULT registerTypeLibrary();
HRESULT unregisterTypeLibrary();

} // namespace zentyr
