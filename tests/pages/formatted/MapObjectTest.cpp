// Maps of sales as pages draw them, judged by SQL: a world map of the sums by country and one of the United States by
// state. Each region is sampled at a point inside its outline, read from the control's own layer file, and must have
// the colour of the range that its SQL total falls in; the legend lists the ranges, each with its count, as text of
// the PDF. Saved with its data and opened again with the table gone, the map is drawn the same.
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "grids/DSChartValueGrid.h"
#include "grids/DSGridManager.h"
#include "grids/DSMapInstance.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "charts/map/DSMapXControl.h"
#include "charts/map/MapControlIds.h"
#include "model/map/MapDrawingLock.h"
#include "charts/map/MapPointLookup.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "pages/formatted/PFFormattedMapObject.h"
#include "pages/generator/PageMessages.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "support/files/CSMemFile.h"
#include "support/system/Utf8.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/MetafileFaces.h"
#include "tests/harness/PageObjects.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <algorithm>
#include <ranges>
#include <set>

namespace zentyr::test {
namespace {

/// The drawer's host, which the map control's binding made: the only host that the server makes.
DSMapXControl& controlOf(MapDrawingLock& drawer)
{
    return static_cast<DSMapXControl&>(drawer.host());
}

// --- The control's geography, read from its layer files as they are written down -----------------------------------

struct Outline
{
    std::vector<std::pair<float, float>> points;
};

struct Layer
{
    std::map<std::wstring, std::vector<Outline>> regions;
    double west = 1e9, south = 1e9, east = -1e9, north = -1e9;
};

std::wstring mapControlFolder()
{
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof(folder) - sizeof(wchar_t);
    RegGetValueW(HKEY_LOCAL_MACHINE, mapControlKey, mapControlFolderValue, RRF_RT_REG_SZ, nullptr, folder, &size);
    std::wstring found = folder;
    if (!found.empty() && found.back() != L'\\')
        found += L'\\';
    return found;
}

Layer readLayer(const std::wstring& file)
{
    std::ifstream in((mapControlFolder() + file).c_str(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t at = 0;
    const auto take = [&](auto& value) {
        if (at + sizeof(value) > bytes.size())
            throw std::runtime_error("short layer file");
        std::memcpy(&value, bytes.data() + at, sizeof(value));
        at += sizeof(value);
    };
    const auto text = [&] {
        std::uint16_t length = 0;
        take(length);
        const std::string utf8 = bytes.substr(at, length);
        at += length;
        return fromUtf8(utf8);
    };
    Layer layer;
    at = 8; // "ZMAPLAYR"
    std::uint32_t version = 0;
    take(version);
    text();
    std::uint32_t count = 0;
    take(count);
    for (std::uint32_t region = 0; region < count; ++region) {
        std::vector<Outline>& parts = layer.regions[text()];
        // From the second version on, the region's other names follow its name.
        std::uint16_t aliases = 0;
        if (version >= 2)
            take(aliases);
        for (std::uint16_t alias = 0; alias < aliases; ++alias)
            text();
        std::uint32_t partCount = 0;
        take(partCount);
        for (std::uint32_t part = 0; part < partCount; ++part) {
            std::uint32_t pointCount = 0;
            take(pointCount);
            Outline& outline = parts.emplace_back();
            for (std::uint32_t point = 0; point < pointCount; ++point) {
                float x = 0, y = 0;
                take(x);
                take(y);
                outline.points.emplace_back(x, y);
                layer.west = std::min<double>(layer.west, x);
                layer.east = std::max<double>(layer.east, x);
                layer.south = std::min<double>(layer.south, y);
                layer.north = std::max<double>(layer.north, y);
            }
        }
    }
    return layer;
}

/// A point well inside a region: the middle of the widest span that a parallel cuts through its outlines, of the
/// parallels away from its northern and southern edges, which may be straight borders.
std::pair<double, double> pointInside(const std::vector<Outline>& parts)
{
    double south = 1e9, north = -1e9;
    for (const Outline& part : parts)
        for (const auto& [x, y] : part.points) {
            south = std::min<double>(south, y);
            north = std::max<double>(north, y);
        }
    constexpr int parallels = 40;
    double bestWidth = -1;
    std::pair<double, double> best{};
    for (int step = parallels / 5; step <= parallels * 4 / 5; ++step) {
        const double latitude = south + (north - south) * step / parallels;
        std::vector<double> crossings;
        for (const Outline& part : parts)
            for (std::size_t i = 0, n = part.points.size(); i < n; ++i) {
                const auto [x1, y1] = part.points[i];
                const auto [x2, y2] = part.points[(i + 1) % n];
                if ((y1 <= latitude) != (y2 <= latitude))
                    crossings.push_back(x1 + (latitude - y1) * (x2 - x1) / (y2 - y1));
            }
        std::ranges::sort(crossings);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            if (crossings[i + 1] - crossings[i] > bestWidth) {
                bestWidth = crossings[i + 1] - crossings[i];
                best = {(crossings[i] + crossings[i + 1]) / 2, latitude};
            }
    }
    return best;
}

// --- The judge's ranges ---------------------------------------------------------------------------------------------

constexpr int rangeCount = 5;
constexpr COLORREF lowColour = RGB(255, 240, 160), highColour = RGB(120, 0, 40);

/// The map style's range methods, in their stored numbering.
enum class StyleRangeMethod : std::uint16_t {
    equalRanges = 0,
    equalCount = 1,
    naturalBreaks = 2,
    deviation = 3,
    rounded = 4
};

/// The ranges as the judge draws them up: each from its bound up to the next one, the last closed above, coloured
/// evenly from the first range's colour to the last's.
struct JudgeRanges
{
    std::vector<double> bounds;

    int count() const { return static_cast<int>(bounds.size()) - 1; }
    int of(double value) const
    {
        for (int range = count() - 1; range > 0; --range)
            if (value >= bounds[static_cast<std::size_t>(range)])
                return range;
        return 0;
    }
    COLORREF colour(int range) const
    {
        const double share = count() == 1 ? 1.0 : static_cast<double>(range) / (count() - 1);
        const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
        return RGB(mix(GetRValue(lowColour), GetRValue(highColour)), mix(GetGValue(lowColour), GetGValue(highColour)),
                   mix(GetBValue(lowColour), GetBValue(highColour)));
    }
};

/// A legend's number as a reader would write it, thousands apart and with `decimals` after the point.
std::string numberText(double value, int decimals)
{
    char digits[400];
    std::snprintf(digits, sizeof(digits), "%.*f", decimals, value);
    std::string text = digits;
    for (std::size_t at = std::min(text.find('.'), text.size()); at > 3; at -= 3)
        text.insert(at - 3, 1, ',');
    return text;
}

/// The decimals that a legend of these numbers shows them all with: the most that any needs, to the hundredth.
int decimalsOf(const std::vector<double>& numbers)
{
    int most = 0;
    for (const double number : numbers) {
        char digits[400];
        std::snprintf(digits, sizeof(digits), "%.2f", number);
        const std::string fraction = std::strchr(digits, '.') + 1;
        most = std::max(most, fraction[1] != '0' ? 2 : fraction[0] != '0' ? 1 : 0);
    }
    return most;
}

// --- The report -----------------------------------------------------------------------------------------------------

/// A style of the ranges and colours that the judge draws up.
RDMapStyle* judgedStyle(MapThemeKind kind = MapThemeKind::ranged,
                        StyleRangeMethod method = StyleRangeMethod::equalRanges)
{
    auto* style = new RDMapStyle;
    style->look().kind = kind;
    style->look().rangeCount = rangeCount;
    style->look().rangeMethod = static_cast<std::uint16_t>(method);
    style->look().lowColour = lowColour;
    style->look().highColour = highColour;
    return style;
}

/// A map of the regions in a field, of the values of a grid, placed in the report's header.
RDMapObject& placeHeaderMap(TestReport& report, std::unique_ptr<RDValueGridDefinitionBase> values,
                            RDFieldDefinition& regions, RDMapStyle* style, const TwipsRect& rect = {0, 0, 10000, 5000})
{
    RDSection& header = report.section(AreaPairKind::report, true);
    auto* definition = new RDMapDefinition(&report.definition(), std::move(values), &regions, style);
    RDMapObject& map = report.place(std::make_unique<RDMapObject>(header, definition), header, rect);
    map.setAreaPair(header.getAreaPair());
    return map;
}

struct MapReport
{
    /// Sales of `regions`, several rows each, and a map of their sums in the report header; a map of charts also
    /// charts the count of each region's sales.
    /// With `byHalfFirst` the report groups by the half of the list that a region stands in, and then by region: the
    /// map still shows the regions, two levels down.
    explicit MapReport(std::vector<std::string> regions, StyleRangeMethod method = StyleRangeMethod::equalRanges,
                       MapThemeKind kind = MapThemeKind::ranged, bool byHalfFirst = false)
        : names(std::move(regions)), data(salesTable(names))
    {
        addSqliteTable(report.definition(), data, L"sales");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        header().setHeight(5200);
        if (byHalfFirst)
            report.addGroup(report.column(L"sales.half"));
        RDGroupAreaPair& group = report.addGroup(report.column(L"sales.region"));
        RDSummaryFieldDefinition& sum = report.addSum(report.column(L"sales.amount"), &group);
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_EQ(grid->addCondition(group.getGroupOptions()), Status::ok);
        grid->addSummaryField(&sum);
        if (kind == MapThemeKind::pieCharts || kind == MapThemeKind::barCharts) {
            RDSummaryFieldDefinition* count = nullptr;
            EXPECT_OK(report.fields().getSummaryField(
                {.areaPair = &group, .field = &report.column(L"sales.amount"), .operation = SummaryOperation::count},
                count));
            grid->addSummaryField(count);
        }
        map = &placeHeaderMap(report, std::move(grid), report.column(L"sales.region"), judgedStyle(kind, method));
    }

    static std::string salesTable(const std::vector<std::string>& names)
    {
        std::string sql = "CREATE TABLE sales(region TEXT, amount REAL, half INTEGER); INSERT INTO sales VALUES ";
        // Amounts that spread the regions over every range.
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t row = 0; row <= i % 3; ++row)
                sql += (i + row == 0 ? "" : ", ") + std::string("('") + names[i] + "', " +
                       std::to_string(100 + 37 * ((i * 7919) % 101) + 11 * row) + ", " +
                       std::to_string(2 * i / names.size()) + ")";
        return sql + ";";
    }

    RDSection& header() const { return report.section(AreaPairKind::report, true); }

    /// SQL's sum of each region, asked once the table is made: the report's runs leave the table as it was.
    const std::map<std::wstring, double>& sums() const { return m_sums; }
    /// The region of the greatest sum, and the sum.
    const std::pair<const std::wstring, double>& greatestSum() const
    {
        return *std::ranges::max_element(m_sums, {}, [](const auto& entry) { return entry.second; });
    }

    static std::map<std::wstring, double> sumsOf(const SqliteFixture& data)
    {
        std::map<std::wstring, double> found;
        sqlite3_exec(
            data.handle(), "SELECT region, sum(amount) FROM sales GROUP BY region;",
            [](void* out, int, char** values, char**) {
                (*static_cast<std::map<std::wstring, double>*>(out))[fromUtf8(values[0])] = std::stod(values[1]);
                return 0;
            },
            &found, nullptr);
        return found;
    }

    std::vector<std::string> names;
    SqliteFixture data;
    std::map<std::wstring, double> m_sums = sumsOf(data);
    TestReport report;
    RDMapObject* map = nullptr;
};

DSDataSource* dataSourceOf(RDReportDocument& document, bool fromSaved)
{
    DataSourceManager& manager = document.savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    if (fromSaved)
        EXPECT_EQ(manager.getDataSourceAt(dataSource, 0), Status::ok);
    else
        EXPECT_EQ(manager.getDataSource(DSDataSourceParameters(&document), dataSource), Status::ok);
    if (dataSource)
        EXPECT_EQ(manager.checkForDataSourceChanges(dataSource, {}), Status::ok);
    DSDataSource* source = dataSource ? objectCast<DSDataSource>(dataSource) : nullptr;
    if (source)
        EXPECT_EQ(source->startBackgroundProcessing(nullptr, 0, false), Status::ok);
    return source;
}

/// The map formatted at the report's first record.
std::unique_ptr<PFFormattedMapObject> formattedMap(RDMapObject& map, DSDataSource& source,
                                                   Status formatted = Status::ok)
{
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&source);
    EXPECT_EQ(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true), Status::ok);
    auto made = std::make_unique<PFFormattedMapObject>(map, nullptr);
    bool dropped = false;
    EXPECT_EQ(made->format(PFFormatRequest{.window = window.get()}, dropped), formatted) << errorChainText();
    return made;
}

/// The map's instance at the first record, as its pages find it.
DSMapInstance* instanceAtFirstRecord(RDReportDocument& document, RDMapObject& map, DSDataSource& source)
{
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&source);
    EXPECT_EQ(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true), Status::ok);
    DSObjectInstance* found = nullptr;
    EXPECT_EQ(document.savedData().manager().getGridManager()->getInstance(*window, map, found), Status::ok);
    return dynamic_cast<DSMapInstance*>(found);
}

/// The map drawn on white into a bitmap of `width` pixels, its frame's proportions kept.
struct DrawnMap
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    /// A point outside the drawing, where a map drawn in the wrong view puts its regions, is no colour of a map's.
    static constexpr COLORREF outside = 0xFFFFFFFF;

    COLORREF at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return outside;
        const std::uint32_t bgra = pixels[static_cast<std::size_t>(y) * width + x];
        return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
};

DrawnMap draw(const PFFormattedMapObject& map, int width)
{
    DrawnMap drawn;
    drawn.width = width;
    drawn.height = MulDiv(width, map.getHeight(), map.getWidth());
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), drawn.width, -drawn.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    const DcHandle dc(CreateCompatibleDC(nullptr));
    const BitmapHandle bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const DcSelection selected(dc.get(), bitmap.get());
    PatBlt(dc.get(), 0, 0, drawn.width, drawn.height, WHITENESS);
    {
        CSDrawContext context{DeviceContext(dc.get())};
        EXPECT_EQ(map.drawShownPart(context, RECT{0, 0, drawn.width, drawn.height}), Status::ok);
    }
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    drawn.pixels.assign(first, first + static_cast<std::size_t>(drawn.width) * drawn.height);
    return drawn;
}

/// A bitmap of 32-bit pixels that a test draws into, first filled with one colour.
class Canvas
{
public:
    Canvas(int width, int height, COLORREF fill)
        : m_width(width),
          m_height(height),
          m_dc(CreateCompatibleDC(nullptr)),
          m_bitmap(makeBitmap()),
          m_selected(m_dc.get(), m_bitmap.get())
    {
        const BrushHandle brush(CreateSolidBrush(fill));
        const RECT whole{0, 0, width, height};
        FillRect(m_dc.get(), &whole, brush.get());
    }

