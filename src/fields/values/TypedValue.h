// Reading, comparing and storing values that are given as a type and a pointer to their bytes (fields/ValueType.h).
//
// A null pointer is the null value. The bytes need not be aligned, except those of a text.
#pragma once

#include "fields/ValueType.h"
#include "fields/values/ValueBytes.h"
#include "support/Status.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zentyr {

class CSArchive;
class CSRecordStream;

/// The double, DayNumber, DateTime or other scalar that the bytes hold. They must not be null.
template <typename Scalar>
Scalar valueAs(const void* bytes)
{
    Scalar scalar;
    std::memcpy(&scalar, bytes, sizeof scalar);
    return scalar;
}

/// Null counts as false.
inline bool valueAsBoolean(const void* bytes)
{
    return bytes && valueAs<std::uint16_t>(bytes) != 0;
}

/// Null counts as the empty text.
inline std::wstring_view valueAsText(const void* bytes)
{
    return bytes ? std::wstring_view(static_cast<const wchar_t*>(bytes)) : std::wstring_view();
}

/// A value of any numeric type in hundredths; 0 for null and for any other type.
double valueToNumber(ValueType type, const void* bytes);

/// The bytes that the value takes, a text's terminator included; 0 for null, and for pictures and BLOBs, whose bytes do
/// not tell.
std::size_t valueSize(ValueType type, const void* bytes);

/// When a group on a boolean field ends. The codes are stored in report files.
enum class BooleanCondition : std::int16_t {
    anyChange,
    changeToYes,
    changeToNo,
    everyYes,
    everyNo,
    nextIsYes,
    nextIsNo,
};

/// How a report orders texts. Without a function they are ordered by the user's locale, respecting case.
struct StringComparison
{
    using Function = int (*)(const wchar_t* a, const wchar_t* b, const void* context);

    Function function = nullptr;
    const void* context = nullptr;
};

/// How `compareTypedValues` orders values.
struct ValueOrder
{
    /// The condition of a group: by the values' type a BooleanCondition, a TimePeriod or a Period. With 0, date-times
    /// are ordered by their days alone; see `exactCondition`.
    int condition = 0;
    bool descending = false;
    StringComparison strings = {};
};

/// The condition under which no two different values of the type are equal.
int exactCondition(ValueType type);

/// Negative, zero or positive as `a` comes before, with or after `b`. Null comes first in ascending order. Pictures and
/// BLOBs are all equal.
int compareTypedValues(const void* a, const void* b, ValueType type, const ValueOrder& order = {});

// The stored form is the value's size (0 for null), then the value. Memos, pictures and BLOBs are stored as null.

Status writeTypedValueToArchive(ValueType type, const void* bytes, CSArchive& archive);
Status readTypedValueFromArchive(ValueType type, ValueBytes& value, CSArchive& archive);

/// Older records have a 16-bit size before the value.
enum class ValueSizeWidth { bits32, bits16 };

Status writeTypedValueToStream(ValueType type, const void* bytes, CSRecordStream& stream);
Status readTypedValueFromStream(ValueType type, ValueBytes& value, CSRecordStream& stream,
                                ValueSizeWidth sizeWidth = ValueSizeWidth::bits32);

} // namespace zentyr
