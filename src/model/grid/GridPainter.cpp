/*
 * Draws the strokes and fills of a grid with GDI pens and brushes, most of them made for a single
 * call. drawGridLineBand chooses between a pen line and a solid fill, and drawPenLine makes the
 * pen that drawLineWithPen strokes with. When GDI gives no pen or brush, the shape is skipped
 * without an error.
 */
#include "model/grid/GridPainter.h"

#include "framework/Handles.h"
#include "support/drawing/CSDrawContext.h"
#include "support/options/ReportViewOptions.h"

namespace zentyr {
namespace {

int penStyleOf(GridLineStyle style)
{
    switch (style) {
    case GridLineStyle::dashed: return PS_DASH;
    case GridLineStyle::dotted: return PS_DOT;
    default: return PS_SOLID;
    }
}

} // namespace

COLORREF gridHintColour()
{
    return getReportViewOptions().suppressedFieldTextColour;
}

void drawLineWithPen(CSDrawContext& context, HPEN pen, TwipsPoint from, TwipsPoint to)
{
    const HPEN previous = context.selectPen(pen);
    context.moveTo(from);
    context.lineTo(to);
    // The earlier pen must go back before drawPenLine releases its own, since GDI does not delete
    // a pen that is still selected.
    context.selectPen(previous);
}

void drawPenLine(CSDrawContext& context, GridLineStyle style, COLORREF colour, TwipsPoint from, TwipsPoint to)
{
    // Width 0 keeps the line one pixel wide at any mapping scale, which CreatePen's dashed and
    // dotted styles need.
    const PenHandle pen(CreatePen(penStyleOf(style), 0, colour));
    if (pen)
        drawLineWithPen(context, pen.get(), from, to);
}

void drawGridLineBand(CSDrawContext& context, const TwipsRect& band, GridLineStyle style, COLORREF colour)
{
    // A rectangle without area would fill nothing, so it becomes a line: left 100, top 50, width 0
    // and height 300 runs from (100, 50) to (100, 350). A band with area is filled solid, and
    // `style` has no effect on it.
    if (band.width() == 0 || band.height() == 0)
        drawPenLine(context, style, colour, {band.left, band.top}, {band.right, band.bottom});
    else
        fillSolid(context, band, colour);
}

void fillSolid(CSDrawContext& context, const TwipsRect& rect, COLORREF colour)
{
    const BrushHandle brush(CreateSolidBrush(colour));
    if (brush)
        context.fillRect(rect, brush.get());
}

void fillHatched(CSDrawContext& context, const TwipsRect& rect, COLORREF colour)
{
    const BrushHandle brush(CreateHatchBrush(HS_BDIAGONAL, colour));
    if (brush)
        context.fillRect(rect, brush.get());
}

} // namespace zentyr
