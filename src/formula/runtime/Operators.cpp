/*
 * Carries out the arithmetic, joining, comparing and converting steps of a formula on operands
 * that are changed in place. The two switches at the end turn an opcode into a call of a helper
 * above them, and the result is left in the left or sole operand. Divisors, counts and sizes are
 * tested before a result is written. Results of number and currency arithmetic are doubles in
 * hundredths and pass through setNumeric along with the type they are to have. Nothing is kept
 * from one call to the next.
 */
#include "formula/runtime/Operators.h"

#include "formula/library/DefaultText.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/RuntimeMessages.h"
#include "formula/runtime/ValueComparison.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace zentyr {
namespace {

using Op = FLOpcode;

// Seconds of a day are counted from 0, so with 86,400 to a day this is 86,399, or 23:59:59.
constexpr SecondOfDay lastSecondOfDay = secondsPerDay - 1;
// The largest count that addToDate takes in either direction. As the bound is the same both ways,
// multiplying a count by -1 cannot overflow.
constexpr std::int32_t maxDayCount = 3659634;

// Numbers

Status divide(FLOperation operation, FLValue& left, const FLValue& right, FormulaType type)
{
    // These two work on whole operands: 7.6 modulo 2 is worked out with 8 and 2.
    const bool isWhole = operation == FLOperation::integerDivide || operation == FLOperation::modulo;
    const double a = isWhole ? roundScaled(left.scaled(), 0) : left.scaled();
    const double b = isWhole ? roundScaled(right.scaled(), 0) : right.scaled();
    // Tested after the rounding: a divisor of 0.3 is good for plain division but counts as zero in
    // an integer division.
    if (b == 0)
        return EvaluatorError::divisionByZero;
    constexpr double percent = 100;
    switch (operation) {
    // a / b has lost the scale, so it is put back before the cut: 7 by 2 is 700 / 200 = 3.5, then
    // 350, cut to 300, which stands for 3.
    case FLOperation::integerDivide: return setNumeric(left, truncateScaled(a / b * numberScale, 0), type);
    case FLOperation::modulo: return setNumeric(left, remainderOf(a, b), type);
    // 50 as a percentage of 200 is 100 * (5000 * 100) / 20000 = 2500, which stands for 25.00.
    case FLOperation::percent: return setNumeric(left, percent * (a * numberScale) / b, type);
    default: return setNumeric(left, numberScale * a / b, type);
    }
}

// Dates and times. Adding to a null one leaves it null.

Status addToDate(FLValue& date, const FLValue& days, int sign)
{
    // The count is tested before the date is looked at, so a bad count is an error even for a null
    // date.
    const std::optional<std::int32_t> count = days.wholeNumber();
    if (!count || *count < -maxDayCount || *count > maxDayCount)
        return EvaluatorError::dayCountOutOfRange;
    DayNumber day = date.day();
    if (day != invalidDay)
        RETURN_IF_ERROR(addDays(day, sign * *count));
    date.setDate(day);
    return Status::ok;
}

Status addToTime(FLValue& time, const FLValue& seconds, std::int64_t sign)
{
    const std::optional<std::int32_t> count = seconds.wholeNumber();
    if (!count)
        return EvaluatorError::numericOverflow;
    // `sign` has 64 bits, which keeps the product from overflowing before the wrap. 23:59:59 plus
    // 2 hands 86,401 to wrapSeconds.
    if (time.seconds() != invalidTime)
        time.setTime(wrapSeconds(time.seconds() + sign * *count));
    return Status::ok;
}

Status addToDateTime(FLValue& dateTime, double days)
{
    // Parts of a second are dropped, but 1 / 24 must still be a whole hour when it falls a hair short of one.
    constexpr double hair = 1e-4;
    // Cutting toward zero gives both parts the sign of `days`: -1.5 becomes -1 day and -43,200
    // seconds.
    const double wholeDays = std::trunc(days);
    const double seconds = (days - wholeDays) * secondsPerDay;
    DateTime value = dateTime.dateTime();
    // The hair is added away from zero, so taking off 1 / 24 also gives a whole hour. The days are
    // widened to 64 bits before they are multiplied. `value` is a copy, so an error leaves the
    // operand alone.
    RETURN_IF_ERROR(addSeconds(value, std::int64_t{saturatedInteger(wholeDays)} * secondsPerDay +
                                          saturatedInteger(seconds + std::copysign(hair, seconds))));
    dateTime.setDateTime(value);
    return Status::ok;
}

/// 0 unless both have the same parts.
double daysBetween(DateTime earlier, DateTime later)
{
    if ((earlier.day == invalidDay) != (later.day == invalidDay) ||
        (earlier.second == invalidTime) != (later.second == invalidTime))
        return 0;
    // A part that both lack cancels out. The seconds may count against the days: from day 10 at
    // 18:00 to day 12 at 06:00 is 2 + (21,600 - 64,800) / 86,400 = 1.5.
    return (static_cast<double>(later.day) - earlier.day) +
           (static_cast<double>(later.second) - earlier.second) / secondsPerDay;
}

double secondsBetween(const FLValue& earlier, const FLValue& later)
{
    // The difference is negative when midnight lies between: 23:00 to 01:00 hands -79,200 to
    // wrapSeconds.
    return earlier.isNull() || later.isNull() ? 0 : wrapSeconds(std::int64_t{later.seconds()} - earlier.seconds());
}

// Strings and arrays

Status addStrings(FLValue& left, const FLValue& right)
{
    if (left.text().size() + right.text().size() > maxStringLength)
        return EvaluatorError::stringTooLong;
    left.text() += right.text();
    return Status::ok;
}

Status joinAsText(FLValue& left, FLValue& right)
{
    // Both become text first, so the length limit applies to the converted text.
    RETURN_IF_ERROR(convertToDefaultText(right));
    RETURN_IF_ERROR(convertToDefaultText(left));
    return addStrings(left, right);
}

Status addArrays(FLValue& left, FLValue& right)
{
    if (left.items().size() + right.items().size() > maxArraySize)
        return EvaluatorError::badArraySize;
    // The items of an array share its type, so `right` must take on the type of `left` before its
    // items are moved over.
    if (!right.adoptType(left.type()))
        return EvaluatorError::badCode;
    std::ranges::move(right.items(), std::back_inserter(left.items()));
    return Status::ok;
}

Status compare(FLOperation test, FLValue& left, const FLValue& right, Case letterCase)
{
    const std::optional<bool> holds = compareValues(left, test, right, letterCase);
    if (!holds)
        return EvaluatorError::badCode;
    left.setBoolean(*holds);
    return Status::ok;
}

// Conversions

void widenToRange(FLValue& value)
{
    // Moved out first, because setRange rebuilds `value`; the type is then read from `end`. 5
    // becomes the range 5 to 5.
    FLValue end = std::move(value);
    value.setRange(toRangeType(end.type()), RangeBounds::bothIncluded);
    value.lower() = end;
    value.upper() = std::move(end);
}

void widenToRanges(FLValue& array)
{
    // Taken out before setArray gives the array its new type, and put back once widened.
    std::vector<FLValue> items = std::move(array.items());
    for (FLValue& item : items)
        widenToRange(item);
    array.setArray(toRangeType(array.type()));
    array.items() = std::move(items);
}

void addTimeOfDay(FLValue& date, SecondOfDay second)
{
    // A null date gets a null time too, so that no time is left without a day.
    date.setDateTime(date.day(), date.day() == invalidDay ? invalidTime : second);
}

/// The result covers the whole of each day that was in the range, and no moment of any other.
void addTimesToRange(FLValue& range)
{
    const RangeBounds bounds = range.bounds();
    // A range that excludes 5 January starts after 23:59:59 of that day, and one that includes it
    // starts at 0:00. The bounds themselves stay as they are.
    if (hasLowerBound(bounds))
        range.lower().setDateTime(range.lower().day(), includesLowerBound(bounds) ? 0 : lastSecondOfDay);
    if (hasUpperBound(bounds))
        range.upper().setDateTime(range.upper().day(), includesUpperBound(bounds) ? lastSecondOfDay : 0);
}

void widenToDateTime(FLValue& value)
{
    if (value.isArray()) {
        for (FLValue& item : value.items())
            widenToDateTime(item);
    } else if (value.isRange()) {
        // The ends must be in order first, since the time that each gets depends on whether it is
        // the lower or the upper.
        orderRange(value, Case::match);
        addTimesToRange(value);
    } else {
        addTimeOfDay(value, 0);
    }
    // The ends or items have their times by now; this brings the type of the array or range around
    // them into line.
    value.setBaseType(FormulaType::dateTime);
}

} // namespace

