// A dual object that stands on its own: made with makeComObject, it is deleted by its last release. It may present a
// document, which it then keeps alive.
#pragma once

#include "support/com/CSDualObject.h"

namespace zentyr {

class CSDualWrapperObject : public CSDualObject
{
    DECLARE_CLASS(CSDualWrapperObject, CSDualObject)

public:
    explicit CSDualWrapperObject(ObjectDocument* owner = nullptr) : m_owner(owner) {}

    ObjectDocument* getDocument() const override { return m_owner; }

protected:
    bool deleteOnFinalRelease() const override { return true; }

private:
    ObjectDocument* m_owner;
};

} // namespace zentyr
