// How the designer shows a report object.
#include "model/objects/RDReportObject.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Handles.h"
#include "pages/fonts/LogicalFont.h"
#include "support/drawing/CSDrawContext.h"
#include "support/options/ReportViewOptions.h"

namespace zentyr {
namespace {

/// The pixels of each arm of a corner mark, beside that of the corner itself.
constexpr int markArmLength = 2;

/// `inwards` leads from the corner along the two sides.
void drawCornerMark(HDC dc, POINT corner, SIZE inwards, COLORREF colour)
{
    // Sets five pixels. For corner (99, 0) and inwards {-1, 1} they are (99, 0), then (98, 0) and
    // (97, 0) along the top, and (99, 1) and (99, 2) down the side.
    SetPixel(dc, corner.x, corner.y, colour);
    for (int step = 1; step <= markArmLength; ++step) {
        SetPixel(dc, corner.x + step * inwards.cx, corner.y, colour);
        SetPixel(dc, corner.x, corner.y + step * inwards.cy, colour);
    }
}

} // namespace

LogicalFont* RDReportObject::getDefaultFont(NewObjectFontKind kind) const
{
    FontManager* fonts = getFontManager();
    return fonts ? getNewObjectDefaultFont(*fonts, kind) : nullptr;
}

bool RDReportObject::isSuppressedInDesign() const
{
    const RDReportObjectFormat& format = getObjectFormat();
    const RDFormulaFieldDefinition* formula = format.getConditionFormula(FormatPropertyId::objectVisibility);
    // A condition formula might still show the object, so one that has any text keeps it from
    // counting as suppressed. A formula with an empty text counts as none.
    return !format.visible && !(formula && !formula->getText().empty());
}

Status RDReportObject::drawInDesigner(CSDrawContext& context, TwipsSize offset, bool dimmed)
{
    const ReportViewOptions& view = getReportViewOptions();
    const bool asSuppressed = dimmed || isSuppressedInDesign();
    // Left empty for an object that is not suppressed, so that each drawing step falls back on its
    // own default: black for the corner marks, the colour of the attribute context for the name.
    std::optional<COLORREF> textColour;
    if (asSuppressed)
        textColour = view.suppressedFieldTextColour;

    const TwipsRect rect = getRect().movedBy(offset);
    // A dimmed object is painted in the options' colours, whatever its border says.
    getAdornment().draw(rect, context, asSuppressed ? view.suppressedFieldTextColour : noBackColour,
                        asSuppressed ? view.suppressedFieldBackColour : noBackColour);
    if (!isLine())
        drawCornerMarks(context, offset, textColour.value_or(RGB(0, 0, 0)));
    // The name replaces the content, it is not added to it. Either is painted after the border and
    // the marks, and so may cover them.
    return view.showObjectNames ? drawName(context, rect, textColour) : drawContent(context, offset, textColour);
}

Status RDReportObject::drawContent(CSDrawContext& /*context*/, TwipsSize /*offset*/, std::optional<COLORREF> /*colour*/)
{
    // There is no content at this level. Success is returned so that an object with nothing more
    // to draw still shows its border and marks.
    return Status::ok;
}

Status RDReportObject::drawName(CSDrawContext& context, const TwipsRect& rect, std::optional<COLORREF> colour) const
{
    const LogicalFont* font = getDefaultFont(NewObjectFontKind::text);
    if (!font || !context.setFont(font))
        return Status::noSystemResources;

    const HDC dc = context.outputDc();
    // The default colour is read from the attribute context but set on the output context, as the
    // two may be different. The previous colour comes back on each way out, a failed drawing
    // included.
    const COLORREF previousColour = SetTextColor(dc, colour.value_or(GetTextColor(context.attributeDc())));
    const ScopeExit restoreColour([&] { SetTextColor(dc, previousColour); });
    const DcBackgroundMode transparent(dc, TRANSPARENT);
    // With TA_CENTER the x position is the middle of the text, not its start: a left edge of 100
    // and a width of 500 give 350. A name that is too long is cut at both sides of the rectangle.
    const TextPlacement placement{.position = {rect.left + rect.width() / 2, rect.top},
                                  .clip = rect,
                                  .options = ETO_CLIPPED,
                                  .alignment = TA_CENTER | TA_TOP};
    return context.drawShapedText(placement, getName()) ? Status::ok : Status::noSystemResources;
}

void RDReportObject::drawCornerMarks(CSDrawContext& context, TwipsSize offset, COLORREF colour) const
{
    const RDAdornmentType& border = getAdornment();
    const RECT box = context.mapRect(getOuterRect().movedBy(offset));
    const auto mark = [&](LineStyle side, LineStyle end, POINT corner, SIZE inwards) {
        // A corner gets its mark only if neither of its two sides has a line. A border with just a
        // left line thus loses both left marks and keeps both right ones.
        if (side == LineStyle::noLine && end == LineStyle::noLine)
            drawCornerMark(context.outputDc(), corner, inwards, colour);
    };
    mark(border.leftLineStyle, border.topLineStyle, {box.left, box.top}, {1, 1});
    // The right and bottom edges of a RECT lie one pixel beyond its area, so for a right edge of
    // 100 the mark starts at 99.
    mark(border.rightLineStyle, border.topLineStyle, {box.right - 1, box.top}, {-1, 1});
    mark(border.leftLineStyle, border.bottomLineStyle, {box.left, box.bottom - 1}, {1, -1});
    mark(border.rightLineStyle, border.bottomLineStyle, {box.right - 1, box.bottom - 1}, {-1, -1});
}

} // namespace zentyr
