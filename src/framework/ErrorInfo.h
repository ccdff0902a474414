// The error information that accompanies a failed HRESULT: setting it for a caller, and taking it from a callee.
#pragma once

#include "framework/ComPtr.h"

#include <optional>
#include <string>

namespace zentyr {

struct ErrorInfo
{
    GUID interfaceId{};
    std::wstring description;
    std::wstring source;
};

/// Makes this the calling thread's error information, with no help file.
HRESULT setErrorInfo(const ErrorInfo& error);

void clearErrorInfo();

/// Takes the calling thread's error information away, if it has any.
std::optional<ErrorInfo> takeErrorInfo();

/// An entry for an object's interface list which says that the given interfaces set error information.
template <class... Interfaces>
class SupportsErrorInfo : public ISupportErrorInfo
{
public:
    using ImplementedInterface = ISupportErrorInfo;

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID interfaceId) override
    {
        return ((interfaceId == __uuidof(Interfaces)) || ...) ? S_OK : S_FALSE;
    }
};

} // namespace zentyr
