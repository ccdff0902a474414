// What passes between a geoset (DSGeoset) and the map control: the control's layers and view gathered into a geoset
// after a map is first built, one layer's settings in either direction, and the display coordinate system read from
// or made for a coordinate-system object of the control. The control host (DSMapXControl) calls these; a refused
// call of the control arrives as MapControlFailure.
//
//     gatherLayers(control, themeLayerName, geoset);        // once, into a geoset that holds no layers yet
//     control.put(MapControlId::displayCoordSys, Variant(newCoordSys(geoset.view).get()));
#pragma once

#include "model/map/MapDispatch.h"
#include "support/Status.h"

#include <string>

namespace zentyr {

class DSGeoset;
struct DSMapLayer;
struct GeosetView;

/// The control's zoom and centre into the geoset and, when it holds no layers yet, every layer of the control in its
/// order, the one named `themeLayerName` as the theme's. A layer of a name met before replaces the earlier one.
Status gatherLayers(const MapDispatch& control, const std::wstring& themeLayerName, DSGeoset& geoset);
/// One layer's settings from the control's layer; the labels' font is set to its usual size on the way.
void storeLayerSettings(DSMapLayer& layer, const MapDispatch& controlLayer);
/// One layer's settings to the control's layer: its flags, two values and label settings; its bounds, name and kinds
/// are the control's own.
void applyLayerSettings(const DSMapLayer& layer, const MapDispatch& controlLayer);
/// Every value of the view from a coordinate-system object.
void readCoordSys(const MapDispatch& system, GeosetView& view);
/// A new coordinate-system object of the view's values.
MapDispatch newCoordSys(const GeosetView& view);

} // namespace zentyr
