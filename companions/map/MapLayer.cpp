/*
 * Reads a binary layer file into regions, then answers which region has a given name and which
 * regions hold a point. load hands the file's bytes to parse, which takes them in order through a
 * Reader and gives up at the first field that does not fit. Only once every byte is accounted for
 * do the regions' names go into the two maps that findRegion searches. Regions added later pass
 * through the same indexing, but the layer's bounds follow only when refreshBounds is called.
 */
#include "companions/map/MapLayer.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwctype>
#include <fstream>

namespace zentyr::map {
namespace {

constexpr char magic[8] = {'Z', 'M', 'A', 'P', 'L', 'A', 'Y', 'R'};
/// Version 1 gives each region its name alone; version 2 follows the name with its other names.
constexpr std::uint32_t firstVersion = 1, aliasVersion = 2;

// Walks the bytes from front to back. It keeps only a reference to them, so they must outlive it;
// m_at never passes their end, which keeps the subtractions below from wrapping.
class Reader
{
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    bool take(void* out, std::size_t size)
    {
        // Compared with what is left rather than by adding to m_at, so a huge size cannot
        // overflow. A refused take moves nothing.
        if (m_bytes.size() - m_at < size)
            return false;
        std::memcpy(out, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }

    template <typename T>
    bool value(T& out)
    {
        // Copies the raw bytes, so T must be a plain type, and numbers are read in the machine's
        // own byte order.
        return take(&out, sizeof out);
    }

    bool text(std::wstring& out)
    {
        // The length counts UTF-8 bytes, not characters. The first conversion call only measures
        // the wide text, the second fills it; a length of 0 gives an empty string.
        std::uint16_t length = 0;
        if (!value(length) || m_bytes.size() - m_at < length)
            return false;
        const char* start = reinterpret_cast<const char*>(m_bytes.data() + m_at);
        m_at += length;
        out.assign(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, start, length, nullptr, 0)), L'\0');
        if (length)
            MultiByteToWideChar(CP_UTF8, 0, start, length, out.data(), static_cast<int>(out.size()));
        return true;
    }

