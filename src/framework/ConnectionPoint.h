// The two halves of an event source: a ConnectionPoint holds the sinks of one outgoing interface, and a
// ConnectionPointContainer lists an object's points. Both are members of that object, and count on it.
#pragma once

#include "framework/ComPtr.h"
#include "framework/InnerObject.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstddef>
#include <limits>
#include <vector>

namespace zentyr {

class ConnectionPoint;

/// Must outlive its points. The owner answers IConnectionPointContainer with it.
class ConnectionPointContainer final : public InnerObject<IConnectionPointContainer>
{
public:
    using InnerObject::InnerObject;

    /// Lists the points made last first, so that those of a derived class come before its base's.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID sinkInterfaceId, IConnectionPoint** point) override;

private:
    friend class ConnectionPoint;
    std::vector<ConnectionPoint*> m_points;
};

class ConnectionPoint : public InnerObject<IConnectionPoint>
{
public:
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    ConnectionPoint(ConnectionPointContainer& container, REFIID sinkInterfaceId,
                    std::size_t maxConnections = unlimited);
    ~ConnectionPoint() override;

    bool hasSinks() const { return !m_connections.empty(); }

    /// The sinks in the order they connected, each being its outgoing interface. A copy: a sink that is being called
    /// may connect or disconnect.
    std::vector<ComPtr<IUnknown>> sinks() const;
    /// The sink that connected under the cookie, as its outgoing interface; null for none.
    ComPtr<IUnknown> sinkOfCookie(DWORD cookie) const;

    /// A point has an identity of its own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* sinkInterfaceId) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    /// A sink that connects twice is called twice, and has one cookie for both connections.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

protected:
    /// The sink's outgoing interface, or null to refuse it.
    virtual ComPtr<IUnknown> querySinkInterface(IUnknown& sink);

    /// Called after a sink has connected or disconnected.
    virtual void onAdvise(bool /*connected*/) {}

private:
    friend class ConnectionPointContainer;

    struct Connection
    {
        ComPtr<IUnknown> sink;
        DWORD cookie;
    };

    ConnectionPointContainer& m_container;
    IID m_sinkInterfaceId;
    std::size_t m_maxConnections;
    std::vector<Connection> m_connections;
    DWORD m_lastCookie = 0;
};

/// Connects a sink to the point that another object has for an outgoing interface.
HRESULT connectSink(IUnknown& source, REFIID sinkInterfaceId, IUnknown* sink, DWORD& cookie);
HRESULT disconnectSink(IUnknown& source, REFIID sinkInterfaceId, DWORD cookie);

} // namespace zentyr
