// A layer of regions read from one of the control's layer files (docs/map-control.md), in degrees of longitude (x)
// and latitude (y). Data finds a region by its name or by one of its other names (its codes and usual short forms,
// which the layer file lists), looked up in an index that the layer keeps as regions are added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr::map {

struct MapPoint
{
    double x = 0;
    double y = 0;
};

struct MapBounds
{
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    bool empty() const { return right <= left || top <= bottom; }
    void include(const MapBounds& other);
};

struct MapRegion
{
    std::wstring name;
    /// The other names by which data may give the region: "USA" and "US" for "United States", "TX" for "Texas".
    std::vector<std::wstring> aliases;
    std::vector<std::vector<MapPoint>> parts;
    MapBounds bounds;

    bool contains(MapPoint point) const;
    /// One region of the parts of several: its bounds span theirs.
    static MapRegion combined(const std::vector<const MapRegion*>& regions);
};

class MapLayer
{
public:
    MapLayer() = default;
    /// A layer of the map's own, without a file: regions that the host makes of others are added to it.
    explicit MapLayer(std::wstring name) : m_name(std::move(name)) {}

    /// Reads a layer file; nothing when it cannot be read or is not one.
    static std::optional<MapLayer> load(const std::wstring& path);
    /// Reads the bytes of a layer file; nothing when they are not one.
    static std::optional<MapLayer> parse(const std::vector<std::uint8_t>& bytes);

    /// Tells the layer from every other that the module made, wherever it moves among the map's layers.
    std::uint64_t id() const { return m_id; }
    const std::wstring& name() const { return m_name; }
    const std::wstring& file() const { return m_file; }
    const std::vector<MapRegion>& regions() const { return m_regions; }
    const MapBounds& bounds() const { return m_bounds; }

    /// Adds a region whose bounds are those of its parts; the layer's own take it in once they are refreshed.
    void addRegion(MapRegion region);
    /// The layer's bounds, taken again from its regions'.
    void refreshBounds();

    /// The region of that name, or else the one that has it as another name, compared without regard to case and
    /// surrounding blanks; -1 when there is none. A region's own name wins over another region's other name.
    int findRegion(const std::wstring& name) const;
    /// The regions whose outline holds the point, in layer order.
    std::vector<int> regionsAt(MapPoint point) const;

private:
    static std::uint64_t nextId();
    /// Puts a region's names into the index; a name already there keeps its region.
    void indexRegion(std::size_t region);

    std::uint64_t m_id = nextId();
    std::wstring m_name;
    std::wstring m_file;
    std::vector<MapRegion> m_regions;
    MapBounds m_bounds;
    /// The regions by their names, and by their other names, each folded as findRegion compares.
    std::unordered_map<std::wstring, int> m_byName;
    std::unordered_map<std::wstring, int> m_byAlias;
};

} // namespace zentyr::map
