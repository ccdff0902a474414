// What every host's sink of report events answers the same way: its interfaces, its count of references and the
// type information it does not give. Each sink keeps its own Invoke.
#pragma once

#include "interfaces/ZentyrReports.h"

namespace zentyr::test {

class ReportEventSink : public IDispatch
{
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || id == DIID_IReportEvent) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override { return --m_references; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    /// The references the report still holds.
    ULONG references() const { return m_references; }

private:
    ULONG m_references = 0;
};

} // namespace zentyr::test