    HDC dc() const { return m_dc.get(); }
    /// A pixel as 0xRRGGBB; what was drawn reaches the bitmap once GDI is flushed.
    std::uint32_t rgb(int x, int y) const
    {
        return static_cast<const std::uint32_t*>(m_bits)[static_cast<std::size_t>(y) * m_width + x] & 0xFFFFFF;
    }

private:
    HBITMAP makeBitmap()
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB};
        return CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    }

    int m_width, m_height;
    void* m_bits = nullptr;
    DcHandle m_dc;
    BitmapHandle m_bitmap;
    DcSelection m_selected;
};

/// Where a point of the map's geography lands in the drawing of a map, by default the map built last: the map takes
/// the frame less the legend's share, and its picture is fitted into that part with the layer's proportions, centred;
/// the picture shows the view that the map's geoset remembers, as wide as its zoom and as high as the proportions
/// make it.
std::pair<int, int> placeOf(const DrawnMap& drawn, const MapPictures& pictures, const Layer& layer, double x, double y,
                            const DSMapInstance* built = controlOf(*getMapDrawingLock()).currentInstance())
{
    const double part = drawn.width - std::floor(drawn.width * pictures.legendShare);
    const double aspect = (layer.east - layer.west) / (layer.north - layer.south);
    double shownWidth = part, shownHeight = part / aspect;
    if (shownHeight > drawn.height) {
        shownHeight = drawn.height;
        shownWidth = drawn.height * aspect;
    }
    EXPECT_NE(built, nullptr);
    double viewWidth = layer.east - layer.west;
    double west = layer.west, north = layer.north;
    if (built && built->geoset().zoom > 0) {
        const DSGeoset& view = built->geoset();
        viewWidth = view.zoom;
        west = view.centreX - viewWidth / 2;
        north = view.centreY + viewWidth / aspect / 2;
    }
    const double viewHeight = viewWidth / aspect;
    const double left = (part - shownWidth) / 2, top = (drawn.height - shownHeight) / 2;
    return {static_cast<int>(left + (x - west) / viewWidth * shownWidth),
            static_cast<int>(top + (north - y) / viewHeight * shownHeight)};
}

bool closeTo(COLORREF seen, COLORREF expected)
{
    constexpr int tolerance = 6;
    return std::abs(GetRValue(seen) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(seen) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(seen) - GetBValue(expected)) <= tolerance;
}

std::string hex(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

/// Every region of the layer that SQL totals has the colour of its range at a point inside it; returns the colours.
std::map<std::wstring, COLORREF> judgeColours(const MapReport& fixture, const PFFormattedMapObject& map,
                                              const std::wstring& layerFile, const JudgeRanges& ranges)
{
    const Layer layer = readLayer(layerFile);
    const std::map<std::wstring, double> sums = fixture.sums();
    EXPECT_NE(map.getPictures(), nullptr);
    if (!map.getPictures())
        return {};
    const DrawnMap drawn = draw(map, 1600);
    std::map<std::wstring, COLORREF> seen;
    for (const auto& [region, sum] : sums) {
        const auto found = layer.regions.find(region);
        EXPECT_NE(found, layer.regions.end()) << toUtf8(region);
        if (found == layer.regions.end())
            continue;
        const auto [x, y] = pointInside(found->second);
        const auto [px, py] = placeOf(drawn, *map.getPictures(), layer, x, y);
        const COLORREF colour = drawn.at(px, py);
        const COLORREF expected = ranges.colour(ranges.of(sum));
        EXPECT_TRUE(closeTo(colour, expected)) << toUtf8(region) << " at (" << px << ", " << py << "): " << hex(colour)
                                               << ", its range's " << hex(expected);
        seen[region] = colour;
    }
    return seen;
}

/// The legend's entries as the judge makes them: "least to greatest (count)", highest range first.
std::vector<std::string> legendEntries(const std::map<std::wstring, double>& sums, const JudgeRanges& ranges)
{
    std::vector<int> counts(static_cast<std::size_t>(ranges.count()));
    for (const auto& [region, sum] : sums)
        ++counts[static_cast<std::size_t>(ranges.of(sum))];
    const int decimals = decimalsOf(ranges.bounds);
    std::vector<std::string> entries;
    for (int range = ranges.count() - 1; range >= 0; --range)
        entries.push_back(numberText(ranges.bounds[static_cast<std::size_t>(range)], decimals) + " to " +
                          numberText(ranges.bounds[static_cast<std::size_t>(range) + 1], decimals) + " (" +
                          std::to_string(counts[static_cast<std::size_t>(range)]) + ")");
    return entries;
}

// --- The judge's range methods, each from SQL's totals --------------------------------------------------------------

std::vector<double> sqlColumn(const MapReport& fixture, const char* sql)
{
    std::vector<double> found;
    sqlite3_exec(
        fixture.data.handle(), sql,
        [](void* out, int columns, char** values, char**) {
            for (int column = 0; column < columns; ++column)
                static_cast<std::vector<double>*>(out)->push_back(std::stod(values[column]));
            return 0;
        },
        &found, nullptr);
    return found;
}

constexpr const char* regionSums = "(SELECT sum(amount) AS s FROM sales GROUP BY region)";

/// Equal ranges from the least sum to the greatest.
JudgeRanges equalRangesOf(const MapReport& fixture, int count)
{
    const std::vector<double> extremes =
        sqlColumn(fixture, (std::string("SELECT min(s), max(s) FROM ") + regionSums).c_str());
    JudgeRanges ranges;
    for (int range = 0; range < count; ++range)
        ranges.bounds.push_back(extremes[0] + (extremes[1] - extremes[0]) / count * range);
    ranges.bounds.push_back(extremes[1]);
    return ranges;
}

JudgeRanges equalRangesOf(const MapReport& fixture)
{
    return equalRangesOf(fixture, rangeCount);
}

/// SQL's tiles of the sums in order: each range starts at its tile's least sum.
JudgeRanges equalCountOf(const MapReport& fixture)
{
    JudgeRanges ranges{
        sqlColumn(fixture, (std::string("SELECT min(s) FROM (SELECT s, ntile(") + std::to_string(rangeCount) +
                            ") OVER (ORDER BY s) AS tile FROM " + regionSums + ") GROUP BY tile ORDER BY tile")
                               .c_str())};
    ranges.bounds.push_back(sqlColumn(fixture, (std::string("SELECT max(s) FROM ") + regionSums).c_str())[0]);
    return ranges;
}

/// Every way of cutting the sums in order into the ranges, tried: the one whose squared distances from the ranges'
/// means add up least.
JudgeRanges naturalBreaksOf(const MapReport& fixture)
{
    const std::vector<double> sums =
        sqlColumn(fixture, (std::string("SELECT s FROM ") + regionSums + " ORDER BY s").c_str());
    const auto spread = [&](const std::vector<std::size_t>& starts) {
        double total = 0;
        for (std::size_t run = 0; run < starts.size(); ++run) {
            const std::size_t end = run + 1 < starts.size() ? starts[run + 1] : sums.size();
            double mean = 0;
            for (std::size_t i = starts[run]; i < end; ++i)
                mean += sums[i];
            mean /= static_cast<double>(end - starts[run]);
            for (std::size_t i = starts[run]; i < end; ++i)
                total += (sums[i] - mean) * (sums[i] - mean);
        }
        return total;
    };
    std::vector<std::size_t> starts{0}, best;
    double least = std::numeric_limits<double>::infinity();
    const std::function<void()> tryCuts = [&] {
        if (starts.size() == rangeCount) {
            if (const double total = spread(starts); total < least - 1e-9)
                least = total, best = starts;
            return;
        }
        for (std::size_t cut = starts.back() + 1; cut < sums.size(); ++cut) {
            starts.push_back(cut);
            tryCuts();
            starts.pop_back();
        }
    };
    tryCuts();
    JudgeRanges ranges;
    for (const std::size_t start : best)
        ranges.bounds.push_back(sums[start]);
    ranges.bounds.push_back(sums.back());
    return ranges;
}

/// Bounds a population standard deviation apart about SQL's mean, between the least sum and the greatest.
JudgeRanges deviationOf(const MapReport& fixture)
{
    const std::vector<double> row = sqlColumn(
        fixture,
        (std::string("SELECT min(s), max(s), avg(s), avg(s * s) - avg(s) * avg(s) FROM ") + regionSums).c_str());
    JudgeRanges ranges{{row[0]}};
    for (int bound = 1; bound < rangeCount; ++bound) {
        const double at = row[2] + (bound - rangeCount / 2.0) * std::sqrt(row[3]);
        if (at > ranges.bounds.back() && at < row[1])
            ranges.bounds.push_back(at);
    }
    ranges.bounds.push_back(row[1]);
    return ranges;
}

/// The least round step (1, 2, 2.5 or 5 times a power of ten) whose multiples around the sums make no more ranges
/// than asked, searched upwards from a cent.
JudgeRanges roundedOf(const MapReport& fixture)
{
    const std::vector<double> extremes =
        sqlColumn(fixture, (std::string("SELECT min(s), max(s) FROM ") + regionSums).c_str());
    for (double power = 0.01;; power *= 10)
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double step = factor * power;
            const double first = std::floor(extremes[0] / step) * step;
            const double last = std::ceil(extremes[1] / step) * step;
            if (std::lround((last - first) / step) > rangeCount)
                continue;
            JudgeRanges ranges;
            for (double bound = first; bound < last - step / 2; bound += step)
                ranges.bounds.push_back(bound);
            ranges.bounds.push_back(last);
            return ranges;
        }
}

const std::vector<std::string> countries = {
    "United States", "Brazil",     "Australia", "Canada", "Russian Federation", "China", "India", "Argentina",
    "Algeria",       "Kazakhstan", "Mexico",    "Sudan",  "Mongolia",           "Peru",
};
const std::vector<std::string> states = {
    "Texas", "California", "Montana", "Nevada", "Colorado", "Wyoming", "Oregon", "Utah", "Kansas", "Nebraska",
};

/// The two maps that the tests draw, each with the layer file of its regions.
struct MapCase
{
    const std::vector<std::string>* regions;
    const wchar_t* layer;
    const wchar_t* geoset; // the geoset that the control finds the layer in
};
const MapCase bothMaps[] = {{&countries, L"World Countries.zml", L"World.gst"},
                            {&states, L"US States.zml", L"United States.gst"}};

class MapPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DSMapXControl::isMapControlInstalled())
            GTEST_SKIP() << "the map control is not registered";
    }
};

// A world map of sales by country, and one of states that binds itself to the states' layer, not the world's.
TEST_F(MapPicturesTest, EachRegionHasTheColourOfItsSqlTotalsRange)
{
    for (const MapCase& each : bothMaps) {
        SCOPED_TRACE(toUtf8(each.layer));
        MapReport fixture(*each.regions);
        DSDataSource* source = dataSourceOf(*fixture.report.document, false);
        ASSERT_NE(source, nullptr);
        const std::unique_ptr<PFFormattedMapObject> map = formattedMap(*fixture.map, *source);
        ASSERT_NE(map->getGrid(), nullptr);
        EXPECT_TRUE(map->isVisible());
        const std::map<std::wstring, COLORREF> seen = judgeColours(fixture, *map, each.layer, equalRangesOf(fixture));
        EXPECT_EQ(seen.size(), each.regions->size());
        EXPECT_TRUE(controlOf(*getMapDrawingLock()).mismatchNames().empty());
        EXPECT_EQ(controlOf(*getMapDrawingLock()).boundGeoset(), each.geoset);
    }
}

// Each range method of the style draws up the ranges of both maps as the judge does from SQL's totals: the regions'
// colours, and the legend's ranges and counts as text of the PDF.
TEST_F(MapPicturesTest, EachRangeMethodSplitsSqlsTotalsAsTheLegendSays)
{
    const struct
    {
        const char* name;
        StyleRangeMethod method;
        JudgeRanges (*judge)(const MapReport&);
    } methods[] = {
        {"equal count", StyleRangeMethod::equalCount, equalCountOf},
        {"natural breaks", StyleRangeMethod::naturalBreaks, naturalBreaksOf},
        {"standard deviation", StyleRangeMethod::deviation, deviationOf},
        {"round bounds", StyleRangeMethod::rounded, roundedOf},
    };
    for (const auto& method : methods)
        for (const MapCase& each : bothMaps) {
            SCOPED_TRACE(std::string(method.name) + " on " + toUtf8(each.layer));
            MapReport fixture(*each.regions, method.method);
            const JudgeRanges ranges = method.judge(fixture);
            const std::vector<Page> pages = exportPdfPages(*fixture.report.document);
            ASSERT_EQ(pages.size(), 1u);
            const std::string text = textOf(pages[0]);
            for (const std::string& entry : legendEntries(fixture.sums(), ranges))
                EXPECT_NE(text.find(entry), std::string::npos) << entry << " in: " << text;
            DSDataSource* source = dataSourceOf(*fixture.report.document, false);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(judgeColours(fixture, *formattedMap(*fixture.map, *source), each.layer, ranges).size(),
                      each.regions->size());
        }
}

/// A map (of the countries unless told) formatted once at its report's first record, and the instance that its pages
/// find there.
struct FirstInstance
{
    explicit FirstInstance(const std::vector<std::string>& regions = countries) : fixture(regions) {}

    MapReport fixture;
    DSDataSource* source = dataSourceOf(*fixture.report.document, false);
    std::unique_ptr<PFFormattedMapObject> first = source ? formattedMap(*fixture.map, *source) : nullptr;
    DSMapInstance* instance = source ? instanceAtFirstRecord(*fixture.report.document, *fixture.map, *source) : nullptr;

    void check() const
    {
        ASSERT_NE(source, nullptr);
        ASSERT_NE(first->getPictures(), nullptr);
        ASSERT_NE(instance, nullptr);
    }

    RDMapStyle& style() const { return *fixture.map->getMapDefinition()->getStyle(); }
    /// The drawer, holding the instance's map built in its style.
    MapDrawingLock& drawerWithMap() const
    {
        MapDrawingLock& drawer = *getMapDrawingLock();
        EXPECT_OK(drawer.setMapInstance(instance, false, &style()));
        return drawer;
    }
};

