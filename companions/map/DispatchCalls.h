// The small readers and answers that the control's automation objects share: arguments by place, with a refusal that
// the dispatch plumbing turns into the caller's exception information, and answers of every kind.
#pragma once

#include "companions/map/MapControl.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

#include <cmath>
#include <string>
#include <vector>

namespace zentyr::map {

using Call = DispatchObject::Call;

/// One of this module's own objects behind an interface that a host passed back, or null.
template <class T>
T* ourObject(IUnknown* object)
{
    ComPtr<IDispatch> dispatch;
    if (!object || FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put()))))
        return nullptr;
    return dynamic_cast<T*>(dispatch.get());
}
using Refusal = DispatchObject::Refusal;
using State = std::shared_ptr<MapState>;

[[noreturn]] inline void refuse(std::wstring text, HRESULT code = DISP_E_EXCEPTION)
{
    throw Refusal{code, std::move(text)};
}

inline const VARIANT& required(const Call& call, UINT place)
{
    const VARIANT* argument = call.argument(place);
    if (!argument || isMissing(*argument))
        refuse(L"", DISP_E_PARAMNOTOPTIONAL);
    return *argument;
}

inline double doubleArgument(const Call& call, UINT place)
{
    const auto value = variantToDouble(required(call, place));
    if (!value || !std::isfinite(*value))
        refuse(L"", DISP_E_TYPEMISMATCH);
    return *value;
}

inline std::int32_t intArgument(const Call& call, UINT place)
{
    const auto value = variantToInt(required(call, place));
    if (!value)
        refuse(L"", DISP_E_TYPEMISMATCH);
    return *value;
}

inline std::wstring stringArgument(const Call& call, UINT place)
{
    const auto value = variantToString(required(call, place));
    if (!value)
        refuse(L"", DISP_E_TYPEMISMATCH);
    return *value;
}

/// Makes one of this module's objects for a class factory.
template <class Object>
HRESULT createDispatchObject(REFIID interfaceId, void** result)
{
    return makeComObject<Object>()->QueryInterface(interfaceId, result);
}

/// A number property of any automation object, such as a rectangle or a point that a host passed.
inline double numberProperty(IDispatch& object, DISPID member)
{
    DISPPARAMS none{};
    Variant value;
    if (FAILED(object.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)))
        refuse(L"", DISP_E_TYPEMISMATCH);
    const auto number = variantToDouble(value);
    if (!number || !std::isfinite(*number))
        refuse(L"", DISP_E_TYPEMISMATCH);
    return *number;
}

/// The automation object at an argument's place.
inline ComPtr<IDispatch> dispatchArgument(const Call& call, UINT place)
{
    IUnknown* object = variantObject(required(call, place));
    ComPtr<IDispatch> dispatch;
    if (!object || FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put()))))
        refuse(L"", DISP_E_TYPEMISMATCH);
    return dispatch;
}

template <typename T>
HRESULT answer(const Call& call, T value)
{
    if (call.result) {
        VariantClear(call.result);
        Variant made(value);
        *call.result = made;
        static_cast<VARIANT&>(made) = VARIANT{};
    }
    return S_OK;
}

inline HRESULT answerObject(const Call& call, IDispatch* object)
{
    if (call.result) {
        VariantClear(call.result);
        call.result->vt = VT_DISPATCH;
        call.result->pdispVal = object;
        object->AddRef();
    }
    return S_OK;
}

inline HRESULT answerText(const Call& call, const std::wstring& text)
{
    return answer(call, std::wstring_view(text));
}

inline HRESULT property(const Call& call, double& field)
{
    if (call.isPut()) {
        field = doubleArgument(call, call.count() - 1);
        return S_OK;
    }
    return answer(call, field);
}

inline HRESULT property(const Call& call, std::wstring& field)
{
    if (call.isPut()) {
        field = stringArgument(call, call.count() - 1);
        return S_OK;
    }
    return answerText(call, field);
}

inline HRESULT property(const Call& call, int& field)
{
    if (call.isPut()) {
        field = intArgument(call, call.count() - 1);
        return S_OK;
    }
    return answer(call, static_cast<long>(field));
}

/// A 1-based index, or the name of an item.
template <typename Named>
std::size_t itemIndex(const Call& call, const std::vector<Named>& items, const auto& nameOf)
{
    const VARIANT& chosen = dereference(required(call, 0));
    if (chosen.vt == VT_BSTR) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (_wcsicmp(nameOf(items[i]).c_str(), bstrView(chosen.bstrVal).data()) == 0)
                return i;
        refuse(L"There is no item of that name.", DISP_E_BADINDEX);
    }
    const std::int32_t index = intArgument(call, 0);
    if (index < 1 || static_cast<std::size_t>(index) > items.size())
        refuse(L"The index is out of range.", DISP_E_BADINDEX);
    return static_cast<std::size_t>(index - 1);
}

} // namespace zentyr::map
