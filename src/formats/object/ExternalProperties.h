// Reads the properties of the repository's object model into our own types, and converts our values for it.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "interfaces/RepositoryFormats.h"

#include <concepts>
#include <string>

namespace zentyr {

template <class Interface, class Value>
using ExternalGetter = HRESULT (STDMETHODCALLTYPE Interface::*)(Value*);

/// Leaves the target as it was when the call fails. Only VARIANT_TRUE counts as true.
template <class Object, class Interface, class Value, class Target>
HRESULT getExternal(const ComPtr<Object>& object, ExternalGetter<Interface, Value> get, Target& target)
{
    if constexpr (std::same_as<Value, BSTR>) {
        Bstr text;
        RETURN_IF_FAILED((object.get()->*get)(text.put()));
        target = text.view();
    } else {
        Value value{};
        RETURN_IF_FAILED((object.get()->*get)(&value));
        if constexpr (std::same_as<Target, bool>)
            target = value == VARIANT_TRUE;
        else
            target = static_cast<Target>(value);
    }
    return S_OK;
}

/// The interface of an object that a caller handed in; `ifNull` when there is none.
template <class Interface>
HRESULT queryExternal(IUnknown* object, ComPtr<Interface>& result, HRESULT ifNull = E_INVALIDARG)
{
    return object ? object->QueryInterface(__uuidof(Interface), result.putVoid()) : ifNull;
}

constexpr VARIANT_BOOL toExternalFlag(bool flag)
{
    return flag ? VARIANT_TRUE : VARIANT_FALSE;
}

/// The model knows the codes 0 to 4 of line styles, alignments and tab stops, and has 0 for any other.
template <class Choice>
constexpr Choice withinExternalRange(Choice choice)
{
    constexpr LONG lastCode = 4;
    const auto code = static_cast<LONG>(choice);
    return code >= 0 && code <= lastCode ? choice : Choice{};
}

/// A formula may also yield the code for the vertical centre, which stands for the horizontal one.
template <class Alignment>
constexpr LONG toExternalAlignment(Alignment alignment)
{
    constexpr LONG centred = 2;
    constexpr LONG verticallyCentred = 7;
    const auto code = static_cast<LONG>(alignment);
    return code == verticallyCentred ? centred : withinExternalRange(code);
}

} // namespace zentyr
