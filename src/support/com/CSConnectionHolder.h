// CSConnectionHolder is one outgoing interface of a CSCOMObject, which has it as a member:
//
//     CSConnectionHolder<IPropertyNotifySink> m_propertySinks{*this};
//     m_propertySinks.fire([&](IPropertyNotifySink& sink) { return sink.OnRequestEdit(member); });
#pragma once

#include "framework/ConnectionPoint.h"
#include "support/com/CSCOMObject.h"

#include <functional>

namespace zentyr {

template <class Sink>
class CSConnectionHolder : public ConnectionPoint
{
public:
    explicit CSConnectionHolder(CSCOMObject& owner, std::size_t maxConnections = unlimited)
        : CSConnectionHolder(owner.enableConnectionPoints(), maxConnections)
    {}

    /// For an owner that has a container of its own, such as a document.
    explicit CSConnectionHolder(ConnectionPointContainer& container, std::size_t maxConnections = unlimited)
        : ConnectionPoint(container, __uuidof(Sink), maxConnections)
    {}

    /// Delivers an event to the sinks in the order they connected, until one answers anything but S_OK. Gives that
    /// answer.
    template <class Event>
    HRESULT fire(Event&& event) const
    {
        return fireUntil(event, [](HRESULT answer) { return answer != S_OK; });
    }

    /// The same, ended only by a failure.
    template <class Event>
    HRESULT fireUntilFailure(Event&& event) const
    {
        return fireUntil(event, [](HRESULT answer) { return FAILED(answer); });
    }

private:
    template <class Event>
    HRESULT fireUntil(Event& event, bool (*endsDelivery)(HRESULT)) const
    {
        for (const ComPtr<IUnknown>& sink : sinks()) {
            const HRESULT answer = std::invoke(event, *static_cast<Sink*>(sink.get()));
            if (endsDelivery(answer))
                return answer;
        }
        return S_OK;
    }
};

} // namespace zentyr
