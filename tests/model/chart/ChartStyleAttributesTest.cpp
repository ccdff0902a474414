// A style applied to a graph of the build's chart library, read back attribute by attribute: each setting of the
// look lands in the attribute and words that the library draws from, written out here by hand.
#include "charts/ChartLibrary.h"
#include "model/chart/ChartStyleAttributes.h"
#include "model/chart/ChartTypes.h"
#include "model/chart/DSChartInterface.h"
#include "tests/model/chart/LibraryGraphFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace zentyr::test {
namespace {

// The helpers read back what applyStyle and the other calls left in the fixture's graph. They use
// EXPECT, so a failed read is reported and the test goes on.
class ChartStyleAttributesTest : public LibraryGraphFixture
{
protected:
    // Reads an attribute of the graph as a whole. The value starts out zeroed, so where the
    // library writes fewer words than a test compares, the rest compare as zero instead of as
    // stray memory.
    TDGAttrValue whole(std::int16_t attribute) const
    {
        TDGAttrValue value{};
        EXPECT_EQ(GetGraphAttrSI(graph, 0, attribute, &value), 0) << attribute;
        return value;
    }
    // Reads an attribute of one object with -3 for both series and group, that is, for no single
    // one of them. What one series holds needs a call of its own with the series number, as the
    // marker test makes for series 0.
    TDGAttrValue item(std::int16_t attribute, std::int16_t object) const
    {
        TDGAttrValue value{};
        EXPECT_EQ(GetGraphAttr(graph, 1, attribute, object, -3, -3, &value), 0) << attribute;
        return value;
    }
};

// Only the kind and subtype are set here; the rest keeps ChartLook's defaults. The expected words
// of many cases rest on those defaults, so a changed default can fail cases that do not name the
// setting.
ChartLook lookOf(std::int32_t kind, std::int32_t subtype)
{
    ChartLook look;
    look.kind = kind;
    look.subtype = subtype;
    return look;
}

// One setting and the words expected in one graph-wide attribute, counted from word 0. Words past
// the end of the list are not compared, so a case lists just as many as it needs to reach the word
// that matters.
struct SettingCase
{
    const char* name;
    ChartLook look;
    std::int16_t attribute;
    std::vector<std::int16_t> words;
};

// Style to graph, one way: each case applies a whole look but checks a single attribute. The
// opposite way is checked by SettingsChangedInTheGraphReadBackIntoTheStyle.
TEST_F(ChartStyleAttributesTest, EachSettingLandsInItsAttribute)
{
    // Builds a look, lets the case change it and returns it by value, so that a case fits on one
    // line and no case sees the changes of another.
    const auto with = [](std::int32_t kind, std::int32_t subtype, const std::function<void(ChartLook&)>& change) {
        ChartLook look = lookOf(kind, subtype);
        change(look);
        return look;
    };
    // Several settings are turned round on their way into the graph. A bar size becomes the gap
    // that it leaves: 11 gives 100 - 11 = 89, and 75 gives 25. A pie size of 48 is split into a
    // margin word of 24 on each of four places. The legend positions 1 and 2 become 2 and 3. Where
    // the first word is -11, the setting itself is in the second word.
    const SettingCase cases[] = {
        {"legend at the bottom", with(0, 0, [](ChartLook& l) { l.legendPosition = 2; }), 644, {3}},
        {"legend on the left", with(0, 0, [](ChartLook& l) { l.legendPosition = 1; }), 644, {2}},
        {"legend hidden", with(0, 0, [](ChartLook& l) { l.legendShown = 0; }), 116, {0}},
        {"no legend in 3D", with(5, 50, [](ChartLook&) {}), 116, {0}},
        {"horizontal", with(0, 0, [](ChartLook& l) { l.graphDirection = 0; }), 62, {0}},
        {"narrowest bars", with(0, 0, [](ChartLook& l) { l.barSizeValue = 11; }), 11, {89}},
        {"bars of a numeric axis", with(11, 110, [](ChartLook& l) { l.barSizeValue = 40; }), 11, {60}},
        {"bars of a date axis", with(11, 113, [](ChartLook& l) { l.barSizeValue = 75; }), 11, {25}},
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
                  // The divisions share attribute 40 with the gridlines: words 0 and 1 hold the
                  // major and minor lines, words 2 and 3 the method and the number. The two
                  // leading zeros therefore also check that divisions alone switch no lines on.
                  l.axis(ValueAxis::data).divisionMethod = 1;
                  l.axis(ValueAxis::data).divisionNumber = 3;
              }),
         40,
         {0, 0, 1, 3}},
        {"3D lines", with(5, 50, [](ChartLook& l) { l.dataAxisGridline = 2; }), 277, {0, -1, 0}},
        {"3D divisions",
         with(5, 50,
              [](ChartLook& l) {
                  // In 3D the divisions have attribute 263 to themselves, method then number from
                  // word 0, while the lines go to 277.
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
        // The template comes first, since applyStyle writes onto the graph that it finds. Choosing
        // it for each case gives the case the starting point of its own kind and subtype.
        chart->chooseTemplate(graph, c.look.kind, c.look.subtype, false);
        chart->applyStyle(graph, c.look);
        const TDGAttrValue value = whole(c.attribute);
        for (std::size_t at = 0; at < c.words.size(); ++at)
            EXPECT_EQ(value.s[at], c.words[at]) << c.name << ", word " << at;
    }
}

// A shape is written for the object as a whole and also for its series; the value of shape 9 is
// that it writes nothing, so the graph's own shape stays.
TEST_F(ChartStyleAttributesTest, MarkerShapesGoToEachSeriesOfTheirObjectAndNineLeavesThem)
{
    ChartLook look = lookOf(1, 13);
    look.markerShape = 8;
    chart->chooseTemplate(graph, look.kind, look.subtype, false);
    chart->applyStyle(graph, look);
    EXPECT_EQ(item(60, 259).s[0], 8);
    // Read for series 0 by number, because a value held by a single series would not show in the
    // read for the whole object above.
    TDGAttrValue first{};
    ASSERT_EQ(GetGraphAttr(graph, 1, 60, 259, 0, -3, &first), 0);
    EXPECT_EQ(first.s[0], 8) << "the template's first series";
    // The template is deliberately not chosen again: the 8 from the first style has to be still in
    // the graph for the check that 9 leaves it alone.
    look.markerShape = 9;
    chart->applyStyle(graph, look);
    EXPECT_EQ(item(60, 259).s[0], 8);

    // A 3D chart keeps the shape in another attribute of another object, 290 of 520 instead of 60
    // of 259.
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
        // The input is a kind, its subtype and whether the grid is by groups. The last three are
        // the first words expected in attributes 560, 549 and 12, in that order.
        std::int32_t kind, subtype;
        bool byGroups;
        std::int16_t swapped, byGroupsWord, groupsFirst;
    };
    // A single series of a line, an area or a radar runs across its groups as it is; a pie's, and a funnel's, is
    // swapped into the slices of one pie; bars keep the grid's way and colour each group; points take their
    // coordinates from the series swapped, unless the grid is by its groups; a Gantt chart is always by its groups.
    constexpr Case cases[] = {
        {1, 10, true, 0, 1, 1},  {1, 10, false, 0, 1, 1},   {2, 20, true, 0, 1, 1},   {8, 80, true, 0, 1, 1},
        {3, 30, true, 1, 1, 1},  {3, 30, false, 0, 1, 1},   {14, 140, true, 1, 1, 1}, {14, 140, false, 0, 1, 1},
        {0, 0, true, 0, 2, 0},   {0, 0, false, 0, 1, 1},    {7, 70, false, 1, 1, 1},  {7, 70, true, 0, 2, 0},
        {9, 90, false, 1, 1, 1}, {13, 130, false, 0, 2, 0},
    };
    for (const Case& c : cases) {
        // setSeriesLayout is given no kind, so the graph must already have its type. For bars by
        // groups the three words are then 0, 2, 0; for a pie by groups they are 1, 1, 1; for a
        // scatter not by groups, 1, 1, 1 as well.
        chart->chooseTemplate(graph, c.kind, c.subtype, false);
        chart->setSeriesLayout(graph, c.byGroups);
        EXPECT_EQ(whole(560).s[0], c.swapped) << c.kind << (c.byGroups ? " by groups" : "");
        EXPECT_EQ(whole(549).s[0], c.byGroupsWord) << c.kind;
        EXPECT_EQ(whole(12).s[0], c.groupsFirst) << c.kind;
    }
}

