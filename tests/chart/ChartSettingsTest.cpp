// The settings that a style writes into a graph, as the drawing shows them: fonts, gridlines, value ranges and their
// divisions, data labels and a pie's legend texts. Each graph is drawn with cairo while its texts are gathered, so
// that a test reads what was written where and how large.
#include "companions/chart/ChartDraw.h"
#include "companions/chart/ChartSettings.h"
#include "interfaces/ChartLibrary.h"
#include "tests/chart/GraphData.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace zentyr::test;

constexpr int width = 500, height = 360;

TDGAttrValue words(std::initializer_list<int16_t> values)
{
    TDGAttrValue v{};
    std::copy(values.begin(), values.end(), v.s);
    return v;
}

struct ChartSettingsTest : ::testing::Test
{
    TDGGraph graph = AllocGraphPtr();

    ~ChartSettingsTest() override { FreeGraphPtr(graph); }

    void fill(const std::vector<std::vector<double>>& values, const std::vector<const char*>& seriesLabels,
              const std::vector<const char*>& groupLabels, int16_t major, int16_t minor)
    {
        setGraphSize(graph, values);
        setGraphValues(graph, values, seriesLabels, groupLabels);
        TDGAttrValue type = words({major, minor});
        SetGraphAttrSI(graph, 0, 585, &type);
    }
    void setWhole(int16_t attribute, const TDGAttrValue& value) { SetGraphAttrSI(graph, 0, attribute, &value); }
    void setItem(int16_t attribute, int16_t object, const TDGAttrValue& value)
    {
        SetGraphAttr(graph, 1, attribute, object, -3, -3, &value);
    }

    struct Drawn
    {
        std::vector<zentyr::MetafileText> texts;
        std::vector<uint32_t> pixels;

        const zentyr::MetafileText* find(const std::string& text) const
        {
            for (const auto& each : texts)
                if (each.text == text)
                    return &each;
            return nullptr;
        }
        bool has(const std::string& text) const { return find(text) != nullptr; }
        // Pixels of the light greys of gridlines, as they are blended at their edges.
        int lightGreys() const
        {
            return int(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
                const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                return red == green && green == blue && red >= 0xD0 && red < 0xFF;
            }));
        }
    };

    // The graph drawn at 96 pixels to the inch: its texts, gathered, and its pixels without them.
    Drawn draw(int width = ::width, int height = ::height)
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        Drawn drawn;
        chart::collectTextsInto(cr, &drawn.texts);
        std::vector<TDGDetNode> nodes;
        chart::drawGraph(cr, *static_cast<chart::Graph*>(graph), RECT{0, 0, width, height}, nodes, 96);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
        const int stride = cairo_image_surface_get_stride(surface) / 4;
        for (int y = 0; y < height; ++y)
            drawn.pixels.insert(drawn.pixels.end(), data + y * stride, data + y * stride + width);
        cairo_surface_destroy(surface);
        return drawn;
    }
};

TEST_F(ChartSettingsTest, TextsTakeTheSizeAndWeightOfTheirObjectsFonts)
{
    fill({{120, 45, 300}}, {"Retail"}, {"East", "West", "North"}, 2, 8);
    SetGraphTitle(graph, "Sales");
    SetGraphGroupsTitle(graph, "Region");
    const Drawn before = draw();
    ASSERT_TRUE(before.has("Sales"));
    EXPECT_NEAR(before.find("Sales")->size, 16, 0.01) << "without a font, the title's own size";

    // 24 points and 12 points, in hundredths of a millimetre; at 96 pixels to the inch 32 and 16 pixels.
    TDGAttrValue size{};
    size.l[0] = int32_t(24 * chart::kSizeUnitsPerPoint);
    setItem(chart::kFontSizeAttribute, chart::kTitle, size);
    setItem(chart::kFontStyleAttribute, chart::kTitle, words({0}));
    size.l[0] = int32_t(12 * chart::kSizeUnitsPerPoint);
    setItem(chart::kFontSizeAttribute, chart::kGroupLabelsText, size);
    setItem(chart::kFontStyleAttribute, chart::kGroupTitleText, words({TDGFontBold | TDGFontItalic}));
    const Drawn after = draw();
    ASSERT_TRUE(after.has("Sales") && after.has("East") && after.has("Region"));
    EXPECT_NEAR(after.find("Sales")->size, 32, 0.1);
    EXPECT_FALSE(after.find("Sales")->bold);
    EXPECT_NEAR(after.find("East")->size, 16, 0.1);
    EXPECT_TRUE(after.find("Region")->bold);
    EXPECT_NEAR(after.find("300")->size, before.find("300")->size, 0.01) << "the value labels keep theirs";
}

