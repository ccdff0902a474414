#include "ChartDraw.h"
#include "ChartLabelLayout.h"
#include "ChartSettings.h"
#include "framework/CairoMetafileText.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <tuple>

namespace chart {

namespace {

const double kPi = 3.14159265358979323846;
const cairo_user_data_key_t textRunsKey{};

void setColour(cairo_t* cr, uint32_t ref)
{
    cairo_set_source_rgb(cr, (ref & 0xFF) / 255.0, ((ref >> 8) & 0xFF) / 255.0, ((ref >> 16) & 0xFF) / 255.0);
}

/// What an outline keeps of its shape's colour: as dark as black at a third over the shape would make it.
constexpr double outlineShade = 0.65;
/// The top and the side of a bar with a 3D look, darkened as the 3D risers' faces are.
constexpr double topShade = 0.85, sideShade = 0.65;
/// A two-axis chart's switch for bars with a depth.
constexpr int16_t kThreeDLookAttribute = 21;
/// A pie's 3D look: the angle in degrees from which it is seen tilted (0 flat, from above), and its depth in
/// hundredths of its radius.
constexpr int16_t kPieTiltAttribute = 192, kPieDepthAttribute = 211;

/// A colour reference darkened by `shade`, from 0 (black) to 1 (the colour itself).
void setShade(cairo_t* cr, uint32_t ref, double shade)
{
    cairo_set_source_rgb(cr, (ref & 0xFF) / 255.0 * shade, ((ref >> 8) & 0xFF) / 255.0 * shade,
                         ((ref >> 16) & 0xFF) / 255.0 * shade);
}

void addNode(std::vector<TDGDetNode>& nodes, int16_t id, int16_t series, int16_t group, double x0, double y0, double x1,
             double y1, bool removable, bool movable)
{
    TDGDetNode n{};
    n.address = {id, series, group};
    n.bounds = RECT{LONG(std::floor(std::min(x0, x1))), LONG(std::floor(std::min(y0, y1))),
                    LONG(std::ceil(std::max(x0, x1))), LONG(std::ceil(std::max(y0, y1)))};
    n.removable = removable;
    n.movable = movable;
    nodes.push_back(n);
}

struct Text
{
    cairo_t* cr;
    double size;
    bool bold = false;
    bool italic = false;
    std::string face = "Arial";
    void font() const
    {
        cairo_select_font_face(cr, face.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
    }
    double width(const std::string& s) const
    {
        font();
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    }
    // Draws with the given point as the anchor: ax, ay 0 left/top, 0.5 centre, 1 right/bottom.
    void draw(const std::string& s, double x, double y, double ax, double ay) const
    {
        font();
        double w = width(s);
        const double left = x - w * ax, baseline = y - size * ay + size * 0.8;
        if (auto* runs = static_cast<std::vector<zentyr::MetafileText>*>(cairo_get_user_data(cr, &textRunsKey))) {
            runs->push_back(runOf(s, left, baseline));
            return;
        }
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, s.c_str());
    }
    zentyr::MetafileText runOf(const std::string& s, double left, double baseline) const
    {
        return zentyr::metafileTextOf(cr, s, left, baseline, size, bold);
    }
};

std::string label(const std::map<int, std::string>& labels, int index, const char* prefix)
{
    auto it = labels.find(index);
    if (it != labels.end())
        return it->second;
    return prefix + std::to_string(index + 1);
}

// A screen has this many device units to a point.
constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;

Text textOf(cairo_t* cr, const Graph& g, int16_t objectId, double fallback, bool bold, double pixelsPerPoint)
{
    const FontSpec font = fontOf(g, objectId, fallback / kScreenPixelsPerPoint, bold);
    Text t{cr, std::max(1.0, font.points * pixelsPerPoint), font.bold, font.italic, font.face};
    return t;
}

// The scale of a point chart's axis: a point on the plot area's edge would be cut in half by it, so a scale that ends
// at the lowest or highest value reaches a step further, but never across 0: amounts that are none of them below 0
// have an axis that starts at 0 at the lowest.
Scale pointScale(double low, double high)
{
    Scale s = niceScale(low, high, false);
    if (low - s.minimum < s.step * 0.05 && !(low >= 0 && s.minimum - s.step < 0))
        s.minimum -= s.step;
    if (s.maximum - high < s.step * 0.05 && !(high <= 0 && s.maximum + s.step > 0))
        s.maximum += s.step;
    return s;
}

// A marker centred on (x, y), `radius` from its centre to its edge, in the current colour.
void drawMarker(cairo_t* cr, MarkerShape shape, double x, double y, double radius)
{
    switch (shape) {
    case MarkerShape::Rectangle: cairo_rectangle(cr, x - radius, y - radius, 2 * radius, 2 * radius); break;
    case MarkerShape::Diamond:
        cairo_move_to(cr, x, y - radius);
        cairo_line_to(cr, x + radius, y);
        cairo_line_to(cr, x, y + radius);
        cairo_line_to(cr, x - radius, y);
        cairo_close_path(cr);
        break;
    case MarkerShape::Triangle:
        cairo_move_to(cr, x, y - radius);
        cairo_line_to(cr, x + radius, y + radius);
        cairo_line_to(cr, x - radius, y + radius);
        cairo_close_path(cr);
        break;
    case MarkerShape::Circle:
        // Drawn texts leave a current point, from which an arc would start with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, radius, 0, 2 * kPi);
        break;
    }
    cairo_fill(cr);
}

} // namespace

void collectTextsInto(cairo_t* cr, std::vector<zentyr::MetafileText>* runs)
{
    cairo_set_user_data(cr, &textRunsKey, runs, nullptr);
}

ChartType chartTypeOf(const Graph& graph)
{
    ChartType t;
    int16_t major = graph.get16(585, 0, 2), minor = graph.get16(585, 1, 8);
    auto stacking = [&] { return minor == 4 ? Stacking::Stacked : minor == 12 ? Stacking::Percent : Stacking::None; };
    switch (major) {
    case 0:
        t.family = minor >= 13 ? Family::Surface3D : Family::Riser3D;
        t.riser = minor == 5   ? ChartType::Riser::Pyramid
                  : minor == 4 ? ChartType::Riser::Octagon
                  : minor == 2 ? ChartType::Riser::CutCorner
                               : ChartType::Riser::Box;
        t.surface = minor == 14   ? ChartType::Surface::WithSides
                    : minor == 13 ? ChartType::Surface::Honeycomb
                                  : ChartType::Surface::Plain;
        break;
    case 1:
        t.family = Family::Areas;
        t.stacking = minor == 12 ? Stacking::Percent : Stacking::Stacked;
        t.threeDLook = graph.get16(kThreeDLookAttribute, 0, 0) != 0;
        break;
    case 2:
        t.family = Family::Bars;
        t.stacking = stacking();
        t.horizontal = graph.get16(kDirectionAttribute, 0, 1) == 0;
        t.threeDLook = graph.get16(kThreeDLookAttribute, 0, 0) != 0;
        break;
    case 3:
        t.family = Family::Lines;
        t.stacking = stacking();
        break;
    case 4:
        t.family = (minor == 1 || minor == 4 || minor == 5 || minor == 6) ? Family::Doughnut : Family::Pie;
        t.proportional = minor == 3 || minor == 5 || minor == 6;
        break;
    case 5:
        if (minor == 3 || minor == 4)
            t.family = Family::Scatter;
        else if (minor == 17 || minor == 18)
            t.family = Family::Bubble;
        else if (minor >= 12 && minor <= 15) {
            t.family = Family::Radar;
            t.stacking = minor == 13 ? Stacking::Stacked : Stacking::None;
        } else if (minor == 5 || minor == 6)
            t.family = Family::Stock;
        else if (minor == 19)
            t.family = Family::Gantt;
        else if (minor == 31)
            t.family = Family::Gauge;
        else if (minor == 32)
            t.family = Family::Funnel;
        else
            t.family = Family::Bars;
        break;
    default: break;
    }
    if (major >= 1 && major <= 3) {
        // The record of the axes: its first switch a date axis, its last a numeric one.
        constexpr int16_t kAxesAttribute = 684;
        t.dateAxis = graph.get16(kAxesAttribute, 0, 0) != 0;
        t.numericAxis = t.dateAxis || graph.get16(kAxesAttribute, 6, 0) != 0;
    }
    return t;
}

Scale niceScale(double low, double high, bool fromZero)
{
    if (fromZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    if (!(high > low)) {
        high = low + (low == 0 ? 1 : std::fabs(low));
    }
    double raw = (high - low) / 6;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * 10;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (f * power >= raw - 1e-12 * power) {
            step = f * power;
            break;
        }
    Scale s;
    s.step = step;
    s.minimum = std::floor(low / step + 1e-9) * step;
    s.maximum = std::ceil(high / step - 1e-9) * step;
    if (s.maximum <= s.minimum)
        s.maximum = s.minimum + step;
    return s;
}

TDGAdvFormat numberFormatOf(const Graph& graph, int16_t attribute)
{
    TDGAdvFormat f{};
    f.category = 0;
    f.decimals = -1;
    f.scale = 1;
    TDGAttrValue v;
    if (graph.get(attribute, -3, -3, -3, v))
        std::memcpy(&f, v.bytes, sizeof f);
    f.prefix[sizeof f.prefix - 1] = f.suffix[sizeof f.suffix - 1] = f.pattern[sizeof f.pattern - 1] = 0;
    return f;
}

namespace {

struct tm civilDate(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    struct tm out{};
    out.tm_year = int(yoe + era * 400 + (m <= 2) - 1900);
    out.tm_mon = int(m - 1);
    out.tm_mday = int(d);
    return out;
}

// A day number of the library, days since 30 December 1899, as the pattern's yyyy, MM and dd put it (M and d
// without a leading zero); what stands between quotes is written as it stands, without them.
std::string dateText(double value, const TDGAdvFormat& format)
{
    constexpr int64_t kDaysFrom1899To1970 = 25569;
    const struct tm d = civilDate(int64_t(std::floor(value)) - kDaysFrom1899To1970);
    const std::string pattern = format.pattern[0] ? format.pattern : "MM/dd/yyyy";
    std::string s;
    for (size_t i = 0; i < pattern.size();) {
        char buf[8];
        if (pattern.compare(i, 4, "yyyy") == 0)
            std::snprintf(buf, sizeof buf, "%04d", d.tm_year + 1900), i += 4;
        else if (pattern.compare(i, 2, "MM") == 0)
            std::snprintf(buf, sizeof buf, "%02d", d.tm_mon + 1), i += 2;
        else if (pattern.compare(i, 2, "dd") == 0)
            std::snprintf(buf, sizeof buf, "%02d", d.tm_mday), i += 2;
        else if (pattern[i] == 'M')
            std::snprintf(buf, sizeof buf, "%d", d.tm_mon + 1), ++i;
        else if (pattern[i] == 'd')
            std::snprintf(buf, sizeof buf, "%d", d.tm_mday), ++i;
        else if (pattern[i] == '\'') {
            ++i;
            continue;
        } else
            buf[0] = pattern[i], buf[1] = 0, ++i;
        s += buf;
    }
    return s;
}

} // namespace

std::string formatNumber(double value, const TDGAdvFormat& format)
{
    if (format.category == kDateCategory)
        return dateText(value, format);
    double v = value / (format.scale == 0 ? 1 : format.scale);
    const bool percent = format.category == kPercentCategory;
    if (percent)
        v *= 100;
    char digits[64];
    if (format.decimals < 0) {
        std::snprintf(digits, sizeof digits, "%.10g", v);
        // General: at most six significant decimals, no trailing noise.
        double rounded = std::round(v * 1e6) / 1e6;
        std::snprintf(digits, sizeof digits, "%.6f", rounded);
        char* dot = std::strchr(digits, '.');
        if (dot) {
            char* end = digits + std::strlen(digits) - 1;
            while (end > dot && *end == '0')
                *end-- = 0;
            if (end == dot)
                *end = 0;
        }
        if (std::strcmp(digits, "-0") == 0)
            std::strcpy(digits, "0");
    } else {
        std::snprintf(digits, sizeof digits, "%.*f", std::min<int>(format.decimals, 15), v);
    }
    std::string text = digits;
    if (format.thousands) {
        size_t start = text[0] == '-' ? 1 : 0;
        size_t end = text.find('.');
        if (end == std::string::npos)
            end = text.size();
        for (size_t i = end; i > start + 3; i -= 3)
            text.insert(i - 3, ",");
    }
    std::string out = format.prefix;
    if (format.category == kCurrencyCategory && out.empty())
        out = "$";
    out += text;
    out += format.suffix;
    if (percent && out.find('%') == std::string::npos)
        out += "%";
    return out;
}

namespace {

// Where the user dropped an item, in device units over the chart's rectangle; nothing when the layout places it.
struct Placed
{
    double left, top, right, bottom;
};

std::optional<Placed> placedOf(const Graph& g, int16_t objectId, const RECT& box)
{
    const auto found = g.placedObjects.find(objectId);
    if (found == g.placedObjects.end())
        return std::nullopt;
    const double sx = double(box.right - box.left) / kVirtualExtent, sy = double(box.bottom - box.top) / kVirtualExtent;
    const RECT& r = found->second;
    return Placed{box.left + r.left * sx, box.top + r.top * sy, box.left + r.right * sx, box.top + r.bottom * sy};
}

struct Plot
{
    cairo_t* cr;
    const Graph& g;
    ChartType type;
    std::vector<TDGDetNode>& nodes;
    double x0, y0, x1, y1; // the free area left for the plot
    int series, groups;
    // The plot reads the graph's series as its groups and the other way round.
    bool swapped;
    // The kind reads its data the other way round from the graph's own layout (attribute 560): the items that it
    // reports are addressed as that layout puts them.
    bool transposesLayout;
    // A single series' groups stand as series of their own: they take the colours and the legend (attribute 549).
    bool groupsAsSeries;
    double pixelsPerPoint;
    RECT box;                                 // the chart's whole rectangle, over which items moved by hand are placed
    std::vector<std::function<void()>> onTop; // items moved by hand, drawn over the plot once it is drawn

    std::optional<double> at(int s, int grp) const { return swapped ? g.value(grp, s) : g.value(s, grp); }
    // A riser's colour: its group's where the groups stand as series, else its series' alone.
    uint32_t colour(int s, int grp) const
    {
        if (groupsAsSeries && grp >= 0)
            return seriesColour(g, int16_t(grp), int16_t(grp));
        return seriesColour(g, int16_t(s), int16_t(swapped ? grp : -3));
    }
    // An item of the plot's series s and group grp, addressed as the graph's layout puts it.
    void node(int16_t id, int s, int grp, double xa, double ya, double xb, double yb) const
    {
        if (transposesLayout)
            std::swap(s, grp);
        addNode(nodes, id, int16_t(s), int16_t(grp), xa, ya, xb, yb, false, false);
    }
    std::string seriesName(int s) const
    {
        return swapped ? label(g.groupLabels, s, "Group ") : label(g.seriesLabels, s, "Series ");
    }
    std::string groupName(int grp) const
    {
        return swapped ? label(g.seriesLabels, grp, "Series ") : label(g.groupLabels, grp, "Group ");
    }
    // The text of an object in its font; `fallback` is its size in device units on a screen, where it has none.
    Text text(int16_t objectId, double fallback, bool bold = false) const
    {
        return textOf(cr, g, objectId, fallback, bold, pixelsPerPoint);
    }
};

// The data labels drawn so far on a plot, so that the next one goes where it covers none of them.
class LabelRoom
{
public:
    /// A label drawn before that the box would cover, if any.
    std::optional<Placed> blockerOf(const Placed& box) const
    {
        for (const Placed& taken : m_taken)
            if (box.left < taken.right && taken.left < box.right && box.top < taken.bottom && taken.top < box.bottom)
                return taken;
        return std::nullopt;
    }
    bool isFree(const Placed& box) const { return !blockerOf(box); }
    void take(const Placed& box) { m_taken.push_back(box); }

private:
    std::vector<Placed> m_taken;
};

// A legend dropped over the plot hides what lies beneath it, so that its entries can be read.
void clearUnder(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Each entry is a series of the plot, or one of its groups where `groupEntries` says so.
void drawLegend(Plot& p, const std::vector<std::string>& names, const std::vector<uint32_t>& colours, bool groupEntries)
{
    const auto entry = [&](int i, double xa, double ya, double xb, double yb) {
        p.node(kLegendArea, groupEntries ? -3 : i, groupEntries ? i : -3, xa, ya, xb, yb);
    };
    // A legend whose entries have no names (a single series that its grid left unnamed, sent as a space) tells
    // nothing: it is left out and the plot keeps its room.
    const bool named = std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return n.find_first_not_of(" \t") != std::string::npos;
    });
    if (!p.g.get16(116, 0, 1) || !named)
        return;
    Text t = p.text(kLegendArea, 11);
    double sw = std::max(10.0, t.size * 0.9), gap = 6, line = std::max(16.0, t.size * 1.45);
    double widest = 0;
    for (auto& n : names)
        widest = std::max(widest, t.width(n));
    int position = p.g.get16(644, 0, 1);
    // A legend moved by hand stands where it was dropped and takes no room from the plot.
    const std::optional<Placed> placed = placedOf(p.g, kLegendArea, p.box);
    const auto drawEntry = [&](size_t i, double x, double y, double right) {
        setColour(p.cr, colours[i]);
        cairo_rectangle(p.cr, x, y + 3, sw, sw);
        cairo_fill(p.cr);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(names[i], x + sw + gap, y + 2, 0, 0);
        entry(int(i), x, y, right, y + line);
    };
    if (position == 3) { // below the plot, in rows as wide as the chart
        const double room = std::max(1.0, p.x1 - p.x0);
        std::vector<std::pair<size_t, double>> rows; // each row's first entry and width
        for (size_t i = 0; i < names.size(); ++i) {
            const double wide = sw + gap + t.width(names[i]) + 14;
            if (rows.empty() || rows.back().second + wide > room)
                rows.push_back({i, 0});
            rows.back().second += wide;
        }
        double total = 0;
        for (const auto& row : rows)
            total = std::max(total, row.second);
        const double h = line * double(rows.size());
        const double x0 = placed ? placed->left : (p.x0 + p.x1 - total) / 2, y0 = placed ? placed->top : p.y1 - h;
        if (placed)
            clearUnder(p.cr, x0, y0, total, h);
        addNode(p.nodes, kLegendArea, -3, -3, x0, y0, x0 + total, y0 + h, true, true);
        for (size_t r = 0; r < rows.size(); ++r) {
            double x = x0 + (placed ? 0 : (total - rows[r].second) / 2);
            const size_t end = r + 1 < rows.size() ? rows[r + 1].first : names.size();
            for (size_t i = rows[r].first; i < end; ++i) {
                drawEntry(i, x, y0 + line * double(r), x + sw + gap + t.width(names[i]));
                x += sw + gap + t.width(names[i]) + 14;
            }
        }
        if (!placed)
            p.y1 -= h + 8;
        return;
    }
    // Beside the plot, in as many columns as its entries need to stay within the chart's height.
    const double column = sw + gap + widest + 8;
    const size_t perColumn = std::clamp(size_t(std::max(0.0, (p.y1 - p.y0) / line)), size_t(1), names.size());
    const size_t columns = (names.size() + perColumn - 1) / perColumn;
    double w = column * double(columns), h = line * double(perColumn);
    double x = placed ? placed->left : position == 2 ? p.x0 : p.x1 - w;
    double y = placed ? placed->top : (p.y0 + p.y1 - h) / 2;
    if (placed)
        clearUnder(p.cr, x, y, w, h);
    addNode(p.nodes, kLegendArea, -3, -3, x, y, x + w, y + h, true, true);
    for (size_t i = 0; i < names.size(); ++i) {
        const double left = x + column * double(i / perColumn);
        drawEntry(i, left, y + line * double(i % perColumn), left + column);
    }
    if (placed)
        return;
    if (position == 2)
        p.x0 += w + 10;
    else
        p.x1 -= w + 10;
}

// The value axis' range over what is drawn, stacked or not.
Scale valueScale(const Plot& p)
{
    double lo = 0, hi = 0;
    bool any = false;
    if (p.type.stacking == Stacking::Percent)
        return Scale{0, 100, 20};
    for (int grp = 0; grp < p.groups; ++grp) {
        double pos = 0, neg = 0;
        for (int s = 0; s < p.series; ++s) {
            auto v = p.at(s, grp);
            if (!v)
                continue;
            if (p.type.stacking == Stacking::Stacked)
                (*v >= 0 ? pos : neg) += *v;
            else
                pos = std::max(pos, *v), neg = std::min(neg, *v);
            if (!any)
                lo = hi = *v;
            any = true;
        }
        hi = std::max(hi, pos);
        lo = std::min(lo, neg);
    }
    return niceScale(lo, hi, true);
}

// A major gridline grey, a minor one lighter and thinner.
void drawGridline(cairo_t* cr, double xa, double ya, double xb, double yb, bool major)
{
    const double grey = major ? 0.85 : 0.92;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_line_width(cr, major ? 0.5 : 0.35);
    cairo_move_to(cr, xa, ya);
    cairo_line_to(cr, xb, yb);
    cairo_stroke(cr);
}

// The scale that the data gives, or the user's range, in the user's number of divisions where given.
Scale axisScale(Scale fromData, const AxisSetting& axis)
{
    Scale s = fromData;
    if (axis.manualRange) {
        s = niceScale(axis.minimum, axis.maximum, false);
        s.minimum = axis.minimum;
        s.maximum = axis.maximum;
    }
    if (axis.divisions > 0)
        s.step = (s.maximum - s.minimum) / axis.divisions;
    return s;
}

// Draws the value axis on the left with its gridlines; returns the y of each value.
struct ValueAxis
{
    Scale scale;
    double top, bottom;
    double y(double v) const { return bottom - (v - scale.minimum) / (scale.maximum - scale.minimum) * (bottom - top); }
};

// The axes along the plot's left and bottom edges, and the plot's item.
void drawAxesCorner(Plot& p, double left, double top, double right, double bottom)
{
    cairo_set_source_rgb(p.cr, 0, 0, 0);
    cairo_set_line_width(p.cr, 1);
    cairo_move_to(p.cr, left, top);
    cairo_line_to(p.cr, left, bottom);
    cairo_line_to(p.cr, right, bottom);
    cairo_stroke(p.cr);
    addNode(p.nodes, kPlotArea, -3, -3, left, top, right, bottom, false, false);
}

// An axis' title: the title's slot, the object whose font it takes and the item it is.
struct AxisTitle
{
    int title;
    int16_t font, item;
};

// The title of the axis at the left, turned, and that of the axis at the bottom; each takes its room from the plot.
void axisTitles(Plot& p, AxisTitle left, AxisTitle bottom)
{
    // A title moved by hand is drawn in the rectangle where it was dropped, and the plot keeps its room.
    if (!p.g.titles[left.title].empty()) {
        Text at = p.text(left.font, 11, true);
        const std::optional<Placed> placed = placedOf(p.g, left.item, p.box);
        const Placed r = placed ? *placed : Placed{p.x0, p.y0, p.x0 + at.size * 1.3, p.y1};
        auto draw = [&p, at, r, left] {
            cairo_save(p.cr);
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            cairo_translate(p.cr, r.left + 2, (r.top + r.bottom) / 2);
            cairo_rotate(p.cr, -kPi / 2);
            at.draw(p.g.titles[left.title], 0, 0, 0.5, 0);
            cairo_restore(p.cr);
            addNode(p.nodes, left.item, -3, -3, r.left, r.top, r.right, r.bottom, true, true);
        };
        if (placed)
            p.onTop.push_back(draw);
        else
            draw(), p.x0 += at.size * 1.45;
    }
    if (!p.g.titles[bottom.title].empty()) {
        Text at = p.text(bottom.font, 11, true);
        const std::optional<Placed> placed = placedOf(p.g, bottom.item, p.box);
        const Placed r = placed ? *placed : Placed{p.x0, p.y1 - at.size * 1.3, p.x1, p.y1};
        auto draw = [&p, at, r, bottom] {
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            at.draw(p.g.titles[bottom.title], (r.left + r.right) / 2, r.bottom, 0.5, 1);
            addNode(p.nodes, bottom.item, -3, -3, r.left, r.top, r.right, r.bottom, true, true);
        };
        if (placed)
            p.onTop.push_back(draw);
        else
            draw(), p.y1 -= at.size * 1.45;
    }
}

// What a chart of groups shows its values in: the texts of its figures and of its groups, the value axis' scale and
// its numbers' format, percentages for bars stacked to 100%.
struct GroupsValueAxis
{
    Text figures, groups;
    Scale scale;
    TDGAdvFormat format;
};

GroupsValueAxis valueAxisOfGroups(const Plot& p)
{
    GroupsValueAxis axis{p.text(kDataLabelsText, 10), p.text(kGroupLabelsText, 10),
                         axisScale(valueScale(p), valueAxisOf(p.g, false, false)), numberFormatOf(p.g, 619)};
    if (p.type.stacking == Stacking::Percent && axis.format.category == 0)
        axis.format.decimals = 0, std::strcpy(axis.format.suffix, "%");
    return axis;
}

// Bars turned on their side: the groups down the left, from the top, and the values along the bottom.
void drawHorizontalBars(Plot& p)
{
    auto [t, groupText, scale, format] = valueAxisOfGroups(p);
    // On their side, the groups' title stands at the left and the values' below.
    axisTitles(p, {kGroupsTitle, kGroupTitleText, kGroupAxisTitle}, {kY1Title, kDataTitleText, kValueAxisTitle});
    double labelWidth = 0;
    for (int grp = 0; grp < p.groups; ++grp)
        labelWidth = std::max(labelWidth, groupText.width(p.groupName(grp)));
    const double lastLabel = t.width(formatNumber(scale.maximum, format));
    const double top = p.y0 + 4, bottom = p.y1 - t.size * 1.6;
    const double slot = (bottom - top) / std::max(1, p.groups);
    // Names that would run into each other stand in two staggered columns, every other one in the farther, where
    // that is enough and leaves the plot most of the chart's width; beyond that they are drawn for every few groups.
    constexpr double columnGap = 6;
    const bool staggered = groupText.size * 1.1 > slot && groupText.size * 1.1 <= 2 * slot &&
                           2 * (labelWidth + columnGap) <= (p.x1 - p.x0) / 2;
    const double names = staggered ? 2 * labelWidth + columnGap : labelWidth;
    const double left = p.x0 + names + 6, right = p.x1 - lastLabel / 2;
    if (right - left < 10 || bottom - top < 10)
        return;
    const auto x = [&](double v) {
        return left + (v - scale.minimum) / (scale.maximum - scale.minimum) * (right - left);
    };
    const Gridlines valueGrid = gridlinesOf(p.g, kFirstValueAxisAttribute, true);
    if (valueGrid.minor)
        for (double v = scale.minimum + scale.step / 2; v < scale.maximum; v += scale.step)
            drawGridline(p.cr, x(v), top, x(v), bottom, false);
    for (double v = scale.minimum; v <= scale.maximum + scale.step / 2; v += scale.step) {
        if (valueGrid.major)
            drawGridline(p.cr, x(v), top, x(v), bottom, true);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        std::string text = formatNumber(std::fabs(v) < scale.step * 1e-9 ? 0 : v, format);
        t.draw(text, x(v), bottom + 3, 0.5, 0);
        addNode(p.nodes, kValueAxisLabel, -3, -3, x(v) - t.width(text) / 2, bottom + 3, x(v) + t.width(text) / 2,
                bottom + 3 + t.size, false, false);
    }
    const double zero = x(std::clamp(0.0, scale.minimum, scale.maximum));
    cairo_set_source_rgb(p.cr, 0, 0, 0);
    cairo_set_line_width(p.cr, 1);
    cairo_move_to(p.cr, left, bottom);
    cairo_line_to(p.cr, right, bottom);
    cairo_move_to(p.cr, zero, top);
    cairo_line_to(p.cr, zero, bottom);
    cairo_stroke(p.cr);
    addNode(p.nodes, kPlotArea, -3, -3, left, top, right, bottom, false, false);

    const bool stacked = p.type.stacking != Stacking::None;
    const double gap = p.g.get16(kBarGapAttribute, 0, 30) / 100.0;
    const double used = slot * (1 - std::clamp(gap, 0.0, 0.9));
    const double barHeight = stacked ? used : used / std::max(1, p.series);
    const auto within = [&](double at) { return std::clamp(at, left, right); };
    const int every = staggered ? 1 : namedEvery(slot, groupText.size);
    LabelRoom labels;
    for (int grp = 0; grp < p.groups; ++grp) {
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        if (grp % every == 0)
            groupText.draw(p.groupName(grp), left - 4 - (staggered && grp % 2 ? labelWidth + columnGap : 0),
                           top + slot * (grp + 0.5), 1, 0.5);
        addNode(p.nodes, kGroupAxisLabel, -3, int16_t(grp), p.x0, top + slot * grp, left, top + slot * (grp + 1), false,
                false);
        double total = 0;
        for (int s = 0; s < p.series; ++s)
            total += std::fabs(p.at(s, grp).value_or(0));
        double pos = 0, neg = 0;
        for (int s = 0; s < p.series; ++s) {
            auto v = p.at(s, grp);
            if (!v)
                continue;
            double value = *v;
            if (p.type.stacking == Stacking::Percent)
                value = total == 0 ? 0 : value / total * 100;
            double base = 0;
            if (stacked)
                base = value >= 0 ? pos : neg, (value >= 0 ? pos : neg) += value;
            const double y = top + slot * grp + (slot - used) / 2 + (stacked ? 0 : barHeight * s);
            const double xa = within(x(base)), xb = within(x(base + value));
            setColour(p.cr, p.colour(s, grp));
            cairo_rectangle(p.cr, std::min(xa, xb), y, std::fabs(xb - xa), barHeight);
            cairo_fill(p.cr);
            addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), xa, y, xb, y + barHeight, false, false);
            const LabelParts parts = dataLabelOf(p.g, s);
            if (!parts.value && !parts.label)
                continue;
            std::string text = parts.label ? p.groupName(grp) : std::string();
            if (parts.value)
                text += (text.empty() ? "" : " ") + formatNumber(*v, numberFormatOf(p.g, 614));
            // Beyond the bar's end; a stacked part's in its middle, where the next part cannot cover it. A label
            // that would cover one drawn before stands beyond it while the chart's room reaches (a stacked part's
            // keeps its middle); one that finds no free place is left out.
            const double w = t.width(text), middle = y + barHeight / 2;
            const auto boxAt = [&](double from) {
                return Placed{from, middle - t.size / 2, from + w, middle + t.size / 2};
            };
            double at = stacked ? (xa + xb) / 2 - w / 2 : std::max(xa, xb) + 3;
            std::optional<Placed> blocking = labels.blockerOf(boxAt(at));
            while (blocking && !stacked && blocking->right + 3 + w <= p.x1) {
                at = blocking->right + 3;
                blocking = labels.blockerOf(boxAt(at));
            }
            if (blocking)
                continue;
            labels.take(boxAt(at));
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            t.draw(text, at, middle, 0, 0.5);
            addNode(p.nodes, kDataLabel, int16_t(s), -3, at, y, at + w, y + barHeight, false, false);
        }
    }
}

