/*
 * Checks the rules that tie a chart's kind and subtype to its data and options, using plain looks
 * without a report or a graph. Tables of cases cover the mapping of older type codes, the check of
 * a data layout and the change of kind to suit the data. The last test sets options by hand and
 * then applies the defaults of a kind. The rules report back through reference arguments, so the
 * tests give these known values first and read them afterwards.
 */
#include "model/chart/ChartStyleRules.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Only the kind and subtype are set; the defaults of that kind are not applied until a test asks
// for them.
ChartLook lookOf(std::int32_t kind, std::int32_t subtype)
{
    ChartLook look;
    look.kind = kind;
    look.subtype = subtype;
    return look;
}

TEST(ChartStyleRules, OlderFilesGraphTypesMapToKindsAndSubtypes)
{
    struct Case
    {
        std::int32_t code;
        std::int32_t kind;
        std::int32_t subtype;
    };
    // The codes follow no simple arithmetic: 40 gives kind 3 with subtype 31, but 41 gives kind 4
    // with subtype 40, and 0 and 1 both give kind 0 with subtype 0.
    constexpr Case cases[] = {{0, 0, 0},   {1, 0, 0},    {6, 0, 5},    {40, 3, 31},     {41, 4, 40},      {43, 3, 33},
                              {80, 1, 13}, {120, 2, 20}, {161, 6, 60}, {500, 50, 1000}, {1000, 100, 1000}};
    for (const Case& each : cases) {
        // No case expects -1, so a call that reports success without writing its results is
        // caught.
        std::int32_t kind = -1;
        std::int32_t subtype = -1;
        ASSERT_OK(ChartStyleRules::mapLegacyGraphType(each.code, kind, subtype)) << each.code;
        EXPECT_EQ(kind, each.kind) << each.code;
        EXPECT_EQ(subtype, each.subtype) << each.code;
    }
    // An unknown code such as 7 must leave both arguments as they were, so they start with values
    // that can be recognised afterwards.
    std::int32_t kind = 9;
    std::int32_t subtype = 90;
    EXPECT_EQ(ChartStyleRules::mapLegacyGraphType(7, kind, subtype), Status::notSupported);
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(subtype, 90);
}

TEST(ChartStyleRules, ALayoutOfDataFitsAKindOrSaysWhatWould)
{
    struct Case
    {
        std::int32_t kind;
        std::int32_t subtype;
        ChartDataLayout layout;
        bool fits;
        ChartLayoutAdvice advice;
    };
    // Layouts and advice both give conditions first, then values. Kind 7 refuses one condition
    // with three values and advises one with two, while kind 9 accepts the same three.
    const Case cases[] = {
        {0, 0, {1, 1}, true, {1, 1, true}},
        {0, 0, {2, 2}, false, {2, 1, true}},   // two fields and two values: one value
        {3, 30, {1, 2}, false, {1, 1, false}}, // a single pie shows one value of one field
        {3, 32, {1, 1}, false, {2, 1, true}},  // several pies need a second field
        {4, 40, {2, 1}, false, {1, 1, false}},
        {5, 50, {1, 1}, false, {2, 1, true}}, // a 3D riser needs a second field
        {7, 70, {1, 2}, true, {1, 2, false}},
        {7, 70, {1, 3}, false, {1, 2, false}},
        {9, 90, {1, 3}, true, {1, 3, false}},
        {10, 101, {1, 2}, false, {1, 4, false}},
        {13, 130, {0, 2, true}, true, {0, 2, false}}, // Gantt: for each record, two dates
        {13, 130, {0, 3, true}, false, {0, 2, false}},
        {50, 1000, {5, 5}, true, {}},
    };
    for (const Case& each : cases) {
        // The advice is filled in even when the layout fits, as in the first case, so a fresh one
        // for each case keeps an earlier answer from passing as this one's.
        ChartLayoutAdvice advice;
        EXPECT_EQ(ChartStyleRules::checkDataLayout(lookOf(each.kind, each.subtype), each.layout, advice), each.fits)
            << each.subtype;
        // Kind 50 is checked only for accepting the layout; its advice in the table is a blank
        // that nothing compares.
        if (each.kind == 50)
            continue;
        EXPECT_EQ(advice.conditions, each.advice.conditions) << each.subtype;
        EXPECT_EQ(advice.values, each.advice.values) << each.subtype;
        EXPECT_EQ(advice.allowsSecondCondition, each.advice.allowsSecondCondition) << each.subtype;
    }
}