    std::size_t left() const { return m_bytes.size() - m_at; }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

std::wstring folded(const std::wstring& text)
{
    // Only blanks and tabs at the ends go, inner ones stay: "  New York" becomes "new york". Text
    // of blanks alone folds to nothing, which indexRegion does not index.
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    std::wstring result = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
    for (wchar_t& each : result)
        each = static_cast<wchar_t>(std::towlower(each));
    return result;
}

/// A region's other names: their count (2 bytes), then each as a name is written.
bool readAliases(Reader& reader, std::vector<std::wstring>& aliases)
{
    std::uint16_t count = 0;
    // Each takes at least its length's two bytes.
    if (!reader.value(count) || count > reader.left() / 2)
        return false;
    aliases.resize(count);
    for (std::wstring& alias : aliases)
        if (!reader.text(alias))
            return false;
    return true;
}

} // namespace

void MapBounds::include(const MapBounds& other)
{
    if (other.empty())
        return;
    // A default box is all zeros, so taking minima with it would pull the result to the origin: a
    // box from 10 to 20 would come out as 0 to 20.
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

bool MapRegion::contains(MapPoint point) const
{
    if (point.x < bounds.left || point.x > bounds.right || point.y < bounds.bottom || point.y > bounds.top)
        return false;
    // Even-odd over every part: holes and islands both come out right.
    bool inside = false;
    for (const auto& part : parts) {
        // j trails i by one and starts at the last point, so the edge that closes the outline is
        // tested too.
        for (std::size_t i = 0, j = part.size() - 1; i < part.size(); j = i++) {
            const MapPoint& a = part[i];
            const MapPoint& b = part[j];
            // Counts the edges crossed to the right of the point. An edge counts only if its ends
            // lie on different sides of the point's height, which leaves out level edges and so a
            // division by zero. In a square from 0 to 10, the point (5, 5) crosses only the edge
            // at x = 10 and is inside.
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

std::uint64_t MapLayer::nextId()
{
    // Ids start at 1. A layer draws its number when it is constructed, and a copied or moved layer
    // carries the number along.
    static std::atomic<std::uint64_t> made{0};
    return ++made;
}

MapRegion MapRegion::combined(const std::vector<const MapRegion*>& regions)
{
    // The result has no name and no other names; the caller gives it these before it is added if
    // it is to be found.
    MapRegion made;
    for (const MapRegion* region : regions) {
        made.parts.insert(made.parts.end(), region->parts.begin(), region->parts.end());
        made.bounds.include(region->bounds);
    }
    return made;
}

void MapLayer::addRegion(MapRegion region)
{
    m_regions.push_back(std::move(region));
    indexRegion(m_regions.size() - 1);
}

void MapLayer::indexRegion(std::size_t region)
{
    const MapRegion& added = m_regions[region];
    const int at = static_cast<int>(region);
    if (std::wstring name = folded(added.name); !name.empty()) {
        // The first region of a name keeps it. If region 0 lists "CA" and region 1 is named "ca",
        // the entry for region 0 goes and "ca" finds region 1.
        m_byName.try_emplace(name, at);
        // A name once taken as another's other name is the region's own from now on.
        m_byAlias.erase(name);
    }
    for (const std::wstring& alias : added.aliases)
        if (std::wstring name = folded(alias); !name.empty() && !m_byName.contains(name))
            m_byAlias.try_emplace(std::move(name), at);
}

void MapLayer::refreshBounds()
{
    // Starts from nothing, so the box can shrink as well as grow.
    m_bounds = {};
    for (const MapRegion& region : m_regions)
        m_bounds.include(region.bounds);
}

std::optional<MapLayer> MapLayer::load(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return std::nullopt;
    // The file is opened as binary because text mode would alter line-end bytes inside the
    // numbers.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto layer = parse(bytes);
    if (layer)
        layer->m_file = path;
    return layer;
}

std::optional<MapLayer> MapLayer::parse(const std::vector<std::uint8_t>& bytes)
{
    Reader reader(bytes);
    char head[8];
    std::uint32_t version = 0;
    std::uint32_t regionCount = 0;
    MapLayer layer;
    if (!reader.take(head, sizeof head) || std::memcmp(head, magic, sizeof magic) != 0 || !reader.value(version) ||
        (version != firstVersion && version != aliasVersion) || !reader.text(layer.m_name) ||
        !reader.value(regionCount))
        return std::nullopt;
    // Every region takes at least six bytes, so a count that the bytes cannot hold is refused before anything is made.
    if (regionCount > reader.left() / 6)
        return std::nullopt;
    layer.m_regions.resize(regionCount);
    // Each count is checked against the bytes left before anything is resized: a part takes at
    // least 4 bytes for its point count, a point 8 for two floats. With 80 bytes left, a part of
    // 11 points is refused.
    for (MapRegion& region : layer.m_regions) {
        std::uint32_t partCount = 0;
        if (!reader.text(region.name) || (version == aliasVersion && !readAliases(reader, region.aliases)) ||
            !reader.value(partCount) || partCount > reader.left() / 4)
            return std::nullopt;
        region.parts.resize(partCount);
        // The first point sets the box; starting from zeros would stretch every region to the
        // origin.
        bool first = true;
        for (auto& part : region.parts) {
            std::uint32_t pointCount = 0;
            if (!reader.value(pointCount) || pointCount > reader.left() / 8 || pointCount < 3)
                return std::nullopt;
            part.resize(pointCount);
            for (MapPoint& point : part) {
                float xy[2];
                if (!reader.take(xy, sizeof xy))
                    return std::nullopt;
                point = {xy[0], xy[1]};
                if (first) {
                    region.bounds = {point.x, point.y, point.x, point.y};
                    first = false;
                } else {
                    region.bounds.left = std::min(region.bounds.left, point.x);
                    region.bounds.right = std::max(region.bounds.right, point.x);
                    region.bounds.bottom = std::min(region.bounds.bottom, point.y);
                    region.bounds.top = std::max(region.bounds.top, point.y);
                }
            }
        }
        layer.m_bounds.include(region.bounds);
    }
    // Bytes left over mean that the contents are not what the counts say, so the whole layer is
    // refused.
    if (reader.left() != 0)
        return std::nullopt;
    for (std::size_t region = 0; region < layer.m_regions.size(); ++region)
        layer.indexRegion(region);
    return layer;
}

int MapLayer::findRegion(const std::wstring& name) const
{
    // The names are searched before the other names, which gives a region's own name its
    // precedence.
    const std::wstring wanted = folded(name);
    if (const auto found = m_byName.find(wanted); found != m_byName.end())
        return found->second;
    if (const auto found = m_byAlias.find(wanted); found != m_byAlias.end())
        return found->second;
    return -1;
}

std::vector<int> MapLayer::regionsAt(MapPoint point) const
{
    std::vector<int> found;
    for (std::size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i].contains(point))
            found.push_back(static_cast<int>(i));
    return found;
}

} // namespace zentyr::map