// A map is rendered once for its instance: a second page at the same group draws the instance's pictures, and only
// once the instance has let go of them is the map rendered again, in the instance's own style where it has one.
TEST_F(MapPicturesTest, AnInstanceIsRenderedOnceAndDrawnInItsOwnStyle)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    auto& [fixture, source, first, instance] = shown;
    const std::unique_ptr<PFFormattedMapObject> second = formattedMap(*fixture.map, *source);
    EXPECT_EQ(second->getPictures(), first->getPictures());
    EXPECT_EQ(controlOf(*getMapDrawingLock()).dataContext(), nullptr) << "the record window is not kept past the build";

    EXPECT_EQ(instance->getPictures().get(), first->getPictures());
    EXPECT_GT(instance->getMemorySize(), 0u);

    // Its own style colours the greatest sum's range blue.
    constexpr COLORREF ownHigh = RGB(0, 0, 255);
    auto own = std::make_unique<RDMapStyle>();
    own->copyFrom(*fixture.map->getMapDefinition()->getStyle());
    own->look().highColour = ownHigh;
    instance->setOwnStyle(std::move(own));
    instance->releaseDrawing();
    const std::unique_ptr<PFFormattedMapObject> third = formattedMap(*fixture.map, *source);
    ASSERT_NE(third->getPictures(), nullptr);
    EXPECT_NE(third->getPictures(), first->getPictures());
    const auto& greatest = fixture.greatestSum();
    const Layer layer = readLayer(L"World Countries.zml");
    const DrawnMap drawn = draw(*third, 1600);
    const auto [x, y] = pointInside(layer.regions.at(greatest.first));
    const auto [px, py] = placeOf(drawn, *third->getPictures(), layer, x, y);
    EXPECT_TRUE(closeTo(drawn.at(px, py), ownHigh)) << toUtf8(greatest.first) << ": " << hex(drawn.at(px, py));
    // The first page keeps the pictures that it drew.
    EXPECT_NE(first->getPictures()->map.get(), nullptr);
}

// A world map of data that leaves out the far south is drawn whole up to its northernmost coast: the view, as high as
// the map and kept inside its bounds, ends at Greenland's tip, so the first row of land in the picture holds a sliver
// of it, where a view cut short in the north shows a long flat edge.
TEST_F(MapPicturesTest, TheWorldMapKeepsItsFarNorth)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    const DrawnMap drawn = draw(*shown.first, 1600);
    const RECT part = mapPartOf(RECT{0, 0, drawn.width, drawn.height}, *shown.first->getPictures());
    const auto landIn = [&](int y) {
        int land = 0;
        for (int x = part.left; x < part.right; ++x)
            land += drawn.at(x, y) != RGB(0xFF, 0xFF, 0xFF);
        return land;
    };
    int top = part.top;
    while (top < part.bottom && landIn(top) == 0)
        ++top;
    ASSERT_LT(top, part.bottom);
    // Greenland's coast within a pixel of its tip takes a few hundredths of the width; a view cut half a degree short
    // of it shows over a tenth.
    EXPECT_LT(landIn(top), (part.right - part.left) / 15) << "row " << top;
}

// An instance drawn again keeps the view that it was left in: its centre and zoom, the coordinate system of its
// geography, and the legend's share of the width. Zoomed in twice on its greatest region, that region is drawn in the
// middle of the map's part, as much wider as the zoom and the part's own width give.
TEST_F(MapPicturesTest, AnInstanceIsDrawnInItsOwnViewAndLegendShare)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    auto& [fixture, source, whole, instance] = shown;

    const auto& greatest = fixture.greatestSum();
    const JudgeRanges ranges = equalRangesOf(fixture);
    const COLORREF colour = ranges.colour(ranges.of(greatest.second));
    // The columns that the region's colour spans in the map's part of the drawing, and that part's width.
    struct Span
    {
        int left = std::numeric_limits<int>::max(), right = -1, part = 0;
    };
    const auto spanned = [&](const PFFormattedMapObject& map) {
        const DrawnMap drawn = draw(map, 1600);
        Span span;
        span.part = drawn.width - static_cast<int>(std::floor(drawn.width * map.getPictures()->legendShare));
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < span.part; ++x)
                if (closeTo(drawn.at(x, y), colour)) {
                    span.left = std::min(span.left, x);
                    span.right = std::max(span.right, x);
                }
        return span;
    };
    const Span wholeSpan = spanned(*whole);
    ASSERT_GT(wholeSpan.right, wholeSpan.left);

    const Layer layer = readLayer(L"World Countries.zml");
    const auto [centreX, centreY] = pointInside(layer.regions.at(greatest.first));
    constexpr double legendShare = 0.4;
    instance->setView(legendShare, POINT{0, 0}, 1.0, 1.0);
    // The geography that the first drawing stored, seen elsewhere.
    DSGeoset& geoset = instance->geoset();
    ASSERT_EQ(geoset.layers().size(), 1u);
    geoset.centreX = static_cast<std::int32_t>(std::lround(centreX));
    geoset.centreY = static_cast<std::int32_t>(std::lround(centreY));
    geoset.zoom = (layer.east - layer.west) / 2;
    geoset.view.csUnits = 7;
    geoset.view.affineUnits = 7;
    geoset.view.affine = {1, 0, 0, 0, 1, 0};
    instance->releaseDrawing();

    const std::unique_ptr<PFFormattedMapObject> viewed = formattedMap(*fixture.map, *source);
    ASSERT_NE(viewed->getPictures(), nullptr);
    EXPECT_EQ(viewed->getPictures()->legendShare, legendShare);
    // The region is in the middle of the map's part, and as much wider as the zoom and the narrower part give.
    const Span viewedSpan = spanned(*viewed);
    ASSERT_GT(viewedSpan.right, viewedSpan.left);
    EXPECT_EQ(viewedSpan.part, 960);
    EXPECT_NEAR((viewedSpan.left + viewedSpan.right) / 2.0, viewedSpan.part / 2.0, viewedSpan.part * 0.05);
    const double widening = (static_cast<double>(viewedSpan.part) / geoset.zoom) /
                            (static_cast<double>(wholeSpan.part) / (layer.east - layer.west));
    EXPECT_NEAR(static_cast<double>(viewedSpan.right - viewedSpan.left) / (wholeSpan.right - wholeSpan.left), widening,
                widening * 0.1)
        << toUtf8(greatest.first);
}

// A map first drawn takes its geography from the control: the layer that its regions were bound to, with its file and
// bounds, as the layer's theme layer, and a view as wide as the layer centred on the data's regions; the layer file's
// own outlines judge them.
TEST_F(MapPicturesTest, AMapFirstDrawnKeepsTheGeographyItWasDrawnIn)
{
    for (const MapCase& each : bothMaps) {
        SCOPED_TRACE(toUtf8(each.layer));
        const FirstInstance shown(*each.regions);
        ASSERT_NO_FATAL_FAILURE(shown.check());
        const DSGeoset& geoset = shown.instance->geoset();
        ASSERT_EQ(geoset.layers().size(), 1u);
        EXPECT_EQ(geoset.mainLayer, 0);
        const DSMapLayer& layer = *geoset.layers()[0];
        EXPECT_EQ(layer.layerName, controlOf(*getMapDrawingLock()).boundLayerName());
        EXPECT_TRUE(layer.fileSpec.ends_with(each.layer)) << toUtf8(layer.fileSpec);
        // The instance knows its data set and the layers that the control offered its data, the bound one among them.
        EXPECT_EQ(shown.instance->getDatasetName(), L"Zentyr Reports Dataset");
        const std::vector<std::wstring>& offered = shown.instance->getCandidateLayers();
        EXPECT_NE(std::find(offered.begin(), offered.end(), layer.layerName), offered.end());
        // The layer is stored by its file's name in the control's folder.
        EXPECT_EQ(layer.fileSpec, each.layer);
        const Layer outlines = readLayer(each.layer);
        // The view's origin is the centre of the whole layer, from which the view moved to centre on the data.
        EXPECT_EQ(shown.instance->getViewOrigin().x,
                  static_cast<LONG>(std::trunc((outlines.west + outlines.east) / 2)));
        EXPECT_EQ(shown.instance->getViewOrigin().y,
                  static_cast<LONG>(std::trunc((outlines.south + outlines.north) / 2)));
        const std::set<std::int32_t> edges{layer.boundsX1, layer.boundsY1, layer.boundsX2, layer.boundsY2};
        const std::set<std::int32_t> judged{
            static_cast<std::int32_t>(outlines.west), static_cast<std::int32_t>(outlines.south),
            static_cast<std::int32_t>(outlines.east), static_cast<std::int32_t>(outlines.north)};
        EXPECT_EQ(edges, judged);
        // The view, as wide and high as the layer, narrows to the regions that the data names with a twentieth of
        // their extent to spare on each side where they take less, keeping its shape, and is centred on them, but
        // kept inside the map's bounds (taken with the origin).
        double west = 1e9, south = 1e9, east = -1e9, north = -1e9;
        for (const std::string& region : *each.regions)
            for (const Outline& part : outlines.regions.at(fromUtf8(region)))
                for (const auto& [x, y] : part.points) {
                    west = std::min<double>(west, x);
                    east = std::max<double>(east, x);
                    south = std::min<double>(south, y);
                    north = std::max<double>(north, y);
                }
        const auto kept = [](double centre, double half, double low, double high) {
            low = std::min(0.0, low);
            high = std::max(0.0, high);
            return centre + half > high ? high - half : centre - half < low ? low + half : centre;
        };
        const double layerWidth = outlines.east - outlines.west, layerHeight = outlines.north - outlines.south;
        const double zoom =
            std::min(layerWidth, std::max(east - west, (north - south) * layerWidth / layerHeight) * 1.1);
        // The view's shape is the control's, within a thousandth of the layer's.
        EXPECT_NEAR(geoset.zoom, zoom, zoom * 1e-3);
        const double width = zoom, height = layerHeight * zoom / layerWidth;
        EXPECT_EQ(geoset.centreX,
                  static_cast<std::int32_t>(kept((west + east) / 2, width / 2, outlines.west, outlines.east)));
        EXPECT_EQ(geoset.centreY,
                  static_cast<std::int32_t>(kept((south + north) / 2, height / 2, outlines.south, outlines.north)));
        // Each region of the data lies inside the view.
        for (const std::string& region : *each.regions) {
            const auto [x, y] = pointInside(outlines.regions.at(fromUtf8(region)));
            EXPECT_LE(std::abs(x - geoset.centreX), width / 2 + 1) << region;
            EXPECT_LE(std::abs(y - geoset.centreY), height / 2 + 1) << region;
        }
        // Built again on the stored layer, which the data is bound to without a choice, the map keeps the layers
        // that the control offered when it chose.
        const std::vector<std::wstring> offeredFirst = offered;
        shown.instance->releaseDrawing();
        ASSERT_NE(formattedMap(*shown.fixture.map, *shown.source)->getPictures(), nullptr);
        EXPECT_EQ(shown.instance->getCandidateLayers(), offeredFirst);
    }
}

// A map drawn again is drawn in the layers that its geography stored, not in the layer that would name the most of its
// regions: world data over a stored layer of states names none of its countries.
TEST_F(MapPicturesTest, AMapDrawnAgainBindsItsDataToTheStoredLayers)
{
    const FirstInstance statesShown(states);
    ASSERT_NO_FATAL_FAILURE(statesShown.check());
    ASSERT_EQ(statesShown.instance->geoset().layers().size(), 1u);
    const DSMapLayer statesLayer = *statesShown.instance->geoset().layers()[0];

    const FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    EXPECT_NE(controlOf(*getMapDrawingLock()).boundLayerName(), statesLayer.layerName);
    EXPECT_TRUE(shown.instance->getMismatchNames().empty());
    DSGeoset& geoset = shown.instance->geoset();
    geoset.removeAllLayers();
    ASSERT_TRUE(geoset.addOrReplaceLayer(std::make_unique<DSMapLayer>(statesLayer)));
    geoset.mainLayer = 0;
    shown.instance->releaseDrawing();
    const std::unique_ptr<PFFormattedMapObject> again = formattedMap(*shown.fixture.map, *shown.source);
    ASSERT_NE(again->getPictures(), nullptr);
    EXPECT_EQ(controlOf(*getMapDrawingLock()).boundLayerName(), statesLayer.layerName);
    EXPECT_EQ(controlOf(*getMapDrawingLock()).boundGeoset(), L"");
    std::set<std::wstring> unmatched(shown.instance->getMismatchNames().begin(),
                                     shown.instance->getMismatchNames().end());
    EXPECT_EQ(unmatched.size(), shown.fixture.sums().size());
}

// A reload after the instance's layers changed draws its map on the new ones: a world map reloaded on the states'
// layer names none of its countries and is drawn again. An instance without values cannot be built, and waits.
TEST_F(MapPicturesTest, AReloadDrawsTheLayersThatTheInstanceNowStores)
{
    const FirstInstance statesShown(states);
    ASSERT_NO_FATAL_FAILURE(statesShown.check());
    const DSMapLayer statesLayer = *statesShown.instance->geoset().layers()[0];

    const FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    MapDrawingLock& drawer = *getMapDrawingLock();
    RDMapStyle& style = *shown.fixture.map->getMapDefinition()->getStyle();
    const RefPtr<DSGridValueBase> grid = shown.instance->getValueGrid();
    shown.instance->setValueGrid(nullptr);
    ASSERT_OK(drawer.reloadLayers(*shown.instance, style));
    EXPECT_TRUE(controlOf(drawer).reloadPending());
    EXPECT_NE(controlOf(drawer).boundLayerName(), statesLayer.layerName);
    shown.instance->setValueGrid(grid);
    const std::unique_ptr<PFFormattedMapObject> redrawn = formattedMap(*shown.fixture.map, *shown.source);
    ASSERT_NE(redrawn->getPictures(), nullptr);
    ASSERT_EQ(shown.instance->getPictures().get(), redrawn->getPictures());

    DSGeoset& geoset = shown.instance->geoset();
    geoset.removeAllLayers();
    ASSERT_TRUE(geoset.addOrReplaceLayer(std::make_unique<DSMapLayer>(statesLayer)));
    geoset.mainLayer = 0;
    ASSERT_OK(drawer.reloadLayers(*shown.instance, style));
    EXPECT_FALSE(controlOf(drawer).reloadPending());
    EXPECT_EQ(drawer.host().currentInstance(), shown.instance);
    EXPECT_EQ(controlOf(drawer).boundLayerName(), statesLayer.layerName);
    EXPECT_EQ(shown.instance->getMismatchNames().size(), shown.fixture.sums().size());
    const std::unique_ptr<PFFormattedMapObject> again = formattedMap(*shown.fixture.map, *shown.source);
    ASSERT_NE(again->getPictures(), nullptr);
    EXPECT_NE(again->getPictures(), redrawn->getPictures()) << "drawn anew, not from the pictures kept";
}

