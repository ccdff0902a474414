/*
 * Keeps a chart's settings and data in keyed maps, answers look-ups from the narrowest address to
 * the widest, chooses series colours, and turns a graph into bytes and back. Attribute reads and
 * writes share one rule: -3 in an address means any item, so a write for any item clears the
 * narrower entries that a read would find first. Colours come from flagged attributes, then from
 * general ones, then from a fixed palette that a generated list extends. Saving writes a body
 * between a header and a checksum; loading reads the same fields in the same order into a separate
 * graph, which replaces the current one only when everything has passed.
 */
#include "ChartGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace chart {

namespace {

// Red sits in the low byte, then green, then blue: the first entry, 0xA57D63, is red 0x63, green
// 0x7D and blue 0xA5.
const uint32_t kPalette[17] = {0xA57D63, 0x7379DE, 0x73B27B, 0x4AA6FF, 0x00D7EF, 0xA58A9C, 0xC6AA94, 0x949EE7, 0xADD3B5,
                               0xA5D3FF, 0x94F7FF, 0xCEBECE, 0x8C6952, 0x0055AD, 0x52965A, 0x2192FF, 0x00D7E7};

const char kMagic[4] = {'Z', 'C', 'G', 'F'};
const uint16_t kVersion = 1;

// Appends values in the machine's own byte order; Reader copies them back the same way, so the two
// must change together.
struct Writer
{
    std::vector<unsigned char> bytes;
    void raw(const void* p, size_t n)
    {
        bytes.insert(bytes.end(), (const unsigned char*)p, (const unsigned char*)p + n);
    }
    void u16(uint16_t v) { raw(&v, 2); }
    void u32(uint32_t v) { raw(&v, 4); }
    void text(const std::string& s)
    {
        u16(uint16_t(s.size()));
        raw(s.data(), s.size());
    }
};

// A failed read clears ok for good. Later numbers then read as 0 and texts as empty, so load can
// read a run of fields and test ok afterwards.
struct Reader
{
    const unsigned char* p;
    size_t left;
    bool ok = true;
    bool raw(void* out, size_t n)
    {
        if (!ok || n > left)
            return ok = false;
        std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    uint16_t u16()
    {
        uint16_t v = 0;
        raw(&v, 2);
        return v;
    }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32()
    {
        uint32_t v = 0;
        raw(&v, 4);
        return v;
    }
    std::string text()
    {
        uint16_t n = u16();
        // The length is tested against what is left before the string is built, as the characters
        // are taken straight from the buffer.
        if (!ok || n > left) {
            ok = false;
            return {};
        }
        std::string s((const char*)p, n);
        p += n;
        left -= n;
        return s;
    }
};

// Adler-32 of the body, so that a damaged file is refused rather than half read.
uint32_t checksum(const unsigned char* p, size_t n)
{
    // A single byte 97 gives a = 98 and b = 98, so 0x00620062; no bytes at all give 1. Taking the
    // remainder at each step keeps both halves within 16 bits.
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < n; ++i) {
        a = (a + p[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

} // namespace

namespace {

// A colour reference of a hue (in turns), saturation and lightness, each from 0 to 1.
uint32_t colourOf(double hue, double saturation, double lightness)
{
    // Channels 0, 8 and 4 are red, green and blue. Hue 0, saturation 1, lightness 0.5: for channel
    // 0, k is 0, the inner minimum is -3, raised to -1, so v is 1 and red is 255; the other two
    // come to 0, which gives 0x0000FF.
    const auto channel = [&](double n) {
        const double k = std::fmod(n + hue * 12, 12);
        const double a = saturation * std::min(lightness, 1 - lightness);
        const double v = lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
        return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return channel(0) | (channel(8) << 8) | (channel(4) << 16);
}

// How far apart two colours look: the distance between them, each channel weighed by how much the eye makes of it.
double apartness(uint32_t a, uint32_t b)
{
    // Black and white come out about 765 apart, a scale against which to read the first distance
    // of 160 in seriesColours.
    const double red = double(a & 0xFF) - double(b & 0xFF), green = double((a >> 8) & 0xFF) - double((b >> 8) & 0xFF),
                 blue = double((a >> 16) & 0xFF) - double((b >> 16) & 0xFF),
                 meanRed = (double(a & 0xFF) + double(b & 0xFF)) / 2;
    return std::sqrt((2 + meanRed / 256) * red * red + 4 * green * green + (2 + (255 - meanRed) / 256) * blue * blue);
}

// The colours of series and groups, as many as a graph can have: the palette, and after it colours that the
// palette lacks. Each next one is the first of a walk round the hues (by the golden angle, at three lightnesses and
// two saturations, all clear of white, black and the greys of gridlines and texts) that stands far enough from those
// before it; that distance is given up little by little where no colour of the walk keeps it. Past the first hundred
// or so, where no distance can be kept, the walk spreads over lightness and saturation too, and only a colour that
// came before is passed over.
const std::vector<uint32_t>& seriesColours()
{
    // Built once, on the first call that needs it, and shared from then on.
    static const std::vector<uint32_t> colours = [] {
        // One colour for each series number from 0 to 32767. The bound on the walk ends the search
        // even if the list is still short, which is why defaultSeriesColour wraps by the list's
        // real size.
        constexpr size_t count = size_t(INT16_MAX) + 1, judgedApart = 128, tries = 48;
        constexpr uint64_t plainWalk = 4096, longestWalk = 64 * count;
        constexpr double goldenTurn = 0.6180339887498949, firstDistance = 160, giveUp = 0.85;
        // Steps of an even spread over three measures at once.
        constexpr double stepSaturation = 0.7548776662466927, stepLightness = 0.5698402909980532;
        constexpr double lightnesses[] = {0.52, 0.38, 0.68}, saturations[] = {0.68, 0.5};
        const auto candidate = [&](uint64_t walk) {
            const double hue = std::fmod(double(walk) * goldenTurn, 1.0);
            if (walk < plainWalk)
                return colourOf(hue, saturations[(walk / 3) % 2], lightnesses[walk % 3]);
            return colourOf(hue, 0.4 + 0.45 * std::fmod(double(walk) * stepSaturation, 1.0),
                            0.3 + 0.45 * std::fmod(double(walk) * stepLightness, 1.0));
        };
        std::vector<uint32_t> made(std::begin(kPalette), std::end(kPalette));
        made.reserve(count);
        std::unordered_set<uint32_t> taken(made.begin(), made.end());
        double distance = firstDistance;
        for (uint64_t walk = 0; made.size() < count && walk < longestWalk;) {
            bool found = false;
            // The walk moves on after refused and accepted candidates alike and is never reset, so
            // no step is tried twice.
            for (size_t attempt = 0; attempt < tries && !found; ++attempt, ++walk) {
                const uint32_t colour = candidate(walk);
                if (taken.contains(colour))
                    continue;
                // From the 128th colour on only exact repeats are refused, which spares comparing
                // each candidate with thousands of others.
                if (made.size() < judgedApart &&
                    std::ranges::any_of(made, [&](uint32_t other) { return apartness(colour, other) < distance; }))
                    continue;
                made.push_back(colour);
                taken.insert(colour);
                found = true;
            }
            // After 48 misses in a row the distance shrinks, 160 to 136 to 115.6, and it stays
            // lowered for all later colours.
            if (!found)
                distance *= giveUp;
        }
        return made;
    }();
    return colours;
}

} // namespace

uint32_t defaultSeriesColour(int series)
{
    // Indices below 0 stand for any item, which takes a colour of the palette as before.
    if (series < 0)
        return kPalette[((series % 17) + 17) % 17];
    // Answering from the palette here avoids building the long list for graphs of up to 17 series.
    // That list starts with the same palette, so index 17 is its first generated colour.
    if (series < int(std::size(kPalette)))
        return kPalette[series];
    const std::vector<uint32_t>& colours = seriesColours();
    return colours[size_t(series) % colours.size()];
}

uint32_t seriesColour(const Graph& graph, int series, int group)
{
    // A colour of a series' own (series, -1) or a group's own (-1, group) counts while its flag 587 is set; a
    // group's comes first.
    const auto own = [&graph](int s, int g, TDGAttrValue& v) {
        // Looked up by exact address rather than through get, whose fallback would pass off a
        // general setting as the item's own.
        const auto flag = graph.attributes.find({587, kRiser, int16_t(s), int16_t(g)});
        if (flag == graph.attributes.end() || flag->second.s[0] == 0)
            return false;
        const auto colour = graph.attributes.find({564, kRiser, int16_t(s), int16_t(g)});
        if (colour == graph.attributes.end())
            return false;
        v = colour->second;
        return true;
    };
    TDGAttrValue v;
    // Attribute 560, when not 0, has colours follow the group instead of the series. The colour
    // parts are 16 bits wide and only their high bytes are kept; the casts to unsigned stop a part
    // such as 0xFF00, negative as int16_t, from spreading its sign.
    int index = graph.get16(560) ? group : series;
    if ((group >= 0 && own(-1, group, v)) || (series >= 0 && own(series, -1, v)) ||
        graph.get(564, kRiser, int16_t(index), int16_t(index), v) || graph.get(564, kRiser, int16_t(index), -3, v))
        return (uint16_t(v.s[0]) >> 8) | ((uint16_t(v.s[1]) >> 8) << 8) | ((uint16_t(v.s[2]) >> 8) << 16);
    return defaultSeriesColour(index);
}

// A limit of 0 or less leaves the count alone; 12 series with a limit of 5 give 5.
int Graph::seriesCount() const
{
    int n = dataInfo.series;
    if (seriesLimit > 0 && n > seriesLimit)
        n = seriesLimit;
    return n;
}

std::optional<double> Graph::value(int series, int group) const
{
    auto it = values.find({series, group});
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

// For series 2, group 4 it tries (2, 4), (2, -3), (-3, -3), then any object. An entry for any
// series but one certain group is not consulted. On a miss, value is left untouched.
bool Graph::get(int16_t attribute, int16_t objectId, int16_t series, int16_t group, TDGAttrValue& value) const
{
    for (AttributeKey key :
         {AttributeKey{attribute, objectId, series, group}, AttributeKey{attribute, objectId, series, -3},
          AttributeKey{attribute, objectId, -3, -3}, AttributeKey{attribute, -3, -3, -3}}) {
        auto it = attributes.find(key);
        if (it != attributes.end()) {
            value = it->second;
            return true;
        }
    }
    return false;
}

void Graph::set(int16_t attribute, int16_t objectId, int16_t series, int16_t group, const TDGAttrValue& value)
{
    // Writing for any item replaces what was written for single items of that kind.
    if (series == -3 || group == -3 || objectId == -3) {
        // Without this sweep get would still find the narrower entries first, and the new value
        // would not show for those items. Setting object 8 for any series and group drops its
        // entries for series 2, but not those of other attributes or objects.
        for (auto it = attributes.begin(); it != attributes.end();) {
            const AttributeKey& k = it->first;
            bool covered = k.attribute == attribute && (objectId == -3 || k.objectId == objectId) &&
                           (series == -3 || k.series == series) && (group == -3 || k.group == group);
            it = covered ? attributes.erase(it) : std::next(it);
        }
    }
    attributes[{attribute, objectId, series, group}] = value;
}

// Sees only the value set for the whole graph, not one set for a certain object. The index must
// lie within the value's 16-bit parts.
int16_t Graph::get16(int16_t attribute, int index, int16_t otherwise) const
{
    TDGAttrValue v;
    return get(attribute, -3, -3, -3, v) ? v.s[index] : otherwise;
}

int16_t Graph::itemGet16(int16_t attribute, int16_t objectId, int16_t series, int index, int16_t otherwise) const
{
    TDGAttrValue v;
    return get(attribute, objectId, series, -3, v) ? v.s[index] : otherwise;
}

std::vector<unsigned char> Graph::save(bool withData) const
{
    // Lasting empty maps, so that both branches below can refer to a map without copying one.
    static const std::map<int, std::string> noLabels;
    static const std::map<std::pair<int, int>, double> noValues;
    Writer w;
    w.u16(uint16_t(dataInfo.layout));
    w.u16(uint16_t(withData ? dataInfo.groups : 0));
    w.u16(uint16_t(withData ? dataInfo.series : 0));
    w.u16(uint16_t(dataInfo.flag));
    w.u16(uint16_t(withData ? risers : 0));
    w.u16(uint16_t(withData ? seriesLimit : 0));
    w.u16(kTitleCount);
    for (const auto& t : titles)
        w.text(t);
    for (const auto* labels : {withData ? &seriesLabels : &noLabels, withData ? &groupLabels : &noLabels}) {
        w.u32(uint32_t(labels->size()));
        for (const auto& [index, label] : *labels) {
            w.u16(uint16_t(index));
            w.text(label);
        }
    }
    const auto& savedValues = withData ? values : noValues;
    w.u32(uint32_t(savedValues.size()));
    for (const auto& [at, v] : savedValues) {
        w.u16(uint16_t(at.first));
        w.u16(uint16_t(at.second));
        w.raw(&v, 8);
    }
    // The maps are walked in key order, so equal contents give equal bytes whatever order they
    // were set in.
    w.u32(uint32_t(attributes.size()));
    for (const auto& [k, v] : attributes) {
        w.u16(uint16_t(k.attribute));
        w.u16(uint16_t(k.objectId));
        w.u16(uint16_t(k.series));
        w.u16(uint16_t(k.group));
        w.raw(v.bytes, sizeof v.bytes);
    }
    w.u32(uint32_t(placedObjects.size()));
    for (const auto& [id, r] : placedObjects) {
        w.u16(uint16_t(id));
        int32_t edges[4] = {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
        w.raw(edges, sizeof edges);
    }
    Writer file;
    file.raw(kMagic, 4);
    file.u16(kVersion);
    file.u32(uint32_t(w.bytes.size()));
    file.raw(w.bytes.data(), w.bytes.size());
    file.u32(checksum(w.bytes.data(), w.bytes.size()));
    return file.bytes;
}

// Returns false and leaves this graph as it was on any failure, since all fields go into g first.
bool Graph::load(const unsigned char* bytes, size_t length)
{
    // The smallest file is 14 bytes: 4 of magic, 2 of version, 4 of length and 4 of checksum
    // around an empty body.
    if (length < 14 || std::memcmp(bytes, kMagic, 4) != 0)
        return false;
    Reader head{bytes + 4, length - 4};
    if (head.u16() != kVersion)
        return false;
    uint32_t bodyLength = head.u32();
    // The body length is compared with what is left first, so that the subtraction after it cannot
    // wrap below zero.
    if (!head.ok || bodyLength > head.left || head.left - bodyLength < 4)
        return false;
    const unsigned char* body = head.p;
    uint32_t sum;
    std::memcpy(&sum, body + bodyLength, 4);
    if (sum != checksum(body, bodyLength))
        return false;

    Graph g;
    Reader r{body, bodyLength};
    g.dataInfo.layout = r.i16();
    g.dataInfo.groups = r.i16();
    g.dataInfo.series = r.i16();
    g.dataInfo.flag = r.i16();
    g.risers = r.i16();
    g.seriesLimit = r.i16();
    if (r.u16() != kTitleCount || g.dataInfo.groups < 0 || g.dataInfo.series < 0)
        return false;
    for (auto& t : g.titles)
        t = r.text();
    for (auto* labels : {&g.seriesLabels, &g.groupLabels}) {
        uint32_t n = r.u32();
        // Testing r.ok ends the loop at the first failed read, however large a count the file
        // claims.
        for (uint32_t i = 0; r.ok && i < n; ++i) {
            // Read in its own statement because an assignment evaluates its right side first,
            // which would take the text before the index.
            int index = r.i16();
            (*labels)[index] = r.text();
        }
    }
    uint32_t n = r.u32();
    for (uint32_t i = 0; r.ok && i < n; ++i) {
        int s = r.i16(), grp = r.i16();
        double v = 0;
        r.raw(&v, 8);
        g.values[{s, grp}] = v;
    }
    n = r.u32();
    for (uint32_t i = 0; r.ok && i < n; ++i) {
        // Braces evaluate their items from left to right, so the four reads follow the order that
        // save wrote them in.
        AttributeKey k{r.i16(), r.i16(), r.i16(), r.i16()};
        TDGAttrValue v;
        r.raw(v.bytes, sizeof v.bytes);
        g.attributes[k] = v;
    }
    n = r.u32();
    for (uint32_t i = 0; r.ok && i < n; ++i) {
        int16_t id = r.i16();
        int32_t e[4] = {};
        r.raw(e, sizeof e);
        g.placedObjects[id] = RECT{e[0], e[1], e[2], e[3]};
    }
    // Bytes left over mean that the body does not match this layout, so they refuse the file as a
    // short read does.
    if (!r.ok || r.left != 0)
        return false;
    // The context is not saved, so the current one is carried over before g replaces everything.
    g.dataInfo.context = dataInfo.context;
    *this = std::move(g);
    return true;
}

} // namespace chart
