// Making dates and times from numbers, texts and each other, and taking them apart.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/Intervals.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/syntax/OleDates.h"

#include <oleauto.h>

#include <cmath>

namespace zentyr {
namespace {

/// Which part of a text is wanted, as the flag of VarDateFromStr.
enum class DateTextPart : ULONG { dateTime = 0, date = VAR_DATEVALUEONLY, time = VAR_TIMEVALUEONLY };

/// The instant that many days after the start of 30 December 1899, to the nearest second; none outside the years 100 to
/// 9999. Unlike in an OLE date, the fraction of a negative number counts backwards too.
std::optional<DateTime> dateTimeOfSerial(double days)
{
    constexpr double firstSerial = -657434;
    constexpr double lastSerial = 2958465;
    // The test precedes the multiplication so that only a bounded number of seconds reaches the
    // rounding. Both limits are themselves accepted.
    if (days < firstSerial || days > lastSerial)
        return std::nullopt;
    // Rounding to whole seconds comes before the split into day and time, so a time that rounds up
    // to midnight carries into the day: 0.999999 gives 86400 seconds, which is day 1 at second 0.
    // Below zero, -1.25 gives -108000 seconds, which split into day -2 and second 64800, 18:00 on
    // 28 December 1899.
    const std::int64_t seconds = std::llround(days * secondsPerDay);
    std::optional<DateTime> moment = fromOleDate(static_cast<double>((seconds - wrapSeconds(seconds)) / secondsPerDay));
    // The day was converted from a whole number, so the time of day has to be filled in here.
    if (moment)
        moment->second = wrapSeconds(seconds);
    return moment;
}

// Looks at all arguments of the call, however many there are, so the callers with three and with
// six numbers can share it. A fraction or a number beyond 32 bits makes it false.
bool areIntegers(FLCall& call)
{
    for (int n = 1; call.has(n); ++n) {
        if (!call.integer(n))
            return false;
    }
    return true;
}

// Compares the unrounded amounts, so 0.5 is not taken for a zero as it would be after truncation.
bool areZeros(FLCall& call, int lastArgument)
{
    for (int n = 1; n <= lastArgument; ++n) {
        if (call.scaled(n) != 0)
            return false;
    }
    return true;
}

/// From the first three arguments. Three zeros are the null date.
Status readDate(FLCall& call, DayNumber& result)
{
    // This has to come before the range checks, which would reject month 0 and day 0.
    if (areZeros(call, 3)) {
        result = invalidDay;
        return Status::ok;
    }
    const int year = call.truncated(1);
    const int month = call.truncated(2);
    const int day = call.truncated(3);
    // A fraction in any argument is reported as a bad year, whichever argument holds it. The
    // values truncated above are used only once this test has passed.
    if (!areIntegers(call) || !isFormulaYear(year))
        return EvaluatorError::yearOutOfRange;
    if (month < 1 || month > monthsPerYear)
        return EvaluatorError::monthOutOfRange;
    // `daysInMonth` counts months from 0, hence the subtraction, and the month must have been
    // checked first. For 29 February 2023 it is asked for month 1, gives 28, and the day is
    // refused.
    if (day < 1 || day > daysInMonth(year, month - 1))
        return EvaluatorError::dayOutOfRange;
    result = dateToDayNumber(year, month, day);
    return Status::ok;
}

/// From three arguments that start at `first`.
Status readTime(FLCall& call, int first, SecondOfDay& result)
{
    constexpr int lastHour = 23;
    constexpr int lastMinuteOrSecond = 59;
    const auto hour = call.integerIn(first, 0, lastHour);
    const auto minute = call.integerIn(first + 1, 0, lastMinuteOrSecond);
    const auto second = call.integerIn(first + 2, 0, lastMinuteOrSecond);
    // The first bad part in the order hour, minute, second decides the error, so 25:70:00 is
    // reported as a bad hour. A fraction counts as out of range too.
    if (!hour)
        return EvaluatorError::hourOutOfRange;
    if (!minute)
        return EvaluatorError::minuteOutOfRange;
    if (!second)
        return EvaluatorError::secondOutOfRange;
    result = timeToSecondOfDay(*hour, *minute, *second);
    return Status::ok;
}

/// What the first argument stands for, be it a text, a number of days or a date or time already.
std::optional<DateTime> readMoment(FLCall& call, DateTextPart part)
{
    if (call.type(1) == FormulaType::string)
        return parseOleDate(call.text(1), LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | static_cast<ULONG>(part));
    // A date or time is passed on even when it is null, so the callers see a moment with an
    // invalid day or second rather than a failed conversion.
    if (!call.argument(1).isNumeric())
        return call.argument(1, {FormulaType::date, FormulaType::time, FormulaType::dateTime}).dateTime();
    // Only the fraction of a day matters, so there is no limit on the number here. 1.5 gives
    // second 43200, noon. `fmod` keeps the sign, so -0.25 gives -21600, which wraps to 64800, or
    // 18:00. Wrapping also turns a fraction that rounds up to 86400 into midnight.
    if (part == DateTextPart::time)
        return DateTime{invalidDay, wrapSeconds(std::llround(std::fmod(call.number(1), 1) * secondsPerDay))};
    return dateTimeOfSerial(call.number(1));
}

// For callers whose `readMoment` came back empty: a text was unreadable, while a number lay
// outside the years that a date can have.
Status conversionError(FLCall& call, Status badText)
{
    return call.type(1) == FormulaType::string ? badText : EvaluatorError::yearOutOfRange;
}

Status evaluateCDate(FLCall& call)
{
    // A second argument means the form with year, month and day. Otherwise the single argument is
    // converted.
    if (call.has(2)) {
        DayNumber day = invalidDay;
        RETURN_IF_ERROR(readDate(call, day));
        return call.returnDate(day);
    }
    const std::optional<DateTime> moment = readMoment(call, DateTextPart::date);
    return moment ? call.returnDate(moment->day) : conversionError(call, EvaluatorError::badDateFormat);
}

Status evaluateCTime(FLCall& call)
{
    if (call.has(2)) {
        // Checked ahead of `readTime`, which would report a fraction as an hour, minute or second
        // out of range instead of as an overflow.
        if (!areIntegers(call))
            return EvaluatorError::numericOverflow;
        SecondOfDay second = invalidTime;
        RETURN_IF_ERROR(readTime(call, 1, second));
        return call.returnTime(second);
    }
    const std::optional<DateTime> moment = readMoment(call, DateTextPart::time);
    // With `DateTextPart::time` a number always yields a moment, so an empty one can only come
    // from a text and needs no choice of error.
    return moment ? call.returnTime(moment->second) : EvaluatorError::badTimeFormat;
}

/// From three or six numbers.
Status returnDateTimeOfParts(FLCall& call)
{
    // Checked for all parts at once, so that a fraction among the time parts is also reported as a
    // bad year and not by `readTime`.
    if (!areIntegers(call))
        return EvaluatorError::yearOutOfRange;
    // Only when all the given parts are zero is the default `DateTime` returned. With 0, 0, 0, 12,
    // 0, 0 the code goes on, and the result has a null date and the time 12:00.
    if (areZeros(call, call.count()))
        return call.returnDateTime({});
    DateTime value{invalidDay, 0};
    // Three numbers leave the time at midnight. With six, the time is read before the date, so a
    // bad hour is reported ahead of a bad month.
    if (call.has(4))
        RETURN_IF_ERROR(readTime(call, 4, value.second));
    RETURN_IF_ERROR(readDate(call, value.day));
    return call.returnDateTime(value);
}

Status evaluateCDateTime(FLCall& call)
{
    if (call.has(3))
        return returnDateTimeOfParts(call);
    if (call.has(2))
        return call.returnDateTime({call.day(1), call.seconds(2)});
    // A date alone starts at midnight, but a null date gets an invalid time as well, so that the
    // result is null in both halves and not midnight of no day.
    if (call.type(1) == FormulaType::date)
        return call.returnDateTime({call.day(1), call.day(1) == invalidDay ? invalidTime : 0});
    const std::optional<DateTime> moment = readMoment(call, DateTextPart::dateTime);
    return moment ? call.returnDateTime(*moment) : conversionError(call, EvaluatorError::badDateTimeFormat);
}

// Runs the same `readMoment` as the conversions from one argument, so its answer agrees with
// whether they would succeed. A null date or time counts as convertible, and so does any number
// where a time is wanted.
template <DateTextPart part>
Status evaluateIsConvertible(FLCall& call)
{
    return call.returnBoolean(readMoment(call, part).has_value());
}

// Months and days beyond their ranges roll over into the neighbouring years and months.
Status evaluateDateSerial(FLCall& call)
{
    const int year = call.truncated(1);
    if (!isFormulaYear(year))
        return EvaluatorError::yearOutOfRange;
    // Starting from 1 January keeps the day at 1 while the months are added, so `addMonths` never
    // has to shorten it. For 2023, 14, 0 the 13 extra months lead to 1 February 2024, and the -1
    // day then to 31 January 2024.
    DayNumber day = dateToDayNumber(year, 1, 1);
    // Widened before the subtraction, because `truncated` may give the lowest 32-bit number.
    RETURN_IF_ERROR(addMonths(day, std::int64_t{call.truncated(2)} - 1));
    RETURN_IF_ERROR(addDays(day, std::int64_t{call.truncated(3)} - 1));
    return call.returnDate(day);
}

// Parts beyond their ranges carry over and whole days drop out: 25, -30, 0 is 90000 - 1800 = 88200
// seconds, which wraps to 1800, or 00:30. The sums are in 64 bits because an hour count near the
// 32-bit limit times 3600 would overflow.
Status evaluateTimeSerial(FLCall& call)
{
    return call.returnTime(wrapSeconds(std::int64_t{call.truncated(1)} * secondsPerHour +
                                       std::int64_t{call.truncated(2)} * secondsPerMinute + call.truncated(3)));
}

// The member pointer picks the field, so one body serves year, month and day. A null date gives 0
// and is never broken down.
template <int CalendarDate::* part>
Status evaluatePartOfDate(FLCall& call)
{
    return call.returnNumber(call.day(1) == invalidDay ? 0 : dayNumberToDate(call.day(1)).*part);
}

template <int ClockTime::* part>
Status evaluatePartOfTime(FLCall& call)
{
    return call.returnNumber(call.seconds(1) == invalidTime ? 0 : secondOfDayToTime(call.seconds(1)).*part);
}

// The rows need static storage, since `findLibraryFunction` keeps their addresses for the life of
// the program.
constexpr FunctionEntry entries[] = {
    {FunctionId::cDate, evaluateCDate},
    {FunctionId::cTime, evaluateCTime},
    {FunctionId::cDateTime, evaluateCDateTime},
    {FunctionId::isDate, evaluateIsConvertible<DateTextPart::date>},
    {FunctionId::isTime, evaluateIsConvertible<DateTextPart::time>},
    {FunctionId::isDateTime, evaluateIsConvertible<DateTextPart::dateTime>},
    {FunctionId::dateSerial, evaluateDateSerial},
    {FunctionId::timeSerial, evaluateTimeSerial},
    {FunctionId::year, evaluatePartOfDate<&CalendarDate::year>},
    {FunctionId::month, evaluatePartOfDate<&CalendarDate::month>},
    {FunctionId::day, evaluatePartOfDate<&CalendarDate::day>},
    {FunctionId::hour, evaluatePartOfTime<&ClockTime::hour>},
    {FunctionId::minute, evaluatePartOfTime<&ClockTime::minute>},
    {FunctionId::second, evaluatePartOfTime<&ClockTime::second>},
};

} // namespace

FunctionTable dateConversionFunctions()
{
    return entries;
}

} // namespace zentyr
