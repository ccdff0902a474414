// The root of objects that sorted lists put in order.
#pragma once

#include "support/objects/CSObject.h"

#include <cstdint>

namespace zentyr {

class CSSortableObject : public CSObject
{
    DECLARE_CLASS(CSSortableObject, CSObject)

public:
    bool isSortable() const override { return true; }

    /// True when this object sorts strictly before the other.
    virtual bool isLessThan(const CSSortableObject& other) const = 0;

    /// The key of a class that sorts by a number.
    virtual std::uint32_t sortKey() const { return 0; }
};

} // namespace zentyr
