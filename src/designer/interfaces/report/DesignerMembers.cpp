/*
 * Holds the steps that the member families share. A body enters through call, which finds the
 * report definition, and its outcome leaves through fromStatus, which turns a status into a COM
 * error of the designer interface. Changes go to the document's history as commands, while dialogs
 * go through a request that carries the document, the owner window and the object.
 */
#include "designer/interfaces/report/DesignerMembers.h"

#include "database/DBDatabaseDefinition.h"
#include "database/environment/EnvironmentProject.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/HostDesignContext.h"
#include "document/RDReportDocument.h"
#include "framework/SafeArray.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"

#include <algorithm>

namespace zentyr {

HRESULT DesignerMembers::call(const std::function<HRESULT(RDReportDefinition&)>& body)
{
    return automationCall(__uuidof(IDReport), [&]() -> HRESULT {
        // Looked up afresh on each call and not kept, since the document may have no definition at
        // the time.
        RDReportDefinition* report = m_document.getReportDefinition();
        return report ? body(*report) : E_POINTER;
    });
}

HRESULT DesignerMembers::fromStatus(Status status)
{
    return comErrorFromStatus(__uuidof(IDReport), status);
}

HRESULT DesignerMembers::runConfirmed(std::unique_ptr<CSCommand> command)
{
    // The history takes ownership of the command, so a caller cannot use it afterwards.
    return fromStatus(m_document.history().doCommandConfirmed(std::move(command)));
}

HRESULT DesignerMembers::openDialog(DialogId id, UINT window, IFieldObject* field)
{
    DesignerDialogRequest request(m_document, ownerWindow(window));
    request.object = getProxiedObject<RDReportObject>(field);
    return fromStatus(openDesignerDialog(id, request));
}

HRESULT DesignerMembers::takeHostsDataObject(IDispatch* data)
{
    if (!data)
        return S_OK;
    // That environment hands over its project, which its database drivers may need.
    if (m_environment.get() == ztVS7)
        RETURN_IF_FAILED(fromStatus(setEnvironmentProject(data)));
    // Done last: if the project cannot be set under ztVS7, the earlier data object stays in place.
    HostDesignContext::current().setDataObject(data);
    return S_OK;
}

RDReportDocument& DesignerMembers::main() const
{
    return m_document.getMainDocument();
}

bool DesignerMembers::anyTable(const RDReportDefinition& report, const std::function<bool(const QEObjectRef&)>& test)
{
    const DBDatabaseDefinition* database = report.getDatabaseDefinition();
    // A report without a database definition answers false, as one without tables does.
    return database && std::any_of(database->getTables().begin(), database->getTables().end(), test);
}

HRESULT DesignerMembers::returnTexts(const std::vector<std::wstring>& texts, VARIANT* result)
{
    SafeArray array(VT_BSTR, texts.size());
    {
        const auto elements = array.data<BSTR>();
        for (std::size_t index = 0; index < texts.size(); ++index) {
            // The length is passed along, so the text needs no terminator and keeps any null
            // characters inside it; an empty text still gets a string of its own, so null here
            // means that memory ran out.
            elements[index] = SysAllocStringLen(texts[index].data(), static_cast<UINT>(texts[index].size()));
            if (!elements[index])
                return E_OUTOFMEMORY;
        }
    }
    // The variant is written only once every string exists, so a failure above leaves it
    // untouched. Detaching passes the array to the variant, and the local object no longer frees
    // it.
    result->vt = VT_ARRAY | VT_BSTR;
    result->parray = array.detach();
    return S_OK;
}

void DesignerMembers::storeSize(TwipsSize size, LONG* width, LONG* height)
{
    *width = size.width;
    *height = size.height;
}

RDSection* DesignerMembers::sectionOf(ISection* section)
{
    return getProxiedObject<RDSection>(section);
}

bool DesignerMembers::isTheSectionsOwn(const RDReportObject& object, const RDSection* section)
{
    // The null test comes first so that an object without a section does not match a missing
    // section, as null would equal null.
    return section && object.getSection() == section;
}

} // namespace zentyr