Status applyUnaryOperator(FLOpcode opcode, FLValue& value)
{
    switch (opcode) {
    case Op::logicalNot: value.setBoolean(!value.flag()); break;
    case Op::negateNumber: return setNumeric(value, -value.scaled(), FormulaType::number);
    case Op::negateCurrency: return setNumeric(value, -value.scaled(), FormulaType::currency);
    case Op::toRange:
    case Op::toRangeArray:
        // Refused before the widening, which starts by moving the value out.
        if (toRangeType(value.type()) == FormulaType::none)
            return EvaluatorError::badCode;
        value.isArray() ? widenToRanges(value) : widenToRange(value);
        break;
    case Op::toCurrency:
    case Op::toCurrencyRange:
    case Op::toCurrencyArray:
    // Numbers and currency amounts are both held in hundredths, so a new type is enough.
    case Op::toCurrencyRangeArray: value.setBaseType(FormulaType::currency); break;
    case Op::toDateTimeAtEnd: addTimeOfDay(value, lastSecondOfDay); break;
    case Op::toDateTimeAtStart:
    case Op::toDateTimeRange:
    case Op::toDateTimeArray:
    case Op::toDateTimeRangeArray: widenToDateTime(value); break;
    default: return EvaluatorError::badCode;
    }
    return Status::ok;
}

