// The private interfaces between the Application object and a designer host. They are not in the type library.
#pragma once

#include <windows.h>

#include <ole2.h>

namespace zentyr {

/// Implemented by the host, and connected through the Application's IConnectionPointContainer.
struct IDApplicationEvents : IUnknown
{
    /// Any answer but S_OK keeps the request from the sinks that connected later.
    virtual HRESULT STDMETHODCALLTYPE helpRequested(DWORD helpData) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDApplicationEvents, 0x2B78E412, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
