// The members of a dimension that values of the report choose: a grid whose field entries name a dimension shows, at
// each group's record, the members that the entry's field holds there. Discrete values name members one by one, and
// the selection keeps their order; ranges (a lower and an upper value with the bounds of a range parameter) take the
// members that stand between them in the order of a working selection, which starts from the field's pick list.
// Only members of the levels from `lowest` to `highest` are taken.
//
//     RETURN_IF_ERROR(selectMembersByValues(*dimension, {1, 2}, {L"[Time]@2021", L"[Time]@2020"}, {}, {}));
//
// Every failing engine call is "Reading OLAP meta data failed.". Members chosen before a failure stay.
#pragma once

#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

struct OlapLevelSpan
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;

    bool holds(std::int32_t level) const { return level >= lowest && level <= highest; }
};

/// The level of the member of that unique name (from 1, the top); -1 when the dimension has no such member.
std::int32_t getMemberLevel(IOlapDimension& dimension, const std::wstring& member);

/// Clears the dimension's selection and adds the members that the values choose: ranges, a pair of values a flags
/// byte (RangeBounds), when there are flags; else each value alone. `defaults` are the pick list of the values' field.
Status selectMembersByValues(IOlapDimension& dimension, OlapLevelSpan levels, const std::vector<std::wstring>& values,
                             const std::vector<std::uint8_t>& flags, const std::vector<std::wstring>& defaults);

} // namespace zentyr
