// Drawing a map and its legend with cairo, onto any device context or image.
#pragma once

#include "companions/map/MapState.h"

#include <cairo/cairo.h>

namespace zentyr::map {

/// The theme that colours the map: the first of the first data set's that is bound to a layer, or null.
const MapTheme* activeTheme(const MapState& state, const MapDataSet** dataSet = nullptr);

/// The colour that the theme gives a region, or the neutral fill of a region without data.
std::uint32_t regionColour(const MapState& state, int layer, int region);

/// Draws the map into (0, 0, width, height) of the context's user space.
void paintMap(cairo_t* context, const MapState& state, double width, double height);
/// Draws the active theme's legend into (0, 0, width, height). Nothing without a theme.
void paintLegend(cairo_t* context, const MapState& state, double width, double height);

/// Draws onto a device context at (x, y) with the size (width, height), all in hundredths of a millimetre of that
/// device; `legend` chooses the legend instead of the map.
void printOnto(HDC device, const MapState& state, long x, long y, long width, long height, bool legend);

constexpr std::uint32_t noDataColour = 0xE6E6E6;

} // namespace zentyr::map
