// Which region of a drawn map lies under a point, and the text that describes it: the point, in the device units of
// the rectangle that the map and its legend were laid out in (drawMapAndLegend), is taken into the map's picture,
// from there into the control's own window, whose width spans the view as the picture's does, and the control names
// the region of the theme's layer at that place of its map.
//
// The control host (DSMapXControl) asks this of the map it built last.
#pragma once

#include "charts/map/MapDispatch.h"
#include "model/map/MapPictures.h"

#include <optional>
#include <string>

namespace zentyr {

struct MapPointLookup
{
    MapDispatch control;
    MapDispatch dataset;
    MapDispatch themeLayer;
    /// The data set's fields: the key and the value columns.
    long fieldCount = 0;
    /// The control's window, in which it converts points.
    SIZE window{0, 0};

    /// The place of the map under a point of the rectangle, in the map's coordinates, also beyond the map's picture;
    /// none before the map was drawn.
    std::optional<std::pair<double, double>> mapPointAt(POINT point, const RECT& rect,
                                                        const MapPictures& pictures) const;
    /// The key of the region under the point, and the region's row in the data set; none outside every region.
    std::optional<std::pair<std::wstring, long>> regionAt(POINT point, const RECT& rect,
                                                          const MapPictures& pictures) const;
    /// The region's key, and, for a data set of one value column whose key is a text, its value: "key : number"
    /// with the number's trailing zeros left off, or the key and the text.
    std::wstring describe(const std::wstring& key, long row) const;
};

/// A number as the description shows it: fixed with six places, less its trailing zeros and a point that ends it.
std::wstring describedNumber(double value);

} // namespace zentyr
