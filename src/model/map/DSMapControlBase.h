// What every host of a map control offers the map drawer (MapDrawingLock): the twenty operations by which maps are
// built, rendered into pictures, drawn, looked into and changed by the designer. The drawer owns one host and calls
// nothing else of it; the host over the outside map control is its binding's (MapControlDoor.h).
//
//     DSMapControlBase& host = drawer.host();
//     RETURN_IF_ERROR(host.setMapInstance(instance, false, &style));
//     RETURN_IF_ERROR(host.renderAtSize(width, height, style, view, pictures));
//     host.draw(dc, rect, &pictures);
//
// The operations are declared in the order in which a host's table lists them. A host catches the failures of its
// control in each operation, reports them and ends it: nothing is thrown to the drawer.
#pragma once

#include "model/map/MapPictures.h"
#include "support/Status.h"

#include <string>

#include <windows.h>

namespace zentyr {

class DSGeoset;
class DSMapInstance;
class DSRecordWindow;
class RDMapStyle;

/// What a map instance keeps of the view that the user left its map in: the legend's share of the width, and its
/// geography with the zoom, the centre and the display coordinate system. A geoset that holds no layers was never
/// taken from the control, and the map is shown whole.
struct MapInstanceView
{
    double legendShare = 0.25;
    const DSGeoset* geoset = nullptr;
};

class DSMapControlBase
{
public:
    DSMapControlBase() = default;
    virtual ~DSMapControlBase() = default;
    DSMapControlBase(const DSMapControlBase&) = delete;
    DSMapControlBase& operator=(const DSMapControlBase&) = delete;

    /// The record window at which the map being built found its instance, handed on to the lookups of values that a
    /// map over a cube makes while it is built; none outside a build. The caller clears it before the window goes.
    DSRecordWindow* dataContext() const { return m_dataContext; }
    void setDataContext(DSRecordWindow* window) { m_dataContext = window; }

    /// Makes the control and its sample picture; "Memory full." when the control is missing or cannot be made.
    virtual Status create() = 0;
    /// Sets an instance's map up in the control, or none: with `designOnly` only the main layer of its geography, as
    /// the designer shows it, else its whole map built on its values in the style given.
    virtual Status setMapInstance(DSMapInstance* instance, bool designOnly, RDMapStyle* style) = 0;
    /// The tool tip's text of the region under a point of the pictures drawn into a device rectangle.
    virtual bool describeAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const = 0;
    /// The pictures laid out in a device rectangle; the control's sample map without them.
    virtual void draw(HDC dc, const RECT& rect, const MapPictures* pictures) const = 0;
    /// Only the map, or only the legend, of the pictures, each in its part of the rectangle as `draw` lays them out.
    virtual void drawMap(HDC dc, const RECT& rect, const MapPictures& pictures) const = 0;
    virtual void drawLegend(HDC dc, const RECT& rect, const MapPictures& pictures) const = 0;
    /// Where a host would place an instance's map in a rectangle of a device; a host that places nothing itself
    /// answers an empty rectangle.
    virtual RECT getPlacement(HDC dc, const RECT& rect, const DSMapInstance& instance) const = 0;
    /// Renders the map built last and its legend into the pictures, at a size in twips, unless they already hold it.
    virtual Status renderAtSize(long width, long height, const RDMapStyle& style, const MapInstanceView& view,
                                MapPictures& pictures) = 0;
    /// Renders only the map, or only the legend, into the pictures, at a size in twips.
    virtual Status renderMap(long width, long height, MapPictures& pictures) = 0;
    virtual Status renderLegend(long height, const RDMapStyle& style, MapPictures& pictures) = 0;
    /// The name of the region under a point, that a drill-down looks up among the grid's groups.
    virtual bool drillAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const = 0;
    /// Moves the view's centre, or zooms about a point; the geoset remembers the view.
    virtual Status panBy(SIZE offset, const RECT& rect, const MapPictures& pictures, DSGeoset& geoset) = 0;
    virtual Status zoomAt(POINT point, const RECT& rect, const MapPictures& pictures, double factor,
                          DSGeoset& geoset) = 0;
    /// Shows the centre and zoom, or the display coordinate system, that the geoset remembers.
    virtual Status applyStoredView(const DSGeoset& geoset) = 0;
    virtual Status applyStoredCoordSys(const DSGeoset& geoset) = 0;
    /// Builds the instance's map again on the layers that its geoset now stores.
    virtual Status reloadLayers(DSMapInstance& instance, RDMapStyle& style) = 0;
    /// The instance whose map was built last; none before, and when that build failed.
    virtual const DSMapInstance* currentInstance() const = 0;
    virtual DSMapInstance* currentInstance() = 0;
    /// Whether the host draws maps at all: every host that is made does.
    virtual bool drawsMaps() const = 0;
    /// A request that no host of this kind serves: "Not supported.".
    virtual Status refuseRequest() = 0;
    /// Lets the user choose the display coordinate system; `chosen` is false when the user cancelled.
    virtual Status chooseCoordSys(DSGeoset& geoset, bool& chosen) = 0;
    /// Lets the user edit the map's theme and its legend in the control's own editors; the geoset then remembers the
    /// layers as the editors left them.
    virtual Status editTheme(DSGeoset& geoset) = 0;

private:
    DSRecordWindow* m_dataContext = nullptr;
};

} // namespace zentyr
