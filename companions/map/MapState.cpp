/*
 * Implements the map's state: geosets and layers are loaded from files, data rows are matched to
 * regions, and points are converted between the map and a drawing area. Data sets point at layers
 * by index, so whatever changes the layer list must also renumber or drop the data sets. Relative
 * paths start from the module's folder, except layer names inside a geoset, which start from the
 * geoset's own folder. Loading builds its result first and changes the state only once every file
 * has been read.
 */
#include "companions/map/MapState.h"

#include <fstream>
#include <sstream>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zentyr::map {
namespace {

std::wstring fromUtf8(const std::string& text)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted.
    std::wstring result(static_cast<std::size_t>(
                            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                        L'\0');
    if (!text.empty())
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            static_cast<int>(result.size()));
    return result;
}

std::wstring folderOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool isRelative(const std::wstring& path)
{
    // "C:\a" and "\a" are not relative; "maps\a" and an empty path are.
    return !(path.size() > 1 && path[1] == L':') && !(!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

} // namespace

std::wstring moduleFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    // The address of the image base is this module's handle, so the folder is the control's own
    // even when a host in another folder loads it.
    const HMODULE self = reinterpret_cast<HMODULE>(&__ImageBase);
    // A result equal to the buffer's size means the path was cut off, so the buffer doubles until
    // it fits.
    while (GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size())) == path.size())
        path.resize(2 * path.size());
    path.resize(wcslen(path.c_str()));
    return folderOf(path);
}

std::wstring nameInModuleFolder(const std::wstring& path)
{
    // The folder ends with its slash, so a sibling such as "C:\maps2\" does not match "C:\maps\".
    const std::wstring folder = moduleFolder();
    // Windows names files without regard to case.
    if (path.size() > folder.size() &&
        CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                             static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL)
        return path.substr(folder.size());
    return path;
}

bool MapDataSet::setRow(const std::vector<MapLayer>& layers, const std::wstring& key, const std::vector<double>& values)
{
    // A data set not bound to a layer has index -1, so its keys all end up as unmatched.
    const int region = layer >= 0 && layer < static_cast<int>(layers.size())
                           ? layers[static_cast<std::size_t>(layer)].findRegion(key)
                           : -1;
    if (region < 0) {
        unmatched.push_back(key);
        return false;
    }
    // A region named twice adds up, as totals of one place do.
    keys.try_emplace(region, key);
    auto& row = rows[region];
    // Rows may differ in length: {3, 4} followed by {1} gives {4, 4}.
    if (row.size() < values.size())
        row.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        row[i] += values[i];
    return true;
}

std::vector<double> MapDataSet::fieldValues(int field) const
{
    std::vector<double> values;
    // Regions whose row is too short are left out, so a position in the result is not a region
    // index.
    for (const auto& [region, row] : rows)
        if (field >= 2 && static_cast<std::size_t>(field - 2) < row.size())
            values.push_back(row[static_cast<std::size_t>(field - 2)]);
    return values;
}

bool MapState::showsLabels(const MapLayer& layer) const
{
    const auto settings = layerSettings.find(layer.name());
    if (settings == layerSettings.end())
        return false;
    const auto shown = settings->second.find(labelsShown);
    return shown != settings->second.end() && shown->second != 0;
}

bool MapState::openGeoset(const std::wstring& path)
{
    if (path.empty()) {
        layers.clear();
        dataSets.clear();
        geoset.clear();
        return true;
    }
    const std::wstring full = isRelative(path) ? moduleFolder() + path : path;
    std::ifstream file(full.c_str(), std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line) || line.rfind("ZMAPGEOSET 1", 0) != 0)
        return false;
    std::vector<MapLayer> loaded;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("layer=", 0) != 0)
            continue;
        std::wstring name = fromUtf8(line.substr(6));
        auto layer = MapLayer::load(isRelative(name) ? folderOf(full) + name : name);
        if (!layer)
            return false;
        loaded.push_back(std::move(*layer));
    }
    // Data sets hold indexes into the old layers, so they go together with them.
    layers = std::move(loaded);
    dataSets.clear();
    geoset = path;
    showWhole(allBounds());
    return true;
}

bool MapState::addLayer(const std::wstring& path, int position)
{
    auto layer = MapLayer::load(isRelative(path) ? moduleFolder() + path : path);
    if (!layer)
        return false;
    // Read before the insertion: only the first layer sets the view, later ones leave it where the
    // user has it.
    const bool first = layers.empty();
    insertLayer(std::move(*layer), position);
    if (first)
        showWhole(allBounds());
    return true;
}

std::size_t MapState::insertLayer(MapLayer layer, int position)
{
    // With three layers, position 2 gives index 1, while 0 or 4 appends at index 3.
    const auto at = position < 1 || position > static_cast<int>(layers.size()) ? layers.size()
                                                                               : static_cast<std::size_t>(position - 1);
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(layer));
    // Keeps each data set on its layer: after an insertion at 1, index 1 becomes 2, and 0 and the
    // unbound -1 stay.
    for (MapDataSet& each : dataSets)
        if (each.layer >= static_cast<int>(at))
            ++each.layer;
    return at;
}

void MapState::showWhole(const MapBounds& bounds)
{
    if (bounds.empty())
        return;
    centre = {(bounds.left + bounds.right) / 2, (bounds.bottom + bounds.top) / 2};
    zoom = bounds.right - bounds.left;
}

std::wstring MapState::regionKey(std::size_t layer, std::size_t region) const
{
    for (const MapDataSet& dataSet : dataSets)
        if (dataSet.layer == static_cast<int>(layer)) {
            if (const auto found = dataSet.keys.find(static_cast<int>(region)); found != dataSet.keys.end())
                return found->second;
            // Only the first data set bound to the layer is asked, even if it lacks the region.
            break;
        }
    return layers[layer].regions()[region].name;
}

MapBounds MapState::allBounds() const
{
    MapBounds all;
    for (const MapLayer& layer : layers)
        all.include(layer.bounds());
    return all;
}

MapPoint MapState::toMap(double x, double y, double width, double height) const
{
    // Units per degree, the same for both axes; 1 avoids dividing by zero. Width 720 and zoom 360
    // give 2, so the right edge lies 180 degrees east of the centre.
    const double scale = width > 0 && zoom > 0 ? width / zoom : 1;
    return {centre.x + (x - width / 2) / scale, centre.y - (y - height / 2) / scale};
}

void MapState::toArea(MapPoint point, double width, double height, double& x, double& y) const
{
    // Must stay the same scale as in toMap, whose inverse this is. The y term is subtracted
    // because map y grows upwards.
    const double scale = width > 0 && zoom > 0 ? width / zoom : 1;
    x = width / 2 + (point.x - centre.x) * scale;
    y = height / 2 - (point.y - centre.y) * scale;
}

} // namespace zentyr::map
