// A style applied to a graph of the build's chart library, read back attribute by attribute: each setting of the
// look lands in the attribute and words that the library draws from, written out here by hand.
#include "model/chart/ChartLibrary.h"
#include "model/chart/DSChartInterface.h"
#include "tests/model/chart/LibraryGraphFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace zentyr::test {
namespace {

class ChartStyleAttributesTest : public LibraryGraphFixture
{
protected:
    TDGAttrValue whole(std::int16_t attribute) const
    {
        TDGAttrValue value{};
        EXPECT_EQ(GetGraphAttrSI(graph, 0, attribute, &value), 0) << attribute;
        return value;
    }
    TDGAttrValue item(std::int16_t attribute, std::int16_t object) const
    {
        TDGAttrValue value{};
        EXPECT_EQ(GetGraphAttr(graph, 1, attribute, object, -3, -3, &value), 0) << attribute;
        return value;
    }
};

ChartLook lookOf(std::int32_t kind, std::int32_t subtype)
{
    ChartLook look;
    look.kind = kind;
    look.subtype = subtype;
    return look;
}

struct SettingCase
{
    const char* name;
    ChartLook look;
    std::int16_t attribute;
    std::vector<std::int16_t> words;
};

TEST_F(ChartStyleAttributesTest, EachSettingLandsInItsAttribute)
{
    const auto with = [](std::int32_t kind, std::int32_t subtype, const std::function<void(ChartLook&)>& change) {
        ChartLook look = lookOf(kind, subtype);
        change(look);
        return look;
    };
    const SettingCase cases[] = {
        {"legend at the bottom", with(0, 0, [](ChartLook& l) { l.legendPosition = 2; }), 644, {3}},
        {"legend on the left", with(0, 0, [](ChartLook& l) { l.legendPosition = 1; }), 644, {2}},
        {"legend hidden", with(0, 0, [](ChartLook& l) { l.legendShown = 0; }), 116, {0}},
        {"no legend in 3D", with(5, 50, [](ChartLook&) {}), 116, {0}},
        {"horizontal", with(0, 0, [](ChartLook& l) { l.graphDirection = 0; }), 62, {0}},
        {"narrowest bars", with(0, 0, [](ChartLook& l) { l.barSizeValue = 11; }), 11, {89}},
        {"bars with a 3D look", with(0, 3, [](ChartLook&) {}), 21, {1}},
        {"flat bars", with(0, 0, [](ChartLook&) {}), 21, {0}},
        {"small pie", with(3, 30, [](ChartLook& l) { l.pieSize = 48; }), 200, {24, 24, 24, 24}},
        {"pie legend of amounts", with(3, 30, [](ChartLook& l) { l.legendLayout = 1; }), 555, {4}},
        {"pie legend of shares", with(3, 30, [](ChartLook& l) { l.legendLayout = 0; }), 555, {5}},
        {"viewing angle", with(5, 50, [](ChartLook& l) { l.viewingAngle = 7; }), 336, {7}},
        {"largest slice apart", with(3, 30, [](ChartLook& l) { l.sliceDetachment = 2; }), 207, {2}},
        {"no slice apart", with(3, 30, [](ChartLook&) {}), 207, {0}},
        {"large markers", with(1, 13, [](ChartLook& l) { l.markerSizeValue = 1250; }), 61, {1250}},
        {"every series' marker size", with(1, 13, [](ChartLook& l) { l.markerSizeValue = 250; }), 671, {-11, 250}},
        {"3D markers", with(5, 50, [](ChartLook& l) { l.markerSizeValue = 500; }), 292, {500, 500}},
        {"every series' marker shape", with(1, 13, [](ChartLook& l) { l.markerShape = 5; }), 683, {-11, 5}},
        {"major and minor lines", with(0, 0, [](ChartLook& l) { l.dataAxisGridline = 3; }), 40, {1, 1}},
        {"minor lines", with(1, 10, [](ChartLook& l) { l.dataAxisGridline = 1; }), 40, {0, 1}},
        {"second axis lines", with(0, 0, [](ChartLook& l) { l.data2AxisGridline = 2; }), 41, {1, 0}},
        {"three divisions",
         with(0, 0,
              [](ChartLook& l) {
                  l.axis(ValueAxis::data).divisionMethod = 1;
                  l.axis(ValueAxis::data).divisionNumber = 3;
              }),
         40,
         {0, 0, 1, 3}},
        {"3D lines", with(5, 50, [](ChartLook& l) { l.dataAxisGridline = 2; }), 277, {0, -1, 0}},
        {"3D divisions",
         with(5, 50,
              [](ChartLook& l) {
                  l.axis(ValueAxis::data).divisionMethod = 1;
                  l.axis(ValueAxis::data).divisionNumber = 6;
              }),
         263,
         {1, 6}},
        {"values on risers", with(0, 0, [](ChartLook& l) { l.dataPoint = 2; }), 113, {0x101}},
        {"labels on risers", with(0, 0, [](ChartLook& l) { l.dataPoint = 1; }), 113, {0x102}},
        {"labels on points", with(7, 70, [](ChartLook& l) { l.dataPoint = 1; }), 113, {0x101}},
        {"both on risers", with(0, 0, [](ChartLook& l) { l.dataPoint = 4; }), 113, {0x103}},
        {"no data labels", with(0, 0, [](ChartLook& l) { l.dataPoint = 0; }), 247, {-11, 0}},
        {"data labels shown", with(0, 0, [](ChartLook& l) { l.dataPoint = 2; }), 247, {-11, 1}},
        {"scatter pairs", with(7, 70, [](ChartLook&) {}), 16, {1}},
        {"bubble triples", with(9, 90, [](ChartLook&) {}), 16, {2}},
        {"open and close", with(10, 101, [](ChartLook&) {}), 16, {3}},
        {"paired series", with(10, 100, [](ChartLook&) {}), 17, {1}},
        {"numeric axis", with(11, 110, [](ChartLook&) {}), 684, {0, 1, 1, 1, 1, 1, 1}},
        {"date axis", with(11, 113, [](ChartLook&) {}), 684, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const SettingCase& c : cases) {
        chart->chooseTemplate(graph, c.look.kind, c.look.subtype, false);
        chart->applyStyle(graph, c.look);
        const TDGAttrValue value = whole(c.attribute);
        for (std::size_t at = 0; at < c.words.size(); ++at)
            EXPECT_EQ(value.s[at], c.words[at]) << c.name << ", word " << at;
    }
}

TEST_F(ChartStyleAttributesTest, MarkerShapesGoToEachSeriesOfTheirObjectAndNineLeavesThem)
{
    ChartLook look = lookOf(1, 13);
    look.markerShape = 8;
    chart->chooseTemplate(graph, look.kind, look.subtype, false);
    chart->applyStyle(graph, look);
    EXPECT_EQ(item(60, 259).s[0], 8);
    TDGAttrValue first{};
    ASSERT_EQ(GetGraphAttr(graph, 1, 60, 259, 0, -3, &first), 0);
    EXPECT_EQ(first.s[0], 8) << "the template's first series";
    look.markerShape = 9;
    chart->applyStyle(graph, look);
    EXPECT_EQ(item(60, 259).s[0], 8);

    ChartLook threeD = lookOf(5, 50);
    threeD.markerShape = 4;
    chart->chooseTemplate(graph, threeD.kind, threeD.subtype, false);
    chart->applyStyle(graph, threeD);
    EXPECT_EQ(item(290, 520).s[0], 4);
}

TEST_F(ChartStyleAttributesTest, TheSeriesLayoutSwapsWhereTheKindDrawsAcrossTheOtherWay)
{
    struct Case
    {
        std::int32_t kind, subtype;
        bool byGroups;
        std::int16_t swapped, byGroupsWord, groupsFirst;
    };
    // A single series of a line, an area or a radar runs across the groups; a pie's is the slices of one pie; bars
    // keep the grid's way and colour each group; points pair the series unless the grid is by its groups.
    constexpr Case cases[] = {
        {1, 10, true, 1, 1, 1},  {1, 10, false, 0, 1, 1}, {2, 20, true, 1, 1, 1}, {8, 80, true, 1, 1, 1},
        {3, 30, true, 1, 1, 1},  {3, 30, false, 0, 1, 1}, {0, 0, true, 0, 2, 0},  {0, 0, false, 0, 1, 1},
        {7, 70, false, 1, 1, 1}, {7, 70, true, 0, 2, 0},
    };
    for (const Case& c : cases) {
        chart->chooseTemplate(graph, c.kind, c.subtype, false);
        chart->setSeriesLayout(graph, c.byGroups);
        EXPECT_EQ(whole(560).s[0], c.swapped) << c.kind << (c.byGroups ? " by groups" : "");
        EXPECT_EQ(whole(549).s[0], c.byGroupsWord) << c.kind;
        EXPECT_EQ(whole(12).s[0], c.groupsFirst) << c.kind;
    }
}

TEST_F(ChartStyleAttributesTest, APiesLegendOfValuesIsLaidOutForThemOnce)
{
    struct Case
    {
        std::int16_t texts, layoutBefore, layoutAfter;
    };
    constexpr Case cases[] = {{1, 0, 1}, {2, 0, 1}, {2, 3, 3}, {5, 0, 0}, {4, 2, 2}};
    for (const Case& c : cases) {
        TDGAttrValue value{};
        value.s[0] = c.texts;
        SetGraphAttrSI(graph, 0, 555, &value);
        value.s[0] = c.layoutBefore;
        SetGraphAttrSI(graph, 0, 554, &value);
        chart->setLegendLayout(graph);
        EXPECT_EQ(whole(554).s[0], c.layoutAfter) << c.texts << ", " << c.layoutBefore;
    }
}

TEST_F(ChartStyleAttributesTest, PieLabelsAndNumberFormatsGoWhereThePieDrawsThem)
{
    ChartLook pie = lookOf(3, 30);
    pie.dataPoint = 2;
    pie.dataValueNumberFormat = 6; // percent with one decimal
    chart->chooseTemplate(graph, 3, 30, false);
    chart->applyStyle(graph, pie);
    const TDGAttrValue labels = item(205, 338);
    EXPECT_EQ(labels.s[0], -11);
    EXPECT_EQ(labels.s[1], 33) << "a percentage shows each slice's share";
    TDGAdvFormat format{};
    std::memcpy(&format, whole(623).bytes, sizeof format);
    EXPECT_EQ(format.category, 4);
    EXPECT_EQ(format.decimals, 1);

    // On a bar chart's value axis: thousands with the suffix "K", and the user's range as maximum then minimum.
    ChartLook bars = lookOf(0, 0);
    AxisRange& axis = bars.axis(ValueAxis::data);
    axis.numberFormat = 9;
    axis.autoRange = false;
    axis.minimum = 10;
    axis.maximum = 50;
    chart->chooseTemplate(graph, 0, 0, false);
    chart->applyStyle(graph, bars);
    std::memcpy(&format, whole(619).bytes, sizeof format);
    EXPECT_EQ(format.category, 2);
    EXPECT_EQ(format.decimals, 0);
    EXPECT_EQ(format.scale, 1000.0);
    EXPECT_STREQ(format.suffix, "K");
    const TDGAttrValue range = whole(93);
    EXPECT_EQ(range.s[0], 1) << "the range is the user's";
    EXPECT_EQ(range.d[1], 50.0);
    EXPECT_EQ(range.d[2], 10.0);
    EXPECT_EQ(whole(26).s[0], 0) << "not scaled automatically";
}

// A font's size travels in the graph: 12 points (-16 pixels on a screen of 96 to the inch) is 120 tenths of a point,
// which the graph holds as 120 × 2540 / 720 = 423 hundredths of a millimetre, and reads back as -16.
TEST_F(ChartStyleAttributesTest, FontsKeepTheirSizeStyleAndFaceInTheGraph)
{
    ChartLook look = lookOf(0, 0);
    LOGFONTW& title = look.font(ChartFont::title);
    title.lfHeight = -16;
    title.lfWeight = 700;
    title.lfItalic = TRUE;
    std::wcscpy(title.lfFaceName, L"Times New Roman");
    look.font(ChartFont::groupLabels).lfHeight = -32;
    chart->chooseTemplate(graph, 0, 0, false);
    chart->applyStyle(graph, look);
    EXPECT_EQ(item(583, 5).l[0], 423);
    EXPECT_EQ(item(584, 5).s[0], 1 | 2);
    EXPECT_EQ(item(583, 272).l[0], 846) << "group labels of a two-axis chart";

    ChartLook read = lookOf(0, 0);
    chart->readFonts(graph, read);
    EXPECT_EQ(read.font(ChartFont::title).lfHeight, -16);
    EXPECT_EQ(read.font(ChartFont::title).lfWeight, 700);
    EXPECT_TRUE(read.font(ChartFont::title).lfItalic);
    EXPECT_STREQ(read.font(ChartFont::title).lfFaceName, L"Times New Roman");
    EXPECT_EQ(read.font(ChartFont::groupLabels).lfHeight, -32);
}

TEST_F(ChartStyleAttributesTest, AStockSubtypeWithoutARowAndACustomKindLeaveTheGraphType)
{
    chart->chooseTemplate(graph, 0, 1, false);
    EXPECT_FALSE(chart->setChartType(graph, 10, 102));
    EXPECT_TRUE(chart->setChartType(graph, 50, 0));
    std::int32_t kind = -1, subtype = -1;
    chart->getChartType(graph, kind, subtype);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(subtype, 1);
}

} // namespace
} // namespace zentyr::test
