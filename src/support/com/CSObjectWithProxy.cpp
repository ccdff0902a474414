#include "support/com/CSObjectWithProxy.h"

#include "support/com/CSProxy.h"
#include "support/com/ProxyClasses.h"

namespace zentyr {

CSObjectWithProxy::CSObjectWithProxy() = default;

CSObjectWithProxy::CSObjectWithProxy(const CSObjectWithProxy& other) : CSObjectWithDependencies(other) {}

CSObjectWithProxy::~CSObjectWithProxy()
{
    if (!m_proxy)
        return;
    m_proxy->detach(*this);
    // A proxy that a host holds now belongs to its references.
    if (m_proxy->referenceCount() != 0)
        static_cast<void>(m_proxy.release());
}

CSProxy* CSObjectWithProxy::getProxy() const
{
    // Whoever gives a host an object gives it the object's setters too.
    if (!m_proxy)
        m_proxy = const_cast<CSObjectWithProxy*>(this)->createProxy();
    return m_proxy.get();
}

HRESULT CSObjectWithProxy::queryProxyInterface(REFIID interfaceId, void** result) const
{
    RETURN_IF_FAILED(clearResult(result));
    return comBoundary([&] {
        CSProxy* proxy = getProxy();
        return proxy ? proxy->QueryInterface(interfaceId, result) : E_OUTOFMEMORY;
    });
}

std::unique_ptr<CSProxy> CSObjectWithProxy::createProxy()
{
    return createInstalledProxy(*this);
}

} // namespace zentyr
