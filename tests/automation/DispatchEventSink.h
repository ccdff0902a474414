// A host's sink of events for the tests: it answers IDispatch alone, as script hosts often give it, or a dispinterface,
// writes down each event it hears and lets the test act on it.
#pragma once

#include "framework/ComObject.h"

#include <oaidl.h>

#include <functional>
#include <vector>

namespace zentyr::test {

template <class Interface = IDispatch>
class EventSink final : public ComObject<Interface>
{
public:
    std::function<void(DISPID, DISPPARAMS&)> onEvent;
    std::vector<DISPID> heard;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        heard.push_back(member);
        if (onEvent)
            onEvent(member, *arguments);
        return S_OK;
    }
};

} // namespace zentyr::test
