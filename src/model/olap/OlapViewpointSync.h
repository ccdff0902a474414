// The formats that an OLAP grid keeps of a row's, column's or cell's object while the grid is brought in line with its
// viewpoint: what goes with a group that leaves the grid comes back on the object of the group that takes its place.
//
//     RETURN_IF_ERROR(definition.syncWithViewpoint());   // after the engine's axes changed
#pragma once

#include "formats/field/RDFieldFormat.h"
#include "formats/highlighting/HighlightingItem.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"

#include <memory>

namespace zentyr {

/// Copies of an object's formats and highlighting items.
struct RDOlapSavedObjectFormat
{
    RDAdornmentType adornment;
    RDReportObjectFormat objectFormat;
    std::unique_ptr<RDFontColour> fontColour;
    std::unique_ptr<RDFieldFormat> fieldFormat;
    HighlightingItems highlighting;
};

} // namespace zentyr