// Bars, lines and areas over a numeric or date axis: the groups come in pairs, the first of each the point's place
// along the axis and the second its value.
void drawNumericAxisPlot(Plot& p)
{
    Text t = p.text(kDataLabelsText, 10);
    const int points = p.groups / 2;
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    bool any = false;
    for (int s = 0; s < p.series; ++s)
        for (int k = 0; k < points; ++k) {
            const auto x = p.at(s, 2 * k), y = p.at(s, 2 * k + 1);
            if (!x || !y)
                continue;
            if (!any)
                xlo = xhi = *x;
            any = true;
            xlo = std::min(xlo, *x), xhi = std::max(xhi, *x);
            ylo = std::min(ylo, *y), yhi = std::max(yhi, *y);
        }
    const Scale ys = axisScale(niceScale(ylo, yhi, true), valueAxisOf(p.g, false, false));
    const Scale xs = pointScale(xlo, xhi);
    const TDGAdvFormat yf = numberFormatOf(p.g, 619);
    // Dates along the axis take the date format the graph keeps for them, else the axis' own as a date.
    TDGAdvFormat xf = numberFormatOf(p.g, 620);
    if (const TDGAdvFormat dates = numberFormatOf(p.g, 618); p.type.dateAxis && dates.category == kDateCategory)
        xf = dates;
    else if (p.type.dateAxis && xf.category < kNumberCategory)
        xf.category = kDateCategory;
    double labelWidth = 0;
    for (double v = ys.minimum; v <= ys.maximum + ys.step / 2; v += ys.step)
        labelWidth = std::max(labelWidth, t.width(formatNumber(v, yf)));
    const double lastLabel = t.width(formatNumber(xs.maximum, xf));
    // The steps along the bottom stand below the value axis' lowest figure, which would cover the first of them.
    const double below = t.size * 0.55 + 2;
    const double firstLabel = t.width(formatNumber(xs.minimum, xf));
    const double left = p.x0 + std::max(labelWidth + 6, firstLabel / 2 + 2), right = p.x1 - lastLabel / 2 - 2,
                 top = p.y0 + 6, bottom = p.y1 - t.size * 1.6 - below;
    if (right - left < 10 || bottom - top < 10)
        return;
    const auto X = [&](double v) { return left + (v - xs.minimum) / (xs.maximum - xs.minimum) * (right - left); };
    const auto Y = [&](double v) { return bottom - (v - ys.minimum) / (ys.maximum - ys.minimum) * (bottom - top); };
    const Gridlines valueGrid = gridlinesOf(p.g, kFirstValueAxisAttribute, true);
    for (double v = ys.minimum; v <= ys.maximum + ys.step / 2; v += ys.step) {
        if (valueGrid.major)
            drawGridline(p.cr, left, Y(v), right, Y(v), true);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(std::fabs(v) < ys.step * 1e-9 ? 0 : v, yf), left - 4, Y(v), 1, 0.5);
    }
    // The axis' steps, as many as fit side by side.
    double step = xs.step;
    const double widest = std::max(firstLabel, lastLabel) + 8;
    while ((xs.maximum - xs.minimum) / step * widest > right - left && step < (xs.maximum - xs.minimum))
        step *= 2;
    for (double v = xs.minimum; v <= xs.maximum + step / 2; v += step) {
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(std::fabs(v) < step * 1e-9 ? 0 : v, xf), X(v), bottom + below, 0.5, 0);
    }
    drawAxesCorner(p, left, top, right, bottom);

    // Bars as wide as the closest two places leave room for, shared by the series.
    std::vector<double> places;
    for (int k = 0; k < points; ++k)
        if (auto x = p.at(0, 2 * k))
            places.push_back(X(*x));
    std::sort(places.begin(), places.end());
    double room = right - left;
    for (size_t i = 1; i < places.size(); ++i)
        if (places[i] - places[i - 1] > 0.5)
            room = std::min(room, places[i] - places[i - 1]);
    const double barWidth = std::min(room * 0.7, (right - left) / 4) / std::max(1, p.series);
    const double zero = Y(std::clamp(0.0, ys.minimum, ys.maximum));
    for (int s = 0; s < p.series; ++s) {
        std::vector<std::tuple<double, double, int>> line;
        for (int k = 0; k < points; ++k) {
            const auto x = p.at(s, 2 * k), y = p.at(s, 2 * k + 1);
            if (x && y)
                line.emplace_back(X(*x), std::clamp(Y(*y), top, bottom), k);
        }
        std::sort(line.begin(), line.end());
        setColour(p.cr, p.colour(s, -3));
        if (p.type.family == Family::Bars) {
            for (const auto& [x, y, k] : line) {
                const double bx = x - barWidth * p.series / 2 + barWidth * s;
                cairo_rectangle(p.cr, bx, std::min(y, zero), barWidth, std::fabs(zero - y));
                cairo_fill(p.cr);
                addNode(p.nodes, kRiser, int16_t(s), int16_t(2 * k + 1), bx, y, bx + barWidth, zero, false, false);
            }
            continue;
        }
        if (line.empty())
            continue;
        if (p.type.family == Family::Areas) {
            cairo_move_to(p.cr, std::get<0>(line.front()), zero);
            for (const auto& [x, y, k] : line)
                cairo_line_to(p.cr, x, y);
            cairo_line_to(p.cr, std::get<0>(line.back()), zero);
            cairo_close_path(p.cr);
            cairo_fill(p.cr);
        } else {
            cairo_set_line_width(p.cr, 2);
            bool first = true;
            for (const auto& [x, y, k] : line) {
                (first ? cairo_move_to : cairo_line_to)(p.cr, x, y);
                first = false;
            }
            cairo_stroke(p.cr);
            if (const Marker marker = markerOf(p.g, s, true); marker.shown)
                for (const auto& [x, y, k] : line)
                    drawMarker(p.cr, marker.shape, x, y, marker.points * p.pixelsPerPoint);
        }
        for (const auto& [x, y, k] : line)
            addNode(p.nodes, kRiser, int16_t(s), int16_t(2 * k + 1), x - 4, y - 4, x + 4, y + 4, false, false);
    }
}

