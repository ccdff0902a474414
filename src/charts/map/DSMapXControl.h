// The host of the map control: one hidden control that builds and draws every map of the process in turn. For a map's
// value grid it makes a data set that the control pulls row by row (MapDataSink), binds it to the layer of the
// geography that names the most of the grid's regions, puts the style's theme on it, renders the map and its legend
// into enhanced metafiles (MapPictures) and plays those into any device context.
//
// The control is an outside module found through the registry: without it no host is made, and maps are left blank.
// Where the process may make no window (it has no desktop of its own), the control is kept without one: it prints
// maps into metafiles all the same, and only the designer's views, which need a window anyway, go without it.
// Its calls fail as MapControlFailure; each operation here catches them, reports the failure and ends.
//
// How the geography is chosen: a map drawn before puts the layers that its instance's geoset stored back on the
// control, each with its settings, and binds its data to the theme's layer among them. The control's folder holds its
// geosets: a map whose geography is not yet known tries each geoset's layers, binding the data to each, and keeps the
// layer that the most regions matched (the first of those that tie), as the control's own resolution of a data bind
// does.
//
// A map of a grid grouped on two levels draws the first level: the regions that each first-level value's second-level
// values name are combined into one region of a layer that the map makes on top of the others ("Combined " and the
// first condition's field), which the data is bound to. That layer is made anew with each build; it is never added
// from a file.
//
// A map that the control fails to build or to render is reported to the user; a tool tip or a drill-down that fails
// is only recorded, as the pointer moves on.
//
// MapDrawingLock owns the one host; everything runs on the thread that formats and draws the pages.
#pragma once

#include "framework/Handles.h"
#include "model/map/DSMapControlBase.h"
#include "charts/map/MapControlIds.h"
#include "charts/map/MapDataSink.h"
#include "charts/map/MapDispatch.h"
#include "model/map/MapPictures.h"
#include "support/Status.h"

#include <string>
#include <vector>

namespace zentyr {

class DSGeoset;
class DSMapInstance;
class DSMapValueGrid;
class RDMapStyle;

class DSMapXControl final : public DSMapControlBase
{
public:
    DSMapXControl();
    ~DSMapXControl() override;

    /// Whether the control names its folder in the registry, as an installed control does.
    static bool isMapControlInstalled();

