#include "framework/ConnectionPoint.h"

#include "framework/Enumerator.h"

#include <algorithm>

namespace zentyr {
namespace {

HRESULT findPoint(IUnknown& source, REFIID sinkInterfaceId, ComPtr<IConnectionPoint>& point)
{
    ComPtr<IConnectionPointContainer> container;
    RETURN_IF_FAILED(source.QueryInterface(__uuidof(IConnectionPointContainer), container.putVoid()));
    return container->FindConnectionPoint(sinkInterfaceId, point.put());
}

} // namespace

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    using PointEnumerator = Enumerator<IEnumConnectionPoints, ComPtr<IConnectionPoint>>;
    if (!points)
        return E_POINTER;
    *points = nullptr;
    const HRESULT result = comBoundary([&] {
        PointEnumerator::Elements elements(m_points.rbegin(), m_points.rend());
        return makeComObject<PointEnumerator>(std::move(elements)).copyTo(points);
    });
    return SUCCEEDED(result) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID sinkInterfaceId, IConnectionPoint** point)
{
    const auto found = std::find_if(m_points.rbegin(), m_points.rend(), [&](const ConnectionPoint* candidate) {
        return candidate->m_sinkInterfaceId == sinkInterfaceId;
    });
    return returnInterface(found == m_points.rend() ? nullptr : *found, reinterpret_cast<void**>(point));
}

ConnectionPoint::ConnectionPoint(ConnectionPointContainer& container, REFIID sinkInterfaceId,
                                 std::size_t maxConnections)
    : InnerObject(container),
      m_container(container),
      m_sinkInterfaceId(sinkInterfaceId),
      m_maxConnections(maxConnections)
{
    m_container.m_points.push_back(this);
}

ConnectionPoint::~ConnectionPoint()
{
    std::erase(m_container.m_points, this);
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::sinks() const
{
    std::vector<ComPtr<IUnknown>> sinks;
    sinks.reserve(m_connections.size());
    for (const Connection& connection : m_connections)
        sinks.push_back(connection.sink);
    return sinks;
}

ComPtr<IUnknown> ConnectionPoint::sinkOfCookie(DWORD cookie) const
{
    for (const Connection& connection : m_connections)
        if (connection.cookie == cookie)
            return connection.sink;
    return nullptr;
}

HRESULT ConnectionPoint::QueryInterface(REFIID interfaceId, void** result)
{
    return returnInterface(interfaceId == __uuidof(IUnknown) ? this : findInterface(interfaceId), result);
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* sinkInterfaceId)
{
    if (!sinkInterfaceId)
        return E_POINTER;
    *sinkInterfaceId = m_sinkInterfaceId;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    return ComPtr<IConnectionPointContainer>(&m_container).copyTo(container);
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (cookie)
        *cookie = 0;
    if (!sink)
        return E_POINTER;
    if (m_connections.size() >= m_maxConnections)
        return CONNECT_E_ADVISELIMIT;

    return comBoundary([&] {
        const ComPtr<IUnknown> outgoing = querySinkInterface(*sink);
        if (!outgoing)
            return E_NOINTERFACE;
        const auto earlier = std::ranges::find(m_connections, outgoing, &Connection::sink);
        const DWORD given = earlier == m_connections.end() ? ++m_lastCookie : earlier->cookie;
        m_connections.push_back({outgoing, given});
        if (cookie)
            *cookie = given;
        onAdvise(true);
        return S_OK;
    });
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    const auto found = std::ranges::find(m_connections, cookie, &Connection::cookie);
    if (found == m_connections.end())
        return CONNECT_E_NOCONNECTION;

    // Released last: the sink's destructor may call back.
    const ComPtr<IUnknown> sink = std::move(found->sink);
    m_connections.erase(found);
    return comBoundary([&] {
        onAdvise(false);
        return S_OK;
    });
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

ComPtr<IUnknown> ConnectionPoint::querySinkInterface(IUnknown& sink)
{
    ComPtr<IUnknown> outgoing;
    return SUCCEEDED(sink.QueryInterface(m_sinkInterfaceId, outgoing.putVoid())) ? outgoing : nullptr;
}

HRESULT connectSink(IUnknown& source, REFIID sinkInterfaceId, IUnknown* sink, DWORD& cookie)
{
    ComPtr<IConnectionPoint> point;
    RETURN_IF_FAILED(findPoint(source, sinkInterfaceId, point));
    return point->Advise(sink, &cookie);
}

HRESULT disconnectSink(IUnknown& source, REFIID sinkInterfaceId, DWORD cookie)
{
    ComPtr<IConnectionPoint> point;
    RETURN_IF_FAILED(findPoint(source, sinkInterfaceId, point));
    return point->Unadvise(cookie);
}

} // namespace zentyr