TEST_F(ChartSettingsTest, GridlinesAreDrawnOnlyWhereTheirSwitchesAreOn)
{
    fill({{120, 45, 300}}, {"Retail"}, {"East", "West", "North"}, 2, 8);
    const int unset = draw().lightGreys();
    setWhole(chart::kFirstValueAxisAttribute, words({0, 0}));
    const int none = draw().lightGreys();
    setWhole(chart::kFirstValueAxisAttribute, words({1, 0}));
    const int major = draw().lightGreys();
    setWhole(chart::kFirstValueAxisAttribute, words({1, 1}));
    const int both = draw().lightGreys();
    // Six lines across some 400 pixels each; the thinner minor lines are lighter, and their edges partly white.
    EXPECT_EQ(unset, major) << "a graph without the setting has the major lines";
    EXPECT_LT(none, 100);
    EXPECT_GT(major, 6 * 350);
    EXPECT_GT(both, major + 5 * 200) << "the minor lines between them";
}

TEST_F(ChartSettingsTest, AUsersRangeAndDivisionsReplaceTheScaleOfTheData)
{
    fill({{120, 45, 300}}, {"Retail"}, {"East", "West", "North"}, 2, 8);
    const Drawn automatic = draw();
    EXPECT_TRUE(automatic.has("300") && automatic.has("250") && !automatic.has("1000"));

    setWhole(chart::kFirstRangeAttribute, manualRange(0, 1000));
    setWhole(chart::kFirstValueAxisAttribute, words({1, 0, 1, 4}));
    const Drawn manual = draw();
    for (const char* step : {"0", "250", "500", "750", "1000"})
        EXPECT_TRUE(manual.has(step)) << step;
    EXPECT_FALSE(manual.has("300"));

    // A range whose ends are not apart cannot be drawn: the data's scale stays.
    setWhole(chart::kFirstRangeAttribute, manualRange(0, 0));
    setWhole(chart::kFirstValueAxisAttribute, words({1, 0, 0, 4}));
    EXPECT_TRUE(draw().has("300"));
}

TEST_F(ChartSettingsTest, DataLabelsShowTheValueTheLabelOrBothInTheirFormat)
{
    fill({{120, 45}}, {"Retail"}, {"East", "West"}, 2, 8);
    TDGAdvFormat currency{};
    InitAdvFormat(&currency);
    currency.category = chart::kCurrencyCategory;
    currency.decimals = 0;
    TDGAttrValue format{};
    std::memcpy(format.bytes, &currency, sizeof currency);
    setWhole(614, format);
    struct Case
    {
        int16_t bits;
        const char* shown;
        const char* notShown;
    };
    for (const Case& c : {Case{0x100, nullptr, "$120"}, Case{0x101, "$120", "East $120"}, Case{0x102, "East", "$120"},
                          Case{0x103, "East $120", nullptr}}) {
        setWhole(chart::kDataLabelAttribute, words({c.bits}));
        const Drawn drawn = draw();
        if (c.shown)
            EXPECT_TRUE(drawn.has(c.shown)) << c.bits;
        if (c.notShown)
            EXPECT_FALSE(drawn.has(c.notShown)) << c.bits;
    }
}

TEST_F(ChartSettingsTest, APiesLegendNamesEachSliceWithItsShareOrAmount)
{
    fill({{50, 30, 20}}, {"Sales"}, {"Tea", "Coffee", "Cocoa"}, 4, 0);
    swapSeriesAndGroups(graph);
    EXPECT_TRUE(draw().has("Tea")) << "without the setting, the names alone";
    struct Case
    {
        int16_t legend;
        const char* entry;
    };
    for (const Case& c : {Case{5, "Tea 50.0%"}, Case{4, "Tea 50"}, Case{3, "Tea 50.0% 50"}, Case{2, "Tea"}}) {
        setWhole(chart::kPieLegendAttribute, words({c.legend}));
        EXPECT_TRUE(draw().has(c.entry)) << c.legend;
    }
}

} // namespace

