// The base of the proxies whose properties a host's property browser may watch: report objects and sections. It adds
// the IPropertyNotifySink point to Proxy (support/com/Proxy.h), whose members find their target again on every call,
// and runs setters through the protocol of PropertySetter.h.
//
//     class RDSectionProxy final : public EditableProxy<RDSection, ISection> {
//         EditState editState() const override { return stateOf(*target()); }
//         STDMETHODIMP put_Suppress(VARIANT_BOOL suppress) override {
//             return setProperty(suppressRule, {.isUnchanged = ..., .apply = ..., .announce = ...});
//         }
//     };
#pragma once

#include "automation/proxies/PropertySetter.h"
#include "document/CSDoc.h"
#include "support/com/CSConnectionHolder.h"
#include "support/com/Proxy.h"

#include <ocidl.h>

namespace zentyr {

template <class TargetClass, class Interface, class Base = CSProxy, class... Others>
class EditableProxy : public Proxy<TargetClass, Interface, Base, Others...>
{
public:
    explicit EditableProxy(TargetClass& target) : Proxy<TargetClass, Interface, Base, Others...>(target) {}

    /// Asks each sink in the order they connected. The first that answers anything but S_OK refuses the edit.
    bool requestEdit(DISPID member) const
    {
        return m_propertySinks.fire([&](IPropertyNotifySink& sink) { return sink.OnRequestEdit(member); }) == S_OK;
    }

    /// Tells each sink, until one fails.
    void firePropertyChanged(DISPID member) const
    {
        static_cast<void>(
            m_propertySinks.fireUntilFailure([&](IPropertyNotifySink& sink) { return sink.OnChanged(member); }));
    }

    void onTargetPropertyChanged(DISPID member) override { firePropertyChanged(member); }

    /// The document whose history and modified mark the proxy's changes reach.
    CSDoc* editedDocument() const { return dynamic_cast<CSDoc*>(this->getDocument()); }

protected:
    /// Only asked while there is a target.
    virtual EditState editState() const = 0;

    /// While one lives, the setters that a member hands its change to ask the host's sinks no more: the member has
    /// asked them under its own id.
    class SinksAsked
    {
    public:
        explicit SinksAsked(const EditableProxy& proxy) : m_proxy(proxy) { ++m_proxy.m_sinksAsked; }
        ~SinksAsked() { --m_proxy.m_sinksAsked; }
        SinksAsked(const SinksAsked&) = delete;
        SinksAsked& operator=(const SinksAsked&) = delete;

    private:
        const EditableProxy& m_proxy;
    };

    SetterContext setterContext() const
    {
        SetterContext context;
        context.target = this->target();
        context.state = context.target ? editState() : EditState::design;
        if (m_sinksAsked == 0)
            context.allowsEdit = [this](DISPID member) { return requestEdit(member); };
        context.document = editedDocument();
        context.interfaceId = this->getDispatchIID();
        return context;
    }

    /// A whole setter: the protocol in the frame of an automation call.
    HRESULT setProperty(const SetterRule& rule, const SetterSteps& steps) const noexcept
    {
        return this->call([&] { return runSetter(rule, setterContext(), steps); });
    }

private:
    CSConnectionHolder<IPropertyNotifySink> m_propertySinks{*this};
    mutable int m_sinksAsked = 0;
};

} // namespace zentyr
