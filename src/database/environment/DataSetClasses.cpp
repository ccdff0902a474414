#include "database/environment/DataSetClasses.h"

#include "database/environment/HostSlots.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"

namespace zentyr {

namespace {

/// The kind of a code element that is a namespace, whose members are walked.
constexpr int namespaceElement = 2;
/// What the kind is taken as when the host does not set it.
constexpr int unsetElementKind = 4;
/// Namespaces and classes nest no deeper than this in any project; a host that does is not walked further.
constexpr int deepestNesting = 64;

HRESULT collect(IUnknown* elements, std::vector<std::wstring>& names, int depth);

bool answers(IUnknown& object, const GUID& interfaceId, ComPtr<IUnknown>& answered)
{
    return SUCCEEDED(object.QueryInterface(interfaceId, reinterpret_cast<void**>(answered.put()))) && answered;
}

HRESULT walkMembers(IUnknown& element, std::size_t slot, std::vector<std::wstring>& names, int depth)
{
    ComPtr<IDispatch> members;
    if (const HRESULT result = callSlot(&element, slot, members.put()); FAILED(result))
        return result;
    return members ? collect(members.get(), names, depth + 1) : S_OK;
}

HRESULT visitType(IUnknown& type, std::vector<std::wstring>& names, int depth)
{
    VARIANT_BOOL derives = VARIANT_FALSE;
    const Bstr base(dataSetBaseClass);
    if (const HRESULT result = callSlot(&type, HostSlot::typeIsDerivedFrom, base.get(), &derives); FAILED(result))
        return result;
    if (!derives)
        return walkMembers(type, HostSlot::typeMembers, names, depth);
    Bstr name;
    if (const HRESULT result = callSlot(&type, HostSlot::typeFullName, name.put()); FAILED(result))
        return result;
    const std::wstring fullName = name.get() ? name.get() : L"";
    if (!fullName.empty() && fullName != dataSetBaseClass)
        names.push_back(fullName);
    return S_OK;
}

HRESULT collect(IUnknown* elements, std::vector<std::wstring>& names, int depth)
{
    if (depth > deepestNesting)
        return S_OK;
    long count = 0;
    if (const HRESULT result = callSlot(elements, HostSlot::elementsCount, &count); FAILED(result))
        return result;
    for (long index = 1; index <= count; ++index) {
        VARIANT position;
        VariantInit(&position);
        position.vt = VT_I4;
        position.lVal = index;
        ComPtr<IDispatch> element;
        if (const HRESULT result = callSlot(elements, HostSlot::elementsItem, position, element.put()); FAILED(result))
            return result;
        if (!element)
            continue;
        ComPtr<IUnknown> answered;
        if (answers(*element, hostCodeContainerInterface, answered)) {
            int kind = unsetElementKind;
            if (const HRESULT result = callSlot(element.get(), HostSlot::elementKind, &kind); FAILED(result))
                return result;
            if (kind == namespaceElement) {
                if (const HRESULT result = walkMembers(*answered, HostSlot::containerMembers, names, depth);
                    FAILED(result))
                    return result;
            }
        } else if (answers(*element, hostCodeTypeInterface, answered)) {
            if (const HRESULT result = visitType(*answered, names, depth); FAILED(result))
                return result;
        }
    }
    return S_OK;
}

} // namespace

HRESULT collectDataSetClasses(IUnknown* elements, std::vector<std::wstring>& names)
{
    return elements ? collect(elements, names, 0) : S_OK;
}

HRESULT findDataSetClasses(IUnknown* host, std::vector<std::wstring>& names, bool& reached)
{
    reached = false;
    if (!host)
        return S_OK;
    ComPtr<IUnknown> project;
    const HRESULT asked = host->QueryInterface(hostProjectInterface, reinterpret_cast<void**>(project.put()));
    if (asked == E_NOINTERFACE)
        return S_OK;
    if (FAILED(asked))
        return asked;
    ComPtr<IDispatch> codeModel;
    if (const HRESULT result = callSlot(project.get(), HostSlot::projectCodeModel, codeModel.put()); FAILED(result))
        return result;
    ComPtr<IDispatch> elements;
    if (codeModel) {
        if (const HRESULT result = callSlot(codeModel.get(), HostSlot::codeModelElements, elements.put());
            FAILED(result))
            return result;
    }
    if (!elements)
        return S_OK;
    reached = true;
    return collectDataSetClasses(elements.get(), names);
}

} // namespace zentyr
