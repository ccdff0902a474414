#include "formats/valuetext/PeriodValue.h"

#include "fields/values/TypedValue.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/valuetext/PlainValueText.h"

namespace zentyr {
namespace {

DayNumber periodDay(DayNumber day, Period period, PeriodEnd end, RDFieldFormat* format)
{
    if (format && period >= Period::month) {
        format->date().dayType = DayType::none;
        format->date().dayOfWeekType = DayOfWeekType::none;
        if (period == Period::year)
            format->date().monthType = MonthType::none;
    }
    const DayRange range = day == invalidDay ? DayRange{} : getDatePeriodRange(day, period);
    return end == PeriodEnd::last ? range.last : range.first;
}

SecondOfDay periodSecond(SecondOfDay second, Period period, PeriodEnd end, RDFieldFormat* format)
{
    if (format && period != Period::second)
        format->time().secondType = TimeUnitType::none;
    const TimeRange range = second == invalidTime ? TimeRange{} : getTimePeriodRange(second, toTimePeriod(period));
    return end == PeriodEnd::last ? range.last : range.first;
}

} // namespace

ValueBytes periodValue(const void* bytes, ValueType type, Period period, PeriodEnd end, RDFieldFormat* formatToAdjust)
{
    ValueBytes result;
    if (!bytes)
        return result;

    if (type == ValueType::date && isDatePeriod(period)) {
        result.set(periodDay(valueAs<DayNumber>(bytes), period, end, formatToAdjust));
    } else if (type == ValueType::time && isTimePeriod(period)) {
        result.set(periodSecond(valueAs<SecondOfDay>(bytes), period, end, formatToAdjust));
    } else if (type == ValueType::dateTime && isDatePeriod(period)) {
        result.set(DateTime{periodDay(valueAs<DateTime>(bytes).day, period, end, formatToAdjust), invalidTime});
        if (formatToAdjust)
            formatToAdjust->dateTime().order = DateTimeOrder::dateOnly;
    } else if (type == ValueType::dateTime && isTimePeriod(period)) {
        const auto value = valueAs<DateTime>(bytes);
        result.set(DateTime{value.day, periodSecond(value.second, period, end, formatToAdjust)});
    }
    return result;
}

std::wstring groupValueText(const void* bytes, ValueType type, Period period, PeriodEnd end)
{
    std::wstring text;
    if (!bytes)
        return text;
    if (type == ValueType::string)
        return std::wstring(valueAsText(bytes));
    ValueBytes adjusted;
    if (isDateOrTimeType(type)) {
        adjusted = periodValue(bytes, type, period, end);
        if (!adjusted.isNull())
            bytes = adjusted.get();
        if (type == ValueType::dateTime && valueAs<DateTime>(bytes).second == invalidTime)
            type = ValueType::date;
    }
    formatValueAsText(type, bytes, text);
    return text;
}

} // namespace zentyr
