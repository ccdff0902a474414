/*
 * Derives settings of a look from a fixed table and plain switches, keeping no state between
 * calls. Codes and limits of older files pass through one pair of functions, and a change of kind
 * resets the options that hang on it. Data meets two separate rules: one only judges a layout and
 * fills in advice, the other rewrites the look's kind and may lower the caller's count of values.
 * Both start from the same limit, that two or more conditions leave room for a single value.
 */
#include "model/chart/ChartStyleRules.h"

#include <algorithm>
#include <cmath>

namespace zentyr::ChartStyleRules {
namespace {

struct LegacyType
{
    std::int32_t code;
    std::int32_t kind;
    std::int32_t subtype;
};

// Codes 0 and 1 both give kind 0 and subtype 0, so a code cannot be recovered from a kind. The
// codes have gaps, so they are searched for and not used as an index.
constexpr LegacyType legacyTypes[] = {
    {0, 0, 0},    {1, 0, 0},    {2, 0, 1},    {3, 0, 2},       {4, 0, 3},         {5, 0, 4},
    {6, 0, 5},    {40, 3, 31},  {41, 4, 40},  {42, 3, 32},     {43, 3, 33},       {80, 1, 13},
    {120, 2, 20}, {160, 5, 50}, {161, 6, 60}, {500, 50, 1000}, {1000, 100, 1000},
};

namespace Gridline {
constexpr std::int32_t none = 0;
constexpr std::int32_t major = 2;
} // namespace Gridline

void setBarLike(ChartLook& look)
{
    look.legendShown = 1;
    look.groupAxisGridline = Gridline::none;
    look.dataAxisGridline = Gridline::major;
    look.dataPoint = 0;
}

} // namespace

Status mapLegacyGraphType(std::int32_t code, std::int32_t& kind, std::int32_t& subtype)
{
    const auto found = std::ranges::find(legacyTypes, code, &LegacyType::code);
    if (found == std::end(legacyTypes))
        return Status::notSupported;
    kind = found->kind;
    subtype = found->subtype;
    return Status::ok;
}

void applyOlderScale(ChartLook& look, double minimum, double maximum)
{
    constexpr double smallestAxisLimit = 1e-14;
    for (AxisRange& axis : look.axes)
        axis.autoScale = true;
    look.titleByDefault.fill(false);
    AxisRange& data = look.axis(ValueAxis::data);
    // The test is on the magnitude, so -5 counts as a limit while 0 leaves the value that the look
    // already has. With 0 and 500 only the maximum changes, and autoScale stays true either way.
    if (std::fabs(minimum) > smallestAxisLimit)
        data.minimum = minimum;
    if (std::fabs(maximum) > smallestAxisLimit)
        data.maximum = maximum;
}

// The new kind and subtype must already be in the look. A case writes only the fields it names;
// the others keep what the former kind left, as the gridlines do for a Gantt chart.
void applyKindDefaults(ChartLook& look)
{
    // Comes before the switch, so the custom case, which returns at once, does not skip it.
    if (!look.isPieChart() && look.kind != ChartKind::funnel) {
        for (AxisRange& axis : look.axes) {
            axis.autoScale = false;
            axis.autoRange = true;
            axis.divisionMethod = 0;
        }
    }
    switch (look.kind) {
    case ChartKind::custom: return;
    case ChartKind::bar:
    case ChartKind::area:
    case ChartKind::scatter:
    case ChartKind::bubble: setBarLike(look); return;
    case ChartKind::line:
        setBarLike(look);
        // Must follow setBarLike, which turns the legend on. These are the two line subtypes that
        // the chart type table gives graph type (3, 0).
        if (look.subtype == 10 || look.subtype == 13)
            look.legendShown = 0;
        return;
    case ChartKind::pie:
    case ChartKind::doughnut:
    case ChartKind::funnel:
        look.groupAxisGridline = Gridline::none;
        look.dataAxisGridline = Gridline::none;
        look.legendShown = 1;
        look.dataPoint = 1;
        return;
    case ChartKind::threeDRiser:
    case ChartKind::threeDSurface:
        look.groupAxisGridline = Gridline::none;
        look.seriesAxisGridline = Gridline::none;
        look.dataAxisGridline = Gridline::major;
        look.dataPoint = 0;
        look.legendShown = 0;
        return;
    case ChartKind::radar:
        look.dataAxisGridline = Gridline::major;
        look.dataPoint = 0;
        look.legendShown = look.subtype == 80 ? 0 : 1;
        return;
    case ChartKind::stock:
        look.groupAxisGridline = Gridline::none;
        look.dataAxisGridline = Gridline::major;
        look.legendShown = 0;
        look.dataPoint = 0;
        return;
    case ChartKind::numericAxis:
        look.barSize = 0;
        look.barSizeValue = 11;
        look.legendShown = 0;
        look.groupAxisGridline = Gridline::none;
        look.dataAxisGridline = Gridline::major;
        return;
    case ChartKind::gauge:
        look.groupAxisGridline = Gridline::none;
        look.dataAxisGridline = Gridline::none;
        look.legendShown = 1;
        look.dataPoint = 0;
        return;
    case ChartKind::gantt:
        look.legendShown = 0;
        look.dataPoint = 0;
        return;
    default: look.legendShown = 0; return;
    }
}

bool checkDataLayout(const ChartLook& look, ChartDataLayout layout, ChartLayoutAdvice& advice)
{
    // Returns before advice is written, so for these two kinds it still holds whatever the caller
    // put there.
    if (look.kind == ChartKind::custom || look.kind == ChartKind::none)
        return true;
    const std::int32_t c = layout.perRecord ? 1 : layout.conditions;
    const std::int32_t v = layout.values;
    advice = {c, v, false};
    bool fits = true;
    // Comes before the tests of the single kinds: a bar chart with 2 conditions and 3 values gets
    // false and the advice 2 and 1. A later refuse may replace these numbers, as a scatter chart
    // answers 2 and 2 with 1 and 2.
    if (c >= 2 && v >= 2) {
        advice.values = 1;
        fits = false;
    }
    const auto refuse = [&](std::int32_t conditions, std::int32_t values) {
        advice.conditions = conditions;
        advice.values = values;
        fits = false;
    };
    const std::int32_t subtype = look.subtype;
    switch (look.kind) {
    case ChartKind::bar:
    case ChartKind::line:
    case ChartKind::area:
    case ChartKind::radar:
    case ChartKind::numericAxis:
    case ChartKind::gauge: advice.allowsSecondCondition = true; break;
    case ChartKind::pie:
    case ChartKind::doughnut:
    case ChartKind::funnel:
        if (subtype == 30 || subtype == 31 || subtype == 40 || look.kind == ChartKind::funnel) {
            // Several values fit only without a condition: c = 0 and v = 3 passes, while c = 1 and
            // v = 3 is answered with 1 and 1.
            if (c > 1 || (c == 1 && v > 1)) {
                refuse(1, 1);
                if (look.kind == ChartKind::pie)
                    advice.allowsSecondCondition = false;
            }
        } else if (subtype == 32 || subtype == 33 || subtype == 41 || subtype == 42) {
            // These subtypes need a second condition or further values beside the first: c = 1 and
            // v = 3 passes, c = 1 and v = 1 is answered with 2 and 1. Without a condition they
            // refuse any number of values.
            if (c == 0 || (c == 1 && v == 1)) {
                refuse(2, 1);
                advice.allowsSecondCondition = true;
            }
        }
        break;
    case ChartKind::threeDRiser:
    case ChartKind::threeDSurface:
        if (c == 1 && v == 1) {
            advice.conditions = 2;
            advice.allowsSecondCondition = true;
            fits = false;
        }
        break;
    case ChartKind::scatter:
        if (c > 1 || v != 2)
            refuse(1, 2);
        break;
    case ChartKind::bubble:
        if (c > 1 || v != 3)
            refuse(1, 3);
        break;
    case ChartKind::stock:
        if (subtype == 100 && (c > 1 || v != 2))
            refuse(1, 2);
        else if (subtype == 101 && (c > 1 || v != 4))
            refuse(1, 4);
        break;
    case ChartKind::gantt:
        // Written even when the layout fits, so a Gantt chart's advice is 0 and 2 in both cases.
        // Assigning fits outright cannot undo the refusal above, because perRecord has made c 1.
        advice.conditions = 0;
        advice.values = 2;
        fits = layout.perRecord && v == 2;
        break;
    default: break;
    }
    return fits;
}

// In the switch, a return keeps the present or newly chosen kind, and a break drops to the bar
// chart at the end.
void adjustKindToData(ChartLook& look, std::int32_t c, std::int32_t& v)
{
    // Lowered before the kinds are tested, and the caller sees it: a scatter chart with c = 2 and
    // v = 2 goes on with v = 1, fails both its tests and becomes a bar chart.
    if (c >= 2 && v >= 2)
        v = 1;
    const auto become = [&](std::int32_t kind, std::int32_t subtype) {
        look.kind = kind;
        look.subtype = subtype;
    };
    const bool single = c == 1 && v == 1;
    // A reference into the look, so assigning to it changes the look itself.
    std::int32_t& subtype = look.subtype;
    switch (look.kind) {
    case ChartKind::bar:
    case ChartKind::line:
    case ChartKind::area:
    case ChartKind::radar: return;
    case ChartKind::pie:
        if (subtype < 30)
            return;
        // The way back is not exact: 31 becomes 32 for several values, and 32 becomes 30 once the
        // data is single again.
        if ((subtype == 30 || subtype == 31) && (c >= 2 || v >= 2))
            subtype = 32;
        else if ((subtype == 32 || subtype == 33) && single)
            subtype = 30;
        return;
    case ChartKind::doughnut:
        if (subtype == 40 && (c >= 2 || v >= 2))
            subtype = 41;
        else if ((subtype == 41 || subtype == 42) && single)
            subtype = 40;
        return;
    case ChartKind::threeDRiser:
    case ChartKind::threeDSurface:
        if (!single)
            return;
        break;
    case ChartKind::scatter:
        if (c < 2 && v == 2)
            return;
        if (c == 1 && v == 3)
            return become(ChartKind::bubble, 90);
        break;
    case ChartKind::bubble:
        if (c < 2 && v == 3)
            return;
        if (c == 1 && v == 2)
            return become(ChartKind::scatter, 70);
        break;
    case ChartKind::stock:
        if (subtype == 100 && c < 2) {
            if (v == 2)
                return;
            if (c == 1 && v == 4)
                return become(ChartKind::stock, 101);
        } else if (subtype == 101 && c < 2) {
            if (v == 4)
                return;
            if (c == 1 && v == 2)
                return become(ChartKind::stock, 100);
        } else if (subtype != 100 && subtype != 101) {
            // Reached only by other stock subtypes. With c of 2 or more, 100 and 101 fail all
            // three tests and become a bar chart.
            return;
        }
        break;
    default: break;
    }
    become(ChartKind::bar, 0);
}

} // namespace zentyr::ChartStyleRules
