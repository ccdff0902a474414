/*
 * Folds the formats of a selection into one copy of the first object's.
 */
#include "ui/format-dialogs/FormatSelection.h"

#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr::ui {

MergedFormats mergeFormats(std::span<RDReportObject* const> objects)
{
    // front() needs a selection that is not empty. With a single object the loop has nothing to do
    // and its own formats come back unchanged.
    MergedFormats merged{objects.front()->getObjectFormat(), objects.front()->getAdornment()};
    for (const RDReportObject* object : objects.subspan(1)) {
        merged.format.keepCommonOptions(object->getObjectFormat());
        merged.border.keepCommonOptions(object->getAdornment());
    }
    return merged;
}

bool allowCanGrow(std::span<RDReportObject* const> objects)
{
    return std::ranges::all_of(objects, [](const RDReportObject* object) { return object->canGrowApplies(); });
}

} // namespace zentyr::ui
