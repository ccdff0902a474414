// What makes a new group begin, where that is not simply a change of the value. The meaning of a condition's number
// depends on the type of the field; for most types it is 0. Report files store the numbers.
#pragma once

#include "fields/ValueType.h"
#include "fields/values/TypedValue.h"
#include "model/groups/SortDirection.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentyr {

class RDFieldDefinition;

/// A BooleanCondition, the Period of a date or a date-time, or the TimePeriod of a time.
using GroupCondition = std::int32_t;

/// As formulas write it: "monthly". Empty for a plain change of value, and for a condition that the type lacks.
std::wstring_view getGroupConditionName(ValueType type, GroupCondition condition);

/// Ignores case. An empty name is condition 0 of any type.
std::optional<GroupCondition> parseGroupConditionName(std::wstring_view name, ValueType type);

/// The condition, or 0 if it does not suit the field and the order. Without a field, any condition suits.
GroupCondition validateGroupCondition(GroupCondition condition, const RDFieldDefinition* field,
                                      SortDirection direction);

} // namespace zentyr