// The designer sets a map up with the main layer of its geography alone and no data, on which no point finds a
// region; a map built already keeps its own. A map asked for whole afterwards is built on its values again.
TEST_F(MapPicturesTest, ADesignLoadHoldsTheMainLayerWithoutDataUntilTheMapIsBuilt)
{
    const FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    MapDrawingLock& drawer = *getMapDrawingLock();
    DSMapXControl& host = controlOf(drawer);
    RDMapStyle& style = *shown.fixture.map->getMapDefinition()->getStyle();
    ASSERT_OK(drawer.setMapInstance(shown.instance, true));
    EXPECT_FALSE(host.designLoaded()) << "the map built last keeps its layers";
    EXPECT_EQ(host.currentInstance(), shown.instance);

    DSMapInstance other;
    ASSERT_EQ(shown.instance->geoset().layers().size(), 1u);
    ASSERT_TRUE(other.geoset().addOrReplaceLayer(std::make_unique<DSMapLayer>(*shown.instance->geoset().layers()[0])));
    ASSERT_OK(drawer.setMapInstance(&other, true));
    EXPECT_TRUE(host.designLoaded());
    EXPECT_EQ(host.boundLayerName(), shown.instance->geoset().layers()[0]->layerName);
    EXPECT_EQ(host.currentInstance(), nullptr) << "no map is built";
    std::wstring text;
    const RECT rect{0, 0, 600, 400};
    EXPECT_FALSE(host.describeAt({300, 200}, rect, *shown.instance->getPictures(), text));
    EXPECT_EQ(drawer.setMapInstance(&other, false, &style), Status::notSupported) << "it has no values";

    DSMapInstance fresh;
    ASSERT_OK(drawer.setMapInstance(&fresh, true));
    EXPECT_FALSE(host.designLoaded()) << "its geography was never taken from the control";

    ASSERT_OK(drawer.setMapInstance(shown.instance, false, &style));
    EXPECT_TRUE(host.needsBuild());
    EXPECT_FALSE(host.designLoaded());
    EXPECT_EQ(host.currentInstance(), shown.instance);
    EXPECT_TRUE(shown.instance->getMismatchNames().empty());

    // Asked for again while the instance holds its pictures, the map built last stays as it is; once the instance
    // has let go of them, or they are stale, it is built anew.
    IDispatch* const built = host.dataSet();
    ASSERT_NE(built, nullptr);
    ASSERT_OK(drawer.setMapInstance(shown.instance, false, &style));
    EXPECT_FALSE(host.needsBuild());
    EXPECT_EQ(host.dataSet(), built);
    shown.instance->getPictures()->stale = true;
    ASSERT_OK(drawer.setMapInstance(shown.instance, false, &style));
    EXPECT_TRUE(host.needsBuild());
    shown.instance->releaseDrawing();
    ASSERT_OK(drawer.setMapInstance(shown.instance, false, &style));
    EXPECT_TRUE(host.needsBuild());
    EXPECT_EQ(host.currentInstance(), shown.instance);
    ASSERT_OK(drawer.setMapInstance(nullptr, false));
    EXPECT_EQ(host.currentInstance(), nullptr);
}

/// The countries, of which the data writes one in a form that the map does not know.
std::vector<std::string> countriesWritingOneUnknown()
{
    std::vector<std::string> written = countries;
    std::ranges::replace(written, std::string("Russian Federation"), std::string("Russland"));
    return written;
}

// The names that the data gives are replaced as the instance says before the control sees them: a region written
// otherwise is coloured by its SQL total all the same, and one that the instance replaces by itself is left off the
// map. The names that matched no region are the instance's to show.
TEST_F(MapPicturesTest, TheInstancesReplacementsNameTheRegionsThatTheDataWritesOtherwise)
{
    MapReport fixture(countriesWritingOneUnknown());
    DSDataSource* source = dataSourceOf(*fixture.report.document, false);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(formattedMap(*fixture.map, *source)->getPictures(), nullptr);
    DSMapInstance* instance = instanceAtFirstRecord(*fixture.report.document, *fixture.map, *source);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getMismatchNames(), std::vector<std::wstring>{L"Russland"});
    // Every name that the data set lacks is among the mismatches: the counts agree.
    EXPECT_FALSE(instance->hasMismatch());

    instance->setNameReplacements({L"Russland"}, {L"Russian Federation"});
    instance->releaseDrawing();
    const JudgeRanges ranges = equalRangesOf(fixture);
    fixture.m_sums[L"Russian Federation"] = fixture.m_sums.at(L"Russland");
    fixture.m_sums.erase(L"Russland");
    EXPECT_EQ(judgeColours(fixture, *formattedMap(*fixture.map, *source), L"World Countries.zml", ranges).size(),
              countries.size());
    EXPECT_TRUE(instance->getMismatchNames().empty());

    instance->setNameReplacements({L"China", L"Russland"}, {L"China", L"Russian Federation"});
    instance->releaseDrawing();
    ASSERT_NE(formattedMap(*fixture.map, *source)->getPictures(), nullptr);
    EXPECT_EQ(instance->getMismatchNames(), std::vector<std::wstring>{L"China"});

    // Lists of a damaged file that differ in length pair as far as both go.
    instance->setNameReplacements({L"Russland", L"China"}, {L"Russian Federation"});
    instance->releaseDrawing();
    ASSERT_NE(formattedMap(*fixture.map, *source)->getPictures(), nullptr);
    EXPECT_TRUE(instance->getMismatchNames().empty());
}

// A point of a drawn map is described by the region under it, as a tool tip shows it: the region's name and its SQL
// total. The point of each region is computed from the region's outline in the layer file; a point off every region
// or on the legend describes nothing.
TEST_F(MapPicturesTest, APointOfTheDrawnMapNamesItsRegionAndItsTotal)
{
    for (const MapCase& each : bothMaps) {
        SCOPED_TRACE(toUtf8(each.layer));
        const FirstInstance shown(*each.regions);
        ASSERT_NO_FATAL_FAILURE(shown.check());
        const std::unique_ptr<PFFormattedMapObject>& map = shown.first;
        const DrawnMap drawn = draw(*map, 1600);
        const RECT frame{0, 0, drawn.width, drawn.height};
        const Layer layer = readLayer(each.layer);
        const DSMapXControl& host = controlOf(*getMapDrawingLock());
        // The control's window, in which it converts the points, has the map's proportions.
        EXPECT_EQ(host.windowSize().cy, 600);
        EXPECT_NEAR(host.windowSize().cx, (layer.east - layer.west) / (layer.north - layer.south) * 600, 1);
        std::wstring text;
        for (const auto& [region, sum] : shown.fixture.sums()) {
            const auto [x, y] = pointInside(layer.regions.at(region));
            const auto [px, py] = placeOf(drawn, *map->getPictures(), layer, x, y);
            EXPECT_TRUE(host.describeAt({px, py}, frame, *map->getPictures(), text)) << toUtf8(region);
            // The sums are whole numbers.
            EXPECT_EQ(text, region + L" : " + std::to_wstring(std::llround(sum)));
        }
        EXPECT_FALSE(host.describeAt({drawn.width - 5, drawn.height - 5}, frame, *map->getPictures(), text));
        EXPECT_EQ(text, L"");
        EXPECT_FALSE(host.drillAt({drawn.width - 5, drawn.height - 5}, frame, *map->getPictures(), text));
        // Off the coast of West Africa, in the ocean.
        if (each.regions == &countries) {
            const auto [px, py] = placeOf(drawn, *map->getPictures(), layer, -25, 0);
            EXPECT_FALSE(host.describeAt({px, py}, frame, *map->getPictures(), text));
            EXPECT_FALSE(host.drillAt({px, py}, frame, *map->getPictures(), text));
        }
    }
}

/// The pixels of one part of an instance's pictures drawn into a white bitmap, by a drawing call given the context.
std::vector<std::uint32_t> drawnPart(int width, int height, const std::function<void(HDC)>& drawing)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    const DcHandle dc(CreateCompatibleDC(nullptr));
    const BitmapHandle bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const DcSelection selected(dc.get(), bitmap.get());
    PatBlt(dc.get(), 0, 0, width, height, WHITENESS);
    drawing(dc.get());
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    return {first, first + static_cast<std::size_t>(width) * height};
}

