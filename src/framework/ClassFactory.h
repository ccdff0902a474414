// The class factories of a module, made on demand from a table of its creatable classes.
//
//     const CreatableClass classes[] = {{CLSID_Session, createComObject<Session>}};
//     STDAPI DllGetClassObject(REFCLSID id, REFIID iid, void** out) { return getClassObject(classes, id, iid, out); }
#pragma once

#include "framework/ComObject.h"

#include <span>

namespace zentyr {

/// Makes an object and hands out one of its interfaces. May throw.
using CreateObjectFunction = HRESULT (*)(REFIID interfaceId, void** result);

struct CreatableClass
{
    CLSID classId;
    CreateObjectFunction create;
};

/// The CreateObjectFunction of a default-constructible ComObject.
template <class T>
HRESULT createComObject(REFIID interfaceId, void** result)
{
    return makeComObject<T>()->QueryInterface(interfaceId, result);
}

/// The body of DllGetClassObject. A factory serves any number of objects, refuses aggregation, and keeps the module
/// loaded while it is held.
HRESULT getClassObject(std::span<const CreatableClass> classes, REFCLSID classId, REFIID interfaceId, void** result);

/// The body of DllCanUnloadNow.
HRESULT canUnloadNow();

} // namespace zentyr
