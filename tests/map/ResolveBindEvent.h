// The map control's resolve event as a host receives it, raised by a test that stands in for the control: the
// arguments in the order that the control passes them (last first), the host's answers written back into the event.
#pragma once

#include <windows.h>

#include <array>

namespace zentyr::test {

struct ResolveBindEvent
{
    /// What the host answered: the layer chosen, from 1, and whether it cancelled the bind.
    SHORT choice = 0;
    VARIANT_BOOL cancel = VARIANT_FALSE;

    /// Raises the event on a host's sink with the scored layers offered and the control's own choice.
    HRESULT raise(IDispatch& sink, IDispatch* matches, SHORT count, SHORT offered)
    {
        constexpr DISPID resolveDataBind = 14;
        choice = offered;
        cancel = VARIANT_FALSE;
        // Flags, count, matches, choice by reference, cancel by reference.
        std::array<VARIANT, 5> passed{};
        passed[0].vt = VT_BYREF | VT_BOOL;
        passed[0].pboolVal = &cancel;
        passed[1].vt = VT_BYREF | VT_I2;
        passed[1].piVal = &choice;
        passed[2].vt = VT_DISPATCH;
        passed[2].pdispVal = matches;
        passed[3].vt = VT_I2;
        passed[3].iVal = count;
        passed[4].vt = VT_I2;
        passed[4].iVal = 0;
        DISPPARAMS parameters{passed.data(), nullptr, static_cast<UINT>(passed.size()), 0};
        return sink.Invoke(resolveDataBind, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }
};

} // namespace zentyr::test
