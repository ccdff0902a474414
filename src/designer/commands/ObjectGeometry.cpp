/*
 * Works out rectangles and guideline positions for the object commands without changing the
 * object, section or report.
 */
#include "designer/commands/ObjectGeometry.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDLineObject.h"

namespace zentyr {

// Takes the border's thickness on each side as the gap between the object's inner and outer
// rectangles. If the inner left is 100 and the outer 80, a rect starting at 500 gives 480.
TwipsRect borderedRect(const RDReportObject& object, const TwipsRect& rect)
{
    const TwipsRect inner = object.getRect();
    const TwipsRect outer = object.getOuterRect();
    return {rect.left - (inner.left - outer.left), rect.top - (inner.top - outer.top),
            rect.right + (outer.right - inner.right), rect.bottom + (outer.bottom - inner.bottom)};
}

TwipsRect foldIntoFirstColumn(const RDReportDefinition& report, const RDSection& section, TwipsRect rect)
{
    if (!section.isMultiColumn())
        return rect;
    const Twips width = section.getWidth();
    const Twips step = width + report.settings().kindLayout.horizontalGap;
    if (width <= 0 || step <= 0)
        return rect;
    // Steps back one column and gap at a time. With width 5000 and gap 200, a left of 10500 goes
    // to 5300, then 100. A left of 5100 lies in the gap and lands on -100, which the max below
    // turns into 0.
    Twips left = rect.left;
    while (left >= width)
        left -= step;
    left = std::max<Twips>(left, 0);
    return rect.movedBy({left - rect.left, 0});
}

RDEdgePositions guidelinesAtRect(const RDReportDefinition& report, const RDSection& section, const TwipsRect& rect,
                                 Twips baseline)
{
    RDEdgePositions positions;
    report.findEdgeGuidelines(positions, rect, baseline, section);
    return positions;
}

RDEdgePositions attachedGuidelines(const RDReportObject& object)
{
    RDEdgePositions positions;
    object.getAttachedPositions(positions);
    return positions;
}

bool isHorizontalLine(const RDReportObject& object)
{
    const auto* line = dynamic_cast<const RDLineObject*>(&object);
    return line && line->isHorizontal();
}

} // namespace zentyr
