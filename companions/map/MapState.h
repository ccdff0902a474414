// What a map control holds: its layers, its view, the values of its data set and the theme that colours them.
#pragma once

#include "companions/map/MapCoordSys.h"
#include "companions/map/MapLayer.h"
#include "companions/map/MapTheme.h"

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentyr::map {

/// The text parts of a theme's legend, by their property numbers on the legend.
inline constexpr int legendTitlePart = 3, legendSubtitlePart = 4, legendEntriesPart = 6;
/// The size that a legend reports, in hundredths of a millimetre: half again as high as it is wide. Its texts' points
/// are points of this frame, whatever size it is printed at.
inline constexpr double legendFrameWidth = 4000, legendFrameHeight = 6000;

/// Theme types as the control numbers them.
enum class ThemeType { ranged = 0, barChart = 1, pieChart = 2, graduated = 3, dotDensity = 4, individual = 5 };

struct MapTheme
{
    ThemeType type = ThemeType::ranged;
    std::wstring name;
    int field = 2; // the data-set field that the theme shows
    /// The fields that a chart theme charts, as its field list gave them; empty: every value field.
    std::vector<int> fields;
    int rangeCount = 5;
    int rangeMethod = 1;
    std::map<int, int> flags;       // settings that hosts pass and no drawing reads, by property
    std::map<int, int> legendFlags; // the same of the theme's legend
    std::map<int, double> sizes;    // size factors of charts (11 and, for bars, 12) and symbols (11)

    /// What a size factor is until a host sets it: a quarter for charts, whose pies and bars are drawn at their
    /// usual size at that factor, and 1 for symbols.
    double defaultSize() const { return type == ThemeType::barChart || type == ThemeType::pieChart ? 0.25 : 1.0; }
    /// A size factor as a share of the default: 1 draws at the usual size.
    double relativeSize(int property) const { return size(property) / defaultSize(); }

    /// The fields charted of a data set of `fieldCount` fields, the key being field 1.
    std::vector<int> chartedFields(std::size_t fieldCount) const
    {
        if (!fields.empty())
            return fields;
        std::vector<int> all;
        for (int each = 2; each <= static_cast<int>(fieldCount); ++each)
            all.push_back(each);
        return all;
    }

    double size(int property) const
    {
        const auto found = sizes.find(property);
        return found == sizes.end() ? defaultSize() : found->second;
    }
    std::uint32_t lowColour = 0xFFFFFF;
    std::uint32_t highColour = 0x0000C0;
    bool legendShown = true;
    std::wstring legendTitle;
    std::wstring legendSubtitle;
    /// The fonts that hosts name for the legend's text parts (font property 0 of the parts above; part 5's is kept),
    /// by part; a part without one is drawn in the usual font.
    std::map<int, std::wstring> legendFaces;
    /// The sizes in points that hosts give those fonts (font property 2), by part; a part without one takes its size
    /// from the legend's room. Texts too large for the room shrink alike.
    std::map<int, double> legendPoints;
};

struct MapDataSet
{
    std::wstring name;
    int layer = -1;                          // index into the state's layers
    std::vector<std::wstring> fields;        // field 1 is the key
    std::map<int, std::vector<double>> rows; // by region: the values of fields 2, 3 ...
    std::map<int, std::wstring> keys;        // by region: the key of the first row that named it
    std::vector<std::wstring> unmatched;     // keys that no region has
    std::vector<MapTheme> themes;

    /// Gives the region that the key names its values; false when no region has that name.
    bool setRow(const std::vector<MapLayer>& layers, const std::wstring& key, const std::vector<double>& values);
    /// The values of one field (2 and up), region by region.
    std::vector<double> fieldValues(int field) const;
};

class MapState
{
public:
    std::vector<MapLayer> layers;
    std::wstring geoset;
    std::wstring title;
    /// The title's font, its size in points of the control's window, 600 pixels high at 96 an inch, which a print
    /// scales as it scales the window.
    std::wstring titleFont = L"Liberation Sans";
    double titlePoints = 20.5;
    double zoom = 360; // the view's width in degrees
    MapPoint centre{0, 0};
    std::uint32_t background = 0xFFFFFF;
    /// The systems that hosts set, kept as they were set: the control draws in longitude and latitude.
    MapCoordSysValues displayCoordSys = knownCoordSystems().front().values;
    MapCoordSysValues numericCoordSys = knownCoordSystems().front().values;
    std::vector<MapDataSet> dataSets;
    /// Settings that hosts give a layer (by the layer's name and the property's id) and its labels (ids from 1000).
    std::map<std::wstring, std::map<int, double>> layerSettings;
    /// The font that hosts name for a layer's labels (the labels' font property 0), by the layer's name.
    std::map<std::wstring, std::wstring> labelFaces;

    /// Label property 3 of a layer: its regions' names are drawn on them.
    static constexpr int labelsShown = 1003;
    bool showsLabels(const MapLayer& layer) const;

    /// Opens a geoset file: its layers replace those held, and the view shows them whole. False when it or one of its
    /// layer files cannot be read; nothing changes then. An empty name clears the layers.
    bool openGeoset(const std::wstring& path);
    /// Adds a layer file at the position (1 first; beyond the end, last). False when it cannot be read.
    bool addLayer(const std::wstring& path, int position);
    /// Puts a layer at the position, as addLayer does; gives its index.
    std::size_t insertLayer(MapLayer layer, int position);
    /// Whether the control's window shows the map: a host that changes the map step by step turns it off meanwhile.
    bool redraws = true;
    void showWhole(const MapBounds& bounds);
    MapBounds allBounds() const;
    /// What a region is known by to the data: the key by which the first data set bound to its layer named it, as
    /// the data wrote it ("USA"), else the region's name.
    std::wstring regionKey(std::size_t layer, std::size_t region) const;

    /// Between a point of a drawing area (`width` × `height` units, origin top left) and map coordinates.
    MapPoint toMap(double x, double y, double width, double height) const;
    void toArea(MapPoint point, double width, double height, double& x, double& y) const;
};

/// The folder of this module, where geosets are looked for when named without one.
std::wstring moduleFolder();
/// A file of this module's folder by its name within it, so that a host that keeps the name finds the file again in
/// any copy of the control; any other file by its path as given.
std::wstring nameInModuleFolder(const std::wstring& path);

} // namespace zentyr::map
