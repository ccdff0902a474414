#include "ChartLabelLayout.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Lines of text stand this many sizes apart.
constexpr double kLineSpacing = 1.1;

// Labels of one column, each at least `apart` from the next and all between `highest` and `lowest` (their middles),
// as near as that lets them stand to where each would: the least sum of the squares of their moves. With i lines
// taken off the i-th label's wish, the column asks only that these rise from one label to the next; neighbours that
// would not are pooled, and a pool stands at the mean of its members' wishes.
void spreadLabels(std::vector<ColumnLabel*> side, double apart, double highest, double lowest)
{
    std::ranges::stable_sort(side, [](const ColumnLabel* a, const ColumnLabel* b) { return a->wanted < b->wanted; });
    struct Pool
    {
        double sum;
        size_t count;
        double place() const { return sum / double(count); }
    };
    std::vector<Pool> pools;
    for (size_t i = 0; i < side.size(); ++i) {
        pools.push_back({side[i]->wanted - double(i) * apart, 1});
        while (pools.size() > 1 && pools[pools.size() - 2].place() >= pools.back().place()) {
            pools[pools.size() - 2].sum += pools.back().sum;
            pools[pools.size() - 2].count += pools.back().count;
            pools.pop_back();
        }
    }
    const double last = lowest - double(side.empty() ? 0 : side.size() - 1) * apart;
    size_t i = 0;
    for (const Pool& pool : pools)
        for (size_t k = 0; k < pool.count; ++k, ++i)
            side[i]->y = std::max(highest, std::min(pool.place(), last)) + double(i) * apart;
}

} // namespace

int namedEvery(double room, double needed)
{
    return room > 0 ? std::max(1, int(std::ceil(needed * kLineSpacing / room))) : 1;
}

CategoryNames arrangeCategoryNames(double slot, double widest, double lineSize, double plotHeight)
{
    constexpr double staggeredSlots = 1.5, turnedShare = 0.4, flatLine = 1.6, secondLine = 1.2, turnedEnd = 0.3;
    constexpr double gap = 3, underFigure = 0.6;
    const double line = lineSize * flatLine;
    if (widest * kLineSpacing <= slot)
        return {CategoryNames::Way::Flat, 1, line, 0, gap};
    if (widest * kLineSpacing <= slot * staggeredSlots)
        return {CategoryNames::Way::Staggered, 1, line + lineSize * secondLine, 0, gap};
    const double longest = std::min(widest, std::max(lineSize, plotHeight * turnedShare));
    const double turnedGap = slot < lineSize ? gap + lineSize * underFigure : gap;
    return {CategoryNames::Way::Turned, namedEvery(slot, lineSize), longest + lineSize * turnedEnd + turnedGap, longest,
            turnedGap};
}

double placePieLabels(std::vector<ColumnLabel>& labels, double lineSize, double top, double bottom)
{
    constexpr double smallest = 0.7, step = 0.85, nearlyUpright = 0.5;
    double size = lineSize;
    const auto holds = [&] {
        const double room = bottom - top - size;
        return room < 0 ? size_t(0) : size_t(std::floor(room / (size * kLineSpacing))) + 1;
    };
    while (labels.size() > 2 * holds() && size * step >= lineSize * smallest)
        size *= step;
    const size_t each = holds();
    if (labels.size() > 2 * each) {
        std::vector<ColumnLabel*> bySize;
        for (ColumnLabel& label : labels)
            bySize.push_back(&label);
        std::ranges::stable_sort(bySize,
                                 [](const ColumnLabel* a, const ColumnLabel* b) { return a->value > b->value; });
        for (size_t i = 2 * each; i < bySize.size(); ++i)
            bySize[i]->shown = false;
    }
    const auto sideOf = [&](bool left) {
        std::vector<ColumnLabel*> side;
        for (ColumnLabel& label : labels)
            if (label.shown && label.left == left)
                side.push_back(&label);
        return side;
    };
    const double apart = size * kLineSpacing, highest = top + size / 2, lowest = bottom - size / 2;
    // The labels of slices nearest the top and the bottom are about as near the other side: a side that holds more
    // than it can, or whose labels crowd each other far from where they would stand, hands the most upright of them
    // over while the other has fewer.
    constexpr double farMove = 2;
    for (const bool left : {true, false}) {
        for (;;) {
            std::vector<ColumnLabel*> here = sideOf(left);
            const size_t other = sideOf(!left).size();
            spreadLabels(here, apart, highest, lowest);
            double moved = 0;
            for (const ColumnLabel* label : here)
                moved = std::max(moved, std::fabs(label->y - label->wanted));
            const auto upright = std::ranges::min_element(
                here, [](const ColumnLabel* a, const ColumnLabel* b) { return a->sideward < b->sideward; });
            const bool overfull = here.size() > each && other < each;
            const bool crowded = moved > farMove * apart && here.size() > other + 1 && upright != here.end() &&
                                 (*upright)->sideward < nearlyUpright;
            if (!overfull && !crowded)
                break;
            (*upright)->left = !left;
        }
    }
    for (const bool left : {true, false})
        spreadLabels(sideOf(left), apart, highest, lowest);
    return size;
}

} // namespace chart