namespace {

TEST_F(ChartSettingsTest, AStackedPartsFigureStandsInItsMiddleAndAThreeDChartNamesItsSeries)
{
    fill({{100, 300}, {200, 100}}, {"Retail", "Online"}, {"2023", "2024"}, 2, 4);
    setWhole(chart::kDataLabelAttribute, words({0x101}));
    const Drawn stacked = draw();
    std::vector<TDGDetNode> nodes;
    chart::drawGraph(nullptr, *static_cast<chart::Graph*>(graph), RECT{0, 0, width, height}, nodes, 96);
    const auto riser = [&](int16_t series, int16_t group) {
        for (const TDGDetNode& node : nodes)
            if (node.address.objectId == chart::kRiser && node.address.series == series && node.address.group == group)
                return node.bounds;
        ADD_FAILURE() << series << "," << group;
        return RECT{};
    };
    // Both parts of the first stack: Retail's 100 below Online's 200.
    for (const auto& [text, series] : {std::pair{"100", int16_t(0)}, std::pair{"200", int16_t(1)}}) {
        const RECT part = riser(series, 0);
        const zentyr::MetafileText* figure = nullptr;
        for (const auto& each : stacked.texts)
            if (each.text == text && each.x > part.left && each.x < part.right)
                figure = &each;
        ASSERT_NE(figure, nullptr) << text << " over its part";
        // The figure's middle, a third of its size above its baseline, lies inside its own part.
        const double centre = figure->y - figure->size * 0.3;
        EXPECT_GT(centre, part.top) << text;
        EXPECT_LT(centre, part.bottom) << text;
    }

    fill({{100, 300}, {200, 100}}, {"Retail", "Online"}, {"2023", "2024"}, 0, 0);
    setWhole(chart::kLegendShownAttribute, words({0}));
    const Drawn threeD = draw();
    EXPECT_TRUE(threeD.has("Retail") && threeD.has("Online")) << "the series into the depth";
    EXPECT_TRUE(threeD.has("2023") && threeD.has("2024")) << "the groups along the floor";
}

// 3D risers fill their plot, and name their series and groups where no riser covers the names.
TEST_F(ChartSettingsTest, ThreeDRisersFillThePlotAndTheirNamesStandClearOfThem)
{
    fill({{3100, 2600, 4200}, {4500, 3800, 3000}, {2200, 3400, 2900}, {2800, 4100, 3600}},
         {"East", "North", "South", "West"}, {"2022", "2023", "2024"}, 0, 0);
    setWhole(chart::kLegendShownAttribute, words({0}));
    const Drawn drawn = draw();
    std::vector<TDGDetNode> nodes;
    chart::drawGraph(nullptr, *static_cast<chart::Graph*>(graph), RECT{0, 0, width, height}, nodes, 96);
    RECT risers{width, height, 0, 0};
    std::vector<RECT> boxes;
    for (const TDGDetNode& node : nodes)
        if (node.address.objectId == chart::kRiser) {
            boxes.push_back(node.bounds);
            risers = {std::min(risers.left, node.bounds.left), std::min(risers.top, node.bounds.top),
                      std::max(risers.right, node.bounds.right), std::max(risers.bottom, node.bounds.bottom)};
        }
    ASSERT_EQ(boxes.size(), 12u);
    EXPECT_GT(risers.right - risers.left, width / 2) << "across";
    EXPECT_GT(risers.bottom - risers.top, height / 2) << "up";
    for (const char* name : {"East", "North", "South", "West", "2022", "2023", "2024"}) {
        const zentyr::MetafileText* text = drawn.find(name);
        ASSERT_NE(text, nullptr) << name;
        // The text's box, from a width a little above what Arial gives its characters.
        const double left = text->x, right = text->x + text->size * 0.6 * std::strlen(name);
        const double top = text->y - text->size * 0.75, bottom = text->y;
        for (const RECT& box : boxes)
            EXPECT_FALSE(left < box.right && right > box.left && top < box.bottom && bottom > box.top)
                << name << " lies on a riser";
    }
}

// Scatter amounts that are none of them below 0 have axes that do not run below 0, even where the least of them
// lies close to it.
// A scatter's axes of amounts start at 0, and so do a bubble chart's, though its largest bubbles at 0 would need room
// below it: the frame cuts them.
TEST_F(ChartSettingsTest, AScattersAxesOfAmountsDoNotRunBelowZero)
{
    fill({{2, 10, 25, 40}, {20, 800, 1500, 2400}}, {"Quantity", "Amount"}, {"1", "2", "3", "4"}, 5, 3);
    swapSeriesAndGroups(graph);
    for (const int16_t minor : {3, 17}) {
        SCOPED_TRACE(minor);
        if (minor == 17)
            fill({{0, 10, 25, 40}, {0, 800, 1500, 2400}, {50, 1, 1, 50}}, {"Quantity", "Amount", "Orders"},
                 {"1", "2", "3", "4"}, 5, minor);
        const Drawn drawn = draw();
        for (const auto& text : drawn.texts)
            EXPECT_NE(text.text.front(), '-') << text.text;
        EXPECT_TRUE(drawn.has("0")) << "the axes start at 0";
    }
}

// A radar's groups stand beyond its spokes' ends, clear of the scale's figures that run up the first spoke: the name
// at the top ends above the highest figure.
TEST_F(ChartSettingsTest, ARadarsGroupNamesStandClearOfItsScale)
{
    fill({{4000, 3000, 2000, 1000}}, {"Sales"}, {"East", "North", "South", "West"}, 5, 12);
    // As small as a chart of a page's width and a quarter of its height.
    const Drawn drawn = draw(400, 200);
    const zentyr::MetafileText* east = drawn.find("East");
    const zentyr::MetafileText* top = drawn.find("4000");
    ASSERT_NE(east, nullptr);
    ASSERT_NE(top, nullptr);
    // A text's glyphs reach from 0.8 of its size above its baseline to 0.2 below it.
    EXPECT_LE(east->y + 0.2 * east->size, top->y - 0.8 * top->size);
}

// A small radar whose scale has many steps names only as many of them as stand apart along its first spoke, always
// the highest, and still draws a ring for each step.
TEST_F(ChartSettingsTest, ARadarsScaleFiguresDoNotOverlapEachOther)
{
    fill({{12000, 11000, 9000, 10000}}, {"Sales"}, {"East", "North", "South", "West"}, 5, 12);
    for (const int tall : {140, 600}) {
        const Drawn drawn = draw(400, tall);
        std::vector<const zentyr::MetafileText*> figures;
        for (const auto& text : drawn.texts)
            if (text.text.find_first_not_of("0123456789") == std::string::npos)
                figures.push_back(&text);
        std::sort(figures.begin(), figures.end(), [](auto* a, auto* b) { return a->y < b->y; });
        ASSERT_GE(figures.size(), 2u) << tall;
        EXPECT_EQ(figures.front()->text, "12000") << tall;
        for (size_t i = 1; i < figures.size(); ++i)
            EXPECT_LE(figures[i - 1]->y + 0.2 * figures[i - 1]->size, figures[i]->y - 0.8 * figures[i]->size)
                << tall << ": " << figures[i - 1]->text << " over " << figures[i]->text;
        if (tall == 600)
            EXPECT_EQ(figures.size(), 6u) << "room for every step";
    }
}

// How wide a gathered text is drawn, in its own units: the library's face at its size and weight.
double widthOf(const zentyr::MetafileText& text)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return extents.x_advance;
}

