// The room that a border takes around its object.
#include "formats/object/RDAdornmentType.h"

#include <algorithm>

namespace zentyr {
namespace {

// blankLine counts as lined, so its edge takes part in the gap, while lineThickness gives it no
// width.
bool isLined(LineStyle style)
{
    return style != LineStyle::noLine && style != LineStyle::openEdge;
}

/// The widths come from files, and so may be anything.
TwipsRect grown(const TwipsRect& rect, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    // Distances are clamped and added in 64 bits, so neither the negation nor the sum can overflow
    // before saturatedLength brings the result back into range.
    static constexpr std::int64_t widestBorder = 100 * twipsPerInch;
    const auto moved = [](Twips edge, std::int64_t distance) {
        return saturatedLength(edge + std::clamp(distance, -widestBorder, widestBorder));
    };
    return {moved(rect.left, -left), moved(rect.top, -top), moved(rect.right, right), moved(rect.bottom, bottom)};
}

} // namespace

Twips RDAdornmentTypeInstance::lineThickness(LineStyle style) const
{
    switch (style) {
    case LineStyle::singleLine:
    case LineStyle::dashedLine:
    case LineStyle::dottedLine: return singleLineThickness();
    case LineStyle::doubleLine: return doubleLineThickness();
    default: return 0;
    }
}

TwipsRect RDAdornmentTypeInstance::insetForGap(const TwipsRect& rect) const
{
    // Mirrored borders have no gap, whatever gapOn says.
    if (!gapOn || (placement != BorderPlacement::outside && placement != BorderPlacement::inside))
        return rect;
    // A negative gap shrinks the rectangle: inside, a gap of 40 moves the left edge from 1000 to
    // 1040.
    const Twips gap = placement == BorderPlacement::outside ? gapWidth() : -gapWidth();
    const auto gapIf = [&](bool needed) { return needed ? gap : 0; };
    // A shadow needs the gap on the right and at the bottom even where those edges have no line.
    return grown(rect, gapIf(isLined(leftLineStyle)), gapIf(isLined(topLineStyle)),
                 gapIf(isLined(rightLineStyle) || dropShadow), gapIf(isLined(bottomLineStyle) || dropShadow));
}

// A border inside the object adds nothing, as its lines lie within rect; its shadow still does.
TwipsRect RDAdornmentTypeInstance::getOuterRect(const TwipsRect& rect) const
{
    const Twips left = lineThickness(leftLineStyle);
    const Twips top = lineThickness(topLineStyle);
    const Twips right = lineThickness(rightLineStyle);
    const Twips bottom = lineThickness(bottomLineStyle);

    TwipsRect outer = rect;
    if (placement == BorderPlacement::outside)
        outer = grown(insetForGap(rect), left, top, right, bottom);
    else if (placement == BorderPlacement::outsideMirrored)
        outer = grown(rect, right, bottom, left, top);
    // The shadow comes last, beyond the lines, and widens the right and bottom sides alone.
    return dropShadow ? grown(outer, 0, 0, shadowWidth, shadowWidth) : outer;
}

} // namespace zentyr
