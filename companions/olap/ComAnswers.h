// How the engine's objects fill their out-arguments: a null out-argument is E_POINTER, and an object handed out
// carries the caller's reference.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstddef>

namespace zentyr::olap {

template <class Made, class Interface>
HRESULT handOut(Made made, Interface** result)
{
    if (!result)
        return E_POINTER;
    *result = made.detach();
    return S_OK;
}

inline HRESULT answerLong(long value, long* result)
{
    if (!result)
        return E_POINTER;
    *result = value;
    return S_OK;
}

inline HRESULT answerCount(std::size_t count, long* result)
{
    return answerLong(static_cast<long>(count), result);
}

inline HRESULT answerBool(bool value, VARIANT_BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace zentyr::olap