// Other modules reach the drawer through its interface, with instances passed by theirs: it builds, describes,
// draws and renders as it does when asked directly.
TEST_F(MapPicturesTest, TheDrawerAnswersThroughItsInterfaceAsItDoesDirectly)
{
    const FirstInstance world;
    ASSERT_NO_FATAL_FAILURE(world.check());
    const FirstInstance nation(states);
    ASSERT_NO_FATAL_FAILURE(nation.check());
    MapDrawingLock& drawer = *getMapDrawingLock();
    IMapDrawing& drawing = *drawer.getInterface();
    void* out = nullptr;
    EXPECT_EQ(drawing.QueryInterface(IID_IMapDrawing, &out), S_OK);
    EXPECT_EQ(out, &drawing);
    EXPECT_EQ(drawing.QueryInterface(IID_IDSMapInstance, &out), E_NOINTERFACE);
    EXPECT_EQ(drawing.QueryInterface(IID_IMapDrawing, nullptr), E_INVALIDARG);
    EXPECT_EQ(drawing.Release(), 0u);
    long flag = 0;
    EXPECT_EQ(drawing.GetFlag(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(drawing.SetFlag(7), S_OK);
    EXPECT_EQ(drawing.GetFlag(&flag), S_OK);
    EXPECT_EQ(flag, 7);

    // Instances by their interfaces; a pointer that is no instance's is refused.
    IDSMapInstance* const worldSide = world.instance->getInterface();
    auto* const stranger = reinterpret_cast<IDSMapInstance*>(&drawing);
    RECT placement{1, 2, 3, 4};
    EXPECT_EQ(drawing.GetPlacement(nullptr, 0, 0, 10, 10, nullptr, &placement), E_POINTER);
    EXPECT_EQ(drawing.GetPlacement(nullptr, 0, 0, 10, 10, stranger, &placement), E_INVALIDARG);
    EXPECT_EQ(drawing.GetPlacement(nullptr, 0, 0, 10, 10, worldSide, &placement), S_OK);
    EXPECT_TRUE(IsRectEmpty(&placement));
    EXPECT_EQ(drawing.SetMapInstance(stranger), E_INVALIDARG);
    EXPECT_EQ(controlOf(*getMapDrawingLock()).currentInstance(), nation.instance);
    EXPECT_EQ(drawing.SetMapInstance(worldSide), S_OK);
    EXPECT_EQ(controlOf(*getMapDrawingLock()).currentInstance(), world.instance);
    IDSMapInstance* data = nullptr;
    EXPECT_EQ(drawing.GetInstanceData(&data), S_OK);
    EXPECT_EQ(data, worldSide);
    data->Release();

    // The region under a point of the drawn map, with its SQL total.
    const PFFormattedMapObject& map = *world.first;
    const MapPictures& pictures = *world.instance->getPictures();
    const DrawnMap frame{.width = 1600, .height = MulDiv(1600, map.getHeight(), map.getWidth())};
    const Layer layer = readLayer(L"World Countries.zml");
    const auto& [greatest, sum] = world.fixture.greatestSum();
    const auto [x, y] = pointInside(layer.regions.at(greatest));
    const auto [px, py] = placeOf(frame, pictures, layer, x, y, world.instance);
    BSTR text = nullptr;
    BOOL found = FALSE;
    EXPECT_EQ(drawing.Describe(px, py, 0, 0, frame.width, frame.height, &text, &found), S_OK);
    EXPECT_TRUE(found);
    EXPECT_EQ(bstrView(text), greatest + L" : " + std::to_wstring(std::llround(sum)));
    SysFreeString(text);
    EXPECT_EQ(drawing.Describe(frame.width - 5, frame.height - 5, 0, 0, frame.width, frame.height, &text, &found),
              S_OK);
    EXPECT_FALSE(found);
    SysFreeString(text);

    // The map and the legend each as the drawer draws them directly.
    const RECT rect{0, 0, 800, 400};
    const std::vector<std::uint32_t> direct = drawnPart(800, 400, [&](HDC dc) { drawer.drawMap(dc, rect, pictures); });
    EXPECT_NE(std::count(direct.begin(), direct.end(), 0xFFFFFFu), static_cast<std::ptrdiff_t>(direct.size()));
    EXPECT_EQ(drawnPart(800, 400, [&](HDC dc) { EXPECT_EQ(drawing.DrawMap(dc, 0, 0, 800, 400, worldSide), S_OK); }),
              direct);
    EXPECT_EQ(drawnPart(800, 400, [&](HDC dc) { EXPECT_EQ(drawing.DrawLegend(dc, 0, 0, 800, 400, worldSide), S_OK); }),
              drawnPart(800, 400, [&](HDC dc) { drawer.drawLegend(dc, rect, pictures); }));
    // Without an instance, the map built last; a pointer that is no instance's is refused.
    EXPECT_EQ(drawnPart(800, 400, [&](HDC dc) { EXPECT_EQ(drawing.DrawMap(dc, 0, 0, 800, 400, nullptr), S_OK); }),
              direct);
    EXPECT_EQ(
        drawnPart(800, 400, [&](HDC dc) { EXPECT_EQ(drawing.DrawMap(dc, 0, 0, 800, 400, stranger), E_INVALIDARG); }),
        drawnPart(800, 400, [](HDC) {}));

    // A size in pixels of a context is rendered at its twips.
    const DcHandle screen(CreateCompatibleDC(nullptr));
    const int across = GetDeviceCaps(screen.get(), LOGPIXELSX), down = GetDeviceCaps(screen.get(), LOGPIXELSY);
    EXPECT_EQ(drawing.RenderAtSize(screen.get(), 3 * across, 2 * down), S_OK);
    EXPECT_EQ(world.instance->getPictures()->renderedSize.cx, std::max(3L * 1440, pictures.renderedSize.cx));
    EXPECT_EQ(drawing.RenderAtSize(screen.get(), 20 * across, 10 * down), S_OK);
    EXPECT_EQ(world.instance->getPictures()->renderedSize.cx, 20L * 1440);
    EXPECT_EQ(world.instance->getPictures()->renderedSize.cy, 10L * 1440);
}

// A drill-down looks up the region under a point by its name alone, whatever value the region shows.
TEST_F(MapPicturesTest, APointOfTheDrawnMapDrillsIntoItsRegionByName)
{
    const FirstInstance shown(states);
    ASSERT_NO_FATAL_FAILURE(shown.check());
    const PFFormattedMapObject& map = *shown.first;
    const DrawnMap drawn{.width = 1600, .height = MulDiv(1600, map.getHeight(), map.getWidth())};
    const RECT frame{0, 0, drawn.width, drawn.height};
    const Layer layer = readLayer(L"US States.zml");
    std::wstring text;
    for (const auto& [region, sum] : shown.fixture.sums()) {
        const auto [x, y] = pointInside(layer.regions.at(region));
        const auto [px, py] = placeOf(drawn, *map.getPictures(), layer, x, y);
        EXPECT_TRUE(getMapDrawingLock()->drillAt({px, py}, frame, *map.getPictures(), text)) << toUtf8(region);
        EXPECT_EQ(text, region);
    }
}

// A drill-down looks up the group that the data names the region by: one that the instance shows under another name
// is looked up by the data's name for it.
TEST_F(MapPicturesTest, ADrillDownOnARegionNamesTheGroupAsTheDataWritesIt)
{
    FirstInstance shown(countriesWritingOneUnknown());
    ASSERT_NO_FATAL_FAILURE(shown.check());
    auto& [fixture, source, first, instance] = shown;
    instance->setNameReplacements({L"Russland"}, {L"Russian Federation"});
    instance->releaseDrawing();
    const std::unique_ptr<PFFormattedMapObject> map = formattedMap(*fixture.map, *source);
    ASSERT_NE(map->getPictures(), nullptr);
    const DrawnMap frame{.width = map->getWidth(), .height = map->getHeight()};
    const Layer layer = readLayer(L"World Countries.zml");
    const auto drilled = [&](const std::wstring& region) {
        const auto [x, y] = pointInside(layer.regions.at(region));
        const auto [px, py] = placeOf(frame, *map->getPictures(), layer, x, y);
        return map->drillNameAt(TwipsPoint{map->getX() + px, map->getY() + py}, TwipsPoint{});
    };
    EXPECT_EQ(drilled(L"Russian Federation"), L"Russland");
    EXPECT_EQ(drilled(L"China"), L"China");
    const auto [px, py] = placeOf(frame, *map->getPictures(), layer, -25, 0);
    EXPECT_EQ(map->drillNameAt(TwipsPoint{px, py}, TwipsPoint{}), std::nullopt);
}

// Data that gives the states by their postal codes is bound to the states, though some of the codes are countries'
// too: each state takes the colour of its SQL total's range, no key is left unmatched, and a point of a state drills
// into the group by the code that the data writes, which its tool tip shows.
TEST_F(MapPicturesTest, DataOfPostalCodesColoursAndDrillsIntoTheStatesThatItNames)
{
    const std::vector<std::pair<std::string, std::wstring>> codes = {
        {"TX", L"Texas"},   {"CA", L"California"}, {"MT", L"Montana"}, {"NV", L"Nevada"}, {"CO", L"Colorado"},
        {"WY", L"Wyoming"}, {"OR", L"Oregon"},     {"UT", L"Utah"},    {"KS", L"Kansas"}, {"NE", L"Nebraska"},
    };
    std::vector<std::string> written;
    for (const auto& [code, name] : codes)
        written.push_back(code);
    FirstInstance shown(written);
    ASSERT_NO_FATAL_FAILURE(shown.check());
    auto& [fixture, source, first, instance] = shown;
    EXPECT_TRUE(instance->getMismatchNames().empty());
    EXPECT_EQ(controlOf(*getMapDrawingLock()).boundGeoset(), L"United States.gst");

    const JudgeRanges ranges = equalRangesOf(fixture);
    const std::map<std::wstring, double> byCode = fixture.sums();
    for (const auto& [code, name] : codes) {
        fixture.m_sums[name] = fixture.m_sums.at(fromUtf8(code));
        fixture.m_sums.erase(fromUtf8(code));
    }
    EXPECT_EQ(judgeColours(fixture, *first, L"US States.zml", ranges).size(), codes.size());

    const DrawnMap frame{.width = first->getWidth(), .height = first->getHeight()};
    const Layer layer = readLayer(L"US States.zml");
    for (const auto& [code, name] : codes) {
        SCOPED_TRACE(code);
        const auto [x, y] = pointInside(layer.regions.at(name));
        const auto [px, py] = placeOf(frame, *first->getPictures(), layer, x, y);
        const TwipsPoint point{first->getX() + px, first->getY() + py};
        EXPECT_EQ(first->drillNameAt(point, TwipsPoint{}), fromUtf8(code));
        std::wstring tip;
        bool changed = false;
        ASSERT_TRUE(first->toolTipAt(point, TwipsPoint{}, tip, changed));
        EXPECT_EQ(tip.substr(0, tip.find(L" : ")), fromUtf8(code)) << toUtf8(tip);
        EXPECT_NE(byCode.find(fromUtf8(code)), byCode.end());
    }
}

/// The number of SQL's rows of each region.
std::map<std::wstring, int> rowCountsOf(const MapReport& fixture)
{
    std::map<std::wstring, int> found;
    sqlite3_exec(
        fixture.data.handle(), "SELECT region, count(*) FROM sales GROUP BY region;",
        [](void* out, int, char** values, char**) {
            (*static_cast<std::map<std::wstring, int>*>(out))[fromUtf8(values[0])] = std::stoi(values[1]);
            return 0;
        },
        &found, nullptr);
    return found;
}

// On a page, a point of a region drills into the group of that region: the view opened holds the region's records,
// as many as SQL counts, and the page's own drill-down request names the group and its first record. A point on the
// ocean opens nothing, and a map that links elsewhere, or charts no groups of the report, does not drill at all.
class MapPicturesOfGroups : public MapPicturesTest, public testing::WithParamInterface<bool>
{};

INSTANTIATE_TEST_SUITE_P(Groups, MapPicturesOfGroups, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TwoLevelsDown" : "NextLevel"; });

TEST_P(MapPicturesOfGroups, APointOfARegionOnThePageDrillsIntoItsGroup)
{
    MapReport fixture(countries, StyleRangeMethod::equalRanges, MapThemeKind::ranged, GetParam());
    DSDataSource* source = dataSourceOf(*fixture.report.document, false);
    ASSERT_NE(source, nullptr);
    source->addRef();
    {
        DSPageGeneratorSink sink(nullptr, source, *fixture.report.document);
        std::uint32_t number = 1;
        RefPtr<PFFormattedPage> page;
        ASSERT_EQ(sink.getPage(number, nullptr, page), Status::ok);
        ASSERT_NE(page, nullptr);
        PFFormattedMapObject* map = lastObjectOn<PFFormattedMapObject>(*page);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->getPictures(), nullptr);
        EXPECT_TRUE(map->canDrillDown());
        const TwipsPoint origin = map->getSectionOrigin();
        const DrawnMap frame{.width = map->getWidth(), .height = map->getHeight()};
        const Layer layer = readLayer(L"World Countries.zml");
        const auto pointOf = [&](double x, double y) {
            const auto [px, py] = placeOf(frame, *map->getPictures(), layer, x, y);
            return TwipsPoint{origin.x + map->getX() + px, origin.y + map->getY() + py};
        };
        const std::map<std::wstring, int> counts = rowCountsOf(fixture);
        for (const auto& [region, count] : counts) {
            SCOPED_TRACE(toUtf8(region));
            const auto [x, y] = pointInside(layer.regions.at(region));
            const TwipsPoint point = pointOf(x, y);
            DrillDownResult drilled;
            ASSERT_EQ(sink.drillDownAt(1, nullptr, point, drilled), Status::ok);
            EXPECT_EQ(drilled.page, 1u);
            GroupAccessorPtr group;
            ASSERT_EQ(source->getGroupNode(GroupPath(drilled.groupPath), group), Status::ok);
            ASSERT_NE(group, nullptr);
            std::wstring value;
            ValueBytes bytes;
            ASSERT_EQ(group->getGroupValue(value, bytes), Status::ok);
            EXPECT_EQ(value, region);
            EXPECT_EQ(group->getRecordCount(), static_cast<std::uint32_t>(count));

            PFDrillDownRequest request;
            ASSERT_EQ(page->drillDownAt(point, request), Status::ok);
            EXPECT_EQ(request.name, region);
            EXPECT_EQ(request.groupRecord, group->getFirstRecordNumber());
            EXPECT_EQ(request.x, PFDrillDownRequest::noCoordinate);
        }
        // Off the coast of West Africa.
        const TwipsPoint ocean = pointOf(-25, 0);
        DrillDownResult drilled;
        EXPECT_NE(sink.drillDownAt(1, nullptr, ocean, drilled), Status::ok);
        PFDrillDownRequest request;
        EXPECT_EQ(page->drillDownAt(ocean, request), Status::userCancelled);

        ASSERT_EQ(fixture.map->setHyperlinkText(L"https://example.com/sales", false), Status::ok);
        EXPECT_FALSE(map->canDrillDown());
        ASSERT_EQ(fixture.map->setHyperlinkText(L"", false), Status::ok);
        EXPECT_TRUE(map->canDrillDown());
        fixture.map->getMapDefinition()->setValueGridDefinition(
            std::make_unique<RDDetailValueGridDefinition>(&fixture.report.definition()));
        EXPECT_FALSE(map->canDrillDown());
    }
    source->release();
}

TEST(MapDrillName, TheRegionIsLookedUpByItsNameOrTheDataNameOfItsMatch)
{
    using Names = std::vector<std::wstring>;
    const struct
    {
        const wchar_t* region;
        Names mapNames, dataNames;
        std::optional<std::wstring> looked;
    } cases[] = {
        // No replacement names the region.
        {L"France", {L"Deutschland"}, {L"Germany"}, L"France"},
        // A region that the data does not name: by its one match, by none of several.
        {L"Deutschland", {L"Deutschland"}, {L"Germany"}, L"Germany"},
        {L"Deutschland", {L"Deutschland", L"Deutschland"}, {L"Germany", L"BRD"}, std::nullopt},
        {L"Deutschland", {L"Deutschland"}, {L"Deutschland"}, L""},
        // A region that the data names too: by its name unless it replaces itself.
        {L"Spain", {L"Spain"}, {L"Espana"}, L"Spain"},
        {L"Spain", {L"Spain"}, {L"Spain"}, std::nullopt},
        {L"Spain", {L"Spain", L"Spain"}, {L"Espana", L"Spain"}, L"Espana"},
        {L"Spain", {L"Spain", L"Spain", L"Spain"}, {L"Espana", L"Spain", L"Espanya"}, L"Spain"},
        // Lists of a damaged file that differ in length pair as far as both go.
        {L"Deutschland", {L"Deutschland", L"Deutschland"}, {L"Germany"}, L"Germany"},
    };
    const Names dataRegions{L"France", L"Germany", L"Spain", L"Espana"};
    for (const auto& each : cases)
        EXPECT_EQ(PFFormattedMapObject::drillName(each.region, dataRegions, each.mapNames, each.dataNames), each.looked)
            << toUtf8(each.region) << " of " << each.mapNames.size();
}

// The viewer's tool tip over a map on a page names the region under the pointer and its SQL total. The map that the
// control built last may be another's: the tip is of this map's regions all the same. The tip is marked changed only
// when it differs from the one handed out before.
TEST_F(MapPicturesTest, TheToolTipOfAMapOnAPageNamesTheRegionUnderThePointer)
{
    const FirstInstance world;
    ASSERT_NO_FATAL_FAILURE(world.check());
    const FirstInstance nation(states);
    ASSERT_NO_FATAL_FAILURE(nation.check());
    PFFormattedMapObject& map = *world.first;
    ASSERT_NE(controlOf(*getMapDrawingLock()).currentInstance(), world.instance);
    // Points in twips of the page, the section lying below and right of the page's corner.
    const TwipsPoint origin{360, 1440};
    const DrawnMap frame{.width = map.getWidth(), .height = map.getHeight()};
    const Layer layer = readLayer(L"World Countries.zml");
    const auto pagePoint = [&](double x, double y) {
        const auto [px, py] = placeOf(frame, *map.getPictures(), layer, x, y, world.instance);
        return TwipsPoint{origin.x + map.getX() + px, origin.y + map.getY() + py};
    };
    std::wstring text;
    bool changed = false;
    const auto& [greatest, sum] = world.fixture.greatestSum();
    const auto [x, y] = pointInside(layer.regions.at(greatest));
    ASSERT_TRUE(map.toolTipAt(pagePoint(x, y), origin, text, changed));
    EXPECT_EQ(text, greatest + L" : " + std::to_wstring(std::llround(sum)));
    EXPECT_TRUE(changed);
    EXPECT_EQ(controlOf(*getMapDrawingLock()).currentInstance(), world.instance);
    IDispatch* const built = controlOf(*getMapDrawingLock()).dataSet();
    ASSERT_TRUE(map.toolTipAt(pagePoint(x, y), origin, text, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(controlOf(*getMapDrawingLock()).dataSet(), built) << "the map that the tip is on is not built again";

    // Off every region no tip is found, and the next region's tip is a change.
    EXPECT_FALSE(map.toolTipAt(pagePoint(-25, 0), origin, text, changed));
    EXPECT_EQ(text, L"");
    EXPECT_FALSE(changed);
    const auto& other = *std::ranges::find_if(world.fixture.sums(), [&](const auto& e) { return e.first != greatest; });
    const auto [ox, oy] = pointInside(layer.regions.at(other.first));
    ASSERT_TRUE(map.toolTipAt(pagePoint(ox, oy), origin, text, changed));
    EXPECT_EQ(text, other.first + L" : " + std::to_wstring(std::llround(other.second)));
    EXPECT_TRUE(changed);
}

/// A report over a table "sales" of the test's own, each section empty but the report header, of the height given.
struct SalesTableReport
{
    SalesTableReport(const std::string& sql, Twips headerHeight) : data(sql)
    {
        addSqliteTable(report.definition(), data, L"sales");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        header().setHeight(headerHeight);
    }

    RDSection& header() const { return report.section(AreaPairKind::report, true); }

    /// The rows of a query of a text and a number, by the text.
    std::map<std::wstring, double> sqlNumbers(const std::string& sql) const
    {
        std::map<std::wstring, double> found;
        sqlite3_exec(
            data.handle(), sql.c_str(),
            [](void* out, int, char** values, char**) {
                (*static_cast<std::map<std::wstring, double>*>(out))[fromUtf8(values[0])] = std::stod(values[1]);
                return 0;
            },
            &found, nullptr);
        return found;
    }

    SqliteFixture data;
    TestReport report;
};

/// A report grouped by country and then by state, each state in one of the countries (the table says which, not the
/// world), whose header holds a map of the states by the second group and below it one of the countries by the first.
struct TwoMapsReport : SalesTableReport
{
    TwoMapsReport() : SalesTableReport(salesTable(), 10400)
    {
        RDGroupAreaPair& byCountry = report.addGroup(report.column(L"sales.country"));
        RDGroupAreaPair& byState = report.addGroup(report.column(L"sales.state"));
        stateMap = placeMap(byState, L"sales.state", {0, 0, 10000, 5000});
        worldMap = placeMap(byCountry, L"sales.country", {0, 5200, 10000, 10200});
    }

    static std::string salesTable()
    {
        std::string sql = "CREATE TABLE sales(country TEXT, state TEXT, amount REAL); INSERT INTO sales VALUES ";
        for (std::size_t i = 0; i < states.size(); ++i)
            for (std::size_t row = 0; row <= i % 3; ++row)
                sql += (i + row == 0 ? "" : ", ") + std::string("('") + countries[i] + "', '" + states[i] + "', " +
                       std::to_string(100 + 41 * ((i * 7919) % 97) + 13 * row) + ")";
        return sql + ";";
    }

    RDMapObject* placeMap(RDGroupAreaPair& group, const wchar_t* regions, const TwipsRect& rect)
    {
        RDSummaryFieldDefinition& sum = report.addSum(report.column(L"sales.amount"), &group);
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_EQ(grid->addCondition(group.getGroupOptions()), Status::ok);
        grid->addSummaryField(&sum);
        return &placeHeaderMap(report, std::move(grid), report.column(regions), new RDMapStyle, rect);
    }

    /// SQL's sum of each value of a column.
    std::map<std::wstring, double> sumsBy(const std::string& column) const
    {
        return sqlNumbers("SELECT " + column + ", sum(amount) FROM sales GROUP BY " + column + ";");
    }

    RDMapObject* stateMap = nullptr;
    RDMapObject* worldMap = nullptr;
};

// On a page of two maps the control holds the map built last; a tool tip or a drill-down on the other builds that one
// again and finds the region under the pointer in the view that its picture shows, not in the whole of its layer.
// The states' map is narrowed to the states of the data, so that its whole layer would put each point elsewhere. Each
// region of both maps, in turn, names itself and its SQL total.
TEST_F(MapPicturesTest, OnAPageOfTwoMapsEachFindsTheRegionsOfItsOwnPicture)
{
    TwoMapsReport fixture;
    RDReportDocument& document = *fixture.report.document;
    DSDataSource* source = dataSourceOf(document, false);
    ASSERT_NE(source, nullptr);
    source->addRef();
    {
        DSPageGeneratorSink sink(nullptr, source, document);
        std::uint32_t number = 1;
        RefPtr<PFFormattedPage> page;
        ASSERT_EQ(sink.getPage(number, nullptr, page), Status::ok);
        ASSERT_NE(page, nullptr);
        std::vector<PFFormattedMapObject*> maps;
        for (const auto& section : page->sections())
            for (const auto& object : section->objects())
                if (auto* map = dynamic_cast<PFFormattedMapObject*>(object.get()))
                    maps.push_back(map);
        ASSERT_EQ(maps.size(), 2u);
        DSMapInstance* stateInstance = instanceAtFirstRecord(document, *fixture.stateMap, *source);
        DSMapInstance* worldInstance = instanceAtFirstRecord(document, *fixture.worldMap, *source);
        ASSERT_NE(stateInstance, nullptr);
        ASSERT_NE(worldInstance, nullptr);
        ASSERT_EQ(controlOf(*getMapDrawingLock()).currentInstance(), worldInstance) << "the world's map is built last";

        const Layer stateLayer = readLayer(L"US States.zml");
        const Layer worldLayer = readLayer(L"World Countries.zml");
        ASSERT_LT(stateInstance->geoset().zoom, (stateLayer.east - stateLayer.west) / 2);
        const struct
        {
            PFFormattedMapObject* map;
            DSMapInstance* instance;
            const Layer* layer;
            std::map<std::wstring, double> sums;
        } shown[] = {{maps[0], stateInstance, &stateLayer, fixture.sumsBy("state")},
                     {maps[1], worldInstance, &worldLayer, fixture.sumsBy("country")}};
        for (const std::size_t turn : {0, 1, 0}) {
            const auto& [map, instance, layer, sums] = shown[turn];
            ASSERT_NE(map->getPictures(), nullptr);
            const TwipsPoint origin = map->getSectionOrigin();
            const DrawnMap frame{.width = map->getWidth(), .height = map->getHeight()};
            for (const auto& [region, sum] : sums) {
                SCOPED_TRACE(toUtf8(region));
                const auto [x, y] = pointInside(layer->regions.at(region));
                const auto [px, py] = placeOf(frame, *map->getPictures(), *layer, x, y, instance);
                const TwipsPoint point{origin.x + map->getX() + px, origin.y + map->getY() + py};
                std::wstring text;
                bool changed = false;
                EXPECT_TRUE(map->toolTipAt(point, origin, text, changed));
                EXPECT_EQ(text, region + L" : " + std::to_wstring(std::llround(sum)));
                EXPECT_EQ(map->drillNameAt(point, origin), region);
            }
        }
    }
    source->release();
}

/// Sales of states in three made-up regions, and a map of the report's header grouped by region and then by state:
/// a map of two levels, whose regions are the regions, each made of its states.
struct TwoLevelReport : SalesTableReport
{
    TwoLevelReport() : SalesTableReport(salesTable(), 5200)
    {
        RDGroupAreaPair& byRegion = report.addGroup(report.column(L"sales.region"));
        RDGroupAreaPair& byState = report.addGroup(report.column(L"sales.state"));
        RDSummaryFieldDefinition& sum = report.addSum(report.column(L"sales.amount"), &byState);
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_EQ(grid->addCondition(byRegion.getGroupOptions()), Status::ok);
        EXPECT_EQ(grid->addCondition(byState.getGroupOptions()), Status::ok);
        grid->addSummaryField(&sum);
        map = &placeHeaderMap(report, std::move(grid), report.column(L"sales.region"), judgedStyle());
    }

    static const std::map<std::string, std::vector<std::string>>& regions()
    {
        static const std::map<std::string, std::vector<std::string>> made = {
            {"West", {"California", "Nevada", "Oregon", "Utah"}},
            {"Mountain", {"Montana", "Wyoming", "Colorado"}},
            {"Plains", {"Kansas", "Nebraska", "Texas", "Oklahoma"}},
        };
        return made;
    }

    static std::string salesTable()
    {
        std::string sql = "CREATE TABLE sales(region TEXT, state TEXT, amount REAL); INSERT INTO sales VALUES ";
        int row = 0;
        for (const auto& [region, states] : regions())
            for (const std::string& state : states)
                for (int sale = 0; sale <= row % 3; ++sale, ++row)
                    sql += (row == 0 ? "" : ", ") + std::string("('") + region + "', '" + state + "', " +
                           std::to_string(100 + 53 * ((row * 7919) % 89)) + ")";
        return sql + ";";
    }

    RDMapObject* map = nullptr;
};

// A map grouped by region and then by state draws each region as one region of its own, made of its states: every
// state of a region has the colour of its region's SQL total among the equal ranges of the three totals, and a point
// of it describes the region by that total. The map made its layer of those regions itself: it is kept as made, not
// as a file, and a map built again makes it anew.
TEST_F(MapPicturesTest, AMapOfTwoLevelsDrawsEachFirstLevelValueAsOneRegionOfItsSecondLevelValues)
{
    TwoLevelReport fixture;
    DSDataSource* source = dataSourceOf(*fixture.report.document, false);
    ASSERT_NE(source, nullptr);
    std::unique_ptr<PFFormattedMapObject> map = formattedMap(*fixture.map, *source);
    DSMapInstance* instance = instanceAtFirstRecord(*fixture.report.document, *fixture.map, *source);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(map->getPictures(), nullptr);
    ASSERT_TRUE(map->getGrid()->hasLevels());
    EXPECT_TRUE(instance->isCombined());
    const std::wstring combined = DSMapXControl::summaryName(*map->getGrid());
    EXPECT_EQ(combined, L"Combined " + fixture.report.column(L"sales.region").getName());
    EXPECT_EQ(controlOf(*getMapDrawingLock()).boundLayerName(), combined);
    const DSGeoset& geoset = instance->geoset();
    ASSERT_EQ(geoset.layers().size(), 2u);
    const DSMapLayer& main = *geoset.layers()[geoset.mainLayer];
    EXPECT_EQ(main.layerName, combined);
    EXPECT_TRUE(main.generated);
    EXPECT_EQ(main.fileSpec, L"");

    // The combined regions' layer spans the states of the data.
    Layer layer = readLayer(L"US States.zml");
    layer.west = layer.south = 1e9;
    layer.east = layer.north = -1e9;
    for (const auto& [region, states] : TwoLevelReport::regions())
        for (const std::string& state : states)
            for (const Outline& part : layer.regions.at(fromUtf8(state)))
                for (const auto& [x, y] : part.points) {
                    layer.west = std::min<double>(layer.west, x);
                    layer.east = std::max<double>(layer.east, x);
                    layer.south = std::min<double>(layer.south, y);
                    layer.north = std::max<double>(layer.north, y);
                }
    const std::map<std::wstring, double> sums =
        fixture.sqlNumbers("SELECT region, sum(amount) FROM sales GROUP BY region;");
    ASSERT_EQ(sums.size(), TwoLevelReport::regions().size());
    const auto [least, greatest] = std::ranges::minmax(sums | std::views::values);
    JudgeRanges ranges;
    for (int range = 0; range < rangeCount; ++range)
        ranges.bounds.push_back(least + (greatest - least) / rangeCount * range);
    ranges.bounds.push_back(greatest);

    // Built first; again from the geoset as a file keeps it, which no longer says which layer the map made; and again.
    for (const char* build : {"first", "read from its records", "again"}) {
        SCOPED_TRACE(build);
        if (build != std::string("first")) {
            if (build == std::string("read from its records")) {
                const auto bytes = storedRecords([&](CSRecordStream& stream) { return geoset.writeRecords(stream); });
                ASSERT_OK(
                    loadRecords(bytes, [&](CSRecordStream& stream) { return instance->geoset().readRecords(stream); }));
                ASSERT_EQ(geoset.layers().size(), 2u);
                EXPECT_FALSE(geoset.layers()[geoset.mainLayer]->generated);
            }
            instance->releaseDrawing();
            map = formattedMap(*fixture.map, *source);
            ASSERT_NE(map->getPictures(), nullptr);
            EXPECT_EQ(controlOf(*getMapDrawingLock()).boundLayerName(), combined);
        }
        const DrawnMap drawn = draw(*map, 1600);
        const RECT frame{0, 0, drawn.width, drawn.height};
        for (const auto& [region, states] : TwoLevelReport::regions()) {
            const double sum = sums.at(fromUtf8(region));
            for (const std::string& state : states) {
                SCOPED_TRACE(region + " / " + state);
                const auto [x, y] = pointInside(layer.regions.at(fromUtf8(state)));
                const auto [px, py] = placeOf(drawn, *map->getPictures(), layer, x, y);
                const COLORREF expected = ranges.colour(ranges.of(sum));
                EXPECT_TRUE(closeTo(drawn.at(px, py), expected))
                    << hex(drawn.at(px, py)) << ", its range's " << hex(expected);
                std::wstring text;
                EXPECT_TRUE(controlOf(*getMapDrawingLock()).describeAt({px, py}, frame, *map->getPictures(), text));
                EXPECT_EQ(text, fromUtf8(region) + L" : " + std::to_wstring(std::llround(sum)));
            }
        }
    }
}

// The user zooms in on a point of the drawn map, which becomes the view's centre, and pans the view by an offset of
// the drawing: the instance's geography remembers the view, and the map drawn again shows the region zoomed on in the
// middle of its part.
TEST_F(MapPicturesTest, ZoomingOnAPointCentresTheViewOnItAndPanningMovesIt)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    auto& [fixture, source, first, instance] = shown;
    MapDrawingLock& drawer = *getMapDrawingLock();
    const DrawnMap frame{.width = 1600, .height = MulDiv(1600, first->getHeight(), first->getWidth())};
    const RECT rect{0, 0, frame.width, frame.height};
    const Layer layer = readLayer(L"World Countries.zml");
    const std::wstring& greatest = fixture.greatestSum().first;
    const auto [x, y] = pointInside(layer.regions.at(greatest));
    const auto [px, py] = placeOf(frame, *first->getPictures(), layer, x, y);
    DSGeoset& geoset = instance->geoset();
    const double wholeZoom = geoset.zoom;
    ASSERT_GT(wholeZoom, 0);
    EXPECT_EQ(drawer.zoomAt({px, py}, rect, *first->getPictures(), 0, geoset), Status::notSupported);
    ASSERT_EQ(drawer.zoomAt({px, py}, rect, *first->getPictures(), 2, geoset), Status::ok);
    EXPECT_DOUBLE_EQ(geoset.zoom, wholeZoom / 2);
    // The stored centre is whole degrees, truncated, and a pixel of the drawing is less than half of one.
    EXPECT_NEAR(geoset.centreX, x, 1.5);
    EXPECT_NEAR(geoset.centreY, y, 1.5);

    instance->releaseDrawing();
    const std::unique_ptr<PFFormattedMapObject> zoomed = formattedMap(*fixture.map, *source);
    ASSERT_NE(zoomed->getPictures(), nullptr);
    const RECT mapPart = mapPartOf(rect, *zoomed->getPictures());
    std::wstring text;
    EXPECT_TRUE(drawer.drillAt({(mapPart.left + mapPart.right) / 2, (mapPart.top + mapPart.bottom) / 2}, rect,
                               *zoomed->getPictures(), text));
    EXPECT_EQ(text, greatest);

    // A quarter of the map's part to the right and an eighth of it down: the view's width is the zoom.
    const int across = (mapPart.right - mapPart.left) / 4;
    const auto [centreX, centreY] = std::pair{geoset.centreX, geoset.centreY};
    ASSERT_EQ(drawer.panBy({across, across / 2}, rect, *zoomed->getPictures(), geoset), Status::ok);
    EXPECT_DOUBLE_EQ(geoset.zoom, wholeZoom / 2);
    EXPECT_NEAR(geoset.centreX, centreX + geoset.zoom / 4, 1.5);
    EXPECT_NEAR(geoset.centreY, centreY - geoset.zoom / 8, 1.5);
}

// The user makes the pies of a pie map larger in the theme's editor and then zooms: the instance keeps the scale of
// the edit, so that the map built again puts its pies at the edited size, where the style alone gives the usual one.
TEST_F(MapPicturesTest, AZoomKeepsThePieSizeThatTheUserChose)
{
    MapReport fixture(countries, StyleRangeMethod::equalRanges, MapThemeKind::pieCharts);
    DSDataSource* source = dataSourceOf(*fixture.report.document, false);
    ASSERT_NE(source, nullptr);
    const std::unique_ptr<PFFormattedMapObject> first = formattedMap(*fixture.map, *source);
    DSMapInstance* instance = instanceAtFirstRecord(*fixture.report.document, *fixture.map, *source);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(first->getPictures(), nullptr);
    MapDrawingLock& drawer = *getMapDrawingLock();
    RDMapStyle& style = *fixture.map->getMapDefinition()->getStyle();
    ASSERT_OK(drawer.setMapInstance(instance, false, &style));
    constexpr int themeValue = 101;
    // Runs the theme's editor, typing `typed` unless it is empty, and answers the legend's editor with Cancel.
    const auto editTheme = [&](const wchar_t* typed) {
        DialogDriver themeEditor, legendEditor;
        std::wstring shown;
        themeEditor.startOnNextDialog();
        themeEditor.then([&](HWND dialog) {
            shown = DialogDriver::text(dialog, themeValue);
            if (*typed)
                DialogDriver::setText(dialog, themeValue, typed);
            legendEditor.startOnNextDialog();
            DialogDriver::click(dialog, *typed ? IDOK : IDCANCEL);
        });
        legendEditor.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
        EXPECT_OK(drawer.editTheme(instance->geoset()));
        EXPECT_EQ(themeEditor.stepsRun(), 1u);
        return shown;
    };
    // A style of the usual pie size leaves the control's usual factor.
    EXPECT_EQ(editTheme(L"0.75"), L"0.25");

    const RECT rect{0, 0, 1600, MulDiv(1600, first->getHeight(), first->getWidth())};
    const POINT middle{rect.right / 3, rect.bottom / 2};
    ASSERT_OK(drawer.zoomAt(middle, rect, *first->getPictures(), 2, instance->geoset()));
    EXPECT_DOUBLE_EQ(instance->getSizeScale(), 3.0);
    EXPECT_DOUBLE_EQ(instance->getBarHeightScale(), 1.0) << "pies have no bars to scale";

    // Built again in a style of large pies, the theme takes the style's factor times the kept scale.
    instance->releaseDrawing();
    style.look().pieSize = 2;
    ASSERT_OK(drawer.setMapInstance(instance, false, &style));
    EXPECT_EQ(editTheme(L""), L"1.5");
}

// In the designer a map shows the control's sample map in its frame, moved as the designer asks, and nothing beyond.
TEST_F(MapPicturesTest, TheDesignerShowsTheSampleMapInTheMapsFrame)
{
    MapReport fixture(countries);
    constexpr int width = 900, height = 500;
    const Canvas canvas(width, height, RGB(0xFF, 0xFF, 0xFF));
    CSDrawContext context{DeviceContext(canvas.dc())};
    const TwipsSize offset{720, 360};
    ASSERT_EQ(fixture.map->drawContent(context, offset, std::nullopt), Status::ok);
    GdiFlush();
    const RECT frame = context.mapRect(fixture.map->getRect().movedBy(offset));
    ASSERT_LT(frame.right, width);
    ASSERT_LT(frame.bottom, height);
    int inside = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.rgb(x, y) != 0xFFFFFF)
                (PtInRect(&frame, POINT{x, y}) ? inside : outside) += 1;
    EXPECT_GT(inside, (frame.right - frame.left) * (frame.bottom - frame.top) / 20);
    EXPECT_EQ(outside, 0);
}

// The map and its legend can be drawn apart, each in its own part of the frame as they are laid out together: the
// other part is left as it was, and painted white only under a legend that is drawn.
TEST_F(MapPicturesTest, TheMapAndItsLegendAreDrawnApartInTheirOwnParts)
{
    const FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    const MapPictures& pictures = *shown.first->getPictures();
    constexpr int width = 1200, height = 600;
    constexpr COLORREF grey = RGB(0x80, 0x80, 0x80);
    const int mapWidth = width - static_cast<int>(std::floor(width * pictures.legendShare));
    struct Counts
    {
        int mapPart = 0, legendPart = 0, whiteLegend = 0;
    };
    const MapDrawingLock& drawer = *getMapDrawingLock();
    const auto drawn = [&](void (MapDrawingLock::*drawPart)(HDC, const RECT&, const MapPictures&) const) {
        const Canvas canvas(width, height, grey);
        (drawer.*drawPart)(canvas.dc(), RECT{0, 0, width, height}, pictures);
        GdiFlush();
        Counts counts;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t colour = canvas.rgb(x, y);
                const bool drawnOn = colour != 0x808080;
                (x < mapWidth ? counts.mapPart : counts.legendPart) += drawnOn ? 1 : 0;
                counts.whiteLegend += x >= mapWidth && colour == 0xFFFFFF ? 1 : 0;
            }
        return counts;
    };
    const Counts mapOnly = drawn(&MapDrawingLock::drawMap);
    EXPECT_GT(mapOnly.mapPart, 0);
    EXPECT_EQ(mapOnly.legendPart, 0);
    const Counts legendOnly = drawn(&MapDrawingLock::drawLegend);
    EXPECT_EQ(legendOnly.mapPart, 0);
    // The legend's part is white but for the legend's own marks.
    EXPECT_GT(legendOnly.whiteLegend, (width - mapWidth) * height / 2);
}

TEST(MapPointLookup, ANumberIsDescribedWithoutItsTrailingZeros)
{
    const struct
    {
        double value;
        const wchar_t* shown;
    } cases[] = {{1234.5, L"1234.5"}, {100, L"100"}, {0.125, L"0.125"}, {-2.5, L"-2.5"}, {0, L"0"}, {10.05, L"10.05"}};
    for (const auto& each : cases)
        EXPECT_EQ(describedNumber(each.value), each.shown) << each.value;
}

// The user chooses the map's coordinate system in the control's chooser: a chosen one is remembered in the instance's
// geography with every value that the control gave it, and Cancel leaves the geography as it was.
TEST_F(MapPicturesTest, TheChosenCoordinateSystemIsRememberedAndACancelLeavesIt)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    DSGeoset& geoset = shown.instance->geoset();
    MapDrawingLock& drawer = *getMapDrawingLock();
    // The control's chooser lists its systems; the second is the one of metres, bounded by -10 and 10.
    const auto answer = [](DialogDriver& driver, int entry, int button) {
        driver.startOnNextDialog();
        driver.then([=](HWND dialog) {
            constexpr int listId = 100;
            SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
            DialogDriver::click(dialog, button);
        });
    };
    const GeosetView before = geoset.view;
    bool chosen = true;
    {
        DialogDriver driver;
        answer(driver, 1, IDCANCEL);
        ASSERT_EQ(drawer.chooseCoordSys(geoset, chosen), Status::ok);
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
    EXPECT_FALSE(chosen);
    EXPECT_EQ(geoset.view, before);

    {
        DialogDriver driver;
        answer(driver, 1, IDOK);
        ASSERT_EQ(drawer.chooseCoordSys(geoset, chosen), Status::ok);
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
    EXPECT_TRUE(chosen);
    GeosetView metres;
    metres.csKind = 0;
    metres.csUnits = 7;
    metres.datumKind = 0;
    metres.boundsX1 = -10;
    metres.boundsX2 = 10;
    metres.boundsY1 = 10; // the rectangle's second corner is its top
    metres.boundsY2 = -10;
    metres.affineUnits = 7;
    metres.affine = {1, 0, 0, 0, 1, 0};
    EXPECT_EQ(geoset.view, metres);
    // Drawn again in the chosen system, the map is drawn as before: the control draws in degrees whatever it shows.
    shown.instance->releaseDrawing();
    EXPECT_NE(formattedMap(*shown.fixture.map, *shown.source)->getPictures(), nullptr);
}

/// The texts that a picture holds as characters, a line each, with their runs of spaces as one.
std::string textsOf(HENHMETAFILE picture)
{
    std::wstring texts;
    EnumEnhMetaFile(
        nullptr, picture,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) CALLBACK -> int {
            if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                if (!(text->emrtext.fOptions & ETO_GLYPH_INDEX))
                    reinterpret_cast<std::wstring*>(data)
                        ->append(reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(record) +
                                                                  text->emrtext.offString),
                                 text->emrtext.nChars)
                        .push_back(L'\n');
            }
            return 1;
        },
        &texts, nullptr);
    // The legend sets its counts apart by more than one space.
    std::string collapsed;
    for (const char each : toUtf8(texts))
        if (each != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed.push_back(each);
    return collapsed;
}

