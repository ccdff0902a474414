// What the server offers to COM: the classes that a host can create, their registration, and the type library's help.
#pragma once

#include <windows.h>

#include <ole2.h>

namespace zentyr {

HRESULT getServerClassObject(REFCLSID classId, REFIID interfaceId, void** result);

/// Each goes through all the classes whatever becomes of one. A failure of the type library is the result, or else
/// SELFREG_E_CLASS if a class could not be registered. That a class was not there to unregister is no failure.
HRESULT registerServer();
HRESULT unregisterServer();

/// A string of the module's own table, never the language module's; null if there is none.
HRESULT getHelpString(DWORD id, BSTR* text);

} // namespace zentyr