// setLegendLayout changes attribute 554 only where it is still 0 and the texts in attribute 555
// call for it. A layout that is already chosen is kept, so calling it again changes nothing more.
TEST_F(ChartStyleAttributesTest, APiesLegendOfValuesIsLaidOutForThemOnce)
{
    struct Case
    {
        std::int16_t texts, layoutBefore, layoutAfter;
    };
    // Texts 1 and 2 turn layout 0 into 1. With texts 2 and layout 3 the 3 stays, which shows that
    // a choice is not overwritten; texts 5 leave even a 0 as it is.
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

// Labels and number formats have different homes by kind: a pie's labels are in attribute 205 of
// object 338 and its format in 623, while a bar chart's value axis has its format in 619.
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
    // The attribute holds the format record as raw bytes. Copying them into a record of the right
    // type avoids reading it through a cast pointer, which would break C++'s aliasing rules.
    std::memcpy(&format, whole(623).bytes, sizeof format);
    EXPECT_EQ(format.category, 4);
    EXPECT_EQ(format.decimals, 1);

    // On a bar chart's value axis: thousands with the suffix "K", and the user's range as maximum then minimum.
    ChartLook bars = lookOf(0, 0);
    // A reference, so the settings below land in the look itself; with a copy, applyStyle would
    // see the defaults.
    AxisRange& axis = bars.axis(ValueAxis::data);
    // Code 9 is split into several fields: category 2, no decimals, a divisor of 1000 and the
    // suffix. A value of 5000 is thus meant to be shown as 5K.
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
    // The flag sits in the first word and the doubles follow from d[1], because the flag takes up
    // the room of d[0]. With 10 to 50 as the range, d[1] is 50 and d[2] is 10.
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
    // Twice the title's height, to show that each font is converted by itself: 240 tenths of a
    // point give 240 × 2540 / 720 = 846.7, stored as 846. The fraction is cut off, not rounded.
    look.font(ChartFont::groupLabels).lfHeight = -32;
    chart->chooseTemplate(graph, 0, 0, false);
    chart->applyStyle(graph, look);
    EXPECT_EQ(item(583, 5).l[0], 423);
    // Weight 700 and the italic flag each set one bit of the style word, so both bits are expected
    // together.
    EXPECT_EQ(item(584, 5).s[0], 1 | 2);
    EXPECT_EQ(item(583, 272).l[0], 846) << "group labels of a two-axis chart";

    // A fresh look, so that the fonts can only match if they came out of the graph. Reading has to
    // round: 423 × 720 / 2540 is 119.9 tenths of a point, or 15.99 pixels, and cutting that off
    // would give -15 instead of -16.
    ChartLook read = lookOf(0, 0);
    chart->readFonts(graph, read);
    EXPECT_EQ(read.font(ChartFont::title).lfHeight, -16);
    EXPECT_EQ(read.font(ChartFont::title).lfWeight, 700);
    EXPECT_TRUE(read.font(ChartFont::title).lfItalic);
    EXPECT_STREQ(read.font(ChartFont::title).lfFaceName, L"Times New Roman");
    EXPECT_EQ(read.font(ChartFont::groupLabels).lfHeight, -32);
}

