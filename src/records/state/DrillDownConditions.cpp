/*
 * Turns the value that a group was formed on into a condition on the group's field. A pair of
 * bounds is worked out first, widened to a whole day or time period where the group's condition
 * names one; the two build functions then wrap one pair, or a list of them, in a FieldCondition.
 * The value bytes are read as the type that the condition field declares, so a caller must pass
 * bytes of that type.
 */
#include "records/state/DrillDownConditions.h"

#include "fields/RDFieldDefinition.h"
#include "model/groups/RDGroupOptions.h"
#include "support/dates/Periods.h"

namespace zentyr {

namespace {

FieldBound boundOf(const RDFieldDefinition& field, const auto& value, bool inclusive)
{
    return makeFieldValue(field, &value, inclusive);
}

/// The range of the period that holds the value: from its first value, included, to the next period's first
/// value, excluded. The next day's date would otherwise be taken for part of the period.
void takeDatePeriod(GroupValueRange& range, const RDFieldDefinition& field, DayNumber day, Period period)
{
    // With a period of one month and a day in June, the bounds become 1 June, included, and 1
    // July, excluded.
    const DayRange days = getDatePeriodRange(day, period);
    // The caller has already set both bounds to the value itself, so leaving here keeps an exact
    // match.
    if (days.first == invalidDay)
        return;
    // Both date-time bounds lie at second 0, so any time of day on the period's last day still
    // falls below the upper bound.
    if (field.getValueType() == ValueType::dateTime) {
        range.lower = boundOf(field, DateTime{days.first, 0}, true);
        range.upper = boundOf(field, DateTime{days.last + 1, 0}, false);
    } else {
        range.lower = boundOf(field, days.first, true);
        range.upper = boundOf(field, days.last + 1, false);
    }
}

void takeTimePeriod(GroupValueRange& range, const RDFieldDefinition& field, const DateTime& value, Period period)
{
    const TimeRange seconds = getTimePeriodRange(value.second, toTimePeriod(period));
    if (seconds.first == invalidTime)
        return;
    // For 13:20:00 in a one-hour period the seconds run from 46800 to 50399, and the excluded
    // upper bound is 50400.
    const SecondOfDay next = seconds.last + 1;
    if (field.getValueType() == ValueType::time) {
        range.lower = boundOf(field, seconds.first, true);
        // A time has no next day: a period that runs to midnight ends with its last second, included.
        if (next >= secondsPerDay) {
            range.upper = boundOf(field, SecondOfDay{secondsPerDay - 1}, true);
            range.endsAtMidnight = true;
        } else {
            range.upper = boundOf(field, next, false);
        }
        return;
    }
    range.lower = boundOf(field, DateTime{value.day, seconds.first}, true);
    // A date-time can pass midnight: the hour from 23:00:00 ends at second 0 of the following day,
    // excluded, so endsAtMidnight stays false here.
    range.upper = next >= secondsPerDay ? boundOf(field, DateTime{value.day + 1, 0}, false)
                                        : boundOf(field, DateTime{value.day, next}, false);
}

} // namespace

GroupValueRange computeGroupValueRange(const RDGroupOptions& options, std::size_t level, const void* valueBytes)
{
    GroupValueRange range;
    const RDFieldDefinition* field = options.getConditionField();
    if (!field)
        return range;
    // Set before any period is looked for, so that each path that finds none returns a range of
    // this one value.
    range.lower = makeFieldValue(*field, valueBytes, true);
    range.upper = makeFieldValue(*field, valueBytes, true);
    const ValueType type = field->getValueType();
    if (level == 0 || !valueBytes || !isDateOrTimeType(type))
        return range;

    const auto period = static_cast<Period>(options.getGroupCondition());
    switch (type) {
    case ValueType::date:
        if (isDatePeriod(period))
            takeDatePeriod(range, *field, valueAs<DayNumber>(valueBytes), period);
        break;
    case ValueType::time: {
        // A time's condition counts its periods from the second.
        const auto timePeriod = static_cast<Period>(static_cast<int>(Period::second) + options.getGroupCondition());
        // Condition 0 becomes Period::second itself. The day 0 passed below is only a filler,
        // since a time field's bounds are made without it.
        if (isTimePeriod(timePeriod))
            takeTimePeriod(range, *field, DateTime{0, valueAs<SecondOfDay>(valueBytes)}, timePeriod);
        break;
    }
    case ValueType::dateTime: {
        const auto value = valueAs<DateTime>(valueBytes);
        // A date-time can be grouped by either sort of period. A time period keeps the value's
        // day, while a date period drops its time.
        if (isTimePeriod(period))
            takeTimePeriod(range, *field, value, period);
        else if (isDatePeriod(period))
            takeDatePeriod(range, *field, value.day, period);
        break;
    }
    default: break;
    }
    return range;
}

std::optional<FieldCondition> buildGroupValueCondition(const RDGroupOptions& options, std::size_t level,
                                                       const void* valueBytes)
{
    RDFieldDefinition* field = options.getConditionField();
    if (!field || !(field->isDatabaseField() || field->isSQLExpressionField()))
        return std::nullopt;
    if (!valueBytes)
        return FieldCondition(field, ConditionOperator::isNull);
    GroupValueRange range = computeGroupValueRange(options, level, valueBytes);
    if (!range.lower || !range.upper)
        return FieldCondition(field, ConditionOperator::isNull);
    return FieldCondition(field, ConditionOperator::between, {std::move(range.lower), std::move(range.upper)});
}

std::optional<FieldCondition> buildGroupMultiValueCondition(const RDGroupOptions& options, std::size_t level,
                                                            std::span<const void* const> values)
{
    RDFieldDefinition* field = options.getConditionField();
    if (!field || !(field->isDatabaseField() || field->isSQLExpressionField()) || values.empty())
        return std::nullopt;
    std::vector<FieldBound> bounds;
    for (const void* value : values) {
        GroupValueRange range = computeGroupValueRange(options, level, value);
        // A single null gives up the whole condition, because ranges for the remaining values
        // alone would leave out the records of the null one.
        if (!value || !range.lower || !range.upper)
            return std::nullopt;
        // The bounds form one flat list of lower and upper pairs: three values give six bounds,
        // and the order within a pair must hold.
        bounds.push_back(std::move(range.lower));
        bounds.push_back(std::move(range.upper));
    }
    return FieldCondition(field, ConditionOperator::inRanges, std::move(bounds));
}

} // namespace zentyr