// The user edits the map's theme and then its legend in the control's own editors: the legend drawn next shows the
// number of ranges and the title chosen, the ranges as SQL's totals put them. A host that has built no map has no
// theme to edit.
TEST_F(MapPicturesTest, TheThemeAndLegendThatTheUserEditedAreDrawnInTheNextLegend)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    MapDrawingLock& drawer = shown.drawerWithMap();
    RDMapStyle& style = shown.style();
    // The editors' items: the theme's value, and the legend's title and subtitle.
    constexpr int themeValue = 101, legendTitle = 101, legendSubtitle = 102;
    constexpr int editedRanges = 3;
    DialogDriver themeEditor, legendEditor;
    std::wstring rangesShown;
    themeEditor.startOnNextDialog();
    themeEditor.then([&](HWND dialog) {
        rangesShown = DialogDriver::text(dialog, themeValue);
        DialogDriver::setText(dialog, themeValue, std::to_wstring(editedRanges).c_str());
        legendEditor.startOnNextDialog();
        DialogDriver::click(dialog, IDOK);
    });
    legendEditor.then([](HWND dialog) {
        DialogDriver::setText(dialog, legendTitle, L"Sales by country");
        DialogDriver::setText(dialog, legendSubtitle, L"All years");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(drawer.editTheme(shown.instance->geoset()));
    EXPECT_EQ(themeEditor.stepsRun(), 1u);
    EXPECT_EQ(legendEditor.stepsRun(), 1u);
    EXPECT_EQ(rangesShown, std::to_wstring(rangeCount));
    ASSERT_EQ(shown.instance->geoset().layers().size(), 1u) << "the layers are taken from the control again";

    MapPictures pictures;
    ASSERT_OK(drawer.host().renderLegend(4000, style, pictures));
    ASSERT_TRUE(pictures.legend);
    const std::string texts = textsOf(pictures.legend.get());
    EXPECT_NE(texts.find("Sales by country\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("All years\n"), std::string::npos) << texts;
    const JudgeRanges ranges = equalRangesOf(shown.fixture, editedRanges);
    for (const std::string& entry : legendEntries(shown.fixture.sums(), ranges))
        EXPECT_NE(texts.find(entry + "\n"), std::string::npos) << entry << " in: " << texts;
    EXPECT_EQ(texts.find(legendEntries(shown.fixture.sums(), equalRangesOf(shown.fixture))[0]), std::string::npos);

    DSMapXControl unbuilt;
    ASSERT_OK(unbuilt.create());
    EXPECT_EQ(unbuilt.editTheme(shown.instance->geoset()), Status::notSupported);
}

// Printed to a PDF, the legend's entries are text, each range with its count as SQL's sums put them; saved with its
// data and opened with the table gone, the map shows the same colours.
TEST_F(MapPicturesTest, TheLegendIsTextOfThePdfAndSavedDataDrawsTheSameMap)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"map.rpt");
    std::map<std::wstring, COLORREF> live;
    std::map<std::wstring, double> sums;
    {
        MapReport fixture(countries);
        sums = fixture.sums();
        const std::vector<Page> pages = exportPdfPages(*fixture.report.document);
        ASSERT_EQ(pages.size(), 1u);
        const std::string text = textOf(pages[0]);
        for (const std::string& entry : legendEntries(sums, equalRangesOf(fixture)))
            EXPECT_NE(text.find(entry), std::string::npos) << entry << " in: " << text;

        DSDataSource* source = dataSourceOf(*fixture.report.document, false);
        ASSERT_NE(source, nullptr);
        live =
            judgeColours(fixture, *formattedMap(*fixture.map, *source), L"World Countries.zml", equalRangesOf(fixture));
        fixture.report.document->setSaveDataWithReport(true);
        ASSERT_EQ(fixture.report.document->saveDocument(path), Status::ok);
        ASSERT_EQ(fixture.report->getDatabaseDefinition()->closeConnections(false), Status::ok);
        fixture.report.document->closeDocument();
    }
    // The table's file went with the fixture.
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_EQ(reopened->openDocument(path), Status::ok);
    DSDataSource* source = dataSourceOf(*reopened, true);
    ASSERT_NE(source, nullptr);
    RDMapObject* map = nullptr;
    for (RDReportObject* object : reopened->getReportDefinition()->collectAllObjects())
        if (auto* found = dynamic_cast<RDMapObject*>(object))
            map = found;
    ASSERT_NE(map, nullptr);
    const std::unique_ptr<PFFormattedMapObject> formatted = formattedMap(*map, *source);
    ASSERT_NE(formatted->getPictures(), nullptr);
    const Layer layer = readLayer(L"World Countries.zml");
    const DrawnMap drawn = draw(*formatted, 1600);
    for (const auto& [region, colour] : live) {
        const auto [x, y] = pointInside(layer.regions.at(region));
        const auto [px, py] = placeOf(drawn, *formatted->getPictures(), layer, x, y);
        EXPECT_EQ(hex(drawn.at(px, py)), hex(colour)) << toUtf8(region);
    }
}

// A map in the details has no grid and is not shown; its page keeps no picture of it. One shown is kept as a picture
// entry and writes record 79, which names it.
TEST_F(MapPicturesTest, AMapsPageRecordNamesItsPictureAndOneInTheDetailsIsNotShown)
{
    MapReport fixture(countries);
    DSDataSource* source = dataSourceOf(*fixture.report.document, false);
    ASSERT_NE(source, nullptr);
    const std::unique_ptr<PFFormattedMapObject> shown = formattedMap(*fixture.map, *source);
    CSMemFile file;
    const auto writer = EpfPageWriter::create(file);
    ASSERT_EQ(shown->prepareForEpf(*writer), Status::ok);
    EXPECT_EQ(writer->pictureIndex(*shown), 0);
    EXPECT_EQ(shown->encapsulationOptionId(), 5);
    ASSERT_EQ(shown->writeToEpf(*writer, 0, 0), Status::ok);
    ASSERT_EQ(writer->stream().flushBuffer(), Status::ok);
    EXPECT_EQ(recordTags(file.detach()), (std::vector<int>{79}));

    auto* definition = new RDMapDefinition(&fixture.report.definition(),
                                           std::make_unique<RDGroupValueGridDefinition>(&fixture.report.definition()),
                                           nullptr, new RDMapStyle);
    RDMapObject& inDetails = fixture.report.place(std::make_unique<RDMapObject>(fixture.report.detail(), definition),
                                                  fixture.report.detail(), {0, 0, 4000, 2000});
    const std::unique_ptr<PFFormattedMapObject> hidden = formattedMap(inDetails, *source);
    EXPECT_EQ(hidden->getGrid(), nullptr);
    EXPECT_FALSE(hidden->isVisible());
    CSMemFile none;
    const auto other = EpfPageWriter::create(none);
    ASSERT_EQ(hidden->prepareForEpf(*other), Status::ok);
    EXPECT_EQ(other->pictureIndex(*hidden), PageTables::absent);
}

// A map that the control fails to build tells the user so, in the control's own words, and fails its page, which
// would otherwise go out without it as if it were whole: its stored layer names a file that the control does not
// have.
TEST_F(MapPicturesTest, AMapThatTheControlCannotBuildTellsTheUserWhyAndFailsItsPage)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    ASSERT_EQ(shown.instance->geoset().layers().size(), 1u);
    shown.instance->geoset().layers()[0]->fileSpec = L"Atlantis.zml";
    shown.instance->releaseDrawing();
    ScriptedUser user;
    const std::unique_ptr<PFFormattedMapObject> map =
        formattedMap(*shown.fixture.map, *shown.source, PageError::placingObject);
    const std::string chain = errorChainText();
    EXPECT_NE(chain.find("The map could not be drawn."), std::string::npos) << chain;
    EXPECT_EQ(map->getPictures(), nullptr);
    EXPECT_FALSE(map->isVisible());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text.find(L"The map could not be drawn."), std::wstring::npos) << user.messages[0].text;
    EXPECT_NE(user.messages[0].text.find(L"Atlantis.zml"), std::wstring::npos) << user.messages[0].text;

    TempFolder folder;
    constexpr std::int32_t pdf = 31;
    EXPECT_HRESULT_FAILED(exportReportResult(*shown.fixture.report.document, pdf, folder.file(L"report.pdf")));
}