// The two calls differ in their answer but not in their effect. A stock subtype that the table
// lacks is refused with false; the custom kind 50 is accepted with true, as there is no type to
// set. Both leave the bar type 0, 1 in place.
TEST_F(ChartStyleAttributesTest, AStockSubtypeWithoutARowAndACustomKindLeaveTheGraphType)
{
    chart->chooseTemplate(graph, 0, 1, false);
    EXPECT_FALSE(chart->setChartType(graph, 10, 102));
    EXPECT_TRUE(chart->setChartType(graph, 50, 0));
    // Neither start value is one that the test expects, so a getChartType that left its outputs
    // untouched would fail.
    std::int32_t kind = -1, subtype = -1;
    chart->getChartType(graph, kind, subtype);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(subtype, 1);
}

// Every row of the type table that mapping forward reaches reads back as itself, once the style that made it was
// applied: the variants tell apart the bars with a 3D look, the lines without markers and the stocks' pairings.
TEST_F(ChartStyleAttributesTest, EveryChartTypeReadsBackAsItsKindAndSubtype)
{
    for (const ChartTypeRow& row : chartTypeRows()) {
        // The rows are compared by address, which is why the loop takes them by reference: a copy
        // would have another address, each row would be skipped and the test would pass without
        // checking anything.
        if (findChartType(row.subtype) != &row)
            continue; // a later row of a subtype that maps forward to its first
        const ChartLook look = lookOf(row.kind, row.subtype);
        chart->chooseTemplate(graph, look.kind, look.subtype, false);
        chart->applyStyle(graph, look);
        // Starts without a kind or subtype, so that both have to be worked out from the graph and
        // cannot simply be carried over from the look that was applied.
        ChartLook read = lookOf(ChartKind::none, noChartSubtype);
        chart->readStyle(graph, read);
        EXPECT_EQ(read.kind, row.kind) << row.subtype;
        EXPECT_EQ(read.subtype, row.subtype) << row.kind;
    }
    // A graph type that no rule names is a custom chart of no known subtype.
    TDGAttrValue type{};
    // Written straight into the type attribute 585, past setChartType, which works from kinds and
    // subtypes and so offers no way to ask for an unlisted type.
    type.s[0] = 7;
    type.s[1] = 1;
    ASSERT_EQ(SetGraphAttrSI(graph, 0, 585, &type), 0);
    std::int32_t kind = 0, subtype = 0;
    chart->getChartType(graph, kind, subtype);
    EXPECT_EQ(kind, ChartKind::custom);
    EXPECT_EQ(subtype, noChartSubtype);
}

