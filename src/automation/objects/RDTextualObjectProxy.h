// What the automation objects of text objects and field objects share: the members of any report object, which
// RDReportObjectProxy answers, written once over their interfaces.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"

namespace zentyr {

template <class Object, class Interface, class... Others>
class RDTextualObjectProxy
    : public RDHyperlinkMembers<RDReportObjectMembers<Proxy<Object, Interface, RDReportObjectProxy, Others...>>>
{
public:
    explicit RDTextualObjectProxy(Object& object)
        : RDHyperlinkMembers<RDReportObjectMembers<Proxy<Object, Interface, RDReportObjectProxy, Others...>>>(object)
    {}

    STDMETHODIMP get_CanGrow(VARIANT_BOOL* canGrow) override { return this->getCanGrow(canGrow); }
    STDMETHODIMP put_CanGrow(VARIANT_BOOL canGrow) override { return this->putCanGrow(canGrow); }
    STDMETHODIMP get_TextRotationAngle(ZTRotationAngle* angle) override { return this->getTextRotationAngle(angle); }
    STDMETHODIMP put_TextRotationAngle(ZTRotationAngle angle) override { return this->putTextRotationAngle(angle); }
};

} // namespace zentyr