/// What a thread without windows is to do, and whether it was refused a window.
struct WindowlessJob
{
    const std::function<void()>& work;
    bool windowRefused = false;
};

DWORD WINAPI runWithoutWindows(void* given)
{
    WindowlessJob& job = *static_cast<WindowlessJob*>(given);
    wchar_t name[256] = {};
    GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof name, nullptr);
    const HDESK desktop = OpenDesktopW(name, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (!desktop || !SetThreadDesktop(desktop))
        return 1;
    const HWND refused = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    job.windowRefused = refused == nullptr;
    if (refused)
        DestroyWindow(refused);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    job.work();
    releaseMapDrawingLock();
    CoUninitialize();
    CloseDesktop(desktop);
    return 0;
}

/// Runs `work` on a thread whose desktop lets it make no window, as a service's, or a program's run without a display,
/// is: the process's map drawer is made anew there, and let go of before the thread ends.
void withoutWindows(const std::function<void()>& work)
{
    // The drawer made so far has its windows on this thread, which takes them with it.
    releaseMapDrawingLock();
    WindowlessJob job{work};
    const HANDLE thread = CreateThread(nullptr, 0, runWithoutWindows, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    ASSERT_EQ(code, 0u);
    ASSERT_TRUE(job.windowRefused) << "the thread could make a window";
}

// A process that may make no window draws its maps off-screen: the export has the map and its legend as a page with a
// display has them, and each region of the map, shown in the view that the data's regions were centred in, has its
// SQL total's colour.
TEST_F(MapPicturesTest, WhereNoWindowCanBeMadeTheMapIsDrawnOffScreen)
{
    MapReport fixture(countries);
    TempFolder folder;
    const std::wstring target = folder.file(L"report.pdf");
    constexpr std::int32_t pdf = 31;
    HRESULT exported = E_FAIL;
    std::size_t coloured = 0;
    withoutWindows([&] {
        exported = exportReportResult(*fixture.report.document, pdf, target);
        DSDataSource* source = dataSourceOf(*fixture.report.document, false);
        const std::unique_ptr<PFFormattedMapObject> formatted = source ? formattedMap(*fixture.map, *source) : nullptr;
        if (formatted && formatted->getPictures())
            coloured = judgeColours(fixture, *formatted, L"World Countries.zml", equalRangesOf(fixture)).size();
    });
    ASSERT_HRESULT_SUCCEEDED(exported);
    EXPECT_EQ(coloured, countries.size());
    const std::vector<Page> pages = readPdfPagesAt(target, nullptr, 144);
    ASSERT_EQ(pages.size(), 1u);
    const std::string text = textOf(pages[0]);
    for (const std::string& entry : legendEntries(fixture.sums(), equalRangesOf(fixture)))
        EXPECT_NE(text.find(entry), std::string::npos) << entry << " in: " << text;
}

// A stored layer is read from the control's own folder by its file's name, wherever the report that stored it says
// the file was: a path of another machine's folder, another drive or a share is never followed, and the map is drawn
// from the control's file of that name, each region in its SQL total's colour.
TEST_F(MapPicturesTest, AStoredLayerIsReadFromTheControlsFolderWhateverPathTheReportGives)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    ASSERT_EQ(shown.instance->geoset().layers().size(), 1u);
    for (const wchar_t* path :
         {L"\\\\mapserver\\maps\\World Countries.zml", L"C:\\Program Files\\Old\\World Countries.zml",
          L"D:World Countries.zml", L"..\\..\\World Countries.zml"}) {
        SCOPED_TRACE(toUtf8(path));
        shown.instance->geoset().layers()[0]->fileSpec = path;
        shown.instance->releaseDrawing();
        const std::unique_ptr<PFFormattedMapObject> map = formattedMap(*shown.fixture.map, *shown.source);
        ASSERT_NE(map->getPictures(), nullptr);
        EXPECT_EQ(judgeColours(shown.fixture, *map, L"World Countries.zml", equalRangesOf(shown.fixture)).size(),
                  countries.size());
    }
}