// Names numbered from 1, as a graph takes its labels: "Month 01" to "Month 24" with `digits` 2.
struct NumberedNames
{
    NumberedNames(const std::string& prefix, int count, int digits = 1)
    {
        for (int i = 1; i <= count; ++i) {
            const std::string number = std::to_string(i);
            texts.push_back(prefix + std::string(size_t(std::max(0, digits - int(number.size()))), '0') + number);
        }
        for (const std::string& text : texts)
            labels.push_back(text.c_str());
    }
    std::vector<std::string> texts;
    std::vector<const char*> labels;
};

// A chart drawn at a size, with one setting, and whether its texts are crowded there.
struct CrowdedCase
{
    int width, height;
    int16_t setting;
    bool crowded;
};

// Fails for each text that leaves the chart of `width` by `height` and each two that stand over each other, their boxes
// from their baselines, a fifth of their size below them and four fifths above.
void expectInsideAndApart(const std::vector<const zentyr::MetafileText*>& texts, int width, int height,
                          const std::string& shown)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const zentyr::MetafileText& a = *texts[i];
        EXPECT_GE(a.x, 0) << shown << ": " << a.text;
        EXPECT_LE(a.x + widthOf(a), width) << shown << ": " << a.text;
        EXPECT_GE(a.y - 0.8 * a.size, 0) << shown << ": " << a.text;
        EXPECT_LE(a.y + 0.2 * a.size, height) << shown << ": " << a.text;
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const zentyr::MetafileText& b = *texts[j];
            const bool apart = a.x + widthOf(a) <= b.x || b.x + widthOf(b) <= a.x ||
                               a.y + 0.2 * a.size <= b.y - 0.8 * b.size || b.y + 0.2 * b.size <= a.y - 0.8 * a.size;
            EXPECT_TRUE(apart) << shown << ": " << a.text << " over " << b.text;
        }
    }
}

