// The conditions on which a group breaks, as hosts name them, for the value type of its field.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "interfaces/ZentyrReports.h"

#include <span>

namespace zentyr {

// A group's condition is stored by the value type of its field; hosts see one list of conditions.

inline constexpr ZTGroupCondition booleanConditions[] = {ztGCAnyValue, ztGCToYes,     ztGCToNo,    ztGCEveryYes,
                                                         ztGCEveryNo,  ztGCNextIsYes, ztGCNextIsNo};
inline constexpr ZTGroupCondition dateConditions[] = {ztGCDaily,   ztGCWeekly,    ztGCBiweekly,     ztGCSemimonthly,
                                                      ztGCMonthly, ztGCQuarterly, ztGCSemiAnnually, ztGCAnnually};
inline constexpr ZTGroupCondition timeConditions[] = {ztGCBySecond, ztGCByMinute, ztGCByHour, ztGCByAMPM};
inline constexpr ZTGroupCondition dateTimeConditions[] = {
    ztGCDaily,        ztGCWeekly,   ztGCBiweekly, ztGCSemimonthly, ztGCMonthly, ztGCQuarterly,
    ztGCSemiAnnually, ztGCAnnually, ztGCBySecond, ztGCByMinute,    ztGCByHour,  ztGCByAMPM};
inline constexpr ZTGroupCondition anyValueCondition[] = {ztGCAnyValue};

/// Without a condition field, a group takes any value as one, as a field of no particular type would.
inline std::span<const ZTGroupCondition> conditionsOf(const RDFieldDefinition* field)
{
    switch (field ? field->getValueType() : ValueType::unknown) {
    case ValueType::boolean: return booleanConditions;
    case ValueType::date: return dateConditions;
    case ValueType::time: return timeConditions;
    case ValueType::dateTime: return dateTimeConditions;
    default: return anyValueCondition;
    }
}

/// Memos, BLOBs and pictures cannot be grouped on at all.
inline bool isUngroupableType(const RDFieldDefinition* field)
{
    if (!field)
        return false;
    const ValueType type = field->getValueType();
    return (type >= ValueType::transientMemo && type <= ValueType::blob) ||
           (type >= ValueType::bitmap && type <= ValueType::chart);
}

} // namespace zentyr
