// Proxy is the base of a proxy class: it knows its target's class, and looks for the target again in every member.
//
//     class RDAreaProxy : public Proxy<RDArea, IArea> {
//     public:
//         using Proxy::Proxy;
//         STDMETHODIMP get_Name(BSTR* name) override { return read(name, &RDArea::getName); }
//         STDMETHODIMP put_Copies(SHORT copies) override { return withTarget(&RDArea::setCopies, copies); }
//     };
//
// A proxy that extends another names it as `Base`. The members that their interfaces share must be overridden for each
// interface, so write those once as a template over the interface.
#pragma once

#include "support/com/CSProxy.h"

#include <functional>

namespace zentyr {

template <class TargetClass, class Interface, class Base = CSProxy, class... Others>
class Proxy : public Dual<Base, Interface, Others...>
{
public:
    using Target = TargetClass;

    explicit Proxy(Target& target) : Dual<Base, Interface, Others...>(target) {}

    /// Null once detached.
    Target* target() const { return static_cast<Target*>(this->getTarget()); }

protected:
    /// Calls a function or member function on the target, as the body of an automation call; E_POINTER without one.
    template <class Body, class... Arguments>
    HRESULT withTarget(Body&& body, Arguments&&... arguments) const noexcept
    {
        return this->call([&]() -> AutomationResult {
            if (!target())
                return E_POINTER;
            return resultOf(std::forward<Body>(body), *target(), std::forward<Arguments>(arguments)...);
        });
    }

    /// Hands out what a function, member function or data member gives for the target, converted as in ReturnValue.h.
    template <class Out, class Getter, class... Arguments>
    HRESULT read(Out* result, Getter&& getter, const Arguments&... arguments) const noexcept
    {
        RETURN_IF_FAILED(clearResult(result));
        return withTarget(
            [&](Target& object) { return returnValue(std::invoke(getter, object, arguments...), result); });
    }
};

} // namespace zentyr