// Group names that would run into each other are named every few groups, the first always, at an even step, the
// least that keeps them apart: beside bars that lie along their groups once two staggered columns would not keep them
// apart, and under upright bars once even names turned to read upwards would touch. With room enough every group is
// named, under upright bars turned where side by side they would run into each other, beside bars that lie along
// their groups in two columns where one would not hold them.
TEST_F(ChartSettingsTest, GroupNamesThatWouldRunIntoEachOtherAreTurnedOrNamedEveryFewGroups)
{
    const NumberedNames months("Month ", 24, 2);
    const std::vector<std::string>& names = months.texts;
    std::vector<double> values;
    for (int i = 1; i <= 24; ++i)
        values.push_back(10 + i);
    fill({values}, {"Sales"}, months.labels, 2, 8);
    const struct
    {
        CrowdedCase size;
        bool turned, staggered = false;
    } cases[] = {{{400, 300, 1, false}, true}, {{2400, 300, 1, false}, false},      {{160, 300, 1, true}, true},
                 {{400, 120, 0, true}, false}, {{400, 260, 0, false}, false, true}, {{400, 1200, 0, false}, false}};
    // The setting is the graph's direction: 1 upright bars, 0 bars on their side.
    for (const auto& [c, turned, staggered] : cases) {
        setWhole(chart::kDirectionAttribute, words({c.setting}));
        const Drawn drawn = draw(c.width, c.height);
        const bool across = c.setting == 1;
        const std::string shown =
            std::to_string(c.width) + "x" + std::to_string(c.height) + (across ? " up" : " along");
        std::vector<std::pair<int, const zentyr::MetafileText*>> named;
        for (int i = 0; i < 24; ++i)
            if (const zentyr::MetafileText* text = drawn.find(names[size_t(i)]))
                named.push_back({i, text});
        ASSERT_GE(named.size(), 2u) << shown;
        EXPECT_EQ(named.front().first, 0) << shown << ": the first group is named";
        if (c.crowded)
            EXPECT_LT(named.size(), 24u) << shown;
        else
            EXPECT_EQ(named.size(), 24u) << shown;
        // Where a name stands along the axis, and how long it is that way: a turned name is its line's height wide,
        // from a fifth of its size on one side of its baseline to four fifths on the other.
        const auto from = [&](const zentyr::MetafileText& t) {
            return !across ? t.y - 0.8 * t.size : turned ? t.x - 0.8 * t.size : t.x;
        };
        const auto length = [&](const zentyr::MetafileText& t) { return across && !turned ? widthOf(t) : t.size; };
        if (staggered) {
            std::vector<const zentyr::MetafileText*> texts;
            for (const auto& [index, text] : named)
                texts.push_back(text);
            expectInsideAndApart(texts, c.width, c.height, shown);
            EXPECT_NE(named[0].second->x, named[1].second->x) << shown << ": the second stands in the other column";
            continue;
        }
        const int step = named[1].first - named[0].first;
        for (size_t i = 1; i < named.size(); ++i) {
            const zentyr::MetafileText& a = *named[i - 1].second;
            const zentyr::MetafileText& b = *named[i].second;
            EXPECT_EQ(named[i].first - named[i - 1].first, step) << shown;
            EXPECT_NEAR(a.angle, turned ? -std::numbers::pi / 2 : 0, 1e-6) << shown << ": " << a.text;
            EXPECT_LE(from(a) + length(a), from(b)) << shown << ": " << a.text << " runs into " << b.text;
        }
        // A step less would have run them into each other: the names' middles stand a group's room apart times
        // the step.
        if (step > 1) {
            const zentyr::MetafileText& a = *named[0].second;
            const zentyr::MetafileText& b = *named[1].second;
            const double room = ((from(b) + length(b) / 2) - (from(a) + length(a) / 2)) / step;
            EXPECT_LT(room * (step - 1), length(a) * 1.1 + 1) << shown << ": a step of " << step - 1 << " would do";
        }
    }
}

