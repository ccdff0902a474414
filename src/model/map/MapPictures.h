// What the map control drew of one map: the map and its legend as enhanced metafiles, with what is needed to lay them
// out again in any rectangle. The map is rendered once at the size asked for and played into every later drawing,
// so that pages are drawn again without the control; it is rendered again only when a larger size is asked for or
// when it is marked stale.
//
// Layout: the legend takes the right `legendShare` of the rectangle's width, the map the rest; each picture keeps its
// own aspect ratio, the map centred in its part and the legend at the top left of its part on white.
//
// The formatted map object owns one, shared by its copies.
#pragma once

#include "framework/Handles.h"

#include <windows.h>

namespace zentyr {

/// Where the map control looked when it drew a map: its zoom (the width of the view, in map units) and the view's
/// centre, as exact as the control had them.
struct MapView
{
    double zoom = 0;
    double centreX = 0;
    double centreY = 0;
};

struct MapPictures
{
    EnhancedMetafileHandle map;
    /// The view that the map's picture shows; a zoom of 0 before it is drawn.
    MapView view;
    EnhancedMetafileHandle legend;
    /// Width over height, of the map's geography and of the legend as the control lays it out.
    double mapAspectRatio = 1.0;
    double legendAspectRatio = 1.0;
    /// The share of the width given to the legend when one is shown.
    double legendShare = 0.25;
    bool showsLegend = true;
    /// The size, in twips, that the pictures were last rendered for; 0 before.
    SIZE renderedSize{0, 0};
    bool stale = true;

    /// Whether a render at this size would give nothing new.
    bool holds(long width, long height) const
    {
        return map && !stale && width <= renderedSize.cx && height <= renderedSize.cy;
    }
    /// 1 less the legend's share when a legend is shown, else 1.
    double legendFactor() const { return showsLegend ? 1.0 - legendShare : 1.0; }
};

/// Which of the pictures a drawing plays.
enum class MapPart {
    mapAndLegend,
    mapOnly,
    legendOnly,
};

/// Plays the map and its legend, or only one of them, into a rectangle of the device's units, laid out as above
/// whichever is played. A picture that is missing is left out; the legend's part is painted white only when its
/// picture is played, and without a legend the map has the whole rectangle.
void drawMapAndLegend(HDC dc, const RECT& rect, const MapPictures& pictures, MapPart parts = MapPart::mapAndLegend);

/// The map's part of a rectangle laid out as above.
RECT mapPartOf(const RECT& rect, const MapPictures& pictures);
/// Where a picture of the aspect ratio is played in a rectangle: as large as fits, centred or at the top left.
RECT fittedRect(const RECT& rect, double aspectRatio, bool centred);

/// Plays a picture fitted into the rectangle keeping its aspect ratio, centred or at the top left, clipped to the
/// rectangle, with the device's state kept.
void playFitted(HDC dc, HENHMETAFILE picture, const RECT& rect, double aspectRatio, bool centred);

} // namespace zentyr
