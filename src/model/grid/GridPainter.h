// The strokes and fills with which the designer draws a grid: pen lines in a line format's style, bands of a line's
// width, solid and hatched backgrounds. The grid object, its groups and the page-side grid share them.
#pragma once

#include "model/grid/RDGridLineFormat.h"
#include "support/drawing/Geometry.h"

#include <windows.h>

namespace zentyr {

class CSDrawContext;

/// The colour in which the designer draws what is not drawn in its own colours ("SuppressedFieldTextColour").
COLORREF gridHintColour();

/// A one-pixel line: dashed for the dashed style, dotted for the dotted one, solid for every other.
void drawPenLine(CSDrawContext& context, GridLineStyle style, COLORREF colour, TwipsPoint from, TwipsPoint to);
void drawLineWithPen(CSDrawContext& context, HPEN pen, TwipsPoint from, TwipsPoint to);
/// A band of a line's width, or a hairline from corner to corner where the width is 0.
void drawGridLineBand(CSDrawContext& context, const TwipsRect& band, GridLineStyle style, COLORREF colour);
void fillSolid(CSDrawContext& context, const TwipsRect& rect, COLORREF colour);
/// The backward-diagonal hatch of a suppressed group.
void fillHatched(CSDrawContext& context, const TwipsRect& rect, COLORREF colour);

} // namespace zentyr