// The text cut short with an ellipsis to be at most `length` long in the text's font.
std::string shortened(const Text& text, std::string s, double length)
{
    if (text.width(s) <= length)
        return s;
    const std::string ellipsis = "\u2026";
    while (!s.empty() && text.width(s + ellipsis) > length) {
        // Whole characters only: a character's continuation bytes go with it.
        size_t end = s.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
            --end;
        s.erase(end);
    }
    return s + ellipsis;
}

// The name of a group below the axis at `bottom`, the middle of its slot at x, as the arrangement has it; the plot's
// items hold its place whether or not it is drawn.
void drawCategoryName(Plot& p, const CategoryNames& names, const Text& text, int grp, double x, double slot,
                      double plotLeft, double bottom)
{
    const std::string name = p.groupName(grp);
    const bool drawn = grp % names.every == 0;
    cairo_set_source_rgb(p.cr, 0, 0, 0);
    if (names.way == CategoryNames::Way::Turned) {
        const std::string s = shortened(text, name, names.longest);
        if (drawn) {
            cairo_save(p.cr);
            cairo_translate(p.cr, x, bottom + names.gap);
            cairo_rotate(p.cr, -kPi / 2);
            text.draw(s, 0, 0, 1, 0.5);
            cairo_restore(p.cr);
        }
        addNode(p.nodes, kGroupAxisLabel, -3, int16_t(grp), x - text.size / 2, bottom, x + text.size / 2,
                bottom + names.gap + text.width(s), false, false);
        return;
    }
    // A staggered name on the second line goes every other group; a first or last one stays within the chart and
    // clear of the value axis.
    const double top = bottom + 3 + (names.way == CategoryNames::Way::Staggered && grp % 2 ? text.size * 1.2 : 0);
    const double width = text.width(name);
    const double middle = std::clamp(x, plotLeft + width / 2, std::max(plotLeft + width / 2, p.x1 - width / 2));
    if (drawn)
        text.draw(name, middle, top, 0.5, 0);
    // Side by side, a name's item is its slot's width.
    const double half = names.way == CategoryNames::Way::Flat ? slot / 2 : width / 2;
    addNode(p.nodes, kGroupAxisLabel, -3, int16_t(grp), middle - half,
            names.way == CategoryNames::Way::Flat ? bottom : top, middle + half, top + text.size * 1.4, false, false);
}

