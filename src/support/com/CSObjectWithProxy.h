// A definition object that hosts can reach. It knows nothing of COM itself: it makes a proxy on first demand, and
// keeps it for the next. Either may outlive the other's use: a proxy that a host still holds survives its object.
#pragma once

#include "framework/ComPtr.h"
#include "support/com/ObjectDocument.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <memory>

namespace zentyr {

class CSProxy;

class CSObjectWithProxy : public CSObjectWithDependencies
{
    DECLARE_CLASS(CSObjectWithProxy, CSObjectWithDependencies)

public:
    CSObjectWithProxy();
    ~CSObjectWithProxy() override;

    /// A proxy stands for one particular object, so it is never copied.
    CSObjectWithProxy(const CSObjectWithProxy& other);
    CSObjectWithProxy& operator=(const CSObjectWithProxy&) { return *this; }

    /// The document that the object belongs to, or null.
    virtual ObjectDocument* getDocument() const = 0;

    /// Null if none can be made.
    CSProxy* getProxy() const;

    /// The proxy if one has been made. An object that nobody has asked for has no host to tell of its events.
    CSProxy* existingProxy() const { return m_proxy.get(); }

    /// E_OUTOFMEMORY if no proxy can be made.
    HRESULT queryProxyInterface(REFIID interfaceId, void** result) const;

    template <class Interface>
    ComPtr<Interface> getProxyInterface() const
    {
        ComPtr<Interface> result;
        return SUCCEEDED(queryProxyInterface(__uuidof(Interface), result.putVoid())) ? result : nullptr;
    }

    ComPtr<IDispatch> getProxyDispatch() const { return getProxyInterface<IDispatch>(); }

protected:
    /// Asks the installed proxy classes (see ProxyClasses.h), so the engine's classes need not override it.
    virtual std::unique_ptr<CSProxy> createProxy();

private:
    mutable std::unique_ptr<CSProxy> m_proxy;
};

} // namespace zentyr
