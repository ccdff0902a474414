// The process's one map drawer: it owns the host of the map control, which its binding makes (MapControlDoor.h), and is
// made on the first request for it. When the control is not installed or cannot be made, no drawer is made, the request
// answers null and the next one tries again. A control that is not installed draws no map and reports nothing; one that
// is installed and cannot be made is an error of whatever wanted a map drawn (makeMapDrawingLock tells it).
//
//     if (MapDrawingLock* drawer = getMapDrawingLock()) {
//         RETURN_IF_ERROR(drawer->setMapInstance(&instance, false, &style));
//         RETURN_IF_ERROR(drawer->renderAtSize(width, height, style, view, pictures));
//     }
//
// The server's module ends it (releaseMapDrawingLock) when it stops; at the process's exit, when the control may
// already be gone, it is left to the system. Everything runs on the thread that formats and draws the pages.
#pragma once

#include "grids/OwnCountInterface.h"
#include "model/map/DSMapControlBase.h"

#include <memory>

namespace zentyr {

class DSMapInstance;
class DSRecordWindow;
class RDMapStyle;
struct IDSMapInstance;

// {933024F5-6324-11D4-AD34-00D0B72717EF}
inline constexpr GUID IID_IMapDrawing = {0x933024f5, 0x6324, 0x11d4, {0xad, 0x34, 0x00, 0xd0, 0xb7, 0x27, 0x17, 0xef}};

/// The drawer's requests for other modules, by interface. Instances are passed by their interfaces; rectangles and
/// points are in the device units of the context given. Its count never deletes the drawer. Failing requests answer
/// E_FAIL, null out pointers E_POINTER, and an instance that is none of ours E_INVALIDARG.
struct IMapDrawing : public IUnknown
{
    /// Only the map, or only the legend, of the instance's pictures, or with none given of the map built last; an
    /// instance that has none draws nothing.
    virtual HRESULT STDMETHODCALLTYPE DrawMap(HDC dc, long left, long top, long right, long bottom,
                                              IDSMapInstance* instance) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawLegend(HDC dc, long left, long top, long right, long bottom,
                                                 IDSMapInstance* instance) = 0;
    /// Builds the instance's map, in its style in use; none forgets the map built last.
    virtual HRESULT STDMETHODCALLTYPE SetMapInstance(IDSMapInstance* instance) = 0;
    /// Renders the map built last into its instance's pictures, at a size in the context's device units.
    virtual HRESULT STDMETHODCALLTYPE RenderAtSize(HDC dc, long width, long height) = 0;
    /// The interface of the instance whose map was built last, with a reference.
    virtual HRESULT STDMETHODCALLTYPE GetInstanceData(IDSMapInstance** instance) = 0;
    /// The text of the region under a point of the rectangle into which the map built last was drawn.
    virtual HRESULT STDMETHODCALLTYPE Describe(long x, long y, long left, long top, long right, long bottom, BSTR* text,
                                               BOOL* found) = 0;
    /// Where the drawer would place the instance's map itself: nowhere, an empty rectangle.
    virtual HRESULT STDMETHODCALLTYPE GetPlacement(HDC dc, long left, long top, long right, long bottom,
                                                   IDSMapInstance* instance, RECT* placement) = 0;
    /// A value kept for other modules, 1 at first.
    virtual HRESULT STDMETHODCALLTYPE GetFlag(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFlag(long value) = 0;
};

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
    DSMapControlBase& host() { return *m_host; }
    /// The requests by interface.
    IMapDrawing* getInterface() { return &m_interface; }

private:
    class Interface final : public OwnCountInterface<IMapDrawing>
    {
    public:
        explicit Interface(MapDrawingLock& drawer) : m_drawer(drawer) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        HRESULT STDMETHODCALLTYPE DrawMap(HDC dc, long left, long top, long right, long bottom,
                                          IDSMapInstance* instance) override;
        HRESULT STDMETHODCALLTYPE DrawLegend(HDC dc, long left, long top, long right, long bottom,
                                             IDSMapInstance* instance) override;
        HRESULT STDMETHODCALLTYPE SetMapInstance(IDSMapInstance* instance) override;
        HRESULT STDMETHODCALLTYPE RenderAtSize(HDC dc, long width, long height) override;
        HRESULT STDMETHODCALLTYPE GetInstanceData(IDSMapInstance** instance) override;
        HRESULT STDMETHODCALLTYPE Describe(long x, long y, long left, long top, long right, long bottom, BSTR* text,
                                           BOOL* found) override;
        HRESULT STDMETHODCALLTYPE GetPlacement(HDC dc, long left, long top, long right, long bottom,
                                               IDSMapInstance* instance, RECT* placement) override;
        HRESULT STDMETHODCALLTYPE GetFlag(long* value) override;
        HRESULT STDMETHODCALLTYPE SetFlag(long value) override;

    private:
        HRESULT drawPart(HDC dc, const RECT& rect, IDSMapInstance* instance, MapPart part);

        MapDrawingLock& m_drawer;
        long m_flag = 1;
    };

    std::unique_ptr<DSMapControlBase> m_host;
    Interface m_interface{*this};
};

/// The drawer, made on first use; null when the map control is missing, and when it could not be made.
MapDrawingLock* getMapDrawingLock();
/// The same, telling why an installed control gave no drawer: a missing control gives none and no error, a control
/// that is installed and could not be made the error that it failed with. A failed request is tried again next time.
Status makeMapDrawingLock(MapDrawingLock*& drawer);
/// Ends the drawer and its control.
void releaseMapDrawingLock();

} // namespace zentyr