// A case gives the kind and subtype to start from, a change made directly in the graph, and the
// checks on the look read back afterwards.
struct ReadBackCase
{
    const char* name;
    std::int32_t kind, subtype;
    std::function<void(ChartGraph)> set;
    std::function<void(const ChartLook&)> expect;
};

// Replaces the whole attribute: words that are not listed are written as zero, not kept. So {1, 0}
// for attribute 263 and {1, 1, 0, 0} for 41 say all there is to say. The copy has no bounds check,
// so the list must fit the value. A failed ASSERT leaves only this function, not the calling test.
void setWords(ChartGraph graph, std::int16_t attribute, std::initializer_list<std::int16_t> values)
{
    TDGAttrValue value{};
    std::ranges::copy(values, value.s);
    ASSERT_EQ(SetGraphAttrSI(graph, 0, attribute, &value), 0) << attribute;
}

// Starts from the library's own defaults, so that fields not given here hold what the library
// expects. A long prefix is cut one byte short of the field, which keeps the terminating zero.
void setFormat(ChartGraph graph, std::int16_t attribute, std::int16_t category, std::int16_t decimals, double scale,
               const char* prefix = "")
{
    TDGAdvFormat format{};
    InitAdvFormat(&format);
    format.category = category;
    format.decimals = decimals;
    format.scale = scale;
    std::strncpy(format.prefix, prefix, sizeof format.prefix - 1);
    TDGAttrValue value{};
    std::memcpy(value.bytes, &format, sizeof format);
    ASSERT_EQ(SetGraphAttrSI(graph, 0, attribute, &value), 0);
}

