#include "companions/map/MapPainter.h"

#include <cairo/cairo-win32.h>

#include <algorithm>
#include <string>

namespace zentyr::map {
namespace {

void setColour(cairo_t* context, std::uint32_t colour)
{
    cairo_set_source_rgb(context, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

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

std::vector<MapRange> themeRanges(const MapDataSet& dataSet, const MapTheme& theme)
{
    return equalRanges(dataSet.fieldValues(theme.field), theme.rangeCount, theme.lowColour, theme.highColour);
}

void showText(cairo_t* context, double x, double y, const std::wstring& text, double size, bool bold)
{
    cairo_select_font_face(context, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, size);
    cairo_move_to(context, x, y);
    cairo_show_text(context, utf8(text).c_str());
}

} // namespace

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
    if (!theme || dataSet->layer != layer || theme->type != ThemeType::ranged)
        return noDataColour;
    const auto row = dataSet->rows.find(region);
    if (row == dataSet->rows.end() || theme->field < 2 ||
        static_cast<std::size_t>(theme->field - 2) >= row->second.size())
        return noDataColour;
    const auto ranges = themeRanges(*dataSet, *theme);
    const int range = rangeOf(ranges, row->second[static_cast<std::size_t>(theme->field - 2)]);
    return range < 0 ? noDataColour : ranges[static_cast<std::size_t>(range)].colour;
}

void paintMap(cairo_t* context, const MapState& state, double width, double height)
{
    cairo_save(context);
    cairo_rectangle(context, 0, 0, width, height);
    cairo_clip(context);
    setColour(context, state.background);
    cairo_paint(context);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    const double line = std::max(width, height) / 1500.0;

    const MapDataSet* dataSet = nullptr;
    const MapTheme* theme = activeTheme(state, &dataSet);
    std::vector<MapRange> ranges;
    if (theme && theme->type == ThemeType::ranged)
        ranges = themeRanges(*dataSet, *theme);

    // The first layer is on top, so the last is drawn first.
    for (std::size_t index = state.layers.size(); index-- > 0;) {
        const MapLayer& layer = state.layers[index];
        for (std::size_t r = 0; r < layer.regions().size(); ++r) {
            const MapRegion& region = layer.regions()[r];
            cairo_new_path(context);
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
            if (!ranges.empty() && dataSet->layer == static_cast<int>(index)) {
                const auto row = dataSet->rows.find(static_cast<int>(r));
                if (row != dataSet->rows.end() && static_cast<std::size_t>(theme->field - 2) < row->second.size()) {
                    const int range = rangeOf(ranges, row->second[static_cast<std::size_t>(theme->field - 2)]);
                    if (range >= 0)
                        fill = ranges[static_cast<std::size_t>(range)].colour;
                }
            }
            setColour(context, fill);
            cairo_fill_preserve(context);
            setColour(context, 0x606060);
            cairo_set_line_width(context, line);
            cairo_stroke(context);
        }
    }

    if (!state.title.empty()) {
        const double size = height / 22;
        cairo_text_extents_t extents;
        cairo_select_font_face(context, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(context, size);
        cairo_text_extents(context, utf8(state.title).c_str(), &extents);
        setColour(context, 0);
        showText(context, (width - extents.x_advance) / 2, size * 1.3, state.title, size, true);
    }
    cairo_restore(context);
}

void paintLegend(cairo_t* context, const MapState& state, double width, double height)
{
    const MapDataSet* dataSet = nullptr;
    const MapTheme* theme = activeTheme(state, &dataSet);
    if (!theme || !theme->legendShown)
        return;
    const auto ranges = themeRanges(*dataSet, *theme);
    cairo_save(context);
    cairo_rectangle(context, 0, 0, width, height);
    cairo_clip(context);
    setColour(context, 0xFFFFFF);
    cairo_paint(context);
    // Room for a title, a subtitle and every range, each a line high.
    const double lineHeight = std::min(height / (static_cast<double>(ranges.size()) + 3), width / 8);
    const double size = lineHeight * 0.7;
    double y = lineHeight;
    setColour(context, 0);
    const std::wstring title = theme->legendTitle.empty() ? theme->name : theme->legendTitle;
    showText(context, lineHeight * 0.3, y * 0.85, title, size, true);
    if (!theme->legendSubtitle.empty()) {
        y += lineHeight;
        showText(context, lineHeight * 0.3, y * 0.9, theme->legendSubtitle, size * 0.85, false);
    }
    y += lineHeight * 0.4;
    // Highest first, as a reader scans a key from the top.
    for (std::size_t i = ranges.size(); i-- > 0;) {
        const MapRange& range = ranges[i];
        cairo_rectangle(context, lineHeight * 0.3, y + lineHeight * 0.15, lineHeight * 1.2, lineHeight * 0.7);
        setColour(context, range.colour);
        cairo_fill_preserve(context);
        setColour(context, 0x606060);
        cairo_set_line_width(context, lineHeight / 30);
        cairo_stroke(context);
        setColour(context, 0);
        showText(context, lineHeight * 1.8, y + lineHeight * 0.72,
                 rangeText(range) + L"  (" + std::to_wstring(range.count) + L")", size * 0.85, false);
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
    const double perY = GetDeviceCaps(device, LOGPIXELSY) / 2540.0;
    cairo_surface_t* surface = cairo_win32_surface_create(device);
    cairo_t* context = cairo_create(surface);
    cairo_translate(context, x * perX, y * perY);
    cairo_scale(context, perX, perY);
    if (legend)
        paintLegend(context, state, width, height);
    else
        paintMap(context, state, width, height);
    cairo_destroy(context);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

} // namespace zentyr::map
