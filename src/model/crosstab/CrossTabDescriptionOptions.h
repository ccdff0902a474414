// What both forms of a cross-tab's working description hold besides its groups and summaries: the options of the
// style, the grid lines, the summary orientation and the format lists of the style. Plain values, copied freely.
#pragma once

#include "model/grid/ObjectInGridFmtOptions.h"
#include "model/grid/RDGridLines.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <vector>

namespace zentyr {

/// A colour that is none.
inline constexpr std::int32_t noDescriptionColour = -1;

/// The formats of one level of a grid's rows or columns, as a grid style hands them over: the text that labels the
/// level's total and the field that shows its value, each applied only while its flag is set.
using GroupInGridFmtOptions = ObjectInGridFmtOptionsPair;

/// How the summaries of each cell stand. Report files store the codes.
enum class SummaryOrientation : std::int32_t {
    none = -1, ///< there is no cell to say
    vertical = 0,
    horizontal = 1,
};

struct CrossTabDescriptionOptions
{
    bool showGridLines = true;
    /// Kept with showGridLines; -1 once the grid lines have been formatted by hand.
    std::int32_t gridStyleValue = 0;
    bool showCellMargins = true;
    bool suppressRowGrandTotals = false;
    bool suppressColumnGrandTotals = false;
    std::int32_t rowGrandTotalColour = noDescriptionColour;
    std::int32_t columnGrandTotalColour = noDescriptionColour;
    bool keepColumnsTogether = true;
    bool repeatRowLabels = false;
    bool suppressEmptyRows = false;
    bool suppressEmptyColumns = false;
    bool columnTotalsOnTop = false;
    bool rowTotalsOnLeft = false;
    bool indentRowLabels = false;
    Twips rowLabelIndent = 720;
    /// Carried between the style and the description; nothing shows them.
    std::int32_t extraValueA = -1;
    std::int32_t extraValueB = -1;
    RDGridLines gridLines;
    SummaryOrientation orientation = SummaryOrientation::vertical;
    bool showLabels = false;

    std::vector<GroupInGridFmtOptions> rowGroupFormats;
    std::vector<GroupInGridFmtOptions> columnGroupFormats;
    std::vector<ObjectInGridFmtOptions> cellFormats;
};

} // namespace zentyr