// Settings that the user changed in the graph, attribute by attribute, come back into the style read from it.
TEST_F(ChartStyleAttributesTest, SettingsChangedInTheGraphReadBackIntoTheStyle)
{
    const ReadBackCase cases[] = {
        {"legend at the bottom", 0, 0, [](ChartGraph g) { setWords(g, 644, {3}); },
         [](const ChartLook& l) { EXPECT_EQ(l.legendPosition, 2); }},
        {"legend placed by hand", 0, 0, [](ChartGraph g) { setWords(g, 644, {0}); },
         [](const ChartLook& l) { EXPECT_EQ(l.legendPosition, 3); }},
        {"legend hidden", 0, 0, [](ChartGraph g) { setWords(g, 116, {0}); },
         [](const ChartLook& l) { EXPECT_EQ(l.legendShown, 0); }},
        {"horizontal bars as wide as the room", 0, 0,
         [](ChartGraph g) {
             // The bar size is turned round again on reading: a gap of 0 is a size of 100 - 0 =
             // 100, and the 20 of the date axis case below is a size of 80.
             setWords(g, 62, {0});
             setWords(g, 11, {0});
         },
         [](const ChartLook& l) {
             EXPECT_EQ(l.graphDirection, 0);
             EXPECT_EQ(l.barSizeValue, 100);
         }},
        {"bars of a date axis", 11, 113, [](ChartGraph g) { setWords(g, 11, {20}); },
         [](const ChartLook& l) { EXPECT_EQ(l.barSizeValue, 80); }},
        {"pie size", 3, 30, [](ChartGraph g) { setWords(g, 200, {21, 21, 21, 21}); },
         [](const ChartLook& l) { EXPECT_EQ(l.pieSize, 42); }},
        {"pie legend of both", 3, 30, [](ChartGraph g) { setWords(g, 555, {3}); },
         [](const ChartLook& l) { EXPECT_EQ(l.legendLayout, 2); }},
        {"pie legend of names", 3, 30, [](ChartGraph g) { setWords(g, 555, {1}); },
         [](const ChartLook& l) { EXPECT_EQ(l.legendLayout, 3); }},
        {"steep 3D angle", 5, 50, [](ChartGraph g) { setWords(g, 336, {40}); },
         [](const ChartLook& l) { EXPECT_EQ(l.viewingAngle, 16); }},
        {"values on the risers in currency", 0, 0,
         [](ChartGraph g) {
             setWords(g, 247, {-11, 1});
             // Differs from the 0x101 that applyStyle writes for the same setting, yet has to be
             // read as 2 too. The switch in attribute 247 must be on for the labels to count at
             // all.
             setWords(g, 113, {0x105});
             setFormat(g, 614, 6, 2, 1.0);
         },
         [](const ChartLook& l) {
             EXPECT_EQ(l.dataPoint, 2);
             EXPECT_EQ(l.dataValueNumberFormat, 4);
         }},
        {"labels hidden by their switch", 0, 0,
         [](ChartGraph g) {
             // The switch wins: 0x103 alone would mean both labels and values, but with the second
             // word of 247 at 0 the setting reads back as 0.
             setWords(g, 247, {-11, 0});
             setWords(g, 113, {0x103});
         },
         [](const ChartLook& l) { EXPECT_EQ(l.dataPoint, 0); }},
        {"a pie's shares and names", 3, 30,
         [](ChartGraph g) {
             // Pie labels belong to an object, so setWords, which writes graph-wide attributes,
             // cannot be used. The text code is again in the second word, after -11: 35 reads back
             // as 4, where applying 2 gives 33.
             TDGAttrValue value{};
             value.s[0] = -11;
             value.s[1] = 35;
             ASSERT_EQ(SetGraphAttr(g, 1, 205, 338, -3, -3, &value), 0);
         },
         [](const ChartLook& l) { EXPECT_EQ(l.dataPoint, 4); }},
        {"gridlines of both value axes", 0, 0,
         [](ChartGraph g) {
             // Major lines only make gridline 2, and major with minor make 3 on the second axis.
             // Words 2 and 3 give the first axis method 1 with five divisions.
             setWords(g, 40, {1, 0, 1, 5});
             setWords(g, 41, {1, 1, 0, 0});
         },
         [](const ChartLook& l) {
             EXPECT_EQ(l.dataAxisGridline, 2);
             EXPECT_EQ(l.data2AxisGridline, 3);
             EXPECT_EQ(l.axis(ValueAxis::data).divisionMethod, 1);
             EXPECT_EQ(l.axis(ValueAxis::data).divisionNumber, 5);
             EXPECT_EQ(l.axis(ValueAxis::data2).divisionNumber, 1) << "never below one";
         }},
        {"3D gridlines and divisions", 5, 50,
         [](ChartGraph g) {
             // The data axis has its lines cleared, while for the group and series axes a single
             // -1 among the words is enough to read as 3.
             setWords(g, 277, {0, 0, 0});
             setWords(g, 278, {0, 0, -1});
             setWords(g, 280, {-1, 0, 0});
             // The number 0 is raised to 1, as on the 2D axes, so that a count of divisions read
             // from a graph can be used as one.
             setWords(g, 263, {1, 0});
         },
         [](const ChartLook& l) {
             EXPECT_EQ(l.groupAxisGridline, 3);
             EXPECT_EQ(l.dataAxisGridline, 0);
             EXPECT_EQ(l.seriesAxisGridline, 3);
             EXPECT_EQ(l.axis(ValueAxis::data2).divisionMethod, 1) << "both axes from the one attribute";
             EXPECT_EQ(l.axis(ValueAxis::data2).divisionNumber, 1);
         }},
        {"the user's range in millions", 0, 0,
         [](ChartGraph g) {
             // The record has the maximum before the minimum, the same order in which applyStyle
             // writes them into attribute 93.
             TDGAxisRangeRecord range{};
             range.manual = 1;
             range.maximum = 9.5;
             range.minimum = -2.0;
             TDGAttrValue value{};
             std::memcpy(value.bytes, &range, sizeof range);
             ASSERT_EQ(SetGraphAttrSI(g, 0, 93, &value), 0);
             // Category 2 with a scale of a million is code 10. The second axis has a currency
             // with a prefix that no code stands for, so it falls back to 8, the code that keeps
             // the graph's own format.
             setFormat(g, 619, 2, 0, 1e6);
             setFormat(g, 620, 6, 0, 1.0, "EUR ");
         },
         [](const ChartLook& l) {
             const AxisRange& first = l.axis(ValueAxis::data);
             EXPECT_FALSE(first.autoRange);
             EXPECT_EQ(first.maximum, 9.5);
             EXPECT_EQ(first.minimum, -2.0);
             EXPECT_EQ(first.numberFormat, 10);
             EXPECT_EQ(l.axis(ValueAxis::data2).numberFormat, 8) << "another currency has no code";
         }},
        {"square markers", 1, 13,
         [](ChartGraph g) {
             TDGAttrValue value{};
             value.s[0] = 4;
             // The shape is set for series 0, not for the object as a whole: it is the first
             // series' marker that the style reads back.
             ASSERT_EQ(SetGraphAttr(g, 1, 60, 259, 0, -3, &value), 0);
             setWords(g, 61, {1000});
         },
         [](const ChartLook& l) {
             EXPECT_EQ(l.markerShape, 4);
             EXPECT_EQ(l.markerSizeValue, 1000);
         }},
        {"a marker shape of no code", 1, 13,
         [](ChartGraph g) {
             TDGAttrValue value{};
             // Shape 3 has no code in the style and reads as 9. Since applying 9 leaves the
             // markers alone, a style read and applied again does not lose the shape.
             value.s[0] = 3;
             ASSERT_EQ(SetGraphAttr(g, 1, 60, 259, 0, -3, &value), 0);
         },
         [](const ChartLook& l) { EXPECT_EQ(l.markerShape, 9); }},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLook look = lookOf(c.kind, c.subtype);
        chart->chooseTemplate(graph, c.kind, c.subtype, false);
        // The same look is applied and then read into, so it starts with the style that the graph
        // was given, and the checks see what the change made of it. The template is chosen anew so
        // that one case's changes do not reach the next.
        chart->applyStyle(graph, look);
        c.set(graph);
        chart->readStyle(graph, look);
        EXPECT_EQ(look.kind, c.kind);
        c.expect(look);
    }
}