void drawGroupCategoryPlot(Plot& p)
{
    if (p.type.numericAxis) {
        drawNumericAxisPlot(p);
        return;
    }
    if (p.type.family == Family::Bars && p.type.horizontal) {
        drawHorizontalBars(p);
        return;
    }
    auto [t, groupText, scale, format] = valueAxisOfGroups(p);
    double labelWidth = 0;
    for (double v = scale.minimum; v <= scale.maximum + scale.step / 2; v += scale.step)
        labelWidth = std::max(labelWidth, t.width(formatNumber(v, format)));
    axisTitles(p, {kY1Title, kDataTitleText, kValueAxisTitle}, {kGroupsTitle, kGroupTitleText, kGroupAxisTitle});
    double left = p.x0 + labelWidth + 6, right = p.x1;
    const double slot = (right - left) / std::max(1, p.groups);
    double widest = 0;
    for (int grp = 0; grp < p.groups; ++grp)
        widest = std::max(widest, groupText.width(p.groupName(grp)));
    const CategoryNames names = arrangeCategoryNames(slot, widest, groupText.size, p.y1 - p.y0);
    ValueAxis axis{scale, p.y0 + 6, p.y1 - names.height};
    if (right - left < 10 || axis.bottom - axis.top < 10)
        return;
    const Gridlines valueGrid = gridlinesOf(p.g, kFirstValueAxisAttribute, true);
    if (valueGrid.minor)
        for (double v = scale.minimum + scale.step / 2; v < scale.maximum; v += scale.step)
            drawGridline(p.cr, left, axis.y(v), right, axis.y(v), false);
    for (double v = scale.minimum; v <= scale.maximum + scale.step / 2; v += scale.step) {
        double y = axis.y(v);
        if (valueGrid.major)
            drawGridline(p.cr, left, y, right, y, true);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        std::string s = formatNumber(std::fabs(v) < scale.step * 1e-9 ? 0 : v, format);
        t.draw(s, left - 4, y, 1, 0.5);
        addNode(p.nodes, kValueAxisLabel, -3, -3, left - 4 - t.width(s), y - 5, left - 4, y + 5, false, false);
    }
    cairo_set_source_rgb(p.cr, 0, 0, 0);
    cairo_set_line_width(p.cr, 1);
    cairo_move_to(p.cr, left, axis.top);
    cairo_line_to(p.cr, left, axis.bottom);
    double zero = axis.y(std::clamp(0.0, scale.minimum, scale.maximum));
    cairo_move_to(p.cr, left, zero);
    cairo_line_to(p.cr, right, zero);
    cairo_stroke(p.cr);
    addNode(p.nodes, kPlotArea, -3, -3, left, axis.top, right, axis.bottom, false, false);

    for (int grp = 0; grp < p.groups; ++grp)
        drawCategoryName(p, names, groupText, grp, left + slot * (grp + 0.5), slot, left, axis.bottom);
    auto total = [&](int grp) {
        double sum = 0;
        for (int s = 0; s < p.series; ++s)
            sum += std::fabs(p.at(s, grp).value_or(0));
        return sum;
    };
    auto scaled = [&](int s, int grp) -> std::optional<double> {
        auto v = p.at(s, grp);
        if (!v || p.type.stacking != Stacking::Percent)
            return v;
        double sum = total(grp);
        return sum == 0 ? 0 : *v / sum * 100;
    };
    // A label above its point or bar; `below` puts it in the middle of a stacked part instead, between `y` and
    // `below`, where the next part above cannot cover it. A label that would cover one drawn before stands a line
    // higher (or, on a line, just below its point), as high as the plot's room reaches; one that finds no free place
    // is left out, as the names of crowded groups are.
    LabelRoom labels;
    const double lineHeight = t.size * 1.1;
    auto dataLabel = [&](int s, int grp, double value, double x, double y, std::optional<double> below = {}) {
        const LabelParts parts = dataLabelOf(p.g, s);
        if (!parts.value && !parts.label)
            return;
        std::string txt = parts.label ? p.groupName(grp) : std::string();
        if (parts.value)
            txt += (txt.empty() ? "" : " ") + formatNumber(value, numberFormatOf(p.g, 614));
        const double w = t.width(txt);
        // Within the plot across, clear of the value axis' figures, where the plot is wide enough.
        if (right - left >= w)
            x = std::clamp(x, left + w / 2, right - w / 2);
        std::vector<double> bottoms;
        if (below) {
            bottoms.push_back((y + *below) / 2 + t.size / 2);
        } else {
            bottoms.push_back(y - 2);
            if (p.type.family != Family::Bars && y + 3 + t.size <= axis.bottom)
                bottoms.push_back(y + 3 + t.size);
            for (double higher = y - 2 - lineHeight; higher - t.size >= p.y0; higher -= lineHeight)
                bottoms.push_back(higher);
        }
        for (const double bottom : bottoms) {
            const Placed box{x - w / 2, bottom - t.size, x + w / 2, bottom};
            if (!labels.isFree(box))
                continue;
            labels.take(box);
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            t.draw(txt, x, bottom, 0.5, 1);
            addNode(p.nodes, kDataLabel, int16_t(s), -3, box.left, box.top, box.right, box.bottom, false, false);
            return;
        }
    };

    // Values beyond a range that the user set stop at the plot's edges.
    const auto within = [&](double y) { return std::clamp(y, axis.top, axis.bottom); };
    if (p.type.family == Family::Bars) {
        bool stacked = p.type.stacking != Stacking::None;
        double gap = p.g.get16(11, 0, 30) / 100.0;
        double used = slot * (1 - std::clamp(gap, 0.0, 0.9));
        double barWidth = stacked ? used : used / std::max(1, p.series);
        for (int grp = 0; grp < p.groups; ++grp) {
            double pos = 0, neg = 0;
            for (int s = 0; s < p.series; ++s) {
                auto v = scaled(s, grp);
                if (!v)
                    continue;
                double base = 0;
                if (stacked)
                    base = *v >= 0 ? pos : neg, (*v >= 0 ? pos : neg) += *v;
                double x = left + slot * grp + (slot - used) / 2 + (stacked ? 0 : barWidth * s);
                double ya = within(axis.y(base)), yb = within(axis.y(base + *v));
                const uint32_t colour = p.colour(s, grp);
                setColour(p.cr, colour);
                cairo_rectangle(p.cr, x, std::min(ya, yb), barWidth, std::fabs(ya - yb));
                cairo_fill(p.cr);
                if (p.type.threeDLook) {
                    // The depth runs up and to the right, into the room the gap between the groups leaves.
                    const double depth = std::min({barWidth * 0.35, (slot - used) / 2 + barWidth * 0.2, 10.0});
                    const double top = std::min(ya, yb), bottom = std::max(ya, yb), right = x + barWidth;
                    // A face is an edge of the front moved back by the depth.
                    const auto face = [&](double x0, double y0, double x1, double y1, double shade) {
                        setShade(p.cr, colour, shade);
                        cairo_move_to(p.cr, x0, y0);
                        cairo_line_to(p.cr, x0 + depth, y0 - depth);
                        cairo_line_to(p.cr, x1 + depth, y1 - depth);
                        cairo_line_to(p.cr, x1, y1);
                        cairo_close_path(p.cr);
                        cairo_fill(p.cr);
                    };
                    face(x, top, right, top, topShade);
                    face(right, top, right, bottom, sideShade);
                }
                addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), x, ya, x + barWidth, yb, false, false);
                dataLabel(s, grp, *p.at(s, grp), x + barWidth / 2, std::min(ya, yb),
                          stacked ? std::optional<double>(std::max(ya, yb)) : std::nullopt);
            }
        }
        return;
    }
    // Lines and areas: one point per group, at the middle of its slot.
    std::vector<double> base(p.groups, 0.0);
    for (int s = 0; s < p.series; ++s) {
        std::vector<std::pair<double, double>> points;
        std::vector<double> below(base);
        for (int grp = 0; grp < p.groups; ++grp) {
            auto v = scaled(s, grp);
            if (!v && p.type.family == Family::Lines)
                continue;
            double value = v.value_or(0) + (p.type.stacking != Stacking::None ? base[grp] : 0);
            if (p.type.stacking != Stacking::None)
                base[grp] = value;
            points.push_back({left + slot * (grp + 0.5), within(axis.y(value))});
        }
        if (points.empty())
            continue;
        const uint32_t colour = p.colour(s, -3);
        if (p.type.family == Family::Areas && p.type.threeDLook) {
            // The area's top runs back by a depth, and its last group's edge shows as its side; the next series'
            // front covers all but the top one's.
            const double depth = std::min(10.0, slot * 0.25);
            setShade(p.cr, colour, topShade);
            for (size_t i = 0; i < points.size(); ++i)
                (i ? cairo_line_to : cairo_move_to)(p.cr, points[i].first, points[i].second);
            for (size_t i = points.size(); i-- > 0;)
                cairo_line_to(p.cr, points[i].first + depth, points[i].second - depth);
            cairo_close_path(p.cr);
            cairo_fill(p.cr);
            const double lastX = points.back().first,
                         lastBase = axis.y(p.type.stacking != Stacking::None ? below.back() : 0);
            setShade(p.cr, colour, sideShade);
            cairo_move_to(p.cr, lastX, points.back().second);
            cairo_line_to(p.cr, lastX + depth, points.back().second - depth);
            cairo_line_to(p.cr, lastX + depth, lastBase - depth);
            cairo_line_to(p.cr, lastX, lastBase);
            cairo_close_path(p.cr);
            cairo_fill(p.cr);
        }
        setColour(p.cr, colour);
        if (p.type.family == Family::Areas) {
            cairo_move_to(p.cr, points.front().first, axis.y(p.type.stacking != Stacking::None ? below[0] : 0));
            for (auto& pt : points)
                cairo_line_to(p.cr, pt.first, pt.second);
            for (int grp = p.groups - 1; grp >= 0; --grp)
                cairo_line_to(p.cr, left + slot * (grp + 0.5),
                              axis.y(p.type.stacking != Stacking::None ? below[grp] : 0));
            cairo_close_path(p.cr);
            cairo_fill(p.cr);
        } else {
            cairo_set_line_width(p.cr, 2);
            for (size_t i = 0; i < points.size(); ++i)
                (i ? cairo_line_to : cairo_move_to)(p.cr, points[i].first, points[i].second);
            cairo_stroke(p.cr);
            if (const Marker marker = markerOf(p.g, s, true); marker.shown)
                for (auto& pt : points)
                    drawMarker(p.cr, marker.shape, pt.first, pt.second, marker.points * p.pixelsPerPoint);
        }
        for (int grp = 0, i = 0; grp < p.groups; ++grp) {
            if (!p.at(s, grp) && p.type.family == Family::Lines)
                continue;
            auto& pt = points[i++];
            addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), pt.first - 4, pt.second - 4, pt.first + 4, pt.second + 4,
                    false, false);
            dataLabel(s, grp, p.at(s, grp).value_or(0), pt.first, pt.second - 3);
        }
    }
}

// A slice's share of its pie as its labels show it: the pie labels' own percentage format, else one decimal.
TDGAdvFormat shareFormatOf(const Graph& g)
{
    TDGAdvFormat f = numberFormatOf(g, 623);
    if (f.category != kPercentCategory) {
        f = TDGAdvFormat{};
        f.category = kPercentCategory;
        f.decimals = 1;
        f.scale = 1;
    }
    return f;
}

// The texts of a pie's legend: each group's name, with its share of the first pie or its amount as the graph asks.
std::vector<std::string> pieLegendNames(const Plot& p)
{
    const PieLegend mode = pieLegendOf(p.g);
    double sum = 0;
    for (int grp = 0; grp < p.groups; ++grp)
        sum += std::fabs(p.at(0, grp).value_or(0));
    std::vector<std::string> names;
    for (int grp = 0; grp < p.groups; ++grp) {
        std::string name = p.groupName(grp);
        const double v = p.at(0, grp).value_or(0);
        const std::string share = sum > 0 ? formatNumber(std::fabs(v) / sum, shareFormatOf(p.g)) : std::string();
        const std::string amount = formatNumber(v, numberFormatOf(p.g, 623));
        if (p.series <= 1 && (mode == PieLegend::Share || mode == PieLegend::Both) && !share.empty())
            name += " " + share;
        if (p.series <= 1 && (mode == PieLegend::Amount || mode == PieLegend::Both))
            name += " " + amount;
        names.push_back(name);
    }
    return names;
}

// The slice of pie `s` that the graph detaches, or -1: the first of the smallest or of the largest that has a share.
int detachedSlice(const Plot& p, int s)
{
    const SliceDetachment which = sliceDetachmentOf(p.g);
    if (which == SliceDetachment::None)
        return -1;
    int found = -1;
    double best = 0;
    for (int grp = 0; grp < p.groups; ++grp) {
        const double v = std::fabs(p.at(s, grp).value_or(0));
        if (v == 0)
            continue;
        if (found < 0 || (which == SliceDetachment::Smallest ? v < best : v > best))
            found = grp, best = v;
    }
    return found;
}

// A slice's label stands this far out from the pie's edge where nothing moves it, and a moved one leaves this much room
// between the pie and its column.
constexpr double kPieLabelBeside = 4, kPieLabelGap = 10;

void drawPies(Plot& p)
{
    bool ring = p.type.family == Family::Doughnut;
    Text t = p.text(kPieGroupLabelsText, 10);
    const LabelParts labels = pieLabelOf(p.g);
    // Attribute 200 holds half the pie's size setting: 0 fills the room, 32 (the smallest) leaves half of it.
    const double shrink = 1 - std::clamp(p.g.get16(kPieSizeAttribute, 0, 0) * 2, 0, 64) / 128.0;
    // One pie per series; the slices are the groups. Proportional pies take the area of their sum against the
    // largest sum's.
    const int pies = std::max(1, p.series);
    const auto sumOf = [&](int s) {
        double sum = 0;
        for (int grp = 0; grp < p.groups; ++grp)
            sum += std::fabs(p.at(s, grp).value_or(0));
        return sum;
    };
    double largest = 0;
    for (int s = 0; s < p.series; ++s)
        largest = std::max(largest, sumOf(s));
    // A pie with a 3D look is seen tilted back: its top an ellipse, flatter the more it is tilted (half as high as
    // wide at 30), above a side as deep as the graph says (0.15 of the radius at 30), which shows along its front.
    const int tilt = std::clamp(int(p.g.get16(kPieTiltAttribute, 0, 0)), 0, 36);
    const double squash = std::cos(2 * tilt * kPi / 180);
    const double depthShare = tilt > 0 ? std::clamp(int(p.g.get16(kPieDepthAttribute, 0, 0)), 0, 100) / 200.0 : 0;
    // A slice's label: its group's name, its value or its share, as the graph asks.
    const bool labelled = labels.value || labels.label || labels.share;
    const auto labelOf = [&](int s, int grp) {
        std::string txt = labels.label ? p.groupName(grp) : std::string();
        const double v = std::fabs(p.at(s, grp).value_or(0)), sum = sumOf(s);
        const std::string number = labels.share && sum > 0 ? formatNumber(v / sum, shareFormatOf(p.g))
                                   : labels.value ? formatNumber(p.at(s, grp).value_or(0), numberFormatOf(p.g, 623))
                                                  : std::string();
        if (!number.empty())
            txt += (txt.empty() ? "" : " ") + number;
        return txt;
    };
    double widestLabel = 0, widestName = 0;
    for (int s = 0; labelled && s < p.series; ++s)
        for (int grp = 0; grp < p.groups; ++grp)
            widestLabel = std::max(widestLabel, t.width(labelOf(s, grp)));
    for (int s = 0; p.series > 1 && s < p.series; ++s)
        widestName = std::max(widestName, t.width(p.seriesName(s)));
    // Around a pie lies the room of its slices' labels, where it has any: a column at either side as wide as the
    // widest, clear of the pie, and a line above and below; each of several pies has its name above it.
    const double across = labelled ? widestLabel + kPieLabelGap + 4 : 6, upAndDown = labelled ? t.size + 6 : 6;
    const double nameRoom = p.series > 1 ? t.size * 1.5 : 0;
    // A tilted pie is as wide as its room allows, as long as its flattened top and its side fit its height.
    const auto radiusIn = [&](double w, double h) {
        return std::max(1.0,
                        std::min(w / 2 - across, ((h - nameRoom) / 2 - upAndDown) / (squash + depthShare)) * shrink);
    };
    // Several pies stand in the rows that make them largest, a row as full as the others allow; one row where more
    // rows would not make them larger. Rows whose pies' names would run into each other come last.
    const auto better = [&](int columnsA, int columnsB) {
        const double wa = (p.x1 - p.x0) / columnsA, wb = (p.x1 - p.x0) / columnsB;
        const bool fitA = widestName * 1.1 <= wa, fitB = widestName * 1.1 <= wb;
        if (fitA != fitB)
            return fitA;
        return radiusIn(wa, (p.y1 - p.y0) / ((pies + columnsA - 1) / columnsA)) >
               radiusIn(wb, (p.y1 - p.y0) / ((pies + columnsB - 1) / columnsB)) + 0.5;
    };
    int columns = pies;
    for (int fewer = pies - 1; fewer >= 1; --fewer)
        if (better(fewer, columns))
            columns = fewer;
    const int rows = (pies + columns - 1) / columns;
    const double w = (p.x1 - p.x0) / columns, h = (p.y1 - p.y0) / rows;
    // An arc of the pie's top (or of its lower edge, drawn lower), in the direction from `from` to `to`.
    const auto ellipticArc = [&](double x, double y, double r, double from, double to) {
        cairo_save(p.cr);
        cairo_translate(p.cr, x, y);
        cairo_scale(p.cr, 1, squash);
        (to >= from ? cairo_arc : cairo_arc_negative)(p.cr, 0, 0, r, from, to);
        cairo_restore(p.cr);
    };
    for (int s = 0; s < p.series; ++s) {
        const double sum = sumOf(s);
        // A last row of fewer pies stands in the middle.
        const int row = s / columns, column = s % columns, inRow = std::min(columns, pies - row * columns);
        double cx = p.x0 + (columns - inRow) * w / 2 + w * (column + 0.5),
               cy = p.y0 + h * row + nameRoom + (h - nameRoom) / 2;
        const double roomTop = p.y0 + h * row + nameRoom, roomBottom = p.y0 + h * (row + 1);
        // A slice's label: what it says, and the slice's edge that its leader line leaves from; beside it, where it
        // stands.
        struct PieLabel
        {
            std::string words;
            double edgeX, edgeY, outX, outY;
            int grp;
            bool naturallyLeft;
        };
        std::vector<PieLabel> placedLabels;
        std::vector<ColumnLabel> columns;
        double r = radiusIn(w, h);
        if (p.type.proportional && largest > 0)
            r = std::max(1.0, r * std::sqrt(sum / largest));
        // A detached slice stands out from the centre by a tenth of the radius, which the pie gives up to make room.
        const int detached = detachedSlice(p, s);
        const double offset = detached >= 0 ? r * 0.1 : 0;
        r -= offset;
        const double drop = r * depthShare;
        // The tilted pie stands in the middle of its room, its side below its top.
        cy -= drop / 2;
        if (p.series > 1) {
            // The name just above the pie, over the labels of its top slices where it has them.
            const std::string name = p.seriesName(s);
            const double bottom = cy - (r + offset) * squash - (labelled ? t.size + 4 : 0) - 3;
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            t.draw(name, cx, bottom, 0.5, 1);
            p.node(kPieGroupLabelsText, s, -3, cx - t.width(name) / 2, bottom - t.size, cx + t.width(name) / 2, bottom);
        }
        // Where each slice starts and ends, and the place it stands out to.
        struct Slice
        {
            double from, to, x, y;
        };
        std::vector<Slice> slices;
        for (double angle = -kPi / 2; int(slices.size()) < p.groups && sum > 0;) {
            const int grp = int(slices.size());
            const double sweep = std::fabs(p.at(s, grp).value_or(0)) / sum * 2 * kPi, mid = angle + sweep / 2;
            slices.push_back({angle, angle + sweep, cx + (grp == detached ? std::cos(mid) * offset : 0),
                              cy + (grp == detached ? std::sin(mid) * offset * squash : 0)});
            angle += sweep;
        }
        // The sides first, each slice's along the part of its edge that faces the reader (0 to half a turn), so that
        // the tops cover where they meet.
        for (int grp = 0; drop > 0 && grp < int(slices.size()); ++grp) {
            const Slice& slice = slices[size_t(grp)];
            const double from = std::max(slice.from, 0.0), to = std::min(slice.to, kPi);
            if (to <= from)
                continue;
            // Drawn texts leave a current point, from which the arc would start with a line.
            cairo_new_path(p.cr);
            ellipticArc(slice.x, slice.y + drop, r, from, to);
            ellipticArc(slice.x, slice.y, r, to, from);
            cairo_close_path(p.cr);
            setShade(p.cr, seriesColour(p.g, int16_t(grp), int16_t(grp)), sideShade);
            cairo_fill_preserve(p.cr);
            cairo_set_source_rgb(p.cr, 1, 1, 1);
            cairo_set_line_width(p.cr, 1);
            cairo_stroke(p.cr);
        }
        for (int grp = 0; grp < int(slices.size()); ++grp) {
            const Slice& slice = slices[size_t(grp)];
            const double mid = (slice.from + slice.to) / 2;
            const double sx = slice.x, sy = slice.y;
            setColour(p.cr, seriesColour(p.g, int16_t(grp), int16_t(grp)));
            cairo_move_to(p.cr, sx, sy);
            ellipticArc(sx, sy, r, slice.from, slice.to);
            cairo_close_path(p.cr);
            cairo_fill_preserve(p.cr);
            cairo_set_source_rgb(p.cr, 1, 1, 1);
            cairo_set_line_width(p.cr, 1);
            cairo_stroke(p.cr);
            p.node(kRiser, s, grp, sx + std::cos(mid) * r / 2 - 3, sy + std::sin(mid) * r / 2 * squash - 3,
                   sx + std::cos(mid) * r / 2 + 3, sy + std::sin(mid) * r / 2 * squash + 3);
            if (labelled) {
                // Beside the slice's edge; below the front half, beside its side too.
                const double below = std::sin(mid) > 0 ? drop : 0;
                const double edgeX = sx + std::cos(mid) * r, edgeY = sy + std::sin(mid) * r * squash + below;
                const double outX = sx + std::cos(mid) * (r + kPieLabelBeside),
                             outY = sy + std::sin(mid) * (r * squash + kPieLabelBeside) + below;
                placedLabels.push_back({labelOf(s, grp), edgeX, edgeY, outX, outY, grp, std::cos(mid) < 0});
                columns.push_back({.wanted = outY,
                                   .left = std::cos(mid) < 0,
                                   .sideward = std::fabs(std::cos(mid)),
                                   .value = std::fabs(p.at(s, grp).value_or(0))});
            }
        }
        Text labelText = t;
        labelText.size = placePieLabels(columns, t.size, roomTop, roomBottom);
        const double leftColumn = cx - r - offset - kPieLabelGap, rightColumn = cx + r + offset + kPieLabelGap;
        // A label that stands where it would, on its own slice's side, stays beside the slice's edge; one moved stands
        // in its side's column, joined to the slice's edge by a leader line, out beside it and then to the label's near
        // end. Those lines cross the room beside the pie, so where a side has one, all its labels stand in its column.
        const auto standsWhereItWould = [&](size_t i) {
            return columns[i].left == placedLabels[i].naturallyLeft && std::fabs(columns[i].y - columns[i].wanted) <= 2;
        };
        bool sideHasLines[2] = {false, false};
        for (size_t i = 0; i < placedLabels.size(); ++i)
            if (columns[i].shown && !standsWhereItWould(i))
                sideHasLines[columns[i].left] = true;
        for (size_t i = 0; i < placedLabels.size(); ++i) {
            const PieLabel& label = placedLabels[i];
            const ColumnLabel& column = columns[i];
            if (!column.shown)
                continue;
            const bool beside = !sideHasLines[column.left] && standsWhereItWould(i);
            const double x = beside ? label.outX : column.left ? leftColumn : rightColumn;
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            if (!beside) {
                cairo_new_path(p.cr);
                cairo_set_line_width(p.cr, 0.5);
                cairo_move_to(p.cr, label.edgeX, label.edgeY);
                cairo_line_to(p.cr, label.outX, label.outY);
                cairo_line_to(p.cr, x + (column.left ? 1 : -1), column.y);
                cairo_stroke(p.cr);
            }
            labelText.draw(label.words, x, column.y, column.left ? 1 : 0, 0.5);
            const double width = labelText.width(label.words);
            p.node(kDataLabel, s, label.grp, column.left ? x - width : x, column.y - labelText.size / 2,
                   column.left ? x : x + width, column.y + labelText.size / 2);
        }
        if (ring) {
            cairo_set_source_rgb(p.cr, 1, 1, 1);
            cairo_new_path(p.cr);
            ellipticArc(cx, cy, r * 0.5, 0, 2 * kPi);
            cairo_fill(p.cr);
        }
    }
}

