/*
 * Answers from two stages: conditions on the section, its area, its report and the new-object
 * options first, then a walk through the area's sections in order.
 */
#include "designer/interfaces/FieldHeadings.h"

#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportKindLayout.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"

namespace zentyr {
namespace {

bool isSuppressed(const RDSection& section)
{
    return !section.getSectionOptions().visible;
}

} // namespace

bool wantsFieldHeading(const RDSection& section)
{
    const RDReportDefinition* report = section.getReportDefinition();
    const RDArea* area = section.getArea();
    if (section.getAreaPairKind() != AreaPairKind::detail || !report || !area ||
        report->settings().reportKind != ReportKind::columnar || !getNewObjectOptions().insertHeadings ||
        isSuppressed(section))
        return false;
    // The walk ends at the section itself or at an earlier visible one. With a hidden, then b and
    // c visible, b gets true and c false.
    for (std::size_t index = 0; index < area->getSectionCount(); ++index) {
        const RDSection* earlier = area->getSection(index);
        if (earlier == &section)
            return true;
        if (earlier && !isSuppressed(*earlier))
            return false;
    }
    return false;
}

} // namespace zentyr
