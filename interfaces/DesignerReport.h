// The report's face for a designer host: undo and redo, the designer's dialogs and experts, the default sizes of new
// objects, changes of several objects at once, the storage that the host keeps the report in, and the small queries
// that enable the host's menus. A custom interface, called through its table of functions: scripts cannot reach it.
//
// Every change made through it is a named command of the report's history, so the host's Undo and Redo entries show
// the names that the designer's own show. Without a report definition every member answers E_POINTER, except
// setWorkingEnvironment.
//
// Booleans are the automation's 16-bit ones. Lengths are twips. A window handle owns the dialog that a member opens
// (0 for none). The members follow in their table's order; member n has the id 0x60010000 + n, where SaveAs is 76 and
// canUndoEx 78.
#pragma once

#include "interfaces/ZentyrReports.h"

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>

namespace zentyr {

// IDReport and its enumerations (ZTChangeObjectType, ZTChangeFontStyle) are declared by the type library's IDL, which
// gives the members in their table's order.
using ::IDReport;

/// The designer protocol's face of an object whose class changes at run time: the report, whose members are its
/// sections and objects. A host reads the class again when the cookie has changed.
struct IProvideDynamicClassInfo : IProvideClassInfo
{
    /// A null `type` asks for the cookie alone.
    virtual HRESULT STDMETHODCALLTYPE GetDynamicClassInfo(ITypeInfo** type, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreezeShape() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IProvideDynamicClassInfo, 0x468CFB80, 0xB4F9, 0x11CF, 0x80, 0xDD, 0x00, 0xAA, 0x00, 0x61, 0x48,
                0x95)
