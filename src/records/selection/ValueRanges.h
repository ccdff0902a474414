// Sets of values as lists of ranges, and the set operations that merging conditions needs.
#pragma once

#include "records/selection/FieldCondition.h"

namespace zentyr {

struct ValueRange
{
    FieldBound lower;
    FieldBound upper;
};

using ValueRanges = std::vector<ValueRange>;

/// Between a condition's values and their pairs. An odd last value has no upper bound.
ValueRanges pairUp(const std::vector<FieldBound>& values);
std::vector<FieldBound> flatten(const ValueRanges& ranges);

class RangeAlgebra
{
public:
    explicit RangeAlgebra(StringComparison strings) : m_strings(strings) {}

    ValueRanges intersect(const ValueRanges& a, const ValueRanges& b) const;
    ValueRanges subtract(ValueRanges from, const ValueRanges& removed) const;

    /// By lower bound; open ones come first.
    void sort(ValueRanges& ranges) const;
    /// Sorts, and joins the ranges that have a value in common. Those that only touch stay apart.
    ValueRanges merge(ValueRanges ranges) const;

private:
    std::optional<ValueRange> overlap(const ValueRange& a, const ValueRange& b) const;
    bool startsBefore(const FieldBound& a, const FieldBound& b) const;
    bool endsBefore(const FieldBound& a, const FieldBound& b) const;

    StringComparison m_strings;
};

} // namespace zentyr
