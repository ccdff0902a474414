// Where a chart's crowded texts stand, so that none covers another: the names along a category axis, and the labels
// of a pie's slices. Each reckons in device units from the sizes it is given and draws nothing.
//
//     const CategoryNames names = arrangeCategoryNames(slot, widest, lineSize, plotHeight);
//     // the plot ends names.height above the chart's bottom; every names.every-th name is drawn, names.way shows how
//
//     const double size = placePieLabels(labels, lineSize, top, bottom);  // each label's side and y, in that size
#pragma once

#include <cstddef>
#include <vector>

namespace chart {

// How the names along a category axis stand: side by side where each fits its slot, on two staggered lines where
// each fits a slot and a half, else turned to read upwards, a line wide each; only where even turned names would
// touch is one drawn for every few groups. Turned names take at most two fifths of the plot's height; a longer one is
// cut short.
struct CategoryNames
{
    enum class Way { Flat, Staggered, Turned } way = Way::Flat;
    int every = 1;
    // The room that the names take below the axis, the length of the longest turned one, and how far below the axis
    // turned ones begin: where the first would reach under the value axis' lowest figure, clear of it.
    double height = 0, longest = 0, gap = 3;
};

// For names `slot` apart, the widest `widest` long, in a font of `lineSize`, under a plot of at most `plotHeight`.
CategoryNames arrangeCategoryNames(double slot, double widest, double lineSize, double plotHeight);

// Of names that stand `room` apart, each `needed` long in that direction, every how many are drawn so that they keep a
// tenth of their length apart: the first and then every so many after it.
int namedEvery(double room, double needed);

// A slice's label: where it would stand (the middle of its line), how far its slice's middle lies towards its side
// (the cosine of its angle, unsigned) and its slice's value; the layout sets its side, its place and whether it is
// shown.
struct ColumnLabel
{
    double wanted = 0;
    bool left = false;
    double sideward = 0, value = 0;
    double y = 0;
    bool shown = true;
};

// The labels of a pie stand at either side, each at least a line from the next within the room from `top` to
// `bottom`, as near to where each would stand as that lets it. A side that has more labels than it holds, or whose
// labels crowd each other far from where they would stand while the other side has fewer, hands over those of the
// slices nearest the top and the bottom; where both sides are full the labels take a smaller text, down to seven
// tenths of `lineSize`, and where even that is not enough those of the smallest slices are left out. Gives the size
// that the labels take.
double placePieLabels(std::vector<ColumnLabel>& labels, double lineSize, double top, double bottom);

} // namespace chart