TEST(ChartStyleRules, TheKindFollowsTheData)
{
    struct Case
    {
        std::int32_t kind;
        std::int32_t subtype;
        std::int32_t conditions;
        std::int32_t values;
        std::int32_t expectedKind;
        std::int32_t expectedSubtype;
        std::int32_t expectedValues;
    };
    // The rule works in both directions: 7/70 with three values becomes 9/90, and 9/90 with two
    // goes back to 7/70. In the last case the kind stays 1/10, but two conditions cut the values
    // from 2 to 1.
    constexpr Case cases[] = {
        {3, 30, 2, 1, 3, 32, 1},     {3, 32, 1, 1, 3, 30, 1},     {4, 40, 1, 2, 4, 41, 2},  {4, 42, 1, 1, 4, 40, 1},
        {5, 50, 2, 1, 5, 50, 1},     {5, 50, 1, 1, 0, 0, 1},      {7, 70, 1, 3, 9, 90, 3},  {9, 90, 1, 2, 7, 70, 2},
        {10, 100, 1, 4, 10, 101, 4}, {10, 101, 1, 2, 10, 100, 2}, {12, 120, 1, 1, 0, 0, 1}, {1, 10, 2, 2, 1, 10, 1},
    };
    for (const Case& each : cases) {
        ChartLook look = lookOf(each.kind, each.subtype);
        // The number of values is passed by reference and may be lowered, so each case works on a
        // copy of its table entry.
        std::int32_t values = each.values;
        ChartStyleRules::adjustKindToData(look, each.conditions, values);
        EXPECT_EQ(look.kind, each.expectedKind) << each.subtype;
        EXPECT_EQ(look.subtype, each.expectedSubtype) << each.subtype;
        EXPECT_EQ(values, each.expectedValues) << each.subtype;
    }
}

TEST(ChartStyleRules, AChangeOfKindResetsTheOptionsOfTheKind)
{
    ChartLook bars = lookOf(0, 0);
    // Each option is first set to the opposite of what is expected, or to another value, so the
    // checks pass only if the defaults overwrite it.
    bars.axes[0].autoScale = true;
    bars.axes[1].autoRange = false;
    bars.legendShown = 0;
    bars.dataPoint = 2;
    ChartStyleRules::applyKindDefaults(bars);
    EXPECT_FALSE(bars.axes[0].autoScale);
    EXPECT_TRUE(bars.axes[1].autoRange);
    EXPECT_EQ(bars.legendShown, 1);
    EXPECT_EQ(bars.dataAxisGridline, 2);
    EXPECT_EQ(bars.dataPoint, 0);

    // A pie keeps its scales, and labels its slices.
    ChartLook pie = lookOf(3, 30);
    // For kind 0 the same flag was switched off above; here it must survive.
    pie.axes[0].autoScale = true;
    ChartStyleRules::applyKindDefaults(pie);
    EXPECT_TRUE(pie.axes[0].autoScale);
    EXPECT_EQ(pie.dataPoint, 1);
    EXPECT_EQ(pie.dataAxisGridline, 0);

    // The legend is hidden for this line subtype, although the bars above had theirs switched back
    // on.
    ChartLook line = lookOf(1, 13);
    ChartStyleRules::applyKindDefaults(line);
    EXPECT_EQ(line.legendShown, 0);
    ChartLook radar = lookOf(8, 81);
    // Hiding the legend first shows that the defaults turn it on, and that it was not simply on
    // from the start.
    radar.legendShown = 0;
    ChartStyleRules::applyKindDefaults(radar);
    EXPECT_EQ(radar.legendShown, 1);
    ChartLook numeric = lookOf(11, 110);
    ChartStyleRules::applyKindDefaults(numeric);
    EXPECT_EQ(numeric.barSize, 0);
    EXPECT_EQ(numeric.barSizeValue, 11);
}

} // namespace
} // namespace zentyr::test