// A legend of more entries than the chart's height holds stands in columns beside the plot, and one below the plot of
// more than its width holds in rows: every name inside the chart and none over another. Where there is room, one
// column or one row.
TEST_F(ChartSettingsTest, ALegendOfMoreEntriesThanTheChartHoldsStandsInColumnsOrRows)
{
    const NumberedNames series("Series number ", 30);
    const std::vector<std::string>& names = series.texts;
    std::vector<std::vector<double>> values;
    for (int i = 1; i <= 30; ++i)
        values.push_back({double(10 + i), double(20 + i)});
    fill(values, series.labels, {"East", "North"}, 2, 8);
    // The setting is the legend's place: 1 at the right, 3 below the plot.
    for (const CrowdedCase c : {CrowdedCase{400, 200, 1, true}, CrowdedCase{400, 700, 1, false},
                                CrowdedCase{500, 300, 3, true}, CrowdedCase{5000, 300, 3, false}}) {
        setWhole(chart::kLegendPlaceAttribute, words({c.setting}));
        const Drawn drawn = draw(c.width, c.height);
        const std::string shown =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.setting);
        std::vector<const zentyr::MetafileText*> entries;
        for (const std::string& name : names) {
            const zentyr::MetafileText* text = drawn.find(name);
            ASSERT_NE(text, nullptr) << shown << ": " << name;
            entries.push_back(text);
        }
        expectInsideAndApart(entries, c.width, c.height, shown);
        std::set<double> lefts, baselines;
        for (const zentyr::MetafileText* entry : entries)
            lefts.insert(std::round(entry->x)), baselines.insert(std::round(entry->y));
        // Beside the plot the entries stand in columns, below it in rows.
        const size_t lines = c.setting == 3 ? baselines.size() : lefts.size();
        if (c.crowded)
            EXPECT_GT(lines, 1u) << shown;
        else
            EXPECT_EQ(lines, 1u) << shown;
    }
}

// The labels of a pie's many small slices stand a line apart down its side, inside the chart, the pie as much smaller
// as its widest label needs; flat or tilted. Those of a pie of a few slices stand beside their slices' middles.
TEST_F(ChartSettingsTest, APiesLabelsStayApartAndInsideTheChart)
{
    const NumberedNames groups("Group ", 24);
    const std::vector<std::string>& names = groups.texts;
    std::vector<double> values;
    for (int i = 1; i <= 24; ++i)
        values.push_back(i == 1 ? 400 : 5 + i);
    fill({values}, {"Sales"}, groups.labels, 4, 0);
    swapSeriesAndGroups(graph);
    // Each slice labelled with its group's name and its value.
    setItem(chart::kPieLabelAttribute, chart::kPieGroupLabelsText, words({-11, 3}));
    for (const int16_t tilt : {int16_t(0), int16_t(30)}) {
        setWhole(192, words({tilt}));
        setWhole(211, words({30}));
        const Drawn drawn = draw(500, 360);
        std::vector<const zentyr::MetafileText*> shown;
        for (int i = 0; i < 24; ++i) {
            const std::string text = names[size_t(i)] + " " + std::to_string(int(values[size_t(i)]));
            const zentyr::MetafileText* label = drawn.find(text);
            ASSERT_NE(label, nullptr) << text << " tilted " << tilt;
            shown.push_back(label);
        }
        expectInsideAndApart(shown, 500, 360, "tilted " + std::to_string(tilt));
    }
    // Four equal slices, flat: the labels of the slices at 45 and 135 degrees stand as far below the middle as those
    // at 315 and 225 stand above it.
    setWhole(192, words({0}));
    fill({{25, 25, 25, 25}}, {"Sales"}, {"A", "B", "C", "D"}, 4, 0);
    const Drawn few = draw(500, 360);
    const auto y = [&](const char* text) {
        const zentyr::MetafileText* label = few.find(text);
        return label ? label->y - 0.3 * label->size : 0.0;
    };
    ASSERT_TRUE(few.find("A 25") && few.find("B 25") && few.find("C 25") && few.find("D 25"));
    EXPECT_NEAR(y("B 25") - y("A 25"), y("C 25") - y("D 25"), 1);
    EXPECT_NEAR((y("A 25") + y("B 25")) / 2, (y("C 25") + y("D 25")) / 2, 1);
}

