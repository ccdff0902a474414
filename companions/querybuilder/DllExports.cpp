// The entry points of ztquerybuilder.dll, whose one class is the query builder (QueryBuilder.h). Registering it names
// the class; which providers' commands it builds is the registry's "DatabaseOptions" of each provider.
#include "companions/querybuilder/QueryBuilder.h"
#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"

#include <olectl.h>

using namespace zentyr;
using namespace zentyr::querybuilder;

namespace {

constexpr CreatableClass classes[] = {{queryBuilderClass, createComObject<QueryBuilder>}};

ProgramId programId()
{
    return {L"ZentyrQueryBuilder", L"QueryBuilder", L"1"};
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
    return comBoundary(
        [] { return registerComClass(programId(), queryBuilderLibrary, queryBuilderClass) ? S_OK : SELFREG_E_CLASS; });
}

STDAPI DllUnregisterServer()
{
    return comBoundary([] { return unregisterComClass(programId(), queryBuilderClass) ? S_OK : SELFREG_E_CLASS; });
}
