// What the change records answer to a host's sinks.
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "framework/SafeArray.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/changes/DocumentChanges.h"
#include "model/changes/FieldChanges.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"

namespace zentyr {
namespace {

/// The ids of the type library's interfaces differ in their first part alone.
enum class ProxyInterface : std::uint32_t {
    report = 0xAF376800,
    area = 0xAF376805,
    section = 0xAF376806,
    reportObject = 0xAF376808,
    fieldObject = 0xAF376809,
    fieldDefinition = 0xAF37680D,
    formula = 0xAF37680F,
    parameter = 0xAF376812,
    runningTotal = 0xAF376816,
    sqlExpression = 0xAF376817,
};

HRESULT queryProxy(const CSObjectWithProxy& object, ProxyInterface wanted, void** result)
{
    IID id = __uuidof(ISectionChange);
    id.Data1 = static_cast<std::uint32_t>(wanted);
    return object.queryProxyInterface(id, result);
}

ProxyInterface interfaceOfKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::formula: return ProxyInterface::formula;
    case FieldKind::parameter: return ProxyInterface::parameter;
    case FieldKind::runningTotal: return ProxyInterface::runningTotal;
    case FieldKind::sqlExpression: return ProxyInterface::sqlExpression;
    default: return ProxyInterface::fieldDefinition;
    }
}

template <class Number>
HRESULT giveNumber(Number* result, std::int32_t value)
{
    if (!result)
        return E_POINTER;
    *result = static_cast<Number>(value);
    return S_OK;
}

} // namespace

// Names

HRESULT RDObjectNameChange::getNamedObject(IUnknown** result)
{
    return call(result,
                [&] { return object.queryProxyInterface(__uuidof(IUnknown), reinterpret_cast<void**>(result)); });
}

HRESULT RDObjectNameChange::getText(BSTR* result)
{
    return call(result, [&] { return copyStringToBstr(result, oldName); });
}

// Sections and areas

HRESULT RDSectionHeightChange::getSection(void** result)
{
    return call(result, [&] { return queryProxy(section, ProxyInterface::section, result); });
}

HRESULT RDSectionHeightChange::getOldHeight(LONG* result)
{
    return giveNumber(result, oldHeight);
}

HRESULT RDSectionHeightChange::getFlag(SHORT* result)
{
    return giveNumber(result, 0);
}

HRESULT RDSectionChange::getSection(void** result)
{
    return call(result, [&] { return queryProxy(section, ProxyInterface::section, result); });
}

HRESULT RDSectionChange::getValue(SHORT* result)
{
    return giveNumber(result, deletesObjects);
}

HRESULT RDAreaChange::getArea(void** result)
{
    return call(result, [&] { return queryProxy(area, ProxyInterface::area, result); });
}

HRESULT RDGroupAreaPairDeletedChange::getArea(void** result)
{
    return call(result, [&] { return queryProxy(*pair.getHeaderArea(), ProxyInterface::area, result); });
}

HRESULT RDGroupAreaPairDeletedChange::getArea2(void** result)
{
    return call(result, [&] { return queryProxy(*pair.getFooterArea(), ProxyInterface::area, result); });
}

HRESULT RDGroupAreaPairDeletedChange::getValue(SHORT* result)
{
    return giveNumber(result, groupNumber);
}

// Objects

HRESULT RDObjectRectChange::getReportObject(void** result)
{
    return call(result, [&] { return queryProxy(getOwner(), ProxyInterface::reportObject, result); });
}

HRESULT RDObjectRectChange::getSection(void** result)
{
    return call(result, [&] { return queryProxy(section, ProxyInterface::section, result); });
}

HRESULT RDObjectRectChange::getRectangle(LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    RETURN_IF_FAILED(giveNumber(left, rect.left));
    RETURN_IF_FAILED(giveNumber(top, rect.top));
    RETURN_IF_FAILED(giveNumber(right, rect.right));
    return giveNumber(bottom, rect.bottom);
}

HRESULT RDObjectRectChange::getValue(SHORT* result)
{
    return giveNumber(result, redraws);
}

HRESULT RDObjectRectChange::getValue2(SHORT* result)
{
    return giveNumber(result, isLayoutVariable);
}

HRESULT RDObjectRectChange::getFlag(SHORT* result)
{
    return giveNumber(result, 0);
}

HRESULT RDObjectRemoveChange::getReportObject(void** result)
{
    return call(result, [&] { return queryProxy(getOwner(), ProxyInterface::reportObject, result); });
}

HRESULT RDObjectFormatChange::getReportObject(void** result)
{
    return call(result, [&] { return queryProxy(getOwner(), ProxyInterface::reportObject, result); });
}

HRESULT RDObjectFormatChange::getValue(SHORT* result)
{
    return giveNumber(result, wasLayoutVariable);
}

HRESULT RDFieldFormatChange::getFieldObject(void** result)
{
    return call(result, [&] { return queryProxy(getOwner(), ProxyInterface::fieldObject, result); });
}

// Fields

HRESULT RDFieldChange::answerOldText(BSTR* result) const
{
    return answer(result, [&] { return oldText; });
}

HRESULT RDFormulaTextChange::getText(BSTR* result)
{
    const HRESULT answered = answerOldText(result);
    if (SUCCEEDED(answered))
        if (auto* document = dynamic_cast<RDReportDocument*>(field.getDocument()))
            if (auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&field))
                document->setLastReadFormulaSyntax(formula->getSyntax());
    return answered;
}

HRESULT RDFieldChange::answerField(void** result, bool asItsKind) const
{
    const ProxyInterface wanted = asItsKind ? interfaceOfKind(field.getFieldKind()) : ProxyInterface::fieldDefinition;
    return call(result, [&] { return queryProxy(field, wanted, result); });
}

HRESULT RDParameterActionChange::getText2(BSTR* result)
{
    return answer(result, [&] { return secondText; });
}

// Reports and several objects

template <class Interface>
HRESULT DocumentReportChange<Interface>::getReport(void** result)
{
    return this->call(result, [&]() -> HRESULT {
        CSCOMObject* report = m_document.getAutomationObject();
        if (!report)
            return E_OUTOFMEMORY;
        IID id = __uuidof(ISectionChange);
        id.Data1 = static_cast<std::uint32_t>(ProxyInterface::report);
        return report->getInterface<IUnknown>()->QueryInterface(id, result);
    });
}

template class DocumentReportChange<IDataSourceChange>;
template class DocumentReportChange<IReportObjectReportChange>;

HRESULT RDObjectsChange::getObjects(VARIANT* result)
{
    return call(result, [&]() -> HRESULT {
        SafeArray objects(VT_DISPATCH, m_objects.size());
        {
            const SafeArrayData<IDispatch*> elements = objects.data<IDispatch*>();
            for (std::size_t index = 0; index < m_objects.size(); ++index)
                RETURN_IF_FAILED(m_objects[index]->queryProxyInterface(__uuidof(IDispatch),
                                                                       reinterpret_cast<void**>(&elements[index])));
        }
        result->vt = VT_ARRAY | VT_DISPATCH;
        result->parray = objects.detach();
        return S_OK;
    });
}

} // namespace zentyr