// A bubble's value along one axis and its radius in device units.
struct BubbleExtent
{
    double value, radius;
};

// The scale widened until each bubble lies wholly within the `length` device units of the axis. Where the values are
// none of them below 0 (or none above), the axis still ends at 0, and a bubble there is cut by the plot's frame.
Scale roomForBubbles(Scale s, const std::vector<BubbleExtent>& bubbles, double length)
{
    if (bubbles.empty() || !(length > 0))
        return s;
    double low = bubbles[0].value, high = low;
    for (const BubbleExtent& b : bubbles)
        low = std::min(low, b.value), high = std::max(high, b.value);
    for (int round = 0; round < 8; ++round) {
        const double perDevice = (s.maximum - s.minimum) / length;
        double from = low, to = high;
        for (const BubbleExtent& b : bubbles)
            from = std::min(from, b.value - b.radius * perDevice), to = std::max(to, b.value + b.radius * perDevice);
        if (low >= 0)
            from = std::max(from, 0.0);
        if (high <= 0)
            to = std::min(to, 0.0);
        const double slack = s.step * 1e-9;
        if (from >= s.minimum - slack && to <= s.maximum + slack)
            break;
        s = pointScale(std::min(from, s.minimum), std::max(to, s.maximum));
    }
    return s;
}

// Numeric axes on both sides: scatter charts take series in pairs (x, y), bubble charts in triples (x, y, size); each
// group is one point.
void drawNumericPlot(Plot& p)
{
    const int per = p.type.family == Family::Bubble ? 3 : 2;
    const int sets = std::max(1, p.series / per);
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0, most = 0;
    bool any = false;
    for (int k = 0; k < sets; ++k)
        for (int grp = 0; grp < p.groups; ++grp) {
            auto x = p.at(k * per, grp), y = p.at(k * per + 1, grp);
            if (!x || !y)
                continue;
            if (!any)
                xlo = xhi = *x, ylo = yhi = *y;
            any = true;
            xlo = std::min(xlo, *x), xhi = std::max(xhi, *x), ylo = std::min(ylo, *y), yhi = std::max(yhi, *y);
            if (per == 3)
                most = std::max(most, std::fabs(p.at(k * per + 2, grp).value_or(0)));
        }
    Scale xs = pointScale(xlo, xhi), ys = pointScale(ylo, yhi);
    // The first series of each set runs along the bottom, under the groups' title; the second up the left.
    axisTitles(p, {kY1Title, kDataTitleText, kValueAxisTitle}, {kGroupsTitle, kGroupTitleText, kGroupAxisTitle});
    Text t = p.text(kDataLabelsText, 10);
    TDGAdvFormat xf = numberFormatOf(p.g, 620), yf = numberFormatOf(p.g, 619);
    // The steps along the bottom stand below the value axis' lowest figure, which would cover the first of them.
    const double below = t.size * 0.55 + 2;
    double labelWidth = 0, left = 0, right = p.x1 - 10, top = p.y0 + 6, bottom = p.y1 - 16 - below;
    const auto reserveFigures = [&] {
        for (double v = ys.minimum; v <= ys.maximum + ys.step / 2; v += ys.step)
            labelWidth = std::max(labelWidth, t.width(formatNumber(v, yf)));
        left = p.x0 + labelWidth + 6;
    };
    reserveFigures();
    // A bubble's radius is its share of the largest, a tenth of the plot's smaller side; the scales leave room for
    // each bubble inside the frame. Wider scales may need wider figures, and so a narrower plot: a few rounds settle.
    const auto radiusOf = [&](int k, int grp) {
        const double biggest = std::min(right - left, bottom - top) / 10;
        if (per == 3 && most > 0)
            return std::max(2.0, std::sqrt(std::fabs(p.at(k * per + 2, grp).value_or(0)) / most) * biggest);
        return markerOf(p.g, k, false).points * p.pixelsPerPoint;
    };
    for (int round = 0; per == 3 && any && round < 4 && right - left >= 10 && bottom - top >= 10; ++round) {
        std::vector<BubbleExtent> across, up;
        for (int k = 0; k < sets; ++k)
            for (int grp = 0; grp < p.groups; ++grp) {
                auto x = p.at(k * per, grp), y = p.at(k * per + 1, grp);
                if (!x || !y)
                    continue;
                const double radius = radiusOf(k, grp);
                across.push_back({*x, radius});
                up.push_back({*y, radius});
            }
        xs = roomForBubbles(xs, across, right - left);
        ys = roomForBubbles(ys, up, bottom - top);
        const double reserved = labelWidth;
        reserveFigures();
        if (labelWidth <= reserved)
            break;
    }
    if (right - left < 10 || bottom - top < 10)
        return;
    auto X = [&](double v) { return left + (v - xs.minimum) / (xs.maximum - xs.minimum) * (right - left); };
    auto Y = [&](double v) { return bottom - (v - ys.minimum) / (ys.maximum - ys.minimum) * (bottom - top); };
    cairo_set_line_width(p.cr, 0.5);
    for (double v = ys.minimum; v <= ys.maximum + ys.step / 2; v += ys.step) {
        cairo_set_source_rgb(p.cr, 0.85, 0.85, 0.85);
        cairo_move_to(p.cr, left, Y(v));
        cairo_line_to(p.cr, right, Y(v));
        cairo_stroke(p.cr);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(std::fabs(v) < ys.step * 1e-9 ? 0 : v, yf), left - 4, Y(v), 1, 0.5);
    }
    for (double v = xs.minimum; v <= xs.maximum + xs.step / 2; v += xs.step) {
        cairo_set_source_rgb(p.cr, 0.85, 0.85, 0.85);
        cairo_move_to(p.cr, X(v), top);
        cairo_line_to(p.cr, X(v), bottom);
        cairo_stroke(p.cr);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(std::fabs(v) < xs.step * 1e-9 ? 0 : v, xf), X(v), bottom + below, 0.5, 0);
    }
    cairo_set_line_width(p.cr, 1);
    cairo_rectangle(p.cr, left, top, right - left, bottom - top);
    cairo_stroke(p.cr);
    addNode(p.nodes, kPlotArea, -3, -3, left, top, right, bottom, false, false);
    struct Point
    {
        int set, group;
        double x, y, radius;
    };
    std::vector<Point> points;
    for (int k = 0; k < sets; ++k)
        for (int grp = 0; grp < p.groups; ++grp) {
            auto x = p.at(k * per, grp), y = p.at(k * per + 1, grp);
            if (!x || !y)
                continue;
            // A scatter point is its series' marker; a bubble a circle as large as its third value says.
            points.push_back({k, grp, X(*x), Y(*y), radiusOf(k, grp)});
        }
    // Bubbles are opaque, so that a printer or a PDF gets them as vectors: the largest go first, and each has a
    // darker outline, so that a smaller one in front of a larger one hides no more than itself, and the larger's
    // edge shows where they overlap.
    if (per == 3) {
        std::stable_sort(points.begin(), points.end(),
                         [](const Point& a, const Point& b) { return a.radius > b.radius; });
        cairo_save(p.cr);
        cairo_rectangle(p.cr, left, top, right - left, bottom - top);
        cairo_clip(p.cr);
    }
    for (const Point& point : points) {
        const uint32_t c = p.colour(point.set, -3);
        setColour(p.cr, c);
        if (per == 3) {
            cairo_new_path(p.cr);
            cairo_arc(p.cr, point.x, point.y, point.radius, 0, 2 * kPi);
            cairo_fill_preserve(p.cr);
            setShade(p.cr, c, outlineShade);
            cairo_set_line_width(p.cr, 1);
            cairo_stroke(p.cr);
        } else {
            drawMarker(p.cr, markerOf(p.g, point.set, false).shape, point.x, point.y, point.radius);
        }
        p.node(kRiser, point.set * per, point.group, point.x - point.radius, point.y - point.radius,
               point.x + point.radius, point.y + point.radius);
    }
    if (per == 3)
        cairo_restore(p.cr);
}

