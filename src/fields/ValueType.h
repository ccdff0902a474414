// The types of field values, and how a value of each lies in memory.
//
// A value is handed around as a pointer to its bytes together with its type; a null pointer is the null value.
// fields/values/TypedValue.h reads, compares and stores such bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// The codes are stored in report files.
enum class ValueType : std::int32_t {
    int8 = 0,
    uint8 = 1,
    int16 = 2,
    uint16 = 3,
    int32 = 4,
    uint32 = 5,
    number = 6,          ///< a double, in hundredths
    currency = 7,        ///< a double, in hundredths
    boolean = 8,         ///< a 16-bit word
    date = 9,            ///< a 32-bit day number; -1 is the null date
    time = 10,           ///< 32-bit seconds since midnight; -1 is the null time
    string = 11,         ///< UTF-16 with a terminating zero
    transientMemo = 12,  ///< as a string
    persistentMemo = 13, ///< as a string
    blob = 14,
    dateTime = 15, ///< a date, then a time
    bitmap = 20,
    icon = 21,
    picture = 22,
    oleObject = 23,
    chart = 24,
    unknown = 255, ///< there is no field to take a type from
};

/// Numbers and currency amounts are held in hundredths, so that sums of money stay exact.
inline constexpr double numberScale = 100.0;

/// The most characters that a string value holds, and the bytes that they take with their terminator.
inline constexpr std::size_t maxStringLength = 65534;
inline constexpr std::int32_t maxStringBytes = (maxStringLength + 1) * sizeof(wchar_t);

constexpr bool isIntegerType(ValueType type)
{
    return type >= ValueType::int8 && type <= ValueType::uint32;
}

/// An integer, a number or a currency amount.
constexpr bool isNumericType(ValueType type)
{
    return type >= ValueType::int8 && type <= ValueType::currency;
}

constexpr bool isDateOrTimeType(ValueType type)
{
    return type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
}

constexpr bool isMemoType(ValueType type)
{
    return type == ValueType::transientMemo || type == ValueType::persistentMemo;
}

/// A string or a memo.
constexpr bool isTextType(ValueType type)
{
    return type == ValueType::string || isMemoType(type);
}

constexpr bool isBlobType(ValueType type)
{
    return type == ValueType::blob;
}

constexpr bool isBlobOrGraphicType(ValueType type)
{
    return isBlobType(type) || (type >= ValueType::bitmap && type <= ValueType::chart);
}

/// The bytes that every value of the type takes; 0 for the types whose values differ in size.
constexpr std::size_t fixedValueSize(ValueType type)
{
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return sizeof(std::uint8_t);
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::boolean: return sizeof(std::uint16_t);
    case ValueType::int32:
    case ValueType::uint32:
    case ValueType::date:
    case ValueType::time: return sizeof(std::uint32_t);
    case ValueType::number:
    case ValueType::currency: return sizeof(double);
    case ValueType::dateTime: return 2 * sizeof(std::uint32_t);
    default: return 0;
    }
}

} // namespace zentyr
