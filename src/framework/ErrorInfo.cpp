/*
 * Moves an ErrorInfo to and from the calling thread's COM error object: setting builds a fresh
 * object through ICreateErrorInfo, and taking reads the fields back, leaving a text empty when its
 * getter fails.
 */
#include "framework/ErrorInfo.h"

#include "framework/Bstr.h"

namespace zentyr {

HRESULT setErrorInfo(const ErrorInfo& error)
{
    ComPtr<ICreateErrorInfo> builder;
    RETURN_IF_FAILED(CreateErrorInfo(builder.put()));
    builder->SetGUID(error.interfaceId);
    builder->SetDescription(const_cast<wchar_t*>(error.description.c_str()));
    builder->SetHelpContext(0);
    builder->SetHelpFile(nullptr);
    builder->SetSource(const_cast<wchar_t*>(error.source.c_str()));
    return SetErrorInfo(0, builder.as<IErrorInfo>().get());
}

void clearErrorInfo()
{
    SetErrorInfo(0, nullptr);
}

std::optional<ErrorInfo> takeErrorInfo()
{
    ComPtr<IErrorInfo> info;
    // GetErrorInfo answers S_FALSE, a success code, when the thread has none, so the test is for
    // S_OK exactly.
    if (GetErrorInfo(0, info.put()) != S_OK || !info)
        return std::nullopt;

    ErrorInfo error;
    Bstr text;
    info->GetGUID(&error.interfaceId);
    if (SUCCEEDED(info->GetDescription(text.put())))
        error.description = text.view();
    if (SUCCEEDED(info->GetSource(text.put())))
        error.source = text.view();
    return error;
}

} // namespace zentyr
