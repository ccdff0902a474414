// The record with which a document's views hear that an object was moved or resized.
#pragma once

#include "model/objects/RDReportObject.h"
#include "support/changes/CSOwnedChangeData.h"

namespace zentyr {

class RDObjectRectChange final : public CSOwnedChangeData
{
    DECLARE_CLASS(RDObjectRectChange, CSOwnedChangeData)

public:
    /// All that is given describes the object as it was before the change.
    RDObjectRectChange(RDReportObject& object, RDSection* section, const TwipsRect& oldRect, bool isOuterRect,
                       bool wasLayoutVariable)
        : CSOwnedChangeData(object),
          m_section(section),
          m_oldRect(oldRect),
          m_isOuterRect(isOuterRect),
          m_wasLayoutVariable(wasLayoutVariable)
    {}

    RDSection* getSection() const { return m_section; }
    const TwipsRect& getOldRect() const { return m_oldRect; }
    /// Whether the sender vouches that the rectangle includes the border.
    bool isOuterRect() const { return m_isOuterRect; }
    bool wasLayoutVariable() const { return m_wasLayoutVariable; }

private:
    RDSection* m_section;
    TwipsRect m_oldRect;
    bool m_isOuterRect;
    bool m_wasLayoutVariable;
};

} // namespace zentyr