// Each number format code reads back as itself from the record that it writes; 8 keeps the graph's own, which is
// none of theirs here.
TEST_F(ChartStyleAttributesTest, EveryNumberFormatCodeReadsBackFromItsRecord)
{
    ChartStyleAttributes attributes(graph, chart->drawEnvironment());
    for (std::int32_t code = 0; code <= 12; ++code) {
        TDGAdvFormat format{};
        // Code 8 describes no format of its own, so numberFormatOf answers false and there is no
        // record to turn back into a code.
        if (code == 8) {
            EXPECT_FALSE(attributes.numberFormatOf(code, format));
            continue;
        }
        ASSERT_TRUE(attributes.numberFormatOf(code, format)) << code;
        EXPECT_EQ(ChartStyleAttributes::numberFormatCodeOf(format), code);
    }
    TDGAdvFormat date{};
    InitAdvFormat(&date);
    date.category = 7;
    EXPECT_EQ(ChartStyleAttributes::numberFormatCodeOf(date), 8);
    // Left without the library's defaults, so its scale is 0, and with five decimals that no code
    // offers. Category 1 alone decides: it reads as 0 whatever the rest says.
    TDGAdvFormat general{};
    general.category = 1;
    general.decimals = 5;
    EXPECT_EQ(ChartStyleAttributes::numberFormatCodeOf(general), 0);
}