// The pictures answer for the size that they were last rendered at: asked for more on either side, the map is
// rendered again at the size asked for, which then stands for both sides; asked for no more, the pictures are kept.
// The map's frame, in hundredths of a millimetre at twice the size, tells which size it was rendered at.
TEST_F(MapPicturesTest, ThePicturesAreRenderedAgainWhenEitherSideIsLargerThanTheyWereRenderedFor)
{
    FirstInstance shown;
    ASSERT_NO_FATAL_FAILURE(shown.check());
    MapDrawingLock& drawer = shown.drawerWithMap();
    RDMapStyle& style = shown.style();
    const MapInstanceView view{shown.instance->getLegendShare(), &shown.instance->geoset()};
    const auto frameOf = [](const MapPictures& pictures) {
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(pictures.map.get(), sizeof header, &header);
        return std::pair{header.rclFrame.right, header.rclFrame.bottom};
    };
    const struct
    {
        long width, height;
        bool rendered;
    } steps[] = {{6000, 3000, true}, {4000, 3600, true}, {6000, 3000, true}, {3000, 2000, false}, {6000, 3000, false}};
    MapPictures pictures;
    std::pair<LONG, LONG> frame{};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
        ASSERT_OK(drawer.renderAtSize(step.width, step.height, style, view, pictures));
        const auto now = frameOf(pictures);
        EXPECT_EQ(now != frame, step.rendered);
        if (step.rendered)
            EXPECT_EQ(pictures.renderedSize.cx * 100 + pictures.renderedSize.cy, step.width * 100 + step.height);
        frame = now;
    }
}

// A map over a cross-tab whose grid has no value columns shows its one column as the cross-tab's summary, which
// titles the legend. With no summary to name the column by, the map is not built.
TEST_F(MapPicturesTest, AMapOfAGridWithoutValueColumnsTitlesItsLegendByTheSummary)
{
    MapReport fixture(countries);
    RDSection& header = fixture.header();
    auto& crossTab = fixture.report.place(std::make_unique<RDCrossTabObject>(header), header, {0, 0, 2000, 400});
    ASSERT_OK(crossTab.addRow(fixture.report.column(L"sales.region")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &fixture.report.column(L"sales.amount")}));
    const auto mapOf = [&](std::unique_ptr<RDCrossTabValueGridDefinition> values) -> RDMapObject& {
        return placeHeaderMap(fixture.report, std::move(values), fixture.report.column(L"sales.region"),
                              new RDMapStyle);
    };
    RDMapObject& summarized =
        mapOf(std::make_unique<RDCrossTabValueGridDefinition>(&fixture.report.definition(), &crossTab, 0, 0, false));
    RDMapObject& unsummarized = mapOf(std::make_unique<RDCrossTabValueGridDefinition>(&fixture.report.definition()));
    const RDFieldDefinition* summary =
        static_cast<const RDCrossTabValueGridDefinition*>(summarized.getValueGridDefinition())->getSummary();
    ASSERT_NE(summary, nullptr);

    MapDrawingLock& drawer = *getMapDrawingLock();
    for (RDMapObject* map : {&summarized, &unsummarized}) {
        // The regions and their SQL sums, under no value column's name.
        const RefPtr<DSMapValueGrid> grid = DSMapValueGrid::create(map);
        for (const auto& [region, sum] : fixture.sums()) {
            const std::int32_t row = grid->getRowCount();
            ASSERT_OK(grid->setColumnLabel(row, region));
            ASSERT_OK(grid->setNumber(row, 0, 0, sum));
        }
        ASSERT_EQ(grid->getColumnCount(), 0);
        DSObjectInstanceKey key;
        key.setObject(map);
        DSMapInstance instance(key);
        instance.setValueGrid(grid);
        RDMapStyle& style = *map->getMapDefinition()->getStyle();
        if (map == &unsummarized) {
            EXPECT_EQ(drawer.setMapInstance(&instance, false, &style), Status::notSupported);
            continue;
        }
        ASSERT_OK(drawer.setMapInstance(&instance, false, &style));
        MapPictures pictures;
        ASSERT_OK(drawer.renderAtSize(8000, 4000, style, MapInstanceView{0.25, &instance.geoset()}, pictures));
        ASSERT_TRUE(pictures.legend);
        const std::string texts = textsOf(pictures.legend.get());
        EXPECT_EQ(texts.rfind(toUtf8(summary->getDisplayName()) + "\n", 0), 0u) << texts;
        EXPECT_NE(texts.find(legendEntries(fixture.sums(), equalRangesOf(fixture))[0]), std::string::npos) << texts;
    }
    ASSERT_OK(drawer.setMapInstance(nullptr, false, nullptr));
}

// A pie or a bar map prints its legend's title, subtitle and entries in fonts of their own sizes: a pie map's in 13.2,
// 12.2 and 12.2 points, a bar map's in 12, 10.2 and 10.2.
TEST_F(MapPicturesTest, APieOrBarMapsLegendTakesItsFontSizes)
{
    const struct
    {
        MapThemeKind kind;
        std::array<double, 3> points;
    } cases[] = {{MapThemeKind::pieCharts, {13.2, 12.2, 12.2}}, {MapThemeKind::barCharts, {12, 10.2, 10.2}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.kind));
        MapReport fixture(countries, StyleRangeMethod::equalRanges, each.kind);
        DSDataSource* source = dataSourceOf(*fixture.report.document, false);
        ASSERT_NE(source, nullptr);
        const std::unique_ptr<PFFormattedMapObject> map = formattedMap(*fixture.map, *source);
        ASSERT_NE(map->getPictures(), nullptr);
        ASSERT_TRUE(map->getPictures()->legend);
        const MapDispatch legend = MapDispatch(ComPtr<IDispatch>(controlOf(*getMapDrawingLock()).dataSet()))
                                       .object(MapDataSetId::themes)
                                       .object(MapThemesId::item, {Variant(1L)})
                                       .object(MapThemeId::legend);
        const DISPID parts[] = {3, 4, 6};
        for (std::size_t part = 0; part < std::size(parts); ++part)
            EXPECT_DOUBLE_EQ(legend.object(parts[part]).object(MapLegendId::textPartFont).number(MapFontId::size),
                             each.points[part])
                << "part " << parts[part];
    }
}

// Where the user's language is Japanese, the map's texts are rendered in its font: every text of the legend, the
// title, and the labels of the layer that the map is drawn on; in another language they keep the control's fonts.
TEST_F(MapPicturesTest, InJapaneseTheMapsTextsAreRenderedInItsFont)
{
    const std::wstring japanese = L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";
    MapReport fixture(countries);
    RDMapStyle& style = *fixture.map->getMapDefinition()->getStyle();
    style.look().title = L"Sales";
    DSMapXControl& host = controlOf(*getMapDrawingLock());
    const LANGID language = host.userLanguage();
    // The control keeps the fonts that it is given: later tests get a control of their own.
    const ScopeExit restore([&] {
        host.setUserLanguage(language);
        releaseMapDrawingLock();
    });
    for (const LANGID each : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
                              MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)}) {
        SCOPED_TRACE(each);
        const bool inJapanese = PRIMARYLANGID(each) == LANG_JAPANESE;
        host.setUserLanguage(each);
        const RefPtr<DSMapValueGrid> grid = DSMapValueGrid::create(fixture.map);
        for (const auto& [region, sum] : fixture.sums()) {
            const std::int32_t row = grid->getRowCount();
            ASSERT_OK(grid->setColumnLabel(row, region));
            ASSERT_OK(grid->setNumber(row, 0, 0, sum));
        }
        DSObjectInstanceKey key;
        key.setObject(fixture.map);
        DSMapInstance instance(key);
        instance.setValueGrid(grid);
        ASSERT_OK(getMapDrawingLock()->setMapInstance(&instance, false, &style));
        MapPictures pictures;
        ASSERT_OK(
            getMapDrawingLock()->renderAtSize(8000, 4000, style, MapInstanceView{0.25, &instance.geoset()}, pictures));
        ASSERT_TRUE(pictures.map && pictures.legend);

        const std::vector<FacedText> legend = textsWithFaces(pictures.legend.get());
        ASSERT_GE(legend.size(), 3u) << "the title and the ranges";
        for (const FacedText& text : legend)
            EXPECT_EQ(text.face == japanese, inJapanese) << toUtf8(text.text) << ": " << toUtf8(text.face);
        const std::vector<FacedText> map = textsWithFaces(pictures.map.get());
        const auto title = std::ranges::find(map, std::wstring(L"Sales"), &FacedText::text);
        ASSERT_NE(title, map.end());
        EXPECT_EQ(title->face == japanese, inJapanese) << toUtf8(title->face);
        const std::wstring labels = MapDispatch(ComPtr<IDispatch>(host.dataSet()))
                                        .object(MapDataSetId::layer)
                                        .object(MapLayerId::labels)
                                        .object(MapLabelId::font)
                                        .text(MapFontId::name);
        EXPECT_EQ(labels == japanese, inJapanese) << toUtf8(labels);
        ASSERT_OK(getMapDrawingLock()->setMapInstance(nullptr, false, nullptr));
    }
}

} // namespace
} // namespace zentyr::test
