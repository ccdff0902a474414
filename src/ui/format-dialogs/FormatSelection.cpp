#include "ui/format-dialogs/FormatSelection.h"

#include "model/objects/RDReportObject.h"

namespace zentyr::ui {

MergedFormats mergeFormats(std::span<RDReportObject* const> objects)
{
    MergedFormats merged{objects.front()->getObjectFormat(), objects.front()->getAdornment()};
    for (const RDReportObject* object : objects.subspan(1)) {
        merged.format.keepCommonOptions(object->getObjectFormat());
        merged.border.keepCommonOptions(object->getAdornment());
    }
    return merged;
}

} // namespace zentyr::ui