// Several pies whose names would run into each other in one row stand in rows where the names fit, though one row
// would make them larger.
TEST_F(ChartSettingsTest, SeveralPiesNamesDoNotRunIntoEachOther)
{
    const NumberedNames regions("Region number ", 8);
    const std::vector<std::string>& names = regions.texts;
    // A pie for each group, sliced by the series.
    fill({std::vector<double>(8, 10), std::vector<double>(8, 20), std::vector<double>(8, 30)},
         {"Tea", "Coffee", "Milk"}, regions.labels, 4, 2);
    const Drawn drawn = draw(600, 150);
    std::vector<const zentyr::MetafileText*> shown;
    for (const std::string& name : names) {
        const zentyr::MetafileText* text = drawn.find(name);
        ASSERT_NE(text, nullptr) << name;
        shown.push_back(text);
    }
    expectInsideAndApart(shown, 600, 150, "8 pies");
}

} // namespace

// Data labels of neighbouring points and bars that would cover each other stand apart, inside the chart and clear of
// every other text: a line's a line higher or below its point, an upright bar's a line higher, one beside a bar on its
// side further along, and one with no room left is left out. With room enough each figure stands at its point.
TEST_F(ChartSettingsTest, NeighbouringDataLabelsStandApartOnLinesAndBars)
{
    struct Case
    {
        const char* kind;
        int16_t major, minor;
        int width, height;
        bool crowded;
        // The graph's direction: 1 upright bars, 0 bars on their side.
        int16_t direction = 1;
    };
    // Three series close together over eight groups; figures that no step of the scale reads as.
    std::vector<std::vector<double>> values(3);
    for (int grp = 0; grp < 8; ++grp)
        for (int s = 0; s < 3; ++s)
            values[size_t(s)].push_back(1013 + 100 * grp + 7 * s);
    for (const Case c :
         {Case{"lines", 3, 0, 400, 300, true}, Case{"bars", 2, 8, 300, 300, true}, Case{"bars", 2, 8, 2400, 300, false},
          Case{"bars on their side", 2, 8, 400, 200, true, 0}, Case{"bars on their side", 2, 8, 400, 1200, false, 0}}) {
        fill(values, {"Retail", "Online", "Phone"}, {"A", "B", "C", "D", "E", "F", "G", "H"}, c.major, c.minor);
        setWhole(chart::kDataLabelAttribute, words({0x101}));
        setWhole(chart::kDirectionAttribute, words({c.direction}));
        const Drawn drawn = draw(c.width, c.height);
        const std::string shown = std::string(c.kind) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        std::vector<const zentyr::MetafileText*> texts;
        for (const auto& text : drawn.texts)
            texts.push_back(&text);
        expectInsideAndApart(texts, c.width, c.height, shown);
        int figures = 0;
        for (const auto& series : values)
            for (const double value : series)
                figures += drawn.has(std::to_string(int(value)));
        EXPECT_GT(figures, 8) << shown;
        if (!c.crowded)
            EXPECT_EQ(figures, 24) << shown;
    }
}

// No ring or series line of a radar runs through its scale's figures: the pixels under each figure's box, drawn
// without the figures, are white.
TEST_F(ChartSettingsTest, ARadarsLinesLeaveItsScaleFiguresClear)
{
    fill({{4000, 3500, 2000, 1000}, {3900, 1200, 3000, 2500}}, {"Tea", "Coffee"}, {"East", "North", "South", "West"}, 5,
         12);
    const Drawn drawn = draw(400, 300);
    int figures = 0;
    for (const auto& text : drawn.texts) {
        if (text.text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++figures;
        const int left = int(std::ceil(text.x)), right = int(text.x + widthOf(text));
        const int top = int(std::ceil(text.y - 0.8 * text.size)), bottom = int(text.y + 0.2 * text.size);
        int coloured = 0;
        for (int y = std::max(0, top); y < std::min(300, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(400, right); ++x)
                coloured += (drawn.pixels[size_t(y * 400 + x)] & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(coloured, 0) << text.text;
    }
    EXPECT_GE(figures, 3);
}