// The chart expert shows each code as the library writes it: a thousands or millions code on a number of its size.
TEST_F(ChartStyleAttributesTest, EachNumberFormatCodeShowsItsSampleAndEightShowsNone)
{
    const std::pair<std::int32_t, const wchar_t*> samples[] = {
        {0, L"1"},      {1, L"1.0"},     {2, L"1.00"}, {3, L"$1"},  {4, L"$1.00"}, {5, L"100%"},
        {6, L"100.0%"}, {7, L"100.00%"}, {9, L"1K"},   {10, L"1M"}, {11, L"$1K"},  {12, L"$1M"},
    };
    for (const auto& [code, shown] : samples) {
        std::wstring text;
        EXPECT_TRUE(chart->formatSample(code, text)) << code;
        EXPECT_EQ(text, shown) << code;
    }
    // Code 8 and the codes just outside 0 to 12 give no sample. The text starts out filled, to
    // show that a refusal leaves the caller's string alone instead of emptying it.
    for (const std::int32_t code : {8, -1, 13}) {
        std::wstring text = L"kept";
        EXPECT_FALSE(chart->formatSample(code, text)) << code;
        EXPECT_EQ(text, L"kept") << code;
    }
}

// A title changed in the graph replaces the style's and is no longer by default; one that is the style's keeps its
// mark. A bar chart of one value axis has no series title.
TEST_F(ChartStyleAttributesTest, OnlyTitlesChangedInTheGraphReplaceTheStylesOwn)
{
    // The titleByDefault marks are not set here; the test relies on a new look having them on.
    // Their indexes are checked as 0 for the title, 2 for the footnote, 3 for group, 4 for data
    // and 5 for series.
    ChartLook look = lookOf(0, 0);
    look.title(ChartTitle::title) = L"Sales";
    look.title(ChartTitle::footnote) = L"Fiscal year";
    look.title(ChartTitle::group) = L"Region";
    look.title(ChartTitle::series) = L"Years";
    chart->chooseTemplate(graph, 0, 0, false);
    chart->applyStyle(graph, look);
    // Puts the style's titles into the graph. Without this step the graph's titles would differ
    // from the style's before any change, and readStyle would take them all for changes.
    chart->setStyleTitles(graph, look);
    ASSERT_EQ(SetGraphFootNote(graph, "Calendar year"), 0);
    // The library's text is in UTF-8: the three bytes E2 82 AC are the euro sign, which must come
    // back as the one wide character U+20AC.
    ASSERT_EQ(SetGraphY1AxisTitle(graph, "Amount (\xE2\x82\xAC)"), 0);
    chart->readStyle(graph, look);
    EXPECT_EQ(look.title(ChartTitle::title), L"Sales");
    EXPECT_TRUE(look.titleByDefault[0]);
    EXPECT_EQ(look.title(ChartTitle::footnote), L"Calendar year");
    EXPECT_FALSE(look.titleByDefault[2]);
    EXPECT_EQ(look.title(ChartTitle::group), L"Region");
    EXPECT_TRUE(look.titleByDefault[3]);
    EXPECT_EQ(look.title(ChartTitle::data), L"Amount (\u20AC)");
    EXPECT_FALSE(look.titleByDefault[4]);
    // The graph has no place for this title, so it reads back empty, and that counts as a change:
    // "Years" is dropped and its mark cleared.
    EXPECT_EQ(look.title(ChartTitle::series), L"");
    EXPECT_FALSE(look.titleByDefault[5]);

    // A 3D chart keeps its series title in the graph.
    ChartLook threeD = lookOf(5, 50);
    threeD.title(ChartTitle::series) = L"Years";
    chart->chooseTemplate(graph, 5, 50, false);
    chart->applyStyle(graph, threeD);
    chart->setStyleTitles(graph, threeD);
    chart->readStyle(graph, threeD);
    EXPECT_EQ(threeD.title(ChartTitle::series), L"Years");
    EXPECT_TRUE(threeD.titleByDefault[5]);
}

