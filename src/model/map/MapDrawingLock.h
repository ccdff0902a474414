// The process's one map drawer: it owns the host of the map control (DSMapXControl) and is made on the first request
// for it. When the control is not installed or cannot be made, no drawer is made, the request answers null and the
// next one tries again; a caller treats null as "draw no map" and reports nothing.
//
//     if (MapDrawingLock* drawer = getMapDrawingLock()) {
//         RETURN_IF_ERROR(drawer->setMapInstance(&instance, false, &style));
//         RETURN_IF_ERROR(drawer->renderAtSize(width, height, style, view, pictures));
//     }
//
// The server's module ends it (releaseMapDrawingLock) when it stops; at the process's exit, when the control may
// already be gone, it is left to the system. Everything runs on the thread that formats and draws the pages.
#pragma once

#include "model/map/DSMapXControl.h"

#include <memory>

namespace zentyr {

class DSMapInstance;
class DSRecordWindow;
class RDMapStyle;

class MapDrawingLock
{
public:
    /// Makes the host and its control.
    Status initialise();

    Status setMapInstance(DSMapInstance* instance, bool designOnly, RDMapStyle* style = nullptr)
    {
        return m_host->setMapInstance(instance, designOnly, style);
    }
    /// The record window of the map about to be built, or none once it is built.
    void setDataContext(DSRecordWindow* window) { m_host->setDataContext(window); }
    Status reloadLayers(DSMapInstance& instance, RDMapStyle& style) { return m_host->reloadLayers(instance, style); }
    Status chooseCoordSys(DSGeoset& geoset, bool& chosen) { return m_host->chooseCoordSys(geoset, chosen); }
    Status zoomAt(POINT point, const RECT& rect, const MapPictures& pictures, double factor, DSGeoset& geoset)
    {
        return m_host->zoomAt(point, rect, pictures, factor, geoset);
    }
    Status panBy(SIZE offset, const RECT& rect, const MapPictures& pictures, DSGeoset& geoset)
    {
        return m_host->panBy(offset, rect, pictures, geoset);
    }
    Status renderAtSize(long width, long height, const RDMapStyle& style, const MapInstanceView& view,
                        MapPictures& pictures)
    {
        return m_host->renderAtSize(width, height, style, view, pictures);
    }
    /// The pictures laid out in a device rectangle; the control's sample map without them.
    void draw(HDC dc, const RECT& rect, const MapPictures* pictures) const { m_host->draw(dc, rect, pictures); }
    /// Only the map, or only the legend, of the pictures, each in its part of the rectangle as `draw` lays them out.
    void drawMap(HDC dc, const RECT& rect, const MapPictures& pictures) const { m_host->drawMap(dc, rect, pictures); }
    void drawLegend(HDC dc, const RECT& rect, const MapPictures& pictures) const
    {
        m_host->drawLegend(dc, rect, pictures);
    }
    /// Lets the user edit the theme of the map built last, and its legend; the geoset remembers the result.
    Status editTheme(DSGeoset& geoset) { return m_host->editTheme(geoset); }
    /// The region under a point of the pictures of the map built last, drawn into the rectangle: its tool tip's text,
    /// and the name that a drill-down looks up.
    bool describeAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const
    {
        return m_host->describeAt(point, rect, pictures, text);
    }
    bool drillAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const
    {
        return m_host->drillAt(point, rect, pictures, text);
    }
    DSMapXControl& host() { return *m_host; }

private:
    std::unique_ptr<DSMapXControl> m_host;
};

/// The drawer, made on first use; null when the map control is missing.
MapDrawingLock* getMapDrawingLock();
/// Ends the drawer and its control.
void releaseMapDrawingLock();

} // namespace zentyr
