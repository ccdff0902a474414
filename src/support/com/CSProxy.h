// The automation object that stands for one definition object, its target. The target owns it; once the target has
// gone, the proxy lives on, detached, for as long as a host holds it. Proxy.h makes it easy to derive from.
#pragma once

#include "support/com/CSDualObject.h"
#include "support/com/CSObjectWithProxy.h"

namespace zentyr {

class CSProxy : public CSDualObject
{
    DECLARE_CLASS(CSProxy, CSDualObject)

public:
    explicit CSProxy(CSObjectWithProxy& target) : m_document(target.getDocument()), m_target(&target) {}
    CSProxy(const CSProxy&) = delete;

    /// The document that the target had when the proxy was made.
    ObjectDocument* getDocument() const override { return m_document; }

    /// Null once detached. A proxy that stands for whatever stands at a place overrides it to find that again.
    virtual CSObjectWithProxy* getTarget() const { return m_target; }

    /// The target tells its hosts that a property has changed, as a change it makes itself.
    virtual void onTargetPropertyChanged(DISPID /*member*/) {}

    /// A designer gave the target this font object for its font: a proxy that hands out a font object for the font
    /// listens to this one from now on, so that a later change of it reaches the target. Others keep nothing.
    virtual HRESULT keepFontObject(IDispatch& /*font*/) { return S_OK; }
    /// The target's font was changed as a whole: a proxy lets go of the font object it handed out, so that the next
    /// one shows the new font and a host's change of the old one reaches the target no more. Others hold none.
    virtual void letGoOfFontObject() {}

    /// Forgets the target, if it is this object.
    void detach(const CSObjectWithProxy& object)
    {
        if (m_target == &object)
            m_target = nullptr;
    }

protected:
    bool deleteOnFinalRelease() const override { return m_target == nullptr; }

private:
    ObjectDocument* m_document;
    CSObjectWithProxy* m_target;
};

/// The definition object behind an interface that a host hands back. Null unless it is one of our proxies, and its
/// target is still there and a `Class`.
template <class Class = CSObjectWithProxy>
Class* getProxiedObject(IUnknown* object)
{
    const CSProxy* proxy = getCOMObjectFromInterface<CSProxy>(object);
    return proxy ? dynamic_cast<Class*>(proxy->getTarget()) : nullptr;
}

} // namespace zentyr
