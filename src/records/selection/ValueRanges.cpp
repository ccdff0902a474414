/*
 * Treats a condition's values as a set of ranges, each with a lower and an upper bound, where a
 * missing bound leaves that side open. Two orderings of bounds, one for lower and one for upper,
 * carry the work: overlap uses them to cut two ranges against each other, and the set operations
 * are loops over overlap.
 */
#include "records/selection/ValueRanges.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The bound at the same value that faces the other way.
FieldBound complement(FieldBound bound)
{
    bound->inclusive = !bound->inclusive;
    return bound;
}

} // namespace

ValueRanges pairUp(const std::vector<FieldBound>& values)
{
    ValueRanges ranges;
    for (std::size_t i = 0; i < values.size(); i += 2)
        ranges.push_back({values[i], i + 1 < values.size() ? values[i + 1] : std::nullopt});
    return ranges;
}

std::vector<FieldBound> flatten(const ValueRanges& ranges)
{
    std::vector<FieldBound> values;
    for (const ValueRange& range : ranges)
        values.insert(values.end(), {range.lower, range.upper});
    return values;
}

// At equal values the inclusive bound starts earlier, since it takes in one value more. A missing
// bound starts before a given one, and two missing bounds count as equal.
bool RangeAlgebra::startsBefore(const FieldBound& a, const FieldBound& b) const
{
    if (!a || !b)
        return !a && b;
    return a->isEqual(*b, m_strings) ? a->inclusive && !b->inclusive : a->isLessThan(*b, m_strings);
}

bool RangeAlgebra::endsBefore(const FieldBound& a, const FieldBound& b) const
{
    if (!a || !b)
        return a && !b;
    return a->isEqual(*b, m_strings) ? !a->inclusive && b->inclusive : a->isLessThan(*b, m_strings);
}

std::optional<ValueRange> RangeAlgebra::overlap(const ValueRange& a, const ValueRange& b) const
{
    const FieldBound& lower = startsBefore(a.lower, b.lower) ? b.lower : a.lower;
    const FieldBound& upper = endsBefore(a.upper, b.upper) ? a.upper : b.upper;
    // Ranges that meet in one value share it only when both bounds take it in: 1 to 5 and 5 to 9
    // give 5 to 5, but nothing if either leaves out the 5.
    const bool holdsAValue = !lower || !upper || lower->isLessThan(*upper, m_strings) ||
                             (lower->inclusive && upper->inclusive && lower->isEqual(*upper, m_strings));
    return holdsAValue ? std::optional<ValueRange>({lower, upper}) : std::nullopt;
}

ValueRanges RangeAlgebra::intersect(const ValueRanges& a, const ValueRanges& b) const
{
    ValueRanges common;
    for (const ValueRange& first : a) {
        for (const ValueRange& second : b) {
            if (std::optional<ValueRange> both = overlap(first, second))
                common.push_back(std::move(*both));
        }
    }
    return common;
}

ValueRanges RangeAlgebra::subtract(ValueRanges from, const ValueRanges& removed) const
{
    for (const ValueRange& hole : removed) {
        ValueRanges rest;
        for (ValueRange& range : from) {
            const std::optional<ValueRange> cut = overlap(range, hole);
            if (!cut) {
                rest.push_back(std::move(range));
                continue;
            }
            // The bound of the cut is turned round for the piece beside it, so no value is lost or
            // kept twice: 1 to 9 less 3 to 5, all inclusive, leaves 1 to below 3 and above 5 to 9.
            if (startsBefore(range.lower, cut->lower))
                rest.push_back({range.lower, complement(cut->lower)});
            if (endsBefore(cut->upper, range.upper))
                rest.push_back({complement(cut->upper), range.upper});
        }
        from = std::move(rest);
    }
    return from;
}

void RangeAlgebra::sort(ValueRanges& ranges) const
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [this](const ValueRange& a, const ValueRange& b) { return startsBefore(a.lower, b.lower); });
}

ValueRanges RangeAlgebra::merge(ValueRanges ranges) const
{
    sort(ranges);
    ValueRanges merged;
    for (ValueRange& range : ranges) {
        if (merged.empty() || !overlap(merged.back(), range))
            merged.push_back(std::move(range));
        else if (endsBefore(merged.back().upper, range.upper))
            merged.back().upper = std::move(range.upper);
    }
    return merged;
}

} // namespace zentyr
