/*
 * Answers a host's questions about the report's class and passes the document's news on to the
 * runtime library. The static class comes straight from the module's type library; the dynamic one
 * comes from m_library, or from the main report's automation object when this document is a
 * subreport. The object observes its document for its whole life, so the library hears of changes
 * before a host has asked for anything.
 */
#include "designer/interfaces/ReportClassInfo.h"

#include "document/RDReportDocument.h"
#include "framework/TypeLibrary.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSCOMObject.h"

namespace zentyr {

ReportClassInfo::ReportClassInfo(IUnknown& outer, RDReportDocument& document, RuntimeTypeLibrary::MemberIdOf memberIdOf)
    : InnerObject(outer), m_document(document), m_library(document, std::move(memberIdOf))
{
    // Registered last, when m_library can already take the news that onDocumentChanged hands to
    // it.
    m_document.addObserver(*this);
}

ReportClassInfo::~ReportClassInfo()
{
    // The body runs before m_library is destroyed, so no news can reach a library that is gone.
    m_document.removeObserver(*this);
}

IUnknown* ReportClassInfo::findInterface(REFIID interfaceId)
{
    if (interfaceId == IID_IProvideClassInfo)
        return static_cast<IProvideClassInfo*>(this);
    return InnerObject::findInterface(interfaceId);
}

STDMETHODIMP ReportClassInfo::GetClassInfo(ITypeInfo** type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    ComPtr<ITypeInfo> found = findTypeInfo(CLSID_Report);
    if (!found)
        return TYPE_E_ELEMENTNOTFOUND;
    *type = found.detach();
    return S_OK;
}

ComPtr<IProvideDynamicClassInfo> ReportClassInfo::mainReportsClass() const
{
    // Stays null when the main report has no automation object or does not give the interface; the
    // callers then answer from their own library.
    ComPtr<IProvideDynamicClassInfo> main;
    if (!m_document.isSubdocument())
        return main;
    if (CSCOMObject* report = m_document.getMainDocument().getAutomationObject())
        static_cast<void>(report->QueryInterface(__uuidof(IProvideDynamicClassInfo), main.putVoid()));
    return main;
}

STDMETHODIMP ReportClassInfo::GetDynamicClassInfo(ITypeInfo** type, DWORD* cookie)
{
    // A subreport's class is its main report's, which names what the subreport holds as well.
    if (const ComPtr<IProvideDynamicClassInfo> main = mainReportsClass())
        return main->GetDynamicClassInfo(type, cookie);
    return automationCall(__uuidof(IProvideDynamicClassInfo), [&]() -> HRESULT {
        // The cookie is answered before the type and without building anything, so a host may pass
        // a null type to ask cheaply whether the class has changed.
        if (cookie)
            *cookie = m_library.getCookie();
        if (!type)
            return S_OK;
        *type = nullptr;
        ComPtr<ITypeInfo> report;
        RETURN_IF_FAILED(m_library.getClassInfo(report));
        *type = report.detach();
        return S_OK;
    });
}

STDMETHODIMP ReportClassInfo::FreezeShape()
{
    if (const ComPtr<IProvideDynamicClassInfo> main = mainReportsClass())
        return main->FreezeShape();
    m_library.freeze();
    return S_OK;
}

// Unwraps a subreport's news to the hint and data it carries. A subdocumentChanged hint with data
// of another kind goes on as it came.
bool ReportClassInfo::onDocumentChanged(ViewHint hint, CSChangeData* change)
{
    // What a subreport tells its own views changes the report's class as a change of the report would.
    if (const auto* nested =
            hint == ViewHint::subdocumentChanged ? dynamic_cast<CSSubdocumentChange*>(change) : nullptr)
        m_library.onDocumentChanged(nested->hint, nested->change);
    else
        m_library.onDocumentChanged(hint, change);
    return false;
}

} // namespace zentyr
