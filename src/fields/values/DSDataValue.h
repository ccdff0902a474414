// The roots of the data values: objects that sort, count their references, and can be archived.
#pragma once

#include "support/objects/CSSortableObject.h"
#include "support/objects/RefPtr.h"

namespace zentyr {

class DSDataValueBase : public CSSortableObject
{
    DECLARE_CLASS(DSDataValueBase, CSSortableObject)

public:
    Status serialize(CSArchive& archive) override;

protected:
    /// Stores the version word with which each level of the family opens its part, or loads and checks it.
    static Status serializeVersion(CSArchive& archive);
};

/// Made with `makeRef`, and held in a RefPtr. One that is only lent for the length of a call may live on the stack.
class DSDataValue : public DSDataValueBase, public RefCounted
{
    DECLARE_CLASS(DSDataValue, DSDataValueBase)

public:
    Status serialize(CSArchive& archive) override;
};

} // namespace zentyr
