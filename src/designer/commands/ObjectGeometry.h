// Measures that the object commands share: the rectangle an object takes with its border, the folding of a position
// into the first column of a section laid out in columns, and the guidelines that an object hangs on.
#pragma once

#include "model/guidelines/RDEdgePositions.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

class RDReportDefinition;
class RDReportObject;
class RDSection;

/// `rect` grown by what the object's border adds around its present rectangle.
TwipsRect borderedRect(const RDReportObject& object, const TwipsRect& rect);

/// In a section laid out in columns, the left edge of a rectangle that lies in a later column moves into the first,
/// and the right edge goes with it.
TwipsRect foldIntoFirstColumn(const RDReportDefinition& report, const RDSection& section, TwipsRect rect);

/// The guidelines of the report and the section that lie on the rectangle's edges, centres and baseline.
RDEdgePositions guidelinesAtRect(const RDReportDefinition& report, const RDSection& section, const TwipsRect& rect,
                                 Twips baseline);

/// The guidelines that the object is attached to now.
RDEdgePositions attachedGuidelines(const RDReportObject& object);

/// A line drawn level, which stays in its section.
bool isHorizontalLine(const RDReportObject& object);

} // namespace zentyr
