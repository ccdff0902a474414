/*
 * Paints a map, or the key to it, with cairo, and prints either onto a Windows device context.
 * paintMap fills the regions from the bottom layer up, then adds the theme's symbols or charts,
 * the region names and the title; paintLegend draws the key. Both ask activeTheme which theme
 * counts and take ranges, distinct values and palette colours from the same helpers, so that the
 * key matches the map. Texts pass through showUtf8, which draws them at once or, for a metafile,
 * gathers them in a list that printOnto attaches to the context and writes out after the shapes.
 */
#include "companions/map/MapPainter.h"

#include "framework/CairoMetafileText.h"

#include <cairo/cairo-win32.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace zentyr::map {
namespace {

// Red is in the lowest byte, as in a Windows COLORREF: 0x0000FF gives (1, 0, 0), pure red.
void setColour(cairo_t* context, std::uint32_t colour)
{
    cairo_set_source_rgb(context, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

// The first call measures and the second converts. The length is passed explicitly, so no
// terminating zero is counted in the result.
std::string utf8(const std::wstring& text)
{
    std::string result(static_cast<std::size_t>(WideCharToMultiByte(
                           CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
                       '\0');
    if (!text.empty())
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

std::vector<MapRange> themeRanges(const MapDataSet& dataSet, const MapTheme& theme);
double greatestOf(const std::vector<double>& values);
std::vector<double> distinctValues(const MapDataSet& dataSet, const MapTheme& theme);
std::uint32_t paletteColour(std::size_t index);

std::vector<MapRange> themeRanges(const MapDataSet& dataSet, const MapTheme& theme)
{
    // The ranges are worked out afresh from the field's values on each call, so a caller that
    // colours many regions should keep the result, as paintMap does.
    return drawUpRanges(static_cast<RangeMethod>(theme.rangeMethod), dataSet.fieldValues(theme.field), theme.rangeCount,
                        theme.lowColour, theme.highColour);
}

// cairo tells user data apart by the key's address, not its contents, so showUtf8 and printOnto
// must use this same object.
const cairo_user_data_key_t gatheredTextsKey{};

constexpr const wchar_t* usualFace = L"Liberation Sans";

/// The font that a host named for a text part, or the usual one.
template <typename Key>
std::wstring faceOf(const std::map<Key, std::wstring>& faces, const Key& part)
{
    // A face stored as an empty string counts as not given.
    const auto found = faces.find(part);
    return found == faces.end() || found->second.empty() ? usualFace : found->second;
}

// Sets the face and weight only; the size is kept separately in the context's font matrix.
void selectFace(cairo_t* context, const std::wstring& face, bool bold)
{
    cairo_select_font_face(context, utf8(face).c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

/// Shows the text at the current point in the current font, which is of `face`, or gathers it where a metafile is
/// drawn (printOnto).
void showUtf8(cairo_t* context, const std::string& text, bool bold, const std::wstring& face)
{
    // Only printOnto attaches this list, and only for a metafile; in any other context the lookup
    // gives null and the text is drawn directly.
    auto* gathered = static_cast<std::vector<MetafileText>*>(cairo_get_user_data(context, &gatheredTextsKey));
    if (!gathered) {
        cairo_show_text(context, text.c_str());
        return;
    }
    double x = 0, y = 0;
    // The text's start is the current point, so callers move there before each text. Gathering
    // does not move the point on as cairo_show_text does.
    cairo_get_current_point(context, &x, &y);
    cairo_matrix_t font;
    cairo_get_font_matrix(context, &font);
    // cairo_set_font_size sets a plain scaling matrix, so its yy is the font size in the context's
    // units.
    gathered->push_back(metafileTextOf(context, text, x, y, font.yy, bold));
    gathered->back().face = face;
}

void showText(cairo_t* context, double x, double y, const std::wstring& text, double size, bool bold,
              const std::wstring& face = usualFace)
{
    // (x, y) is the left end of the baseline, not the top of the text. The colour is whatever the
    // caller set last.
    selectFace(context, face, bold);
    cairo_set_font_size(context, size);
    cairo_move_to(context, x, y);
    showUtf8(context, utf8(text), bold, face);
}

// Series colours of pie and bar charts, and of individual values, as 0x00BBGGRR.
constexpr std::uint32_t palette[] = {0x3C76E6, 0x4FB04F, 0xC9873A, 0x2DB7F0, 0x9A5BB4, 0x8C8C3C, 0x5A5AD9, 0xB4B41E};

std::uint32_t paletteColour(std::size_t index)
{
    // There are eight colours, so they repeat: index 8 gets the colour of index 0.
    return palette[index % std::size(palette)];
}

/// Where a region's symbol or chart goes: the middle of its largest part's bounds.
MapPoint anchorOf(const MapRegion& region)
{
    // Starts below zero so that even a part with a box of no area is chosen if there is no better
    // one. Measuring part by part keeps the symbol of a country with far islands on its mainland
    // rather than in the sea between; of equal parts the first wins.
    double largestSize = -1;
    MapBounds chosen;
    for (const auto& part : region.parts) {
        MapBounds bounds{part[0].x, part[0].y, part[0].x, part[0].y};
        for (const MapPoint& point : part) {
            bounds.left = std::min(bounds.left, point.x);
            bounds.right = std::max(bounds.right, point.x);
            bounds.bottom = std::min(bounds.bottom, point.y);
            bounds.top = std::max(bounds.top, point.y);
        }
        const double size = (bounds.right - bounds.left) * (bounds.top - bounds.bottom);
        if (size > largestSize) {
            largestSize = size;
            chosen = bounds;
        }
    }
    return {(chosen.left + chosen.right) / 2, (chosen.bottom + chosen.top) / 2};
}

double greatestOf(const std::vector<double>& values)
{
    // Compares magnitudes: -8 and 5 give 8. Without values, or with zeros alone, the result is 0,
    // which paintOverlay takes as nothing to draw.
    double greatest = 0;
    for (double value : values)
        greatest = std::max(greatest, std::abs(value));
    return greatest;
}

/// The distinct values of an individual-values theme, in order, each with its palette colour.
std::vector<double> distinctValues(const MapDataSet& dataSet, const MapTheme& theme)
{
    // A value's place in the sorted list is its palette index, in regionColour and in
    // legendEntries alike. Values 3, 1, 3 become 1, 3, so 3 has the second colour. Values are
    // compared exactly, without a tolerance.
    std::vector<double> values = dataSet.fieldValues(theme.field);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

/// Symbols, charts and dots drawn over the regions of the bound layer.
void paintOverlay(cairo_t* context, const MapState& state, const MapDataSet& dataSet, const MapTheme& theme,
                  double width, double height)
{
    // activeTheme rules out a negative layer only, so an index past the last layer is caught here.
    if (dataSet.layer < 0 || static_cast<std::size_t>(dataSet.layer) >= state.layers.size())
        return;
    const MapLayer& layer = state.layers[static_cast<std::size_t>(dataSet.layer)];
    // All symbol sizes derive from this length: on an 800 by 600 area with a relative size of 1 it
    // is 600 / 20 = 30.
    const double unit = std::min(width, height) / 20 * theme.relativeSize(11);
    double greatest = greatestOf(dataSet.fieldValues(theme.field));
    double greatestSum = 0;
    const std::vector<int> chartedFields = theme.chartedFields(dataSet.fields.size());
    // Field n's value is at row[n - 2]. A field below 2 turns into a huge unsigned index, fails
    // the test against the row's size and counts as 0. Missing values also become 0 instead of
    // being dropped, so each field keeps its place and thus its palette colour.
    const auto charted = [&](const std::vector<double>& row) {
        std::vector<double> values;
        for (const int field : chartedFields)
            values.push_back(static_cast<std::size_t>(field - 2) < row.size() ? row[static_cast<std::size_t>(field - 2)]
                                                                              : 0);
        return values;
    };
    // A first pass over all regions finds the greatest sum, for pies, and the greatest single
    // value, for bars. Drawing needs both before the first region, since each symbol is sized
    // against the whole data set.
    for (const auto& [region, row] : dataSet.rows) {
        double sum = 0;
        for (double value : charted(row))
            sum += std::abs(value);
        greatestSum = std::max(greatestSum, sum);
        for (double value : charted(row))
            greatest = theme.type == ThemeType::barChart ? std::max(greatest, std::abs(value)) : greatest;
    }
    for (const auto& [region, all] : dataSet.rows) {
        const std::vector<double> row = charted(all);
        const MapRegion& shape = layer.regions()[static_cast<std::size_t>(region)];
        double x = 0;
        double y = 0;
        state.toArea(anchorOf(shape), width, height, x, y);
        const double value =
            static_cast<std::size_t>(theme.field - 2) < all.size() ? all[static_cast<std::size_t>(theme.field - 2)] : 0;
        switch (theme.type) {
        // With a greatest value of 100, a value of 25 gets half the full radius and so a quarter
        // of the area. Negative values are drawn by their magnitude.
        case ThemeType::graduated: {
            if (greatest <= 0)
                break;
            // Areas, not radii, in proportion to the values.
            const double radius = unit * 0.6 * std::sqrt(std::abs(value) / greatest);
            cairo_arc(context, x, y, radius, 0, 2 * 3.141592653589793);
            setColour(context, 0x0000FF);
            // Keeps the path so that the same circle can be outlined by the stroke below.
            cairo_fill_preserve(context);
            setColour(context, 0x400000);
            cairo_set_line_width(context, unit / 40);
            cairo_stroke(context);
            break;
        }
        case ThemeType::pieChart: {
            double sum = 0;
            for (double each : row)
                sum += std::abs(each);
            if (sum <= 0 || greatestSum <= 0)
                break;
            // The pie's area stands for the region's sum against the greatest sum of all regions;
            // the slices show only the shares within the region.
            const double radius = unit * 0.6 * std::sqrt(sum / greatestSum);
            // A quarter turn back from cairo's zero angle puts the first slice's start at twelve
            // o'clock. With y growing downwards, rising angles run clockwise.
            double angle = -3.141592653589793 / 2;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Values 1, 1 and 2 sweep a quarter, a quarter and half of the circle. A zero
                // sweeps nothing but still uses up its index, so the later slices keep their
                // colours.
                const double sweep = 2 * 3.141592653589793 * std::abs(row[i]) / sum;
                // Starting at the centre makes the arc join it by a straight line; closing the
                // path draws the slice's other side.
                cairo_move_to(context, x, y);
                cairo_arc(context, x, y, radius, angle, angle + sweep);
                cairo_close_path(context);
                setColour(context, paletteColour(i));
                cairo_fill(context);
                angle += sweep;
            }
            break;
        }
        case ThemeType::barChart: {
            if (greatest <= 0)
                break;
            const double barWidth = unit * 0.25;
            // The row of bars is centred on the anchor: three bars begin 0.375 units to its left.
            // Their feet stand at y and they rise from there, as y grows downwards.
            double left = x - barWidth * static_cast<double>(row.size()) / 2;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The tallest bar of the whole map is 1.2 units high before its relative size is
                // applied. Negative values also rise, by their magnitude.
                const double tall = unit * 1.2 * theme.relativeSize(12) * std::abs(row[i]) / greatest;
                cairo_rectangle(context, left, y - tall, barWidth, tall);
                setColour(context, paletteColour(i));
                cairo_fill_preserve(context);
                setColour(context, 0x404040);
                cairo_set_line_width(context, unit / 60);
                cairo_stroke(context);
                left += barWidth;
            }
            break;
        }
        case ThemeType::dotDensity: {
            // If the greatest value is 1000, a value of 50 gets 10 dots, each standing for 5.
            // Values under a 400th of the greatest round to no dot.
            if (greatest <= 0)
                break;
            // One dot for each part in 200 of the greatest value, scattered evenly over the region.
            const int dots = static_cast<int>(std::lround(200 * std::abs(value) / greatest));
            const MapBounds& bounds = shape.bounds;
            setColour(context, 0x000000);
            // The seed depends on the region's index alone, so the dots fall on the same places at
            // each repaint instead of flickering. Unsigned arithmetic wraps by definition, which
            // the generator relies on.
            std::uint32_t seed = static_cast<std::uint32_t>(region) * 2654435761u + 1;
            int placed = 0;
            // Points are picked in the region's box and kept only if they lie inside its outline.
            // The limit of 50 tries a dot ends the loop for a region that fills little of its box,
            // which may then get fewer dots: 10 dots allow 500 tries.
            for (int tries = 0; placed < dots && tries < dots * 50; ++tries) {
                seed = seed * 1664525u + 1013904223u;
                // Takes the upper 24 bits, as the low bits of such a generator repeat after few
                // steps, and divides by 2 to the 24th for a fraction from 0 up to but not
                // including 1.
                const double u = (seed >> 8) / 16777216.0;
                seed = seed * 1664525u + 1013904223u;
                const double v = (seed >> 8) / 16777216.0;
                const MapPoint at{bounds.left + u * (bounds.right - bounds.left),
                                  bounds.bottom + v * (bounds.top - bounds.bottom)};
                if (!shape.contains(at))
                    continue;
                double dx = 0;
                double dy = 0;
                state.toArea(at, width, height, dx, dy);
                cairo_arc(context, dx, dy, unit / 25, 0, 2 * 3.141592653589793);
                cairo_fill(context);
                ++placed;
            }
            break;
        }
        // Ranged and individual themes show in the regions' fill colours and have nothing to draw
        // over them.
        default: break;
        }
    }
}

} // namespace

// Picks the first data set that is bound to a layer and has a theme, and of its themes the first.
// Both pointers lead into the state and hold only while its data sets stay unchanged. With no such
// data set the result is null and *dataSet is left as it was, so callers test the theme before
// they use the data set.
const MapTheme* activeTheme(const MapState& state, const MapDataSet** dataSet)
{
    for (const MapDataSet& each : state.dataSets) {
        if (each.layer < 0 || each.themes.empty())
            continue;
        if (dataSet)
            *dataSet = &each;
        return &each.themes.front();
    }
    return nullptr;
}

std::uint32_t regionColour(const MapState& state, int layer, int region)
{
    const MapDataSet* dataSet = nullptr;
    const MapTheme* theme = activeTheme(state, &dataSet);
    // The missing theme is tested first, because dataSet is then still null. Theme types that draw
    // symbols leave their regions in the no-data colour.
    if (!theme || dataSet->layer != layer || (theme->type != ThemeType::ranged && theme->type != ThemeType::individual))
        return noDataColour;
    // A region without a row, or whose row is too short for the theme's field, has no data; the
    // field must be at least 2 because field 2 is the row's first value.
    const auto row = dataSet->rows.find(region);
    if (row == dataSet->rows.end() || theme->field < 2 ||
        static_cast<std::size_t>(theme->field - 2) >= row->second.size())
        return noDataColour;
    if (theme->type == ThemeType::individual) {
        const auto values = distinctValues(*dataSet, *theme);
        // The position in the sorted list picks the colour: among 1, 3 and 7, the value 3 is at
        // index 1.
        const auto at =
            std::lower_bound(values.begin(), values.end(), row->second[static_cast<std::size_t>(theme->field - 2)]);
        return paletteColour(static_cast<std::size_t>(at - values.begin()));
    }
    const auto ranges = themeRanges(*dataSet, *theme);
    // A negative result means that no range takes the value.
    const int range = rangeOf(ranges, row->second[static_cast<std::size_t>(theme->field - 2)]);
    return range < 0 ? noDataColour : ranges[static_cast<std::size_t>(range)].colour;
}

void paintMap(cairo_t* context, const MapState& state, double width, double height)
{
    // The clip, fill rule, line join and fonts set below are undone by the restore at the end, so
    // the caller's context comes back as it was.
    cairo_save(context);
    cairo_rectangle(context, 0, 0, width, height);
    cairo_clip(context);
    setColour(context, state.background);
    cairo_paint(context);
    // The same rule as in MapRegion::contains, so what is filled is what counts as inside.
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    // Borders grow with the area, so a print keeps the look of the screen: 1 unit wide when the
    // longer side is 1500.
    const double line = std::max(width, height) / 1500.0;

    const MapDataSet* dataSet = nullptr;
    const MapTheme* theme = activeTheme(state, &dataSet);
    // Worked out once for the whole map. The list stays empty for other theme types, and the test
    // for that below also keeps a null data set from being used.
    std::vector<MapRange> ranges;
    if (theme && theme->type == ThemeType::ranged)
        ranges = themeRanges(*dataSet, *theme);

    // The first layer is on top, so the last is drawn first. Each region's colour is kept for its name.
    std::vector<std::vector<std::uint32_t>> fills(state.layers.size());
    for (std::size_t index = state.layers.size(); index-- > 0;) {
        const MapLayer& layer = state.layers[index];
        fills[index].assign(layer.regions().size(), noDataColour);
        for (std::size_t r = 0; r < layer.regions().size(); ++r) {
            const MapRegion& region = layer.regions()[r];
            cairo_new_path(context);
            // All parts go into one path before the fill; filled one by one, a hole would be
            // painted over instead of left open.
            for (const auto& part : region.parts) {
                for (std::size_t i = 0; i < part.size(); ++i) {
                    double x = 0;
                    double y = 0;
                    state.toArea(part[i], width, height, x, y);
                    if (i == 0)
                        cairo_move_to(context, x, y);
                    else
                        cairo_line_to(context, x, y);
                }
                cairo_close_path(context);
            }
            std::uint32_t fill = noDataColour;
            if (theme && theme->type == ThemeType::individual && dataSet->layer == static_cast<int>(index))
                fill = regionColour(state, static_cast<int>(index), static_cast<int>(r));
            if (!ranges.empty() && dataSet->layer == static_cast<int>(index)) {
                const auto row = dataSet->rows.find(static_cast<int>(r));
                // As in paintOverlay, a field below 2 wraps to a huge index and fails this test,
                // leaving the no-data colour.
                if (row != dataSet->rows.end() && static_cast<std::size_t>(theme->field - 2) < row->second.size()) {
                    const int range = rangeOf(ranges, row->second[static_cast<std::size_t>(theme->field - 2)]);
                    if (range >= 0)
                        fill = ranges[static_cast<std::size_t>(range)].colour;
                }
            }
            // Kept for the names, which are written after all regions and choose their colour by
            // the fill beneath them.
            fills[index][r] = fill;
            setColour(context, fill);
            cairo_fill_preserve(context);
            setColour(context, 0x606060);
            cairo_set_line_width(context, line);
            cairo_stroke(context);
        }
    }

    // Drawn after the regions of every layer so that none covers a symbol, and before the names,
    // which therefore stay readable on top.
    if (theme && theme->type != ThemeType::ranged && theme->type != ThemeType::individual)
        paintOverlay(context, state, *dataSet, *theme, width, height);

    for (std::size_t index = state.layers.size(); index-- > 0;) {
        const MapLayer& layer = state.layers[index];
        if (!state.showsLabels(layer))
            continue;
        const double size = std::min(width, height) / 60;
        const std::wstring face = faceOf(state.labelFaces, layer.name());
        selectFace(context, face, false);
        cairo_set_font_size(context, size);
        setColour(context, 0x202020);
        // The larger regions are named first, and a name that would run into one already written is left out.
        std::vector<const MapRegion*> regions;
        // Pointers to the layer's own regions, not copies: after the sort, a pointer's distance
        // from the first region still gives the index into fills.
        for (const MapRegion& region : layer.regions())
            regions.push_back(&region);
        const auto area = [](const MapRegion* region) {
            return (region->bounds.right - region->bounds.left) * (region->bounds.top - region->bounds.bottom);
        };
        // Regions of equal area keep their layer order, so the same names win the room at each
        // repaint.
        std::stable_sort(regions.begin(), regions.end(),
                         [&](const MapRegion* a, const MapRegion* b) { return area(a) > area(b); });
        // Starts anew for each layer, so names are kept apart only from others of their own layer.
        std::vector<std::array<double, 4>> written;
        for (const MapRegion* region : regions) {
            double x = 0;
            double y = 0;
            state.toArea(anchorOf(*region), width, height, x, y);
            double left = 0;
            double top = 0;
            double right = 0;
            double bottom = 0;
            // Only the horizontal distance between these two corners is used, as the room that the
            // name has.
            state.toArea({region->bounds.left, region->bounds.top}, width, height, left, top);
            state.toArea({region->bounds.right, region->bounds.bottom}, width, height, right, bottom);
            const std::string name = utf8(region->name);
            cairo_text_extents_t extents;
            cairo_text_extents(context, name.c_str(), &extents);
            // A name goes only on a region wide enough to hold it.
            if (extents.x_advance > right - left || x < 0 || y < 0 || x > width || y > height)
                continue;
            // Left, top, right and bottom of the name around its anchor, with a quarter of the
            // font size to spare at each side.
            const std::array<double, 4> box{x - extents.x_advance / 2 - size / 4, y - size * 0.6,
                                            x + extents.x_advance / 2 + size / 4, y + size * 0.6};
            // Two boxes overlap when, on both axes, each begins before the other ends; boxes that
            // merely touch do not.
            if (std::ranges::any_of(written, [&](const std::array<double, 4>& other) {
                    return box[0] < other[2] && other[0] < box[2] && box[1] < other[3] && other[1] < box[3];
                }))
                continue;
            // Only names that are really written take up room; one that was left out does not
            // block those after it.
            written.push_back(box);
            // Dark on a light region, white on a dark one.
            const std::uint32_t fill = fills[index][static_cast<std::size_t>(region - layer.regions().data())];
            // The weights add up to 1, so the result runs from 0 to 255. Pure red gives about 76,
            // below 128, and gets white text.
            const double lightness =
                0.299 * (fill & 0xFF) + 0.587 * ((fill >> 8) & 0xFF) + 0.114 * ((fill >> 16) & 0xFF);
            setColour(context, lightness < 128 ? 0xFFFFFF : 0x202020);
            // The baseline lies a third of the font size below the anchor, which puts the letters
            // about midway on it.
            cairo_move_to(context, x - extents.x_advance / 2, y + size / 3);
            showUtf8(context, name, false, face);
        }
    }

    if (!state.title.empty()) {
        // The title's points refer to a window 600 pixels high at 96 pixels an inch, which is 450
        // points. On an area 600 high, 18 points become 600 * 18 / 450 = 24 units.
        constexpr double windowPoints = 600.0 * 72 / 96;
        const double size = height * state.titlePoints / windowPoints;
        cairo_text_extents_t extents;
        selectFace(context, state.titleFont, true);
        cairo_set_font_size(context, size);
        // The title must be measured in the face, weight and size that showText uses below, or it
        // would not be centred.
        cairo_text_extents(context, utf8(state.title).c_str(), &extents);
        setColour(context, 0);
        showText(context, (width - extents.x_advance) / 2, size * 1.3, state.title, size, true, state.titleFont);
    }
    cairo_restore(context);
}

namespace {

// One line of the key: a sample in the colour that the map uses, and its text.
struct LegendEntry
{
    std::uint32_t colour;
    std::wstring text;
    bool round;
};

std::vector<LegendEntry> legendEntries(const MapDataSet& dataSet, const MapTheme& theme)
{
    std::vector<LegendEntry> entries;
    switch (theme.type) {
    case ThemeType::ranged: {
        const auto ranges = themeRanges(dataSet, theme);
        const auto texts = rangeTexts(ranges);
        // Highest first, as a reader scans a key from the top.
        for (std::size_t i = ranges.size(); i-- > 0;)
            entries.push_back({ranges[i].colour, texts[i] + L"  (" + std::to_wstring(ranges[i].count) + L")", false});
        break;
    }
    case ThemeType::individual: {
        const auto values = distinctValues(dataSet, theme);
        // One number of decimals serves all values, so that the entries line up in style.
        const int decimals = legendDecimals(values);
        for (std::size_t i = 0; i < values.size(); ++i)
            entries.push_back({paletteColour(i), numberText(values[i], decimals), false});
        break;
    }
    case ThemeType::pieChart:
    case ThemeType::barChart:
        // The colour index counts the charted fields, not the field numbers, just as paintOverlay
        // numbers its slices and bars. Field names start at field 1, hence field - 1 here against
        // field - 2 for values.
        for (std::size_t i = 0; const int field : theme.chartedFields(dataSet.fields.size()))
            entries.push_back({paletteColour(i++), dataSet.fields[static_cast<std::size_t>(field - 1)], false});
        break;
    case ThemeType::graduated: {
        const double greatest = greatestOf(dataSet.fieldValues(theme.field));
        const int decimals = legendDecimals({greatest, greatest / 2});
        entries.push_back({0x0000FF, numberText(greatest, decimals), true});
        entries.push_back({0x0000FF, numberText(greatest / 2, decimals), true});
        break;
    }
    case ThemeType::dotDensity: {
        // Uses the same 200 as the dots of paintOverlay, and the two must change together: a
        // greatest value of 1000 makes a dot worth 5.
        const double greatest = greatestOf(dataSet.fieldValues(theme.field));
        entries.push_back({0x000000, L"1 dot = " + numberText(greatest / 200, legendDecimals({greatest / 200})), true});
        break;
    }
    }
    return entries;
}

} // namespace

void paintLegend(cairo_t* context, const MapState& state, double width, double height)
{
    const MapDataSet* dataSet = nullptr;
    const MapTheme* theme = activeTheme(state, &dataSet);
    // Without a theme or with a hidden legend nothing is painted, not even the white ground.
    if (!theme || !theme->legendShown)
        return;
    const auto entries = legendEntries(*dataSet, *theme);
    cairo_save(context);
    cairo_rectangle(context, 0, 0, width, height);
    cairo_clip(context);
    setColour(context, 0xFFFFFF);
    cairo_paint(context);
    const std::wstring title = theme->legendTitle.empty() ? theme->name : theme->legendTitle;
    const std::wstring titleFace = faceOf(theme->legendFaces, legendTitlePart);
    const std::wstring subtitleFace = faceOf(theme->legendFaces, legendSubtitlePart);
    const std::wstring entryFace = faceOf(theme->legendFaces, legendEntriesPart);
    const bool subtitled = !theme->legendSubtitle.empty();
    // Each text's size: the points that the host gives its part, in the legend's own frame (the size it reports,
    // drawn here at the size asked); else a share of a line of the room, which holds a title, a subtitle and every
    // entry, each a line high.
    const double roomLine = std::min(height / (static_cast<double>(entries.size()) + 3), width / 8);
    // At the frame's own height a point is 2540 / 72, about 35.3 units of a hundredth of a
    // millimetre; drawn at half that height it is half as many.
    const double unitsPerPoint = 2540.0 / 72 * height / legendFrameHeight;
    // A size of 0 or less counts as not given. Without given sizes, 5 entries in a room 600 wide
    // and 400 high have a line of 400 / 8 = 50, so the title is 35 and the entries 29.75 high.
    const auto sizeOf = [&](int part, double share) {
        const auto given = theme->legendPoints.find(part);
        return given != theme->legendPoints.end() && given->second > 0 ? given->second * unitsPerPoint
                                                                       : roomLine * 0.7 * share;
    };
    double titleSize = sizeOf(legendTitlePart, 1), subtitleSize = sizeOf(legendSubtitlePart, 0.85),
           entrySize = sizeOf(legendEntriesPart, 0.85);
    // Measuring leaves its font selected in the context; showText selects its own before it draws.
    const auto across = [&](const std::wstring& text, double size, bool bold, const std::wstring& face) {
        selectFace(context, face, bold);
        cairo_set_font_size(context, size);
        cairo_text_extents_t extents;
        cairo_text_extents(context, utf8(text).c_str(), &extents);
        return extents.x_advance;
    };
    // A line is as high as its text needs; the entries' line sets the samples' size and the margins.
    const double entryLine = entrySize / 0.595;
    // The margins here and the 1.8 lines before each entry's text repeat the positions used for
    // drawing below, so a change there needs one here.
    double widest = entryLine * 0.3 + std::max(across(title, titleSize, true, titleFace),
                                               across(theme->legendSubtitle, subtitleSize, false, subtitleFace));
    for (const LegendEntry& entry : entries)
        widest = std::max(widest, entryLine * 1.8 + across(entry.text, entrySize, false, entryFace));
    // Texts are drawn by characters where a metafile is drawn, a little wider than cairo measures them.
    widest = widest * 1.08 + entryLine * 0.3;
    // Dividing by 0.7 and 0.595 (0.7 * 0.85) turns the default sizes back into a full line: 35 /
    // 0.7 and 29.75 / 0.595 are both 50. Five entries without a subtitle then need 50 + 50 * 5.4 =
    // 320.
    const double tallest = titleSize / 0.7 + (subtitled ? subtitleSize / 0.595 : 0) +
                           entryLine * (0.4 + static_cast<double>(entries.size()));
    // Texts too large for the room all shrink alike, keeping their sizes' proportions.
    const double fit = std::min({1.0, width / widest, height / tallest});
    // Width and height needed both grow in step with the text sizes, so one factor makes both fit:
    // a width of 750 in a room of 600 scales all by 0.8. The factor is at most 1, so small texts
    // are not enlarged.
    titleSize *= fit;
    subtitleSize *= fit;
    entrySize *= fit;
    // Taken only after the shrinking, since every position below is a multiple of these heights.
    const double titleLine = titleSize / 0.7, subtitleLine = subtitleSize / 0.595, lineHeight = entrySize / 0.595;
    // From here on y is the top of the next free line.
    double y = titleLine;
    setColour(context, 0);
    showText(context, lineHeight * 0.3, titleLine * 0.85, title, titleSize, true, titleFace);
    if (subtitled) {
        // y moves on first, so the subtitle's baseline is set a fifth of a line up from the line's
        // bottom.
        y += subtitleLine;
        showText(context, lineHeight * 0.3, y - subtitleLine * 0.2, theme->legendSubtitle, subtitleSize, false,
                 subtitleFace);
    }
    y += lineHeight * 0.4;
    for (const LegendEntry& entry : entries) {
        if (entry.round)
            cairo_arc(context, lineHeight * 0.9, y + lineHeight * 0.5, lineHeight * 0.35, 0, 2 * 3.141592653589793);
        else
            cairo_rectangle(context, lineHeight * 0.3, y + lineHeight * 0.15, lineHeight * 1.2, lineHeight * 0.7);
        setColour(context, entry.colour);
        cairo_fill_preserve(context);
        setColour(context, 0x606060);
        cairo_set_line_width(context, lineHeight / 30);
        cairo_stroke(context);
        setColour(context, 0);
        // The text starts 1.8 lines in, clear of the rectangular sample, which ends at 1.5.
        showText(context, lineHeight * 1.8, y + lineHeight * 0.72, entry.text, entrySize, false, entryFace);
        y += lineHeight;
    }
    cairo_restore(context);
}

void printOnto(HDC device, const MapState& state, long x, long y, long width, long height, bool legend)
{
    if (!device || width <= 0 || height <= 0)
        return;
    // Hundredths of a millimetre to the device's own units.
    const double perX = GetDeviceCaps(device, LOGPIXELSX) / 2540.0;
    // An inch is 2540 units, so at 96 pixels an inch a width of 2540 covers 96 pixels. The two
    // axes are scaled apart because a printer's resolutions may differ.
    const double perY = GetDeviceCaps(device, LOGPIXELSY) / 2540.0;
    // A metafile gets shapes and the texts as characters, written after the shapes; the printing surface that draws
    // the shapes draws only within the clip, which a metafile's context does not have of its own.
    const bool metafile = isMetafileContext(device);
    // The saved state lets the clip set next be taken off again once the shapes are drawn. The
    // clip is rounded outwards so that no partly covered pixel at the edge is lost.
    const int saved = metafile ? SaveDC(device) : 0;
    if (metafile)
        IntersectClipRect(device, static_cast<int>(std::floor(x * perX)), static_cast<int>(std::floor(y * perY)),
                          static_cast<int>(std::ceil((x + width) * perX)),
                          static_cast<int>(std::ceil((y + height) * perY)));
    cairo_surface_t* surface =
        metafile ? cairo_win32_printing_surface_create(device) : cairo_win32_surface_create(device);
    cairo_t* context = cairo_create(surface);
    // Lives in this function and is only lent to the context, hence no destroy callback. It must
    // be attached before painting, or the texts would be drawn by cairo.
    std::vector<MetafileText> texts;
    if (metafile)
        cairo_set_user_data(context, &gatheredTextsKey, &texts, nullptr);
    // The offset is already in device units, so it comes before the scaling. After both, the
    // painters work in hundredths of a millimetre from their own corner.
    cairo_translate(context, x * perX, y * perY);
    cairo_scale(context, perX, perY);
    if (legend)
        paintLegend(context, state, width, height);
    else
        paintMap(context, state, width, height);
    cairo_destroy(context);
    // Finishing the surface completes cairo's drawing on the device, which has to happen before
    // the device's state is restored and the texts are written.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (metafile) {
        // Restoring first takes the clip off, so the texts are written with the device's state as
        // the caller had it.
        RestoreDC(device, saved);
        writeMetafileTexts(device, texts, usualFace);
    }
}

} // namespace zentyr::map
