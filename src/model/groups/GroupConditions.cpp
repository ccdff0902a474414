/*
 * Translates between the numbers of group conditions and their names, and replaces numbers that a
 * field cannot use. A condition is an index into the list that conditionNamesOf() gives for the
 * type, so the order of the names fixes the meaning of stored numbers and must not change.
 */
#include "model/groups/GroupConditions.h"

#include "fields/RDFieldDefinition.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <span>

namespace zentyr {
namespace {

constexpr std::wstring_view booleanNames[] = {
    L"any change", L"change to Yes", L"change to No", L"every Yes", L"every No", L"next is Yes", L"next is No",
};

/// The periods of a date, then those of a time.
constexpr std::wstring_view periodNames[] = {
    L"daily",        L"weekly",   L"biweekly",  L"semimonthly", L"monthly", L"quarterly",
    L"semiannually", L"annually", L"by second", L"by minute",   L"by hour", L"by AMPM",
};
constexpr std::size_t datePeriodCount = 8;

/// Indexed by condition.
std::span<const std::wstring_view> conditionNamesOf(ValueType type)
{
    switch (type) {
    case ValueType::boolean: return booleanNames;
    case ValueType::date: return std::span(periodNames).first(datePeriodCount);
    // Time periods start again at 0 here: "by hour" is 2 for a time but 10 for a date-time.
    case ValueType::time: return std::span(periodNames).subspan(datePeriodCount);
    case ValueType::dateTime: return periodNames;
    // With an empty list hasCondition() refuses every number, so these types have no named
    // condition and validate to 0.
    default: return {};
    }
}

bool hasCondition(ValueType type, GroupCondition condition)
{
    return condition >= 0 && condition < std::ssize(conditionNamesOf(type));
}

} // namespace

std::wstring_view getGroupConditionName(ValueType type, GroupCondition condition)
{
    // Condition 0 of a Boolean is the plain change of value and yields no name, though parsing
    // accepts "any change" for it. Condition 0 of a date does have a name, "daily".
    if (!hasCondition(type, condition) || (type == ValueType::boolean && condition == 0))
        return {};
    return conditionNamesOf(type)[condition];
}

std::optional<GroupCondition> parseGroupConditionName(std::wstring_view name, ValueType type)
{
    if (name.empty())
        return 0;
    const auto names = conditionNamesOf(type);
    const auto found = std::ranges::find_if(names, [name](std::wstring_view each) { return equalsNoCase(each, name); });
    // An unknown name gives no value rather than 0, which is itself a valid condition.
    if (found == names.end())
        return std::nullopt;
    return static_cast<GroupCondition>(found - names.begin());
}

GroupCondition validateGroupCondition(GroupCondition condition, const RDFieldDefinition* field, SortDirection direction)
{
    if (!field)
        return condition;
    const ValueType type = field->getValueType();
    // Sorted Booleans change only once, so the rules about their changes need the records in their own order.
    if (type == ValueType::boolean && direction != SortDirection::original)
        return 0;
    return hasCondition(type, condition) ? condition : 0;
}

} // namespace zentyr
