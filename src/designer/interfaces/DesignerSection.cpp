#include "designer/interfaces/DesignerSection.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "support/NotBuiltYet.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSCOMObject.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/ReturnValue.h"

#include <array>

namespace zentyr {
namespace {

/// The value types of which a section makes unbound fields.
constexpr std::array unboundFieldTypes = {ztNumberField, ztCurrencyField, ztBooleanField, ztDateField,
                                          ztTimeField,   ztStringField,   ztDateTimeField};

bool isUnboundFieldType(ZTFieldValueType type)
{
    return std::find(unboundFieldTypes.begin(), unboundFieldTypes.end(), type) != unboundFieldTypes.end();
}

/// What a list of a host's designers may be: missing, empty, by reference, or an array of variants or objects.
bool isDesignersList(const VARIANT& designers)
{
    switch (designers.vt) {
    case VT_EMPTY:
    case VT_ERROR: // missing
    case VT_NULL:
    case VT_ARRAY | VT_VARIANT:
    case VT_ARRAY | VT_DISPATCH: return true;
    default: return (designers.vt & VT_BYREF) != 0;
    }
}

RDReportDocument* documentOf(const RDSection& section)
{
    return dynamic_cast<RDReportDocument*>(section.getDocument());
}

} // namespace

HRESULT DesignerSection::call(const std::function<HRESULT(RDSection&)>& body)
{
    return automationCall(__uuidof(IDSection), [&]() -> HRESULT {
        RDSection* section = dynamic_cast<RDSection*>(m_proxy.getTarget());
        return section ? body(*section) : E_POINTER;
    });
}

HRESULT DesignerSection::fromStatus(Status status)
{
    return comErrorFromStatus(__uuidof(IDSection), status);
}

HRESULT DesignerSection::reportDesigner(RDSection& section, ComPtr<IDReport>& designer)
{
    const RDReportDocument* document = documentOf(section);
    CSCOMObject* report = document ? document->getAutomationObject() : nullptr;
    if (!report)
        return E_NOINTERFACE;
    return report->QueryInterface(__uuidof(IDReport), designer.putVoid());
}

// Names and limits

STDMETHODIMP DesignerSection::getLongDescription(BSTR* text)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return copyStringToBstr(text, section.getLongName());
    });
}

STDMETHODIMP DesignerSection::getShortDescription(BSTR* text)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return copyStringToBstr(text, section.getShortName());
    });
}

STDMETHODIMP DesignerSection::getAbbreviation(BSTR* text)
{
    // The code name ("GH1a") is the short name that the section gives itself.
    return getShortDescription(text);
}

STDMETHODIMP DesignerSection::getFullName(BSTR* name)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        std::wstring full = section.getName();
        RDReportDocument* document = documentOf(section);
        if (document && document->isSubdocument())
            if (const RDReportDefinition* main = document->getMainDocument().getReportDefinition())
                for (SubreportRole* subreport : main->subreportObjects())
                    if (subreport->getSubreportDocument() == document)
                        full = subreport->asReportObject().getName() + L"_" + section.getName();
        return copyStringToBstr(name, full);
    });
}

STDMETHODIMP DesignerSection::getMinimumSectionHeight(LONG* height)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!height)
            return E_POINTER;
        *height = section.getMinimumHeight();
        return S_OK;
    });
}

STDMETHODIMP DesignerSection::canInsertSummaryField(VARIANT_BOOL* can)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!can)
            return E_POINTER;
        *can = section.canHoldSummaries() ? 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP DesignerSection::canInsertChart(ZTGraphDataType, short, VARIANT_BOOL* can)
{
    return call([&](RDSection&) -> HRESULT {
        if (!can)
            return E_POINTER;
        return fromStatus(notBuiltYet("the placement of a chart by its data"));
    });
}

// Edits

STDMETHODIMP DesignerSection::changeSectionHeight(LONG)
{
    return call(
        [&](RDSection&) { return comErrorFromStatus(__uuidof(ISection), notBuiltYet("the section height command")); });
}