    /// Makes the control and its sample picture; "Memory full." when the control is missing or cannot be made.
    Status create() override;
    /// Builds the map of a grid in its style: the data set, its layer and theme.
    /// A style of pie or bar charts over a group grid of one summary becomes a ranged one, in the style too.
    /// A grid without value columns shows one, named after its first summarized field, or a cross-tab's summary;
    /// "Not supported." for a cross-tab without one. A map drawn before is shown in the view of its pictures.
    /// The data's names are replaced as the instance says; the instance's geoset is given the control's layers and
    /// view when it holds none yet, the view centred on the regions of the data, and the instance learns which of the
    /// grid's regions no region of the map named.
    Status buildMap(DSMapInstance& instance, const DSMapValueGrid& grid, RDMapStyle& style);
    /// Sets an instance's map up in the control, or none. With `designOnly`, as the designer shows it: only the main
    /// layer of the geography that the instance's geoset stores, without data, so that the sample map is drawn. Else
    /// its whole map is built on its values, in the style given ("Not supported." without values or style), unless it
    /// is the map built last, on the same values, and the instance still holds its pictures. A map built already
    /// keeps its layers when the designer asks for it.
    Status setMapInstance(DSMapInstance* instance, bool designOnly, RDMapStyle* style) override;
    /// Whether the control holds only the main layer of an instance set up for the designer.
    bool designLoaded() const { return m_designLoaded; }
    /// Whether the instance set last, to be built whole, was to be built anew: another instance or values than the
    /// map built last, or one that held no pictures to draw, or stale ones.
    bool needsBuild() const { return m_needsBuild; }
    /// The data set of the map built last; none before a build.
    IDispatch* dataSet() const { return m_dataset.get(); }
    /// Builds the instance's map again, in the style given, on the layers that its geoset now stores, and marks its
    /// pictures to be drawn anew. An instance without values yet cannot be built: the reload waits (`reloadPending`)
    /// until a map is next built.
    Status reloadLayers(DSMapInstance& instance, RDMapStyle& style) override;
    bool reloadPending() const { return m_reloadPending; }
    /// Renders the map built last into the pictures, at a size in twips, in the instance's view, unless they already
    /// hold it. A side larger than the pictures answer for makes them answer for the size asked for, both sides.
    Status renderAtSize(long width, long height, const RDMapStyle& style, const MapInstanceView& view,
                        MapPictures& pictures) override;
    /// The map's picture, at twice a size in twips less the legend's share, grown to the map's proportions.
    Status renderMap(long width, long height, MapPictures& pictures) override;
    /// The legend's picture, as high as a height in twips, in the style's kind of legend; none when the style shows
    /// none, and for a kind of legend that the control does not know.
    Status renderLegend(long height, const RDMapStyle& style, MapPictures& pictures) override;
    /// Sets the control's centre and zoom as the geoset remembers them; a geoset without a zoom leaves the view.
    Status applyStoredView(const DSGeoset& geoset) override;
    /// Sets the control's display coordinate system to the one that the geoset remembers.
    Status applyStoredCoordSys(const DSGeoset& geoset) override;
    /// Lets the user choose the display coordinate system in the control's own chooser; a chosen one is remembered in
    /// the geoset and shown by the control. `chosen` is false when the user cancelled. "Not supported." when the
    /// control made no coordinate system.
    Status chooseCoordSys(DSGeoset& geoset, bool& chosen) override;
    /// Runs the editor of the theme of the map built last, then its legend's, and takes the control's layers and view
    /// into the geoset again. "Not supported." before a map was built.
    Status editTheme(DSGeoset& geoset) override;
    /// The text of the region under a point of a device rectangle into which the pictures of the map built last were
    /// drawn: its name, and its value where the data set has one value column. False where no region is, and for
    /// maps of pie or bar charts, whose regions are covered by their charts.
    bool describeAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const override;
    /// The name of the region under a point, drawn as for describeAt, that a drill-down looks up among the grid's
    /// groups; false where no region is. Regions under a theme's pies or bars are found too.
    bool drillAt(POINT point, const RECT& rect, const MapPictures& pictures, std::wstring& text) const override;
    /// Zooms the map built last in by `factor` (out below 1) about a point of its pictures drawn into the rectangle,
    /// the point becoming the view's centre; the geoset remembers the view. "Not supported." for a factor that is
    /// not above 0, and before the map was drawn.
    Status zoomAt(POINT point, const RECT& rect, const MapPictures& pictures, double factor, DSGeoset& geoset) override;
    /// Moves the view's centre of the map built last by an offset in the units of the rectangle that its pictures
    /// were drawn into; the geoset remembers the view. "Not supported." before the map was drawn.
    Status panBy(SIZE offset, const RECT& rect, const MapPictures& pictures, DSGeoset& geoset) override;
    /// The pictures laid out in the device rectangle; without them the control's sample map, fitted into it.
    void draw(HDC dc, const RECT& rect, const MapPictures* pictures) const override;
    void drawMap(HDC dc, const RECT& rect, const MapPictures& pictures) const override;
    void drawLegend(HDC dc, const RECT& rect, const MapPictures& pictures) const override;
    /// The control places nothing itself: an empty rectangle.
    RECT getPlacement(HDC dc, const RECT& rect, const DSMapInstance& instance) const override;
    bool drawsMaps() const override { return true; }
    Status refuseRequest() override { return Status::notSupported; }

    /// The name of the layer that a map of two levels makes of its regions: "Combined " and the name of its first
    /// condition's field.
    static std::wstring summaryName(const DSMapValueGrid& grid);

    const DSMapInstance* currentInstance() const override { return m_instance; }
    DSMapInstance* currentInstance() override { return m_instance; }
    /// The layer that the last map was bound to, and the geoset it came from: none for layers that a geoset stored.
    const std::wstring& boundLayerName() const { return m_boundLayer; }
    const std::wstring& boundGeoset() const { return m_boundGeoset; }
    /// The size of the control's window, or of its extent without one: the proportions of the map built last, 600
    /// high; 600 × 600 before.
    SIZE windowSize() const { return m_window; }
    /// The regions of the last map that no region of its layer named.
    const std::vector<std::wstring>& mismatchNames() const { return m_sink->mismatchNames(); }

