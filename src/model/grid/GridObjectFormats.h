// How the formats of a grid style become the formats of the objects inside a grid: its border words the border, its
// alignment the object format's.
#pragma once

#include "formats/HorizontalAlignment.h"
#include "model/grid/ObjectInGridFmtOptions.h"
#include "model/objects/text/RDTextObjectInCrossTab.h"

namespace zentyr {

class RDAdornmentType;
class RDReportObject;

/// All fourteen words.
void applyGridBorder(const GridBorderWords& words, RDAdornmentType& border);
/// The four line styles alone.
void applyGridBorderLines(const GridBorderWords& words, RDAdornmentType& border);

inline HorizontalAlignment toHorizontalAlignment(GridObjectAlignment alignment)
{
    return static_cast<HorizontalAlignment>(alignment);
}

/// The look that a text of a grid takes from the style's format: its border, its font over the text's default, its
/// colour, and its alignment, or the text's own where the format leaves it to the default. The text points at
/// `border`.
CellTextFormat makeGridTextFormat(const ObjectInGridFmtOptions& format, const CSCharFormat& defaultFont,
                                  HorizontalAlignment byDefault, RDAdornmentType& border);

/// A field object of a grid (a label or a summary) takes the style's alignment and border lines, and keeps growing off.
Status applyGridFieldFormat(RDReportObject& object, const ObjectInGridFmtOptions* format);

} // namespace zentyr