STDMETHODIMP DesignerSection::insertFieldObject(IFieldDefinition* field, LONG, LONG)
{
    return call([&](RDSection&) -> HRESULT {
        if (!getProxiedObject<RDFieldDefinition>(field))
            return E_INVALIDARG;
        return fromStatus(notBuiltYet("the Insert Field command"));
    });
}

STDMETHODIMP DesignerSection::insertTextObject(LONG, LONG)
{
    return call([&](RDSection& section) -> HRESULT {
        ComPtr<IDReport> designer;
        RETURN_IF_FAILED(reportDesigner(section, designer));
        return fromStatus(notBuiltYet("the Insert Text Object command"));
    });
}

STDMETHODIMP DesignerSection::insertSpecialVarObject(ZTSpecialVarType, LONG, LONG)
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Insert Field command")); });
}

STDMETHODIMP DesignerSection::DeleteObject(IReportObject* object)
{
    return call([&](RDSection&) -> HRESULT {
        const RDReportObject* target = getProxiedObject<RDReportObject>(object);
        if (!target)
            return E_INVALIDARG;
        if (target->isText() || target->isFieldHeading())
            return fromStatus(notBuiltYet("the clear command of a text object"));
        if (target->isGrid())
            return fromStatus(notBuiltYet("the clear command of a grid object"));
        if (target->isSubreport())
            return fromStatus(notBuiltYet("the clear command of a subreport"));
        return fromStatus(notBuiltYet("the Clear Object command"));
    });
}

STDMETHODIMP DesignerSection::insertLineObject(LONG, LONG, LONG, LONG, ISection*)
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Insert Line command")); });
}

STDMETHODIMP DesignerSection::insertBoxObject(LONG, LONG, LONG, LONG, ISection*)
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Insert Box command")); });
}

STDMETHODIMP DesignerSection::insertOleObject(LONG, LONG)
{
    // The pending item stays where it is until the command can take it.
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Insert Picture command")); });
}

STDMETHODIMP DesignerSection::insertCrossTab(UINT, LONG, LONG)
{
    // The cross-tab expert is closed without a cross-tab.
    return call([](RDSection&) { return S_OK; });
}

STDMETHODIMP DesignerSection::insertSubreport(UINT, LONG, LONG, VARIANT designers, IDispatch*)
{
    return call([&](RDSection&) -> HRESULT {
        if (!isDesignersList(designers))
            return DISP_E_TYPEMISMATCH;
        // The Insert Subreport dialog is closed without a subreport.
        return S_OK;
    });
}

STDMETHODIMP DesignerSection::insertSubreport2(UINT, LONG, LONG, VARIANT)
{
    return call([](RDSection&) { return S_OK; });
}

STDMETHODIMP DesignerSection::insertSectionBelow()
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Insert Section command")); });
}

STDMETHODIMP DesignerSection::mergeSectionBelow()
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Merge Section command")); });
}

STDMETHODIMP DesignerSection::deleteSection()
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Delete Section command")); });
}

STDMETHODIMP DesignerSection::showHideSection()
{
    return call([&](RDSection&) { return fromStatus(notBuiltYet("the Show or Hide Section command")); });
}

STDMETHODIMP DesignerSection::pasteObject(LONG, LONG, LONG, LONG, ISection*, LONG, LONG)
{
    return call([&](RDSection&) -> HRESULT {
        ComPtr<IDataObject> clipboard;
        if (FAILED(OleGetClipboard(clipboard.put())) || !clipboard)
            return S_FALSE;
        return fromStatus(notBuiltYet("the Insert Data Object command"));
    });
}

STDMETHODIMP DesignerSection::insertUnboundField(LONG, LONG, ZTFieldValueType type)
{
    return call([&](RDSection&) -> HRESULT {
        if (!isUnboundFieldType(type))
            return E_INVALIDARG;
        return fromStatus(notBuiltYet("the Insert Field command of an unbound field"));
    });
}

STDMETHODIMP DesignerSection::insertHyperLinks(UINT, LONG, LONG)
{
    return call([](RDSection&) { return S_OK; });
}

} // namespace zentyr