// A spoke for each group, a closed line for each series.
void drawRadar(Plot& p)
{
    // A stacked radar draws each series on the ones before it, out from the centre.
    const bool stacked = p.type.stacking == Stacking::Stacked;
    const auto valueAt = [&](int s, int grp) {
        double v = p.at(s, grp).value_or(0);
        for (int below = 0; stacked && below < s; ++below)
            v += p.at(below, grp).value_or(0);
        return v;
    };
    double lo = 0, hi = 0;
    for (int s = 0; s < p.series; ++s)
        for (int grp = 0; grp < p.groups; ++grp)
            hi = std::max(hi, valueAt(s, grp)), lo = std::min(lo, valueAt(s, grp));
    Scale sc = niceScale(lo, hi, true);
    Text t = p.text(kDataLabelsText, 10);
    // The groups' names stand beyond the spokes' ends, clear of the scale's figures along the first spoke.
    const double gap = t.size * 0.6 + 2;
    double cx = (p.x0 + p.x1) / 2, cy = (p.y0 + p.y1) / 2,
           r = std::max(1.0, std::min(p.x1 - p.x0, p.y1 - p.y0) / 2 - std::max(24.0, gap + t.size + 2));
    int n = std::max(3, p.groups);
    // Where each group's name stands: beyond its spoke's end by the gap and, on the second ring, by `out` more.
    struct SpokeName
    {
        double x, y, ax, ay;
        bool shown = false;
    };
    std::vector<SpokeName> spokeNames(size_t(std::max(0, p.groups)));
    // Sets the names at the text's size around a spoke of `length`, each one as far out as the first free ring
    // within `rings`; a name that finds none, or would leave the chart, is left out. Says whether all are shown.
    const auto setSpokeNames = [&](double length, int rings) {
        LabelRoom room;
        bool all = true;
        for (int grp = 0; grp < p.groups; ++grp) {
            const double a = -kPi / 2 + 2 * kPi * grp / n, ex = cx + std::cos(a) * length,
                         ey = cy + std::sin(a) * length;
            SpokeName& name = spokeNames[size_t(grp)];
            name = {0, 0, ex < cx - 1 ? 1 : ex > cx + 1 ? 0 : 0.5, ey < cy - 1 ? 1 : ey > cy + 1 ? 0 : 0.5};
            const double w = t.width(p.groupName(grp));
            for (int ring = 0; ring < rings && !name.shown; ++ring) {
                const double along = gap + ring * t.size * 1.2, x = ex + std::cos(a) * along,
                             y = ey + std::sin(a) * along;
                const Placed box{x - w * name.ax, y - t.size * name.ay, x - w * name.ax + w,
                                 y - t.size * name.ay + t.size};
                if (box.left < p.x0 || box.right > p.x1 || box.top < p.y0 || box.bottom > p.y1 || !room.isFree(box))
                    continue;
                room.take(box);
                name = {x, y, name.ax, name.ay, true};
            }
            all = all && name.shown;
        }
        return all;
    };
    // Crowded names are first set smaller, then every one that would cover another a ring farther out, the spokes
    // shortened to make room for it; only where neither keeps them apart is any left out.
    const double full = t.size;
    {
        const double fullRadius = r;
        bool set = false;
        for (int rings = 1; rings <= 3 && !set; ++rings) {
            const double shorter = std::max(1.0, fullRadius - (rings - 1) * full * 1.2);
            for (const double scale : {1.0, 0.9, 0.8, 0.7}) {
                t.size = full * scale;
                if ((set = setSpokeNames(shorter, rings))) {
                    r = shorter;
                    break;
                }
            }
        }
        if (!set) {
            t.size = full * 0.7;
            r = std::max(1.0, fullRadius - 2 * full * 1.2);
            setSpokeNames(r, 3);
        }
    }
    const Text nameText = t;
    t.size = full;
    auto spoke = [&](int grp, double v, double& x, double& y) {
        double a = -kPi / 2 + 2 * kPi * grp / n, f = (v - sc.minimum) / (sc.maximum - sc.minimum);
        x = cx + std::cos(a) * r * f;
        y = cy + std::sin(a) * r * f;
    };
    // Each step has its ring; along the first spoke only every `every`-th step is named, counted down from the
    // highest, so that the figures stand a line apart however short the spoke is.
    const int steps = std::max(1, int(std::lround((sc.maximum - sc.minimum) / sc.step)));
    const double stepLength = r / steps;
    const int every = std::max(1, int(std::ceil(t.size * 1.1 / std::max(stepLength, 1e-9))));
    // The scale's figures are drawn last, each on a clear patch, so that no ring or series line runs through them.
    struct Figure
    {
        std::string text;
        double x, y;
    };
    std::vector<Figure> figures;
    cairo_set_line_width(p.cr, 0.5);
    int step = 0;
    for (double v = sc.minimum + sc.step; v <= sc.maximum + sc.step / 2; v += sc.step) {
        ++step;
        cairo_set_source_rgb(p.cr, 0.8, 0.8, 0.8);
        for (int grp = 0; grp <= n; ++grp) {
            double x, y;
            spoke(grp % n, v, x, y);
            (grp ? cairo_line_to : cairo_move_to)(p.cr, x, y);
        }
        cairo_stroke(p.cr);
        if ((steps - step) % every != 0)
            continue;
        double x, y;
        spoke(0, v, x, y);
        figures.push_back({formatNumber(v, numberFormatOf(p.g, 619)), x + 3, y});
    }
    for (int grp = 0; grp < p.groups; ++grp) {
        double x, y;
        spoke(grp, sc.maximum, x, y);
        cairo_set_source_rgb(p.cr, 0.6, 0.6, 0.6);
        cairo_move_to(p.cr, cx, cy);
        cairo_line_to(p.cr, x, y);
        cairo_stroke(p.cr);
        const SpokeName& name = spokeNames[size_t(grp)];
        if (!name.shown)
            continue;
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        nameText.draw(p.groupName(grp), name.x, name.y, name.ax, name.ay);
    }
    cairo_set_line_width(p.cr, 2);
    for (int s = 0; s < p.series; ++s) {
        setColour(p.cr, p.colour(s, -3));
        for (int grp = 0; grp <= p.groups; ++grp) {
            double x, y;
            spoke(grp % std::max(1, p.groups), valueAt(s, grp % std::max(1, p.groups)), x, y);
            (grp ? cairo_line_to : cairo_move_to)(p.cr, x, y);
            if (grp < p.groups)
                addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), x - 4, y - 4, x + 4, y + 4, false, false);
        }
        cairo_stroke(p.cr);
    }
    for (const Figure& figure : figures) {
        clearUnder(p.cr, figure.x - 1, figure.y - t.size / 2, t.width(figure.text) + 2, t.size);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(figure.text, figure.x, figure.y, 0, 0.5);
    }
}

