// The entry points of ztrepository.dll: the repository (interfaces/RepositorySession.h) and the classes of its format
// objects (interfaces/ExternalFormatObjects.h), command objects (interfaces/RepositoryCommands.h) and report objects
// with their serializer (interfaces/RepositoryObjects.h).
#include "companions/repository/CommandObjects.h"
#include "companions/repository/FormatObjects.h"
#include "companions/repository/ModelObjects.h"
#include "companions/repository/RepositorySession.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

#include <array>
#include <span>

using namespace zentyr;

extern "C" {

HRESULT STDAPICALLTYPE openRepositorySession(const wchar_t* path, IRepositorySession** session)
{
    if (!session)
        return E_POINTER;
    *session = nullptr;
    if (!path)
        return E_INVALIDARG;
    ComPtr<IRepositorySession> opened;
    const HRESULT result = repository::openSession(path, opened);
    *session = opened.detach();
    return result;
}

HRESULT STDAPICALLTYPE makeRepositoryIdDisplay(IRepositoryIdDisplay** display)
{
    if (!display)
        return E_POINTER;
    *display = nullptr;
    ComPtr<IRepositoryIdDisplay> made;
    const HRESULT result = repository::makeIdDisplay(made);
    *display = made.detach();
    return result;
}

} // extern "C"

namespace {

/// The classes that the module serves, and their names in the registry, in the same order.
struct ClassTable
{
    std::span<const CreatableClass> classes;
    std::span<const wchar_t* const> names;
};

std::array<ClassTable, 3> classTables()
{
    return {ClassTable{repository::formatClasses(), repository::formatClassNames()},
            ClassTable{repository::commandClasses(), repository::commandClassNames()},
            ClassTable{repository::modelClasses(), repository::modelClassNames()}};
}

} // namespace

// The format, command and report objects of the model are classes of their own.

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    HRESULT answer = CLASS_E_CLASSNOTAVAILABLE;
    for (const ClassTable& table : classTables()) {
        answer = getClassObject(table.classes, classId, interfaceId, result);
        if (answer != CLASS_E_CLASSNOTAVAILABLE)
            break;
    }
    return answer;
}

STDAPI DllCanUnloadNow()
{
    return canUnloadNow();
}

STDAPI DllRegisterServer()
{
    return comBoundary([] {
        for (const ClassTable& table : classTables()) {
            for (std::size_t index = 0; index < table.classes.size(); ++index) {
                if (!registerClsidKey(table.names[index], table.classes[index].classId))
                    return SELFREG_E_CLASS;
            }
        }
        return S_OK;
    });
}

STDAPI DllUnregisterServer()
{
    return comBoundary([] {
        bool ok = true;
        for (const ClassTable& table : classTables()) {
            for (const CreatableClass& each : table.classes) {
                bool whole = true;
                ok = unregisterClsidKey(each.classId, whole) && ok;
            }
        }
        return ok ? S_OK : SELFREG_E_CLASS;
    });
}
