// The conditions that select the group that a drill-down data source was opened for, one a level of its group path.
// They go to the server with the report's selection.
//
// A group on a date, a time or a date-time holds a whole period of values (a month, an hour), so its condition is a
// range: from the period's first value, included, to the next period's first value, excluded.
#pragma once

#include "fields/values/TypedValue.h"
#include "records/selection/FieldCondition.h"

#include <optional>
#include <span>

namespace zentyr {

class RDFieldDefinition;
class RDGroupOptions;

/// The values of one group, with the period that they cover for dates and times.
struct GroupValueRange
{
    FieldBound lower;
    FieldBound upper;
    /// A range of times that runs to the day's end, whose upper bound is then the last second, included.
    bool endsAtMidnight = false;
};

/// The bounds of the group of `options` (its condition field and condition) that holds the value. `level` 0 and
/// values other than dates and times give the value itself as both bounds, included.
GroupValueRange computeGroupValueRange(const RDGroupOptions& options, std::size_t level, const void* valueBytes);

/// The condition of one level: the field within the range, or null for a group without a value. Nothing for a
/// condition field that is neither a database field nor an SQL expression.
std::optional<FieldCondition> buildGroupValueCondition(const RDGroupOptions& options, std::size_t level,
                                                       const void* valueBytes);

/// The condition of a level whose group record holds several values: the field within any of their ranges. Nothing
/// for a condition field of another kind, and for a null among the values, which no range can take.
std::optional<FieldCondition> buildGroupMultiValueCondition(const RDGroupOptions& options, std::size_t level,
                                                            std::span<const void* const> values);

} // namespace zentyr