// Risers and surfaces in three dimensions: the series run into the depth, the groups across, the values up; the
// scene is turned and tilted and then projected in perspective.
void draw3D(Plot& p)
{
    const bool surface = p.type.family == Family::Surface3D;
    double lo = 0, hi = 0;
    for (int s = 0; s < p.series; ++s)
        for (int grp = 0; grp < p.groups; ++grp)
            hi = std::max(hi, p.at(s, grp).value_or(0)), lo = std::min(lo, p.at(s, grp).value_or(0));
    Scale sc = axisScale(niceScale(lo, hi, true), valueAxisOf(p.g, false, true));
    const double turn = (p.g.get16(336, 0, 0) ? 20 + 2 * p.g.get16(336, 0, 0) : 30) * kPi / 180, tilt = 25 * kPi / 180;
    const int cols = std::max(1, p.groups), rows = std::max(1, p.series);
    struct P3
    {
        double x, y, z;
    };
    // Model space: x across the groups 0..cols, z into the series 0..rows, y up 0..1 of the scale.
    const double height = std::max(cols, rows) * 0.6;
    auto project = [&](P3 q, double& sx, double& sy) {
        double x = q.x - cols / 2.0, z = q.z - rows / 2.0, y = q.y * height;
        double xr = x * std::cos(turn) - z * std::sin(turn), zr = x * std::sin(turn) + z * std::cos(turn);
        double yr = y * std::cos(tilt) + zr * std::sin(tilt), depth = zr * std::cos(tilt) - y * std::sin(tilt);
        double d = std::max(cols, rows) * 6.0, f = d / (d + depth);
        sx = xr * f;
        sy = -yr * f;
    };
    double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
    const auto measure = [&] {
        minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
        for (double x : {0.0, double(cols)})
            for (double y : {0.0, 1.0})
                for (double z : {0.0, double(rows)}) {
                    double sx, sy;
                    project({x, y, z}, sx, sy);
                    minx = std::min(minx, sx), maxx = std::max(maxx, sx), miny = std::min(miny, sy),
                    maxy = std::max(maxy, sy);
                }
    };
    // The value axis' figures stand left of the back wall, the series' names left of the floor's near side and the
    // groups' below its front: the scene takes what they leave of the plot.
    Text t = p.text(kThreeDDataLabelsText, 10);
    const TDGAdvFormat valueFormat = numberFormatOf(p.g, 619);
    double figuresWidth = 0, seriesWidest = 0;
    for (double v = sc.minimum; v <= sc.maximum + sc.step / 2; v += sc.step)
        figuresWidth = std::max(figuresWidth, t.width(formatNumber(v, valueFormat)) + 6);
    for (int s = 0; s < p.series; ++s)
        seriesWidest = std::max(seriesWidest, t.width(p.seriesName(s)) + 8);
    double ox = 0, oy = 0, scaleX = 1, scaleY = 1;
    // Fits the scene into what `columns` of series' names at its left and `bottomRoom` below it leave.
    const auto fit = [&](int columns, double bottomRoom) {
        const double leftRoom = std::max(figuresWidth, seriesWidest * columns);
        const double roomWidth = std::max(1.0, p.x1 - p.x0 - leftRoom - 6),
                     roomHeight = std::max(1.0, p.y1 - p.y0 - bottomRoom);
        measure();
        // A plot wider than the scene stretches it across, by at most a half, rather than leave the sides empty.
        scaleY = std::min(roomWidth / (maxx - minx), roomHeight / (maxy - miny));
        scaleX = std::min(roomWidth / (maxx - minx), scaleY * 1.5);
        // Centred in what the labels leave.
        ox = p.x0 + leftRoom + (roomWidth - (maxx - minx) * scaleX) / 2 - minx * scaleX;
        oy = p.y0 + 4 + (roomHeight - (maxy - miny) * scaleY) / 2 - miny * scaleY;
    };
    auto screen = [&](P3 q) {
        double sx, sy;
        project(q, sx, sy);
        return std::pair<double, double>{ox + sx * scaleX, oy + sy * scaleY};
    };
    auto frac = [&](double v) { return (v - sc.minimum) / (sc.maximum - sc.minimum); };
    // A face: filled, then outlined in its colour darkened by `outline`, opaque: a printer or a PDF then gets the face
    // as a vector, where anything translucent would reach it as a bitmap.
    const auto polygon = [&](const std::vector<P3>& corners, uint32_t c, double shade, double outline) {
        for (size_t i = 0; i < corners.size(); ++i) {
            auto [x, y] = screen(corners[i]);
            (i ? cairo_line_to : cairo_move_to)(p.cr, x, y);
        }
        cairo_close_path(p.cr);
        setShade(p.cr, c, shade);
        cairo_fill_preserve(p.cr);
        setShade(p.cr, c, shade * outline);
        cairo_set_line_width(p.cr, 0.5);
        cairo_stroke(p.cr);
    };
    const auto poly = [&](std::initializer_list<P3> pts, uint32_t c, double shade) {
        polygon(std::vector<P3>(pts), c, shade, outlineShade);
    };
    // The groups' names stand below the floor's front edge and the series' left of its near side, where no riser
    // stands in front of them. A name that would cover one set before, or a figure of the value axis, goes a line
    // lower, or a series' name a column farther left; where that leaves some out, the scene shrinks to make room
    // below or at its left, and only a name that still finds no free place is left out.
    struct FloorName
    {
        std::string text;
        double x = 0, y = 0, ax = 0;
        bool shown = false;
    };
    std::vector<FloorName> groupNames(size_t(std::max(0, p.groups))), seriesNames(size_t(std::max(0, p.series)));
    const double lineStep = t.size * 1.2;
    const auto setFloorNames = [&](int columns) {
        LabelRoom room;
        for (double v = sc.minimum; v <= sc.maximum + sc.step / 2; v += sc.step) {
            const auto b = screen({0, frac(v), double(rows)});
            room.take({b.first - 4 - t.width(formatNumber(v, valueFormat)), b.second - t.size / 2, b.first - 4,
                       b.second + t.size / 2});
        }
        bool all = true;
        const auto place = [&](FloorName& name, double x, double top, double ax) {
            // A name at the chart's edge stays within it.
            const double w = t.width(name.text);
            x = std::clamp(x, p.x0 + w * ax, std::max(p.x0 + w * ax, p.x1 - w * (1 - ax)));
            const Placed box{x - w * ax, top, x - w * ax + w, top + t.size};
            if (box.left < p.x0 || box.right > p.x1 || box.top < p.y0 || box.bottom > p.y1 || !room.isFree(box))
                return false;
            room.take(box);
            name.x = x, name.y = top, name.ax = ax, name.shown = true;
            return true;
        };
        for (int s = 0; s < p.series; ++s) {
            FloorName& name = seriesNames[size_t(s)];
            name = {p.seriesName(s)};
            const auto at = screen({0, 0, s + 0.5});
            for (int column = 0; column < columns && !name.shown; ++column)
                place(name, at.first - 8 - column * seriesWidest, at.second + 1, 1);
            all = all && name.shown;
        }
        bool groupsShown = true;
        for (int grp = 0; grp < p.groups; ++grp) {
            FloorName& name = groupNames[size_t(grp)];
            name = {p.groupName(grp)};
            const auto at = screen({grp + 0.5, 0, 0});
            for (double top = at.second + 4; top + t.size <= p.y1 && !name.shown; top += lineStep)
                place(name, at.first, top, 0.5);
            groupsShown = groupsShown && name.shown;
        }
        return std::pair{all, groupsShown};
    };
    {
        int columns = 1;
        double bottomRoom = t.size * 2;
        const double mostBelow = std::max(bottomRoom, (p.y1 - p.y0) * 0.4);
        for (;;) {
            fit(columns, bottomRoom);
            const auto [seriesShown, groupsShown] = setFloorNames(columns);
            const bool widen = !seriesShown && columns < 3, lower = !groupsShown && bottomRoom < mostBelow;
            if (!widen && !lower)
                break;
            columns += widen ? 1 : 0;
            bottomRoom = lower ? std::min(mostBelow, bottomRoom + lineStep) : bottomRoom;
        }
    }
    // The floor, and the walls on the two sides away from the viewer, who looks from the front left: the back, and
    // the right side. A wall on the left would stand between the viewer and the risers, which, drawn over it, would
    // seem to hang below the floor.
    poly({{0, 0, 0}, {double(cols), 0, 0}, {double(cols), 0, double(rows)}, {0, 0, double(rows)}}, 0xEEEEEE, 1);
    poly({{0, 0, double(rows)}, {double(cols), 0, double(rows)}, {double(cols), 1, double(rows)}, {0, 1, double(rows)}},
         0xF6F6F6, 1);
    poly({{double(cols), 0, 0}, {double(cols), 0, double(rows)}, {double(cols), 1, double(rows)}, {double(cols), 1, 0}},
         0xF0F0F0, 1);
    // Each value step runs along the back wall and the right one; its label stands at the back wall's left edge.
    for (double v = sc.minimum; v <= sc.maximum + sc.step / 2; v += sc.step) {
        auto b = screen({0, frac(v), double(rows)});
        auto c = screen({double(cols), frac(v), double(rows)});
        auto a = screen({double(cols), frac(v), 0});
        if (threeDGridlinesOf(p.g, 1).major) {
            cairo_set_source_rgb(p.cr, 0.75, 0.75, 0.75);
            cairo_move_to(p.cr, b.first, b.second);
            cairo_line_to(p.cr, c.first, c.second);
            cairo_line_to(p.cr, a.first, a.second);
            cairo_stroke(p.cr);
        }
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(v, valueFormat), b.first - 4, b.second, 1, 0.5);
    }
    const auto floorLabels = [&] {
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        for (const std::vector<FloorName>* names : {&groupNames, &seriesNames})
            for (const FloorName& name : *names)
                if (name.shown)
                    t.draw(name.text, name.x, name.y, name.ax, 0);
    };
    // A face of a solid faces the viewer when its corners, taken so that they turn about its outward side, turn on
    // the screen as the top of a box does (the viewer looks down on every top).
    const auto turning = [&](const std::vector<P3>& corners) {
        double area = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const auto a = screen(corners[i]), b = screen(corners[(i + 1) % corners.size()]);
            area += a.first * b.second - b.first * a.second;
        }
        return area;
    };
    const double topTurning = turning({{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}});
    const auto facesViewer = [&](const std::vector<P3>& outward) { return turning(outward) * topTurning > 0; };
    if (surface) {
        // Each cell between four neighbouring values is two triangles, back to front; each triangle is cut at the
        // value axis' steps and each band takes the colour of its step, so that the surface shows its heights as a
        // map shows its contours.
        const int bands = std::max(1, int(std::lround((sc.maximum - sc.minimum) / sc.step)));
        const auto bandColour = [&](int band) { return seriesColour(p.g, int16_t(band % 17), int16_t(band % 17)); };
        // The part of a polygon between two heights (fractions of the scale).
        const auto between = [](std::vector<P3> corners, double low, double high) {
            const auto clip = [](const std::vector<P3>& in, double level, bool keepAbove) {
                std::vector<P3> out;
                for (size_t i = 0; i < in.size(); ++i) {
                    const P3 a = in[i], b = in[(i + 1) % in.size()];
                    const bool aIn = keepAbove ? a.y >= level : a.y <= level;
                    const bool bIn = keepAbove ? b.y >= level : b.y <= level;
                    if (aIn)
                        out.push_back(a);
                    if (aIn != bIn) {
                        const double f = (level - a.y) / (b.y - a.y);
                        out.push_back({a.x + (b.x - a.x) * f, level, a.z + (b.z - a.z) * f});
                    }
                }
                return out;
            };
            corners = clip(corners, low, true);
            return corners.size() < 3 ? corners : clip(corners, high, false);
        };
        const auto valueAt = [&](int s, int grp) { return std::clamp(frac(p.at(s, grp).value_or(0)), 0.0, 1.0); };
        const auto banded = [&](const std::vector<P3>& triangle) {
            for (int band = 0; band < bands; ++band) {
                const std::vector<P3> part =
                    between(triangle, double(band) / bands, band + 1 == bands ? 1.0 : double(band + 1) / bands);
                if (part.size() >= 3)
                    polygon(part, bandColour(band), 1, 1);
            }
        };
        for (int s = rows - 2; s >= 0; --s)
            for (int grp = 0; grp + 1 < cols; ++grp) {
                const P3 a{grp + 0.5, valueAt(s, grp), s + 0.5}, b{grp + 1.5, valueAt(s, grp + 1), s + 0.5},
                    c{grp + 1.5, valueAt(s + 1, grp + 1), s + 1.5}, d{grp + 0.5, valueAt(s + 1, grp), s + 1.5};
                // The far triangle first.
                banded({a, c, d});
                banded({a, b, c});
                if (p.type.surface == ChartType::Surface::Honeycomb) {
                    for (const P3& corner : {a, b, c, d, a}) {
                        auto [x, y] = screen(corner);
                        (&corner == &a ? cairo_move_to : cairo_line_to)(p.cr, x, y);
                    }
                    cairo_set_source_rgb(p.cr, 0.25, 0.25, 0.25);
                    cairo_set_line_width(p.cr, 0.75);
                    cairo_stroke(p.cr);
                }
                auto m = screen({grp + 1.0, (a.y + c.y) / 2, s + 1.0});
                addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), m.first - 4, m.second - 4, m.first + 4, m.second + 4,
                        false, false);
            }
        // Sides down to the floor along the edges that face the viewer, each band in its colour darkened.
        if (p.type.surface == ChartType::Surface::WithSides && rows > 1 && cols > 1) {
            const auto side = [&](P3 from, P3 to) {
                const std::vector<P3> wall{{from.x, 0, from.z}, {to.x, 0, to.z}, to, from};
                if (!facesViewer(wall))
                    return;
                for (int band = 0; band < bands; ++band) {
                    const std::vector<P3> part =
                        between(wall, double(band) / bands, band + 1 == bands ? 1.0 : double(band + 1) / bands);
                    if (part.size() >= 3)
                        polygon(part, bandColour(band), sideShade, 1);
                }
            };
            for (int grp = 0; grp + 1 < cols; ++grp) {
                side({grp + 1.5, valueAt(0, grp + 1), 0.5}, {grp + 0.5, valueAt(0, grp), 0.5});
                side({grp + 0.5, valueAt(rows - 1, grp), rows - 0.5},
                     {grp + 1.5, valueAt(rows - 1, grp + 1), rows - 0.5});
            }
            for (int s = 0; s + 1 < rows; ++s) {
                side({0.5, valueAt(s, 0), s + 0.5}, {0.5, valueAt(s + 1, 0), s + 1.5});
                side({cols - 0.5, valueAt(s + 1, cols - 1), s + 1.5}, {cols - 0.5, valueAt(s, cols - 1), s + 0.5});
            }
        }
        floorLabels();
        return;
    }
    // A riser, a solid in its cell from y0 up to y1: its faces that face the viewer, each shaded by the way it faces
    // (the front as the colour, the top 0.85 of it, a side 0.7, a face between them between). Gives its corners.
    const auto drawRiserSolid = [&](ChartType::Riser shape, double x0, double x1, double y0, double y1, double z0,
                                    double z1, double rise, uint32_t colour) {
        std::vector<std::vector<P3>> faces;
        const double xm = (x0 + x1) / 2, zm = (z0 + z1) / 2;
        if (shape == ChartType::Riser::Pyramid) {
            const P3 apex{xm, y1, zm};
            const P3 base[] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
            for (int i = 0; i < 4; ++i)
                faces.push_back({base[i], base[(i + 1) % 4], apex});
            faces.push_back({base[0], base[1], base[2], base[3]});
        } else if (shape == ChartType::Riser::Octagon) {
            // A regular octagon: each corner of the cell's square cut by 0.29 of its side.
            const double k = (x1 - x0) / (2 + std::sqrt(2.0));
            const std::pair<double, double> around[] = {{x0 + k, z0}, {x1 - k, z0}, {x1, z0 + k}, {x1, z1 - k},
                                                        {x1 - k, z1}, {x0 + k, z1}, {x0, z1 - k}, {x0, z0 + k}};
            std::vector<P3> top, bottom;
            for (int i = 0; i < 8; ++i) {
                const auto [ax, az] = around[i];
                const auto [bx, bz] = around[(i + 1) % 8];
                faces.push_back({{ax, y0, az}, {bx, y0, bz}, {bx, y1, bz}, {ax, y1, az}});
                top.push_back({ax, y1, az});
                bottom.push_back({ax, y0, az});
            }
            faces.push_back(top);
            faces.push_back(bottom);
        } else if (shape == ChartType::Riser::Box) {
            const std::pair<double, double> around[] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
            for (int i = 0; i < 4; ++i) {
                const auto [ax, az] = around[i];
                const auto [bx, bz] = around[(i + 1) % 4];
                faces.push_back({{ax, y0, az}, {bx, y0, bz}, {bx, y1, bz}, {ax, y1, az}});
            }
            faces.push_back({{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}});
            faces.push_back({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
        } else {
            // A box whose top front edge is cut away at 45 degrees, by 0.3 of its depth or by what its height allows.
            const double cutY = std::min(0.3 * (z1 - z0) / rise, std::fabs(y1 - y0)) * (y1 >= y0 ? 1 : -1);
            const double cutZ = std::fabs(cutY) * rise;
            const double yc = y1 - cutY, zc = z0 + cutZ;
            for (const double x : {x0, x1})
                faces.push_back({{x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, zc}, {x, yc, z0}});
            faces.push_back({{x0, y0, z0}, {x1, y0, z0}, {x1, yc, z0}, {x0, yc, z0}});
            faces.push_back({{x0, yc, z0}, {x1, yc, z0}, {x1, y1, zc}, {x0, y1, zc}});
            faces.push_back({{x0, y1, zc}, {x1, y1, zc}, {x1, y1, z1}, {x0, y1, z1}});
            faces.push_back({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
            faces.push_back({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
        }
        const P3 middle{xm, (y0 + y1) / 2, zm};
        std::vector<P3> corners;
        for (std::vector<P3>& face : faces) {
            corners.insert(corners.end(), face.begin(), face.end());
            // The face's normal, with the heights in the cells' units; turned outward.
            const P3 a = face[0], b = face[1], c = face[2];
            const double ux = b.x - a.x, uy = (b.y - a.y) * rise, uz = b.z - a.z;
            const double vx = c.x - a.x, vy = (c.y - a.y) * rise, vz = c.z - a.z;
            double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length < 1e-9)
                continue;
            nx /= length, ny /= length, nz /= length;
            double cx = 0, cy = 0, cz = 0;
            for (const P3& q : face)
                cx += q.x, cy += q.y, cz += q.z;
            const double n = double(face.size());
            if (nx * (cx / n - middle.x) + ny * (cy / n - middle.y) * rise + nz * (cz / n - middle.z) < 0) {
                std::reverse(face.begin(), face.end());
                nx = -nx, ny = -ny, nz = -nz;
            }
            if (!facesViewer(face))
                continue;
            constexpr double riserSide = 0.7;
            const double up = std::max(0.0, ny), side = riserSide + (1 - riserSide) * std::max(0.0, -nz);
            polygon(face, colour, up * topShade + (1 - up) * side, outlineShade);
        }
        return corners;
    };
    // Risers back to front, so that the nearer hide the farther.
    for (int s = rows - 1; s >= 0; --s)
        for (int grp = 0; grp < cols; ++grp) {
            auto v = p.at(s, grp);
            if (!v)
                continue;
            double x0 = grp + 0.2, x1 = grp + 0.8, z0 = s + 0.2, z1 = s + 0.8, y0 = frac(0), y1 = frac(*v);
            uint32_t c = p.colour(s, grp);
            const std::vector<P3> corners = drawRiserSolid(p.type.riser, x0, x1, y0, y1, z0, z1, height, c);
            // The item's bounds hold every corner of the riser as it is seen.
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
            for (const P3& corner : corners) {
                auto at = screen(corner);
                left = std::min(left, at.first), right = std::max(right, at.first);
                top = std::min(top, at.second), bottom = std::max(bottom, at.second);
            }
            addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), left, top, right, bottom, false, false);
        }
    floorLabels();
}

// A bar for each series, from the top down, from its first value to its second along a date (or numeric) axis.
void drawGantt(Plot& p)
{
    Text t = p.text(kDataLabelsText, 10);
    Text names = p.text(kGroupLabelsText, 10);
    double lo = 0, hi = 0;
    bool any = false;
    for (int s = 0; s < p.series; ++s)
        for (int grp = 0; grp < 2 && grp < p.groups; ++grp)
            if (auto v = p.at(s, grp)) {
                if (!any)
                    lo = hi = *v;
                any = true;
                lo = std::min(lo, *v), hi = std::max(hi, *v);
            }
    const Scale xs = pointScale(lo, hi);
    TDGAdvFormat xf = numberFormatOf(p.g, 619);
    if (p.g.get16(684, 0, 0) != 0 && xf.category < kNumberCategory)
        xf.category = kDateCategory;
    double nameWidth = 0;
    for (int s = 0; s < p.series; ++s)
        nameWidth = std::max(nameWidth, names.width(p.seriesName(s)));
    const double firstLabel = t.width(formatNumber(xs.minimum, xf)), lastLabel = t.width(formatNumber(xs.maximum, xf));
    const double left = p.x0 + std::max(nameWidth + 6, firstLabel / 2 + 2), right = p.x1 - lastLabel / 2 - 2,
                 top = p.y0 + 4, bottom = p.y1 - t.size * 1.6;
    if (right - left < 10 || bottom - top < 10 || xs.maximum <= xs.minimum)
        return;
    const auto X = [&](double v) { return left + (v - xs.minimum) / (xs.maximum - xs.minimum) * (right - left); };
    double step = xs.step;
    while ((xs.maximum - xs.minimum) / step * (std::max(firstLabel, lastLabel) + 8) > right - left &&
           step < xs.maximum - xs.minimum)
        step *= 2;
    for (double v = xs.minimum; v <= xs.maximum + step / 2; v += step) {
        drawGridline(p.cr, X(v), top, X(v), bottom, true);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(v, xf), X(v), bottom + 3, 0.5, 0);
    }
    drawAxesCorner(p, left, top, right, bottom);
    const double slot = (bottom - top) / std::max(1, p.series);
    for (int s = 0; s < p.series; ++s) {
        const double y = top + slot * s;
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        names.draw(p.seriesName(s), left - 4, y + slot / 2, 1, 0.5);
        const auto start = p.at(s, 0), end = p.at(s, 1);
        if (!start || !end)
            continue;
        const double xa = X(std::min(*start, *end)), xb = X(std::max(*start, *end));
        // Each task is a group of the graph, in a colour of its own.
        setColour(p.cr, seriesColour(p.g, int16_t(s), int16_t(s)));
        cairo_rectangle(p.cr, xa, y + slot * 0.2, std::max(1.0, xb - xa), slot * 0.6);
        cairo_fill(p.cr);
        p.node(kRiser, s, 0, xa, y + slot * 0.2, xb, y + slot * 0.8);
    }
}

// High-low lines for each group, with open and close ticks when there are four series (high, low, open, close). The
// line between high and low is neutral; its ends are marked in the colours of the high and low series, and the open
// and close ticks in theirs, so that each entry of the legend names a mark of its own colour.
void drawStock(Plot& p)
{
    double lo = 0, hi = 0;
    bool any = false;
    for (int s = 0; s < p.series; ++s)
        for (int grp = 0; grp < p.groups; ++grp)
            if (auto v = p.at(s, grp)) {
                if (!any)
                    lo = hi = *v;
                any = true;
                lo = std::min(lo, *v), hi = std::max(hi, *v);
            }
    Scale sc = niceScale(lo, hi, false);
    Text t = p.text(kDataLabelsText, 10);
    TDGAdvFormat f = numberFormatOf(p.g, 619);
    double labelWidth = 0;
    for (double v = sc.minimum; v <= sc.maximum + sc.step / 2; v += sc.step)
        labelWidth = std::max(labelWidth, t.width(formatNumber(v, f)));
    double left = p.x0 + labelWidth + 6, right = p.x1, top = p.y0 + 6;
    const double slot = (right - left) / std::max(1, p.groups);
    double widest = 0;
    for (int grp = 0; grp < p.groups; ++grp)
        widest = std::max(widest, t.width(p.groupName(grp)));
    const CategoryNames names = arrangeCategoryNames(slot, widest, t.size, p.y1 - p.y0);
    const double bottom = p.y1 - names.height;
    if (right - left < 10 || bottom - top < 10)
        return;
    auto Y = [&](double v) { return bottom - (v - sc.minimum) / (sc.maximum - sc.minimum) * (bottom - top); };
    for (double v = sc.minimum; v <= sc.maximum + sc.step / 2; v += sc.step) {
        cairo_set_source_rgb(p.cr, 0.85, 0.85, 0.85);
        cairo_set_line_width(p.cr, 0.5);
        cairo_move_to(p.cr, left, Y(v));
        cairo_line_to(p.cr, right, Y(v));
        cairo_stroke(p.cr);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        t.draw(formatNumber(v, f), left - 4, Y(v), 1, 0.5);
    }
    // A mark of series s at its value: the high and low across the line's end, open to the left, close to the right.
    const auto mark = [&](int s, int grp, double x) {
        const auto v = p.at(s, grp);
        if (!v)
            return;
        const double from = s == 3 ? x : x - slot / (s == 2 ? 5 : 12), to = s == 2 ? x : x + slot / (s == 3 ? 5 : 12);
        setColour(p.cr, p.colour(s, -3));
        cairo_set_line_width(p.cr, 2.5);
        cairo_move_to(p.cr, from, Y(*v));
        cairo_line_to(p.cr, to, Y(*v));
        cairo_stroke(p.cr);
    };
    for (int grp = 0; grp < p.groups; ++grp) {
        double x = left + slot * (grp + 0.5);
        drawCategoryName(p, names, t, grp, x, slot, left, bottom);
        auto high = p.at(0, grp), low = p.at(1, grp);
        if (!high || !low)
            continue;
        cairo_set_source_rgb(p.cr, 0.25, 0.25, 0.25);
        cairo_set_line_width(p.cr, 1.5);
        cairo_move_to(p.cr, x, Y(*high));
        cairo_line_to(p.cr, x, Y(*low));
        cairo_stroke(p.cr);
        for (int s = 0; s < std::min(p.series, 4); ++s)
            mark(s, grp, x);
        addNode(p.nodes, kRiser, 0, int16_t(grp), x - 3, Y(*high), x + 3, Y(*low), false, false);
    }
}

// A dial for each group, its scale over three quarters of a turn from the lower left, clockwise, to the lower right;
// each series is a needle in its colour, pointing at its value.
void drawGauges(Plot& p)
{
    Text t = p.text(kDataLabelsText, 9);
    Text names = p.text(kGroupLabelsText, 10);
    double lo = 0, hi = 0;
    for (int s = 0; s < p.series; ++s)
        for (int grp = 0; grp < p.groups; ++grp)
            if (auto v = p.at(s, grp))
                lo = std::min(lo, *v), hi = std::max(hi, *v);
    const Scale scale = axisScale(niceScale(lo, hi, true), valueAxisOf(p.g, false, false));
    if (!(scale.maximum > scale.minimum) || p.groups < 1)
        return;
    const TDGAdvFormat format = numberFormatOf(p.g, 623);
    const double kStart = kPi * 0.75, kSweep = kPi * 1.5;
    const auto angleOf = [&](double v) {
        return kStart + std::clamp((v - scale.minimum) / (scale.maximum - scale.minimum), 0.0, 1.0) * kSweep;
    };
    const double w = (p.x1 - p.x0) / p.groups, h = p.y1 - p.y0 - names.size * 1.6;
    for (int grp = 0; grp < p.groups; ++grp) {
        const double cx = p.x0 + w * (grp + 0.5), cy = p.y0 + h / 2;
        const double r = std::min(w, h) / 2 - 4;
        if (r < 8)
            return;
        // Drawn texts leave a current point, from which an arc would start with a line.
        cairo_new_path(p.cr);
        cairo_set_source_rgb(p.cr, 0.96, 0.96, 0.96);
        cairo_arc(p.cr, cx, cy, r, 0, 2 * kPi);
        cairo_fill_preserve(p.cr);
        cairo_set_source_rgb(p.cr, 0.4, 0.4, 0.4);
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
        addNode(p.nodes, kPlotArea, -3, int16_t(grp), cx - r, cy - r, cx + r, cy + r, false, false);
        // The scale: its arc, a tick and a number at each step.
        const double inner = r * 0.78;
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        cairo_arc(p.cr, cx, cy, inner, kStart, kStart + kSweep);
        cairo_stroke(p.cr);
        const double step = scale.step > 0 ? scale.step : scale.maximum - scale.minimum;
        for (double v = scale.minimum; v <= scale.maximum + step / 2; v += step) {
            const double a = angleOf(v), c = std::cos(a), sn = std::sin(a);
            cairo_move_to(p.cr, cx + c * inner, cy + sn * inner);
            cairo_line_to(p.cr, cx + c * (inner + r * 0.08), cy + sn * (inner + r * 0.08));
            cairo_stroke(p.cr);
            // Each number stands inside the arc, its edge towards the tick.
            t.draw(formatNumber(v, format), cx + c * (inner - r * 0.05), cy + sn * (inner - r * 0.05), 0.5 + c / 2,
                   0.5 + sn / 2);
        }
        for (int s = 0; s < p.series; ++s) {
            const auto v = p.at(s, grp);
            if (!v)
                continue;
            const double a = angleOf(*v), tx = cx + std::cos(a) * r * 0.85, ty = cy + std::sin(a) * r * 0.85;
            setColour(p.cr, p.colour(s, grp));
            cairo_set_line_width(p.cr, std::max(2.0, r * 0.04));
            cairo_move_to(p.cr, cx, cy);
            cairo_line_to(p.cr, tx, ty);
            cairo_stroke(p.cr);
            addNode(p.nodes, kRiser, int16_t(s), int16_t(grp), tx - 3, ty - 3, tx + 3, ty + 3, false, false);
            const LabelParts parts = dataLabelOf(p.g, s);
            if (parts.value) {
                cairo_set_source_rgb(p.cr, 0, 0, 0);
                const double ly = cy + r * 0.35 + s * t.size * 1.2;
                t.draw(formatNumber(*v, format), cx, ly, 0.5, 0);
                addNode(p.nodes, kDataLabel, int16_t(s), int16_t(grp), cx - 2, ly, cx + 2, ly + t.size, false, false);
            }
        }
        cairo_new_path(p.cr);
        cairo_set_source_rgb(p.cr, 0.2, 0.2, 0.2);
        cairo_arc(p.cr, cx, cy, std::max(2.0, r * 0.05), 0, 2 * kPi);
        cairo_fill(p.cr);
        cairo_set_source_rgb(p.cr, 0, 0, 0);
        names.draw(p.groupName(grp), cx, cy + r + 2, 0.5, 0);
    }
}

// The groups of the first series as bands from the top down, the largest first, each as wide as its value and
// narrowing to the next one's; the last narrows to half its width.
void drawFunnel(Plot& p)
{
    Text t = p.text(kPieGroupLabelsText, 10);
    const LabelParts labels = pieLabelOf(p.g);
    std::vector<int> order;
    double largest = 0, sum = 0;
    for (int grp = 0; grp < p.groups; ++grp)
        if (const auto v = p.at(0, grp); v && *v > 0) {
            order.push_back(grp);
            largest = std::max(largest, *v);
            sum += *v;
        }
    if (order.empty())
        return;
    // Equal values keep their groups' order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return *p.at(0, a) > *p.at(0, b); });
    const double top = p.y0 + 4, bottom = p.y1 - 4, cx = (p.x0 + p.x1) / 2, full = (p.x1 - p.x0) * 0.9;
    const double band = (bottom - top) / order.size();
    if (band < 2 || full < 10)
        return;
    for (size_t i = 0; i < order.size(); ++i) {
        const int grp = order[i];
        const double v = *p.at(0, grp), upper = full * v / largest;
        const double lower = i + 1 < order.size() ? full * *p.at(0, order[i + 1]) / largest : upper / 2;
        const double y = top + band * i;
        setColour(p.cr, seriesColour(p.g, int16_t(grp), int16_t(grp)));
        cairo_move_to(p.cr, cx - upper / 2, y);
        cairo_line_to(p.cr, cx + upper / 2, y);
        cairo_line_to(p.cr, cx + lower / 2, y + band);
        cairo_line_to(p.cr, cx - lower / 2, y + band);
        cairo_close_path(p.cr);
        cairo_fill_preserve(p.cr);
        cairo_set_source_rgb(p.cr, 1, 1, 1);
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
        p.node(kRiser, 0, grp, cx - upper / 2, y, cx + upper / 2, y + band);
        if (labels.value || labels.label || labels.share) {
            std::string txt = labels.label ? p.groupName(grp) : std::string();
            const std::string number = labels.share   ? formatNumber(v / sum, shareFormatOf(p.g))
                                       : labels.value ? formatNumber(v, numberFormatOf(p.g, 623))
                                                      : std::string();
            if (!number.empty())
                txt += (txt.empty() ? "" : " ") + number;
            cairo_set_source_rgb(p.cr, 0, 0, 0);
            t.draw(txt, cx, y + band / 2, 0.5, 0.5);
            p.node(kDataLabel, 0, grp, cx - 2, y + band / 2 - 6, cx + 2, y + band / 2 + 6);
        }
    }
}

} // namespace

