/*
 * Asks an interface for the object behind it; the returned pointer holds no reference.
 */
#include "support/com/CSDualObject.h"

namespace zentyr {

CSDualObject* getCOMObjectFromInterface(IUnknown* object)
{
    const ComPtr<IObjectIdentity> identity = queryInterface<IObjectIdentity>(object);
    return identity ? identity->getObject() : nullptr;
}

} // namespace zentyr
