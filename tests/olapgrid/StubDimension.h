// An engine dimension for tests that answers E_NOTIMPL to every question; a test overrides what it needs. `Others`
// are further interfaces that the same object answers for, as a dimension whose selection is itself.
#pragma once

#include "framework/ComObject.h"
#include "interfaces/olap/OlapEngine.h"

namespace zentyr::test {

template <class... Others>
class StubDimension : public ComObject<IOlapDimension, Others...>
{
public:
    HRESULT STDMETHODCALLTYPE descriptor(IOlapDescriptor**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE selection(IOlapSelection**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE getCurrentMember(IOlapMember**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE setCurrentMember(IOlapMember*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE hierarchy(IOlapHierarchy**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE flag(long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE axisNumber(long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE viewpoint(IOlapObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE description(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE placeOnAxis(long*) override { return E_NOTIMPL; }
};

} // namespace zentyr::test
