// How the engine's values reach the out-arguments of automation members.
//
//     bool                        VARIANT_BOOL, -1 or 0
//     a number or an enum         any number or enum
//     a text                      BSTR
//     Variant                     VARIANT
//     ComPtr                      any interface that the object has; null stays null
//     a definition object         any interface of its proxy; a null pointer is E_POINTER
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <string_view>
#include <type_traits>

namespace zentyr {

/// Checks an out-argument and empties it, so that a host finds nothing to free after a failure.
template <class Out>
HRESULT clearResult(Out* result)
{
    if (!result)
        return E_POINTER;
    *result = Out{};
    return S_OK;
}

/// Leaves the out-argument alone if there is no memory for the copy.
inline HRESULT copyStringToBstr(BSTR* result, std::wstring_view text)
{
    Bstr copy;
    if (!result)
        return E_POINTER;
    RETURN_IF_FAILED(returnBstr(text, copy.put()));
    *result = copy.detach();
    return S_OK;
}

namespace detail {

template <class T>
concept NumberOrEnum = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
concept HasProxy = requires(T& object) { object.queryProxyInterface(IID_NULL, nullptr); };

} // namespace detail

template <detail::NumberOrEnum Value, detail::NumberOrEnum Out>
HRESULT returnValue(Value value, Out* result)
{
    if constexpr (std::is_same_v<Value, bool>)
        *result = toVariantBool(value);
    else
        *result = static_cast<Out>(value);
    return S_OK;
}

inline HRESULT returnValue(std::wstring_view text, BSTR* result)
{
    return copyStringToBstr(result, text);
}

inline HRESULT returnValue(Variant value, VARIANT* result)
{
    *result = value.detach();
    return S_OK;
}

template <class Object, class Interface>
HRESULT returnValue(const ComPtr<Object>& object, Interface** result)
{
    *result = nullptr;
    return object ? object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(result)) : S_OK;
}

template <detail::HasProxy Object, class Interface>
HRESULT returnValue(Object& object, Interface** result)
{
    return object.queryProxyInterface(__uuidof(Interface), reinterpret_cast<void**>(result));
}

template <detail::HasProxy Object, class Interface>
HRESULT returnValue(Object* object, Interface** result)
{
    return object ? returnValue(*object, result) : E_POINTER;
}

} // namespace zentyr
