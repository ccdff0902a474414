// The formats of a selection as the Format Editor edits them: one copy whose options are those of the first object,
// with the bit of every option (and condition formula) on which another object disagrees cleared, so that its control
// shows indeterminate and the command leaves each object's own value.
#pragma once

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"

#include <span>

namespace zentyr {
class RDReportObject;
}

namespace zentyr::ui {

struct MergedFormats
{
    RDReportObjectFormat format;
    RDAdornmentType border;
};

/// The merged object format and border of a selection of at least one object.
MergedFormats mergeFormats(std::span<RDReportObject* const> objects);

/// Whether Can Grow applies to every object of the selection.
bool allowCanGrow(std::span<RDReportObject* const> objects);

} // namespace zentyr::ui
