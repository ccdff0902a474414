// The members of a section that draw lines and boxes in it. A drawing starts in this section and may end in a later
// one; it takes a single black line a point wide.
//
//     return SectionDrawings(*section).addLine(left, top, right, bottom, endSection, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

class SectionDrawings
{
public:
    explicit SectionDrawings(RDSection& section) : m_placement(section) {}

    /// The corners run from left to right, and from top to bottom when both are in this section. The end section is
    /// absent for this one, or named as RDSectionProxy::resolveSectionVariant reads it.
    AutomationResult addLine(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
                             ILineObject** object);
    AutomationResult addBox(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
                            IBoxObject** object);

private:
    template <class Drawing, class Interface>
    AutomationResult addDrawing(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
                                Interface** object);

    /// Where a drawing ends: in this section unless another is named.
    HRESULT findEndSection(const VARIANT& given, RDSection*& end) const;

    SectionPlacement m_placement;
};

} // namespace zentyr
