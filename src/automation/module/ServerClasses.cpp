/*
 * Offers the module's creatable classes to COM and answers requests for help strings. One table,
 * `serverClasses`, drives creation, registration and unregistration, so a class added to it takes
 * part in all three. Help strings do not use the table: they come from the module's string
 * resources.
 */
#include "automation/module/ServerClasses.h"

#include "automation/application/CMApplication.h"
#include "automation/fields/ParameterValueObjects.h"
#include "automation/module/CDesignRunTimeApp.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"
#include "framework/ResourceStrings.h"

#include <olectl.h>

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

constexpr wchar_t programIdPrefix[] = L"ZentyrDesignRunTime";
constexpr wchar_t programIdVersion[] = L"10";
constexpr std::size_t longestHelpString = 512;

struct ServerClass
{
    const wchar_t* name;
    const CLSID& classId;
    CreateObjectFunction create;

    ProgramId programId() const { return {programIdPrefix, name, programIdVersion}; }
};

/// A report that a host makes by itself has no definition until its storage is given, and belongs to no Application.
HRESULT createReport(REFIID interfaceId, void** result)
{
    // The local reference keeps the document alive while the report object is attached to it and
    // queried.
    return automationCall(interfaceId, [&] {
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        return CMReport::attachTo(*document).QueryInterface(interfaceId, result);
    });
}

constexpr ServerClass serverClasses[] = {
    {L"Report", CLSID_Report, createReport},
    {L"Application", CLSID_Application, createComObject<CMApplication>},
    {L"ParameterValue", CLSID_ParameterValue, createComObject<CMParameterValue>},
    {L"ParameterValues", CLSID_ParameterValues, createComObject<CMParameterValues>},
    {L"ParameterValueInfo", CLSID_ParameterValueInfo, createComObject<CMParameterValueInfo>},
    {L"ParameterValueInfos", CLSID_ParameterValueInfos, createComObject<CMParameterValueInfos>},
};

} // namespace

HRESULT getServerClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    // Sized from the table, so the copy fills it exactly. Only the id and the creator are taken,
    // as names matter just to registration.
    CreatableClass classes[std::size(serverClasses)];
    std::ranges::transform(serverClasses, classes,
                           [](const ServerClass& entry) { return CreatableClass{entry.classId, entry.create}; });
    return getClassObject(classes, classId, interfaceId, result);
}

HRESULT registerServer()
{
    bool allRegistered = true;
    // `&=` does not short-circuit, so one class that fails does not keep the later ones from being
    // registered. A failure of the type library is returned ahead of SELFREG_E_CLASS.
    for (const ServerClass& entry : serverClasses)
        allRegistered &= registerComClass(entry.programId(), LIBID_ZTDESRT, entry.classId);
    RETURN_IF_FAILED(registerTypeLibrary());
    return allRegistered ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterServer()
{
    // Results for single classes are not looked at; the caller learns only how the type library
    // fared.
    for (const ServerClass& entry : serverClasses)
        unregisterComClass(entry.programId(), entry.classId);
    return unregisterTypeLibrary();
}

HRESULT getHelpString(DWORD id, BSTR* text)
{
    if (theApp().workingEnvironment() == ztVS7)
        return S_OK;
    if (!text)
        return E_INVALIDARG;
    *text = nullptr;
    // String resource ids have 16 bits. A larger id, such as 65536, is not looked up and counts as
    // having no string.
    const bool isStringId = id <= std::numeric_limits<std::uint16_t>::max();
    const std::wstring_view found = isStringId ? moduleString(thisModule(), id) : std::wstring_view();
    // An id without a string is no error: the host gets S_OK and a null text. `substr` stops at
    // the end of the string, so one shorter than the limit is returned whole.
    return found.empty() ? S_OK : returnBstr(found.substr(0, longestHelpString), text);
}

} // namespace zentyr