Status applyBinaryOperator(FLOpcode opcode, FLOperation operation, FLValue& left, FLValue& right, Case letterCase)
{
    using enum FormulaType;
    switch (opcode) {
    case Op::addNumbers:
    case Op::subtractNumbers:
    case Op::multiplyNumber: return setNumeric(left, applyNumberArithmetic(operation, left, right), number);
    case Op::addCurrency:
    case Op::subtractCurrency:
    case Op::multiplyCurrency: return setNumeric(left, applyNumberArithmetic(operation, left, right), currency);
    // Works on plain numbers, as a scaled exponent would give another power: 2 to the 3 is 8, then
    // 800 in hundredths.
    case Op::power: return setNumeric(left, std::pow(left.number(), right.number()) * numberScale, number);
    case Op::divideToNumber:
    case Op::divideCurrencyToNumber:
    case Op::integerDivideToNumber:
    case Op::integerDivideCurrencyToNumber:
    case Op::moduloToNumber:
    case Op::percent:
    case Op::percentCurrency: return divide(operation, left, right, number);
    case Op::divideToCurrency:
    case Op::integerDivideToCurrency:
    case Op::moduloToCurrency:
    case Op::moduloByCurrency: return divide(operation, left, right, currency);

    case Op::addDateNumber: return addToDate(left, right, 1);
    case Op::subtractDateNumber: return addToDate(left, right, -1);
    case Op::addTimeNumber: return addToTime(left, right, 1);
    case Op::subtractTimeNumber: return addToTime(left, right, -1);
    case Op::addDateTimeNumber: return addToDateTime(left, right.number());
    case Op::subtractDateTimeNumber: return addToDateTime(left, -right.number());
    case Op::addDateTime: left.setDateTime(left.day(), right.seconds()); return Status::ok;
    case Op::subtractDates:
    // The right operand is passed as the earlier one, so the result is left minus right.
    case Op::subtractDateTimes: left.setNumber(daysBetween(right.dateTime(), left.dateTime())); return Status::ok;
    case Op::subtractTimes: left.setNumber(secondsBetween(right, left)); return Status::ok;

    case Op::addStrings: return addStrings(left, right);
    case Op::concatenate: return joinAsText(left, right);
    case Op::addArrays: return addArrays(left, right);
    case Op::stringCharacter:
    case Op::substring:
    case Op::arrayItem:
    case Op::subArray:
        // The result may overwrite the index but not the base, so it goes to `right` and is then
        // swapped into `left`.
        RETURN_IF_ERROR(subscript(left, right, right));
        std::swap(left, right);
        return Status::ok;
    // An opcode without a case above is taken for a comparison, and `operation` tells which. A new
    // opcode that is no comparison needs its own case.
    default: return compare(operation, left, right, letterCase);
    }
}

} // namespace zentyr
