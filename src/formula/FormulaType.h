// The types of the formula language: seven simple types, and ranges, arrays and arrays of ranges of them.
#pragma once

#include "fields/ValueType.h"

#include <cstdint>
#include <initializer_list>

namespace zentyr {

/// The codes are stored in report files. There is no range of booleans.
enum class FormulaType : std::int32_t {
    none = 0,
    number = 1,
    currency = 2,
    boolean = 3,
    date = 4,
    time = 5,
    dateTime = 6,
    string = 7,
    functionName = 8, ///< the type of a function's name in a parse tree
    numberRange = 9,
    currencyRange = 10,
    dateRange = 11,
    timeRange = 12,
    dateTimeRange = 13,
    stringRange = 14,
    numberArray = 15,
    currencyArray = 16,
    booleanArray = 17,
    dateArray = 18,
    timeArray = 19,
    dateTimeArray = 20,
    stringArray = 21,
    numberRangeArray = 22,
    currencyRangeArray = 23,
    dateRangeArray = 24,
    timeRangeArray = 25,
    dateTimeRangeArray = 26,
    stringRangeArray = 27,
    unassigned = 28, ///< a variable that takes its type from its first assignment
    unassignedArray = 29,
};

/// A set of formula types.
class FormulaTypeSet
{
public:
    constexpr FormulaTypeSet() = default;
    constexpr FormulaTypeSet(FormulaType type) : m_bits(bit(type)) {}
    constexpr FormulaTypeSet(std::initializer_list<FormulaType> types)
    {
        for (const FormulaType type : types)
            m_bits |= bit(type);
    }

    /// Every type from `first` to `last` in the order of their codes.
    static constexpr FormulaTypeSet between(FormulaType first, FormulaType last)
    {
        FormulaTypeSet set;
        set.m_bits = (bit(last) << 1) - bit(first);
        return set;
    }

