// The built server as a host program holds it: loaded by its file, reached through its exports, and the error
// information that its last call left for the host.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "interfaces/ZentyrReports.h"

#include <string>

namespace zentyr::test {

/// The description of the error information that the last call left, or "none" when it left none.
inline std::wstring takeHostError()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info)
        return L"none";
    Bstr text;
    info->GetDescription(text.put());
    return text.get() ? std::wstring(text.view()) : std::wstring();
}

class LoadedServer
{
public:
    bool isLoaded() const { return m_module.get() != nullptr; }

    /// A new Application, made through the class factory that the module's export hands out.
    HRESULT createApplication(ComPtr<IApplication>& application) const
    {
        const auto getClassObject =
            findExport<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(m_module.get(), "DllGetClassObject");
        ComPtr<IClassFactory> factory;
        RETURN_IF_FAILED(getClassObject(CLSID_Application, IID_IClassFactory, factory.putVoid()));
        return factory->CreateInstance(nullptr, IID_IApplication, application.putVoid());
    }

    /// A new Report as a container makes one, without a report until it is made new or read.
    HRESULT createReport(REFIID interfaceId, void** report) const
    {
        const auto getClassObject =
            findExport<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(m_module.get(), "DllGetClassObject");
        ComPtr<IClassFactory> factory;
        RETURN_IF_FAILED(getClassObject(CLSID_Report, IID_IClassFactory, factory.putVoid()));
        return factory->CreateInstance(nullptr, interfaceId, report);
    }

    /// S_OK once the host has let every object go.
    HRESULT canUnloadNow() const { return findExport<HRESULT(WINAPI*)()>(m_module.get(), "DllCanUnloadNow")(); }

private:
    ModuleHandle m_module{LoadLibraryW((moduleFolder() + L"ztdesrt.dll").c_str())};
};

} // namespace zentyr::test
