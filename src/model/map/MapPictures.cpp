/*
 * Lays out a map's picture and its legend's in one rectangle and plays them there as enhanced
 * metafiles. drawMapAndLegend takes the split from mapPartOf and hands each part to playFitted,
 * which asks fittedRect for the place that keeps the picture's aspect ratio. Nothing is kept
 * between calls: the rectangle and the MapPictures passed in decide the result.
 */
#include "model/map/MapPictures.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr COLORREF legendBackground = RGB(255, 255, 255);

} // namespace

RECT fittedRect(const RECT& rect, double aspectRatio, bool centred)
{
    const long width = rect.right - rect.left;
    const long height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || aspectRatio <= 0)
        return {rect.left, rect.top, rect.left, rect.top};
    long fittedWidth = width;
    // The full width is tried first and the height is used only when that overflows. In 300 by 100
    // with a ratio of 2, the height would be 150, so it becomes 100 and the width 200; centring
    // then leaves 50 on the left. Fractions are cut off, so an extreme ratio can give a side of 0,
    // which playFitted skips.
    long fittedHeight = static_cast<long>(width / aspectRatio);
    if (fittedHeight > height) {
        fittedHeight = height;
        fittedWidth = static_cast<long>(height * aspectRatio);
    }
    const long left = centred ? rect.left + (width - fittedWidth) / 2 : rect.left;
    const long top = centred ? rect.top + (height - fittedHeight) / 2 : rect.top;
    return {left, top, left + fittedWidth, top + fittedHeight};
}

RECT mapPartOf(const RECT& rect, const MapPictures& pictures)
{
    const double share = pictures.showsLegend ? pictures.legendShare : 0.0;
    const long legendWidth = static_cast<long>((rect.right - rect.left) * share);
    return {rect.left, rect.top, rect.right - legendWidth, rect.bottom};
}

void playFitted(HDC dc, HENHMETAFILE picture, const RECT& rect, double aspectRatio, bool centred)
{
    const RECT target = fittedRect(rect, aspectRatio, centred);
    if (!picture || target.right <= target.left || target.bottom <= target.top)
        return;
    // The clip set next would otherwise stay in the device and cut off whatever is drawn after
    // this picture.
    const SavedDcState state(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    PlayEnhMetaFile(dc, picture, &target);
}

void drawMapAndLegend(HDC dc, const RECT& rect, const MapPictures& pictures, MapPart parts)
{
    const double share = pictures.showsLegend ? pictures.legendShare : 0.0;
    const RECT mapPart = mapPartOf(rect, pictures);
    const RECT legendPart{mapPart.right, rect.top, rect.right, rect.bottom};
    if (share > 0 && pictures.legend && parts != MapPart::mapOnly) {
        const BrushHandle white(CreateSolidBrush(legendBackground));
        FillRect(dc, &legendPart, white.get());
        playFitted(dc, pictures.legend.get(), legendPart, pictures.legendAspectRatio, false);
    }
    if (parts != MapPart::legendOnly)
        playFitted(dc, pictures.map.get(), mapPart, pictures.mapAspectRatio, true);
}

} // namespace zentyr
