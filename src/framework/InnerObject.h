// InnerObject implements interfaces on behalf of another object, whose identity and lifetime it shares. That object
// owns it, and hands its interfaces out from its own QueryInterface.
#pragma once

#include "framework/ComObject.h"

namespace zentyr {

template <class... Interfaces>
class InnerObject : public Interfaces...
{
public:
    explicit InnerObject(IUnknown& outer) : m_outer(outer) {}
    InnerObject(const InnerObject&) = delete;
    InnerObject& operator=(const InnerObject&) = delete;
    virtual ~InnerObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override
    {
        return m_outer.QueryInterface(interfaceId, result);
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return m_outer.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_outer.Release(); }

    /// The interface with this id, or null. Adds no reference.
    IUnknown* findInterface(REFIID interfaceId) { return findInterfaceAmong<Interfaces...>(*this, interfaceId); }

protected:
    IUnknown& outer() const { return m_outer; }

private:
    IUnknown& m_outer;
};

} // namespace zentyr
