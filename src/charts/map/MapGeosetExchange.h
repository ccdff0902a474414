// What passes between a geoset (DSGeoset) and the map control: the control's layers and view gathered into a geoset
// after a map is first built, one layer's settings in either direction, and the display coordinate system read from
// or made for a coordinate-system object of the control. The control host (DSMapXControl) calls these; a refused
// call of the control arrives as MapControlFailure.
//
//     gatherLayers(control, themeLayerName, geoset);        // once, into a geoset that holds no layers yet
//     control.put(MapControlId::displayCoordSys, Variant(newCoordSys(geoset.view).get()));
#pragma once

#include "charts/map/MapDispatch.h"
#include "support/Status.h"

#include <string>

namespace zentyr {

class DSGeoset;
struct DSMapLayer;
struct GeosetView;

/// The control's zoom and centre into the geoset and, when it holds no layers yet, every layer of the control in its
/// order, the one named `themeLayerName` as the theme's. A layer of a name met before replaces the earlier one. A layer
/// named `madeLayerName` is one that the map made itself.
Status gatherLayers(const MapDispatch& control, const std::wstring& themeLayerName, DSGeoset& geoset,
                    const std::wstring& madeLayerName = {});
/// One layer's settings from the control's layer; the labels' font is set to its usual size on the way.
void storeLayerSettings(DSMapLayer& layer, const MapDispatch& controlLayer, const std::wstring& madeLayerName = {});
/// One layer's settings to the control's layer: its flags, two values and label settings; its bounds, name and kinds
/// are the control's own.
void applyLayerSettings(const DSMapLayer& layer, const MapDispatch& controlLayer);
/// The file that a stored layer is added from: its name alone, which the control finds in its own folder. A stored
/// path comes from a report file, which may have been written anywhere: the control reads only the geography that it
/// holds, never a folder or a share that such a path would reach out to.
std::wstring layerFileInControlFolder(const DSMapLayer& layer);
/// Every value of the view from a coordinate-system object.
void readCoordSys(const MapDispatch& system, GeosetView& view);
/// A new coordinate-system object of the view's values.
MapDispatch newCoordSys(const GeosetView& view);

} // namespace zentyr