    constexpr bool contains(FormulaType type) const { return (m_bits & bit(type)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }

    friend constexpr FormulaTypeSet operator|(FormulaTypeSet a, FormulaTypeSet b)
    {
        a.m_bits |= b.m_bits;
        return a;
    }

private:
    static constexpr std::uint32_t bit(FormulaType type)
    {
        const auto code = static_cast<std::uint32_t>(type);
        return code <= static_cast<std::uint32_t>(FormulaType::unassignedArray) ? 1u << code : 0;
    }

    std::uint32_t m_bits = 0;
};

constexpr bool isSimpleType(FormulaType type)
{
    return type >= FormulaType::number && type <= FormulaType::string;
}

/// An array of simple values or of ranges.
constexpr bool isArrayType(FormulaType type)
{
    return type >= FormulaType::numberArray && type <= FormulaType::stringRangeArray;
}

constexpr bool isRangeArrayType(FormulaType type)
{
    return type >= FormulaType::numberRangeArray && type <= FormulaType::stringRangeArray;
}

/// A range that is not in an array.
constexpr bool isSingleRangeType(FormulaType type)
{
    return type >= FormulaType::numberRange && type <= FormulaType::stringRange;
}

/// A range or an array of ranges.
constexpr bool isRangeType(FormulaType type)
{
    return isSingleRangeType(type) || isRangeArrayType(type);
}

namespace detail {

/// The four shapes of one simple type.
struct FormulaTypeFamily
{
    FormulaType simple, range, array, rangeArray;
};

constexpr FormulaTypeFamily familyOf(FormulaType type)
{
    using enum FormulaType;
    switch (type) {
    case number:
    case numberRange:
    case numberArray:
    case numberRangeArray: return {number, numberRange, numberArray, numberRangeArray};
    case currency:
    case currencyRange:
    case currencyArray:
    case currencyRangeArray: return {currency, currencyRange, currencyArray, currencyRangeArray};
    case boolean:
    case booleanArray: return {boolean, none, booleanArray, none};
    case date:
    case dateRange:
    case dateArray:
    case dateRangeArray: return {date, dateRange, dateArray, dateRangeArray};
    case time:
    case timeRange:
    case timeArray:
    case timeRangeArray: return {time, timeRange, timeArray, timeRangeArray};
    case dateTime:
    case dateTimeRange:
    case dateTimeArray:
    case dateTimeRangeArray: return {dateTime, dateTimeRange, dateTimeArray, dateTimeRangeArray};
    case string:
    case stringRange:
    case stringArray:
    case stringRangeArray: return {string, stringRange, stringArray, stringRangeArray};
    case unassigned:
    case unassignedArray: return {type, none, unassignedArray, none};
    default: return {type, none, none, none};
    }
}

} // namespace detail

/// The simple type that a range or an array is made of; any other type is returned unchanged.
constexpr FormulaType baseType(FormulaType type)
{
    return detail::familyOf(type).simple;
}

/// A number or a currency amount in any shape.
constexpr bool isNumericType(FormulaType type)
{
    return baseType(type) == FormulaType::number || baseType(type) == FormulaType::currency;
}

/// A date or a date-time in any shape.
constexpr bool isDateLikeType(FormulaType type)
{
    return baseType(type) == FormulaType::date || baseType(type) == FormulaType::dateTime;
}

/// The type with ranges in place of simple values; `none` when there is no such type.
constexpr FormulaType toRangeType(FormulaType type)
{
    return isArrayType(type) ? detail::familyOf(type).rangeArray : detail::familyOf(type).range;
}

/// The array of the type; an array type is returned unchanged.
constexpr FormulaType toArrayType(FormulaType type)
{
    return isRangeType(type) ? detail::familyOf(type).rangeArray : detail::familyOf(type).array;
}

/// The type of an array's items; `none` for a type that is no array.
constexpr FormulaType arrayElementType(FormulaType type)
{
    if (!isArrayType(type))
        return FormulaType::none;
    return isRangeArrayType(type) ? detail::familyOf(type).range : baseType(type);
}

/// The type that has the shape (simple, range, array, array of ranges) of `shape` and is made of `simple` values.
constexpr FormulaType withBaseType(FormulaType shape, FormulaType simple)
{
    const FormulaType item = isRangeType(shape) ? toRangeType(simple) : simple;
    return isArrayType(shape) ? toArrayType(item) : item;
}

/// Whether a value of type `from` may stand where `to` is required. Conversions only widen.
constexpr bool canConvert(FormulaType from, FormulaType to)
{
    const FormulaType target = baseType(to);
    const bool baseFits = target == baseType(from) || (target == FormulaType::currency && isNumericType(from)) ||
                          (target == FormulaType::dateTime && isDateLikeType(from));
    return baseFits && (isRangeType(to) || !isRangeType(from)) && (isArrayType(to) || !isArrayType(from));
}

/// The simple type as which formulas see a field value; `none` for pictures and the like.
constexpr FormulaType toFormulaType(ValueType type)
{
    if (isTextType(type))
        return FormulaType::string;
    switch (type) {
    case ValueType::currency: return FormulaType::currency;
    case ValueType::boolean: return FormulaType::boolean;
    case ValueType::date: return FormulaType::date;
    case ValueType::time: return FormulaType::time;
    case ValueType::dateTime: return FormulaType::dateTime;
    default: return isNumericType(type) ? FormulaType::number : FormulaType::none;
    }
}

/// The field value type that holds a simple type; `unknown` for any other.
constexpr ValueType toValueType(FormulaType type)
{
    switch (type) {
    case FormulaType::number: return ValueType::number;
    case FormulaType::currency: return ValueType::currency;
    case FormulaType::boolean: return ValueType::boolean;
    case FormulaType::date: return ValueType::date;
    case FormulaType::time: return ValueType::time;
    case FormulaType::dateTime: return ValueType::dateTime;
    case FormulaType::string: return ValueType::string;
    default: return ValueType::unknown;
    }
}

} // namespace zentyr
