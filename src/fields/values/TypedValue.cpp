/*
 * Compares, measures, converts and stores values that are given as a type and a pointer to raw
 * bytes, where a null pointer is the null value. Numeric types go through `withNumericType`, which
 * turns the type at run time into a C++ type; texts, dates and booleans have their own branches.
 * Archives and record streams share one pair of templates, which differ in the width of the size
 * word, so reader and writer must use the same width.
 */
#include "fields/values/TypedValue.h"

#include "support/dates/Periods.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/Strings.h"

#include <type_traits>
#include <utility>

namespace zentyr {
namespace {

/// Calls `visit` with a zero of the C++ type that holds a numeric value type.
template <typename Visit>
auto withNumericType(ValueType type, Visit visit)
{
    // Every branch is instantiated, so `visit` must return the same type for all of them. Any type
    // not listed is treated as a double.
    switch (type) {
    case ValueType::int8: return visit(std::int8_t{});
    case ValueType::uint8: return visit(std::uint8_t{});
    case ValueType::int16: return visit(std::int16_t{});
    case ValueType::uint16: return visit(std::uint16_t{});
    case ValueType::int32: return visit(std::int32_t{});
    case ValueType::uint32: return visit(std::uint32_t{});
    default: return visit(double{});
    }
}

template <typename Scalar>
int compareAs(const void* a, const void* b)
{
    const auto left = valueAs<Scalar>(a);
    const auto right = valueAs<Scalar>(b);
    // For 3 and 5, 5 <= 3 fails and gives -1; for 5 and 3 the first test passes, 5 <= 3 fails, and
    // the result is 1. A NaN on either side gives -1.
    return !(right <= left) ? -1 : left <= right ? 0 : 1;
}

/// Under a condition there is no order: -1 only says that a group ends between `a` and `b`.
int compareBooleans(const void* a, const void* b, BooleanCondition condition)
{
    const bool first = valueAsBoolean(a);
    const bool second = valueAsBoolean(b);
    // With `changeToYes`, no followed by yes gives -1 and yes followed by yes gives 0. The `every`
    // conditions look only at the first value, the `next` ones only at the second.
    switch (condition) {
    case BooleanCondition::changeToYes: return !first && second ? -1 : 0;
    case BooleanCondition::changeToNo: return first && !second ? -1 : 0;
    case BooleanCondition::everyYes: return first ? -1 : 0;
    case BooleanCondition::everyNo: return !first ? -1 : 0;
    case BooleanCondition::nextIsYes: return second ? -1 : 0;
    case BooleanCondition::nextIsNo: return !second ? -1 : 0;
    default: return compareAs<std::uint16_t>(a, b);
    }
}

int compareTexts(const void* a, const void* b, const StringComparison& strings)
{
    if (!strings.function)
        return compareStrings(valueAsText(a), valueAsText(b));
    return strings.function(static_cast<const wchar_t*>(a), static_cast<const wchar_t*>(b), strings.context);
}

bool hasStoredForm(ValueType type)
{
    // Other types are written as size 0, and so come back as null.
    return type == ValueType::string || fixedValueSize(type) != 0;
}

/// The numeric type that is stored in the same way as a boolean, a date or a time.
ValueType storedTypeOf(ValueType type)
{
    return type == ValueType::boolean ? ValueType::int16 : isNumericType(type) ? type : ValueType::int32;
}

template <typename Size, typename Stream>
Status writeTypedValue(ValueType type, const void* bytes, Stream& stream)
{
    // Size 0 stands for null. An empty text is still distinct from it, because its terminator
    // counts: "" has the count 1 and "abc" has 4.
    if (!bytes || !hasStoredForm(type))
        return stream.write(Size{0});
    if (type == ValueType::string) {
        const std::wstring_view text = valueAsText(bytes);
        RETURN_IF_ERROR(stream.template writeCount<Size>(text.size() + 1));
        return stream.write(text);
    }
    RETURN_IF_ERROR(stream.write(static_cast<Size>(fixedValueSize(type))));
    // Written as two separate parts, day then second, in the order in which `readTypedValue` takes
    // them.
    if (type == ValueType::dateTime)
        return stream.write(valueAs<DateTime>(bytes).day, valueAs<DateTime>(bytes).second);
    return withNumericType(storedTypeOf(type), [&](auto zero) { return stream.write(valueAs<decltype(zero)>(bytes)); });
}

template <typename Size, typename Stream>
Status readTypedValue(ValueType type, ValueBytes& value, Stream& stream)
{
    Size size = 0;
    // Cleared first, so a failed read leaves null and not the previous value.
    value.setNull();
    RETURN_IF_ERROR(stream.read(size));
    // The size only tells null from a value; how much is read next depends on `type`, which must
    // be the one that was written.
    if (size == 0 || !hasStoredForm(type))
        return Status::ok;
    if (type == ValueType::string) {
        std::wstring text;
        RETURN_IF_ERROR(stream.read(text));
        value.setText(text);
        return Status::ok;
    }
    if (type == ValueType::dateTime) {
        DateTime moment;
        RETURN_IF_ERROR(stream.read(moment.day, moment.second));
        value.set(moment);
        return Status::ok;
    }
    return withNumericType(storedTypeOf(type), [&](auto scalar) {
        RETURN_IF_ERROR(stream.read(scalar));
        value.set(scalar);
        return Status::ok;
    });
}

} // namespace

double valueToNumber(ValueType type, const void* bytes)
{
    if (!bytes || !isNumericType(type))
        return 0;
    // Integers are scaled by `numberScale` and other numbers are taken as they are, so both come
    // out in the same unit. The scale is a double, so the product cannot overflow the integer
    // type.
    const double scale = isIntegerType(type) ? numberScale : 1;
    return withNumericType(type, [&](auto zero) { return valueAs<decltype(zero)>(bytes) * scale; });
}

std::size_t valueSize(ValueType type, const void* bytes)
{
    if (!bytes)
        return 0;
    // The terminator is included: "abc" has 4 characters, which is 8 bytes where `wchar_t` has 2.
    return isTextType(type) ? (valueAsText(bytes).size() + 1) * sizeof(wchar_t) : fixedValueSize(type);
}

int exactCondition(ValueType type)
{
    return type == ValueType::dateTime ? static_cast<int>(Period::second) : 0;
}

int compareTypedValues(const void* a, const void* b, ValueType type, const ValueOrder& order)
{
    // Swapped before the null test, so null comes before every value in ascending order and after
    // it in descending order. Two nulls are equal.
    if (order.descending)
        std::swap(a, b);
    if (!a || !b)
        return a ? 1 : b ? -1 : 0;
    if (isNumericType(type))
        return withNumericType(type, [&](auto zero) { return compareAs<decltype(zero)>(a, b); });
    if (isTextType(type))
        return compareTexts(a, b, order.strings);

    // `order.condition` is one number whose meaning depends on the type: a boolean condition, a
    // period of dates or a period of times. It must have been chosen for this type.
    switch (type) {
    case ValueType::boolean: return compareBooleans(a, b, static_cast<BooleanCondition>(order.condition));
    case ValueType::date:
        return compareDatesByPeriod(valueAs<DayNumber>(a), valueAs<DayNumber>(b), static_cast<Period>(order.condition));
    case ValueType::time:
        return compareTimesByPeriod(valueAs<SecondOfDay>(a), valueAs<SecondOfDay>(b),
                                    static_cast<TimePeriod>(order.condition));
    case ValueType::dateTime:
        return compareDateTimesByPeriod(valueAs<DateTime>(a), valueAs<DateTime>(b),
                                        static_cast<Period>(order.condition));
    // A type without an order compares as equal, whatever its bytes.
    default: return 0;
    }
}

Status writeTypedValueToArchive(ValueType type, const void* bytes, CSArchive& archive)
{
    return writeTypedValue<std::uint16_t>(type, bytes, archive);
}

Status readTypedValueFromArchive(ValueType type, ValueBytes& value, CSArchive& archive)
{
    return readTypedValue<std::uint16_t>(type, value, archive);
}

Status writeTypedValueToStream(ValueType type, const void* bytes, CSRecordStream& stream)
{
    return writeTypedValue<std::uint32_t>(type, bytes, stream);
}

Status readTypedValueFromStream(ValueType type, ValueBytes& value, CSRecordStream& stream, ValueSizeWidth sizeWidth)
{
    // Writing to a stream uses the 32-bit size, so 16 bits are only for data stored with the
    // narrower word. With the wrong width, all that follows is read from the wrong place.
    return sizeWidth == ValueSizeWidth::bits16 ? readTypedValue<std::uint16_t>(type, value, stream)
                                               : readTypedValue<std::uint32_t>(type, value, stream);
}

} // namespace zentyr