// The series colours read from a graph in colour are its template's palette; a riser coloured by hand reads back as
// its colour.
TEST_F(ChartStyleAttributesTest, SeriesColoursReadBackFromTheRisers)
{
    chart->chooseTemplate(graph, 0, 0, false);
    TDGAttrValue red{};
    // 0xFF00 is too large for a signed 16-bit word, hence the cast. In memory its bytes are 00
    // then FF, the second being the red part; the colour reads back as the COLORREF 0x0000FF,
    // whose red is in the lowest byte.
    red.s[0] = static_cast<std::int16_t>(0xFF00);
    ASSERT_EQ(SetGraphAttr(graph, 1, 564, 8, 2, 2, &red), 0);
    ChartLook look = lookOf(0, 0);
    // A colour that is not in the palette, to show that reading replaces the list instead of
    // adding to it.
    look.seriesColours = {0x123456};
    chart->readSeriesColours(graph, look);
    const std::vector<COLORREF> expected = {0xA57D63, 0x7379DE, 0x0000FF, 0x4AA6FF, 0x00D7EF, 0xA58A9C,
                                            0xC6AA94, 0x949EE7, 0xADD3B5, 0xA5D3FF, 0x94F7FF, 0xCEBECE,
                                            0x8C6952, 0x0055AD, 0x52965A, 0x2192FF, 0x00D7E7};
    EXPECT_EQ(look.seriesColours, expected);
    // Series 13 was not coloured by hand, so its riser gives the palette's entry at index 13 of
    // the list above.
    EXPECT_EQ(chart->getObjectColour(graph, {8, 13, 13}), 0x0055ADu);
}

// A pie of one ring that the graph lays out as one of several rings stays a pie of one ring; detached slices make
// it the pie with a slice apart.
TEST_F(ChartStyleAttributesTest, ASinglePieStaysOneRingWhenReadBack)
{
    chart->chooseTemplate(graph, 3, 32, false);
    // readStyle also takes the look as a hint. The graph has the template of several rings, but
    // the look says 30, a single pie, so the answer is 31, one pie with slices apart, and not 32.
    ChartLook look = lookOf(3, 30);
    chart->readStyle(graph, look);
    EXPECT_EQ(look.subtype, 31) << "the template of several rings detaches its slices";
    // Clearing attribute 192 takes the detachment away. The subtype is set back to 30 because the
    // read before left 31 in it.
    setWords(graph, 192, {0});
    look.subtype = 30;
    chart->readStyle(graph, look);
    EXPECT_EQ(look.subtype, 30);
    // The same graph with a look of several rings reads back as 32: here the graph does not tell
    // one ring from several, and the subtype passed in decides.
    ChartLook rings = lookOf(3, 32);
    chart->readStyle(graph, rings);
    EXPECT_EQ(rings.subtype, 32);
}

} // namespace
} // namespace zentyr::test