    /// The language whose fonts the map's texts are rendered in: the user's default language unless another is set.
    LANGID userLanguage() const { return m_userLanguage; }
    void setUserLanguage(LANGID language) { m_userLanguage = language; }

private:
    void makeCoordSys();
    /// Makes the hidden host window and the control active in it, in a window of 600 × 600 with the control's id;
    /// false where no window can be made.
    bool activateControl();
    /// Lets go of what activation made, so that the control goes on without a window: it then converts points in its
    /// extent, 600 × 600 until placeControlWindow gives it the map's proportions, as the host does.
    void releaseControlWindow();
    void makeSamplePicture();
    /// Puts the geoset's stored layers on the control, each with its settings, and binds the data to its theme's
    /// layer; false when it stores none, and the geography is still to be chosen.
    bool loadStoredLayers(const DSGeoset& geoset, const DSMapValueGrid& grid);
    /// Puts the geoset's stored layers that come from files on the control, each with its settings; gives the name of
    /// the main one.
    std::wstring putStoredLayers(const DSGeoset& geoset);
    /// For a grid of two levels: binds the regions that its first level combines (to the stored layers, else to the
    /// layer that names the most of them), makes the layer of the combined regions and binds the first level to it.
    void bindCombinedRegions(const DSMapValueGrid& firstLevel, const DSGeoset& geoset,
                             const std::wstring& combinedName);
    /// The layer of that name, on top, with one region for each value of the first level that names regions of the
    /// theme's layer, made of those regions.
    void combineRegions(const DSMapValueGrid& firstLevel, const std::wstring& combinedName);
    /// Puts only the geoset's main layer on the control, with its settings, as the designer shows it.
    void loadMainLayer(const DSGeoset& geoset);
    /// The data set bound to the layer of the geoset that the control resolves for the data, which it opens.
    void bindToResolvedLayer(const DSMapValueGrid& grid);
    /// The data set bound to a layer of the open geoset, or with none named, to the layer that the control resolves;
    /// returns the number of regions that it matched.
    long buildDataset(const DSMapValueGrid& grid, const std::wstring& layerName);
    void showThemeLayerWhole();
    /// Gives the control's window the map's proportions, 600 high, so that it shows the map as its pictures do; a
    /// control without a window is given an extent of that size instead.
    void placeControlWindow();
    void applyTheme(const DSMapInstance& instance, const DSMapValueGrid& grid, RDMapStyle& style);
    /// The style's settings on the theme, the charts of pie and bar themes scaled as the instance keeps them.
    void applyStyle(const DSMapInstance& instance, const RDMapStyle& style, MapThemeType type);
    /// After a zoom: the instance's size scales from the chart theme's factors, so that the charts keep their size
    /// when the theme is put on the map again.
    void keepSizeScales();
    /// Tells the instance the names that matched no region, and whether their count disagrees with the data set's.
    void checkMismatch(DSMapInstance& instance, const DSMapValueGrid& grid) const;
    /// Centres the view on the regions that the data names, kept inside the bounds of all layers, and remembers the
    /// centre in the geoset; left for data sets of more than a thousand rows.
    void centreOnData(const DSMapValueGrid& grid, DSGeoset& geoset);
    void printMap(long width, long height, MapPictures& pictures);
    void printLegend(long height, const RDMapStyle& style, MapPictures& pictures);
    /// Gives the legend's texts, every layer's labels and the title the font of the user's language, where it needs
    /// one of its own.
    void setFontsForLanguage();
    /// The geoset's view on the control; the view of a picture drawn in it, where one is given, as exactly as it
    /// was drawn.
    void showStoredView(const DSGeoset& geoset, const MapPictures* drawn = nullptr);
    void showStoredCoordSys(const DSGeoset& geoset);
    /// Reports a failed call of the control as the thread's error, with what the control said of it.
    static Status reportFailure(const MapControlFailure& failure);
    /// The same, and shows the error to the user: for a map that fails to build or to render.
    static Status showFailure(const MapControlFailure& failure);

    MapDispatch m_control;
    MapDispatch m_coordSys;
    MapDispatch m_dataset;
    MapDispatch m_themeLayer;
    MapDispatch m_theme;
    ComPtr<MapDataSink> m_sink;
    ComPtr<IConnectionPoint> m_events;
    DWORD m_eventsCookie = 0;
    /// The hidden window that the control is active in, and the control's own window in it.
    WindowHandle m_hostWindow;
    ComPtr<IOleObject> m_oleObject;
    EnhancedMetafileHandle m_samplePicture;
    const DSMapValueGrid* m_grid = nullptr;
    DSMapInstance* m_instance = nullptr;
    std::wstring m_boundGeoset;
    std::wstring m_boundLayer;
    double m_mapAspectRatio = 1.0;
    /// The data set's fields: its key and its value columns.
    long m_fieldCount = 0;
    /// The name of the one value column of the map being built when its grid has none.
    std::wstring m_onlyColumn;
    /// The size of the control's window, in which it converts points.
    SIZE m_window{600, 600};
    bool m_reloadPending = false;
    bool m_needsBuild = false;
    bool m_designLoaded = false;
    /// The instance whose main layer the control holds for the designer.
    const DSMapInstance* m_designInstance = nullptr;
    LANGID m_userLanguage = GetUserDefaultLangID();
};

} // namespace zentyr
