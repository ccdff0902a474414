// The private interfaces between the Application object and a designer host. They are not in the type library.
#pragma once

#include <windows.h>

#include <ole2.h>

struct IReport;

namespace zentyr {

/// Implemented by the host, and connected through the Application's IConnectionPointContainer.
struct IDApplicationEvents : IUnknown
{
    /// Any answer but S_OK keeps the request from the sinks that connected later.
    virtual HRESULT STDMETHODCALLTYPE helpRequested(DWORD helpData) = 0;
};

/// The Application's face for a designer host.
struct IDApplication : IUnknown
{
    /// The host passes on a change of the system's settings: "intl" for the locale, "windows" for the rest, an empty
    /// section for both. Always S_OK.
    virtual HRESULT STDMETHODCALLTYPE settingChanged(BSTR section) = 0;
    /// Opens a report for changing, with its file's name.
    virtual HRESULT STDMETHODCALLTYPE openReport(BSTR fileName, IReport** report) = 0;
    /// The same, under a name of the host's unless that is null.
    virtual HRESULT STDMETHODCALLTYPE openReportAs(BSTR fileName, BSTR name, IReport** report) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDApplication, 0x2B78E413, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
__CRT_UUID_DECL(zentyr::IDApplicationEvents, 0x2B78E412, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