void drawGraph(cairo_t* target, const Graph& graph, const RECT& box, std::vector<TDGDetNode>& nodes,
               double pixelsPerInch)
{
    cairo_surface_t* scratch = nullptr;
    cairo_t* cr = target;
    if (!cr) {
        scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr = cairo_create(scratch);
    }
    nodes.clear();
    cairo_save(cr);
    double x0 = box.left, y0 = box.top, x1 = box.right, y1 = box.bottom;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    addNode(nodes, kBackground, -3, -3, x0, y0, x1, y1, false, false);
    x0 += 6, y0 += 6, x1 -= 6, y1 -= 6;

    // Titles across the top, the footnote at the bottom.
    struct TitleLine
    {
        int index;
        int16_t id;
        double size;
        bool bold;
    };
    for (TitleLine line : {TitleLine{kTitleText, kTitle, 16, true}, TitleLine{kSubtitleText, kSubtitle, 12, false}}) {
        const std::string& s = graph.titles[line.index];
        if (s.empty())
            continue;
        Text t = textOf(cr, graph, line.id, line.size, line.bold, pixelsPerInch / 72.0);
        cairo_set_source_rgb(cr, line.index == kTitleText ? 0 : 0.5, line.index == kTitleText ? 0 : 0.5,
                             line.index == kTitleText ? 0 : 0.5);
        double w = t.width(s);
        if (const std::optional<Placed> placed = placedOf(graph, line.id, box)) {
            // A title moved by hand stands where it was dropped, and leaves the others their room.
            t.draw(s, placed->left, placed->top, 0, 0);
            addNode(nodes, line.id, -3, -3, placed->left, placed->top, placed->left + w, placed->top + t.size * 1.2,
                    true, true);
            continue;
        }
        t.draw(s, (x0 + x1) / 2, y0, 0.5, 0);
        addNode(nodes, line.id, -3, -3, (x0 + x1 - w) / 2, y0, (x0 + x1 + w) / 2, y0 + t.size * 1.2, true, true);
        y0 += t.size * 1.3;
    }
    if (!graph.titles[kFootnoteText].empty()) {
        Text t = textOf(cr, graph, kFootnote, 10, false, pixelsPerInch / 72.0);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        t.draw(graph.titles[kFootnoteText], x0, y1, 0, 1);
        addNode(nodes, kFootnote, -3, -3, x0, y1 - t.size * 1.2, x0 + t.width(graph.titles[kFootnoteText]), y1, true,
                true);
        y1 -= t.size * 1.4;
    }
    y0 += 4;

    ChartType type = chartTypeOf(graph);
    // Pies, funnels, points and Gantt bars read the graph the other way round from the kinds along a group axis: a
    // pie for each group, its slices the series; a point for each group, its coordinates the series; a bar for each
    // group, from its first series to its second. The graph's swap (attribute 560) turns each of them around.
    const bool transposes = type.family == Family::Pie || type.family == Family::Doughnut ||
                            type.family == Family::Funnel || type.family == Family::Scatter ||
                            type.family == Family::Bubble || type.family == Family::Gantt;
    const bool swapped = (graph.get16(kSeriesAndGroupsSwappedAttribute) != 0) != transposes;
    Plot p{cr,
           graph,
           type,
           nodes,
           x0,
           y0,
           x1,
           y1,
           graph.seriesCount(),
           graph.groupCount(),
           swapped,
           transposes,
           !transposes && graph.get16(kSeriesLayoutAttribute, 0, kBySeriesLayout) == kByGroupsLayout,
           pixelsPerInch / 72.0,
           box};
    if (p.swapped)
        std::swap(p.series, p.groups);
    // A funnel's legend, like a pie's, names its groups.
    bool pie = type.family == Family::Pie || type.family == Family::Doughnut || type.family == Family::Funnel;
    std::vector<std::string> names;
    std::vector<uint32_t> colours;
    // Scatter and bubble charts have an entry for each pair or triple of series, named by its y series.
    const int per = type.family == Family::Scatter ? 2 : type.family == Family::Bubble ? 3 : 1;
    // Groups that stand as series have the legend's entries.
    const bool groupEntries = pie || p.groupsAsSeries;
    int entries = groupEntries ? p.groups : per > 1 ? std::max(1, p.series / per) : p.series;
    const std::vector<std::string> pieNames = pie ? pieLegendNames(p) : std::vector<std::string>();
    for (int i = 0; i < entries; ++i) {
        names.push_back(pie                ? pieNames[size_t(i)]
                        : p.groupsAsSeries ? p.groupName(i)
                        : per > 1          ? p.seriesName(std::min(i * per + 1, p.series - 1))
                                           : p.seriesName(i));
        colours.push_back(groupEntries ? seriesColour(graph, int16_t(i), int16_t(i)) : p.colour(i, -3));
    }
    // A Gantt chart names its bars beside them; a legend moved by hand is drawn over the plot.
    const bool legendOnTop = placedOf(graph, kLegendArea, box).has_value();
    if (type.family != Family::Gantt && !legendOnTop)
        drawLegend(p, names, colours, groupEntries);
    switch (type.family) {
    case Family::Pie:
    case Family::Doughnut: drawPies(p); break;
    case Family::Scatter:
    case Family::Bubble: drawNumericPlot(p); break;
    case Family::Radar: drawRadar(p); break;
    case Family::Stock: drawStock(p); break;
    case Family::Gantt: drawGantt(p); break;
    case Family::Gauge: drawGauges(p); break;
    case Family::Funnel: drawFunnel(p); break;
    case Family::Riser3D:
    case Family::Surface3D: draw3D(p); break;
    default: drawGroupCategoryPlot(p); break;
    }
    if (type.family != Family::Gantt && legendOnTop)
        drawLegend(p, names, colours, groupEntries);
    for (const auto& draw : p.onTop)
        draw();

    cairo_restore(cr);
    if (scratch) {
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
}

} // namespace chart
