// What the automation objects of text objects and field objects share: the members of any report object, which
// RDReportObjectProxy answers, written once over their interfaces.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"

namespace zentyr {

template <class Object, class Interface, class... Others>
class RDTextualObjectProxy : public RDReportObjectMembers<Proxy<Object, Interface, RDReportObjectProxy, Others...>>
{
public:
    explicit RDTextualObjectProxy(Object& object)
        : RDReportObjectMembers<Proxy<Object, Interface, RDReportObjectProxy, Others...>>(object)
    {}

    STDMETHODIMP get_CanGrow(VARIANT_BOOL* canGrow) override { return this->getCanGrow(canGrow); }
    STDMETHODIMP put_CanGrow(VARIANT_BOOL canGrow) override { return this->putCanGrow(canGrow); }
    STDMETHODIMP get_TextRotationAngle(ZTRotationAngle* angle) override { return this->getTextRotationAngle(angle); }
    STDMETHODIMP put_TextRotationAngle(ZTRotationAngle angle) override { return this->putTextRotationAngle(angle); }
    STDMETHODIMP get_CssClass(BSTR* cssClass) override { return RDReportObjectProxy::get_CssClass(cssClass); }
    STDMETHODIMP put_CssClass(BSTR cssClass) override { return RDReportObjectProxy::put_CssClass(cssClass); }
    STDMETHODIMP get_HyperlinkType(ZTHyperlinkType* type) override
    {
        return RDReportObjectProxy::get_HyperlinkType(type);
    }
    STDMETHODIMP put_HyperlinkType(ZTHyperlinkType type) override
    {
        return RDReportObjectProxy::put_HyperlinkType(type);
    }
    STDMETHODIMP get_HyperlinkText(BSTR* text) override { return RDReportObjectProxy::get_HyperlinkText(text); }
    STDMETHODIMP put_HyperlinkText(BSTR text) override { return RDReportObjectProxy::put_HyperlinkText(text); }
};

} // namespace zentyr
