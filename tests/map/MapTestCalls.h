// Calls of the map control's objects by dispatch id, as a host makes them, for the map control's tests.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {

// What one call gave back. The helpers below build arguments as plain VARIANTs that own nothing;
// invoke passes them on and fills this, and get unwraps the result into an object.
struct Invoked
{
    HRESULT code;
    Variant result;
    std::wstring error;
};

inline Invoked invoke(IDispatch* object, DISPID member, WORD flags, std::vector<VARIANT> arguments = {})
{
    // IDispatch takes its arguments last first, so {a, b} is handed over as {b, a}.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in the
    // array, which is where the reversal has put the last argument, the value.
    if (flags == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &named;
        parameters.cNamedArgs = 1;
    }
    Invoked done{};
    EXCEPINFO exception{};
    done.code = object->Invoke(member, IID_NULL, 0, flags, &parameters, &done.result, &exception, nullptr);
    if (exception.bstrDescription)
        done.error = bstrView(exception.bstrDescription);
    // The caller owns these strings; SysFreeString accepts null, so a call that raised nothing
    // needs no check.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    return done;
}

inline VARIANT number(double value)
{
    VARIANT made{};
    made.vt = VT_R8;
    made.dblVal = value;
    return made;
}

inline VARIANT whole(long value)
{
    VARIANT made{};
    made.vt = VT_I4;
    made.lVal = value;
    return made;
}

/// Lives as long as the test's Bstr.
inline VARIANT text(const Bstr& value)
{
    VARIANT made{};
    made.vt = VT_BSTR;
    made.bstrVal = value.get();
    return made;
}

// Adds no reference, so the caller must hold `value` until the call returns.
inline VARIANT object(IDispatch* value)
{
    VARIANT made{};
    made.vt = VT_DISPATCH;
    made.pdispVal = value;
    return made;
}

inline ComPtr<IDispatch> objectOf(const Invoked& done)
{
    EXPECT_EQ(done.code, S_OK);
    EXPECT_EQ(done.result.vt, VT_DISPATCH);
    return ComPtr<IDispatch>(done.result.pdispVal);
}

inline ComPtr<IDispatch> get(IDispatch* from, DISPID member, std::vector<VARIANT> arguments = {})
{
    // Both flags, since the same syntax in a host may mean a property read or a method call.
    return objectOf(invoke(from, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments)));
}

template <HRESULT (*create)(REFIID, void**)>
ComPtr<IDispatch> make()
{
    ComPtr<IDispatch> made;
    EXPECT_EQ(create(IID_IDispatch, reinterpret_cast<void**>(made.put())), S_OK);
    return made;
}

} // namespace zentyr::test
