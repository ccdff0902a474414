// The description of the error information that the last failed call left on the thread, or nothing.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"

#include <oaidl.h>
#include <string>

namespace zentyr::test {

inline std::wstring errorText()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info)
        return {};
    Bstr text;
    info->GetDescription(text.put());
    return std::wstring(text.view());
}

} // namespace zentyr::test
