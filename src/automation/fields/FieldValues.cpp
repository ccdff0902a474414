#include "automation/fields/FieldValues.h"

#include "support/com/VariantArguments.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace zentyr {
namespace {

template <class Stored>
Stored readStored(const void* bytes)
{
    Stored value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Variant byteVariant(std::uint8_t value)
{
    Variant result;
    result.vt = VT_UI1;
    result.bVal = value;
    return result;
}

Variant booleanVariant(std::uint16_t stored)
{
    // The stored word is handed on as it is, as the engine's true is.
    Variant result;
    result.vt = VT_BOOL;
    result.boolVal = static_cast<VARIANT_BOOL>(stored);
    return result;
}

} // namespace

ZTFieldValueType toAutomationValueType(ValueType type)
{
    const auto code = static_cast<std::int32_t>(type);
    if (code >= 0 && code <= 15)
        return static_cast<ZTFieldValueType>(code + 1);
    if (code >= 20 && code <= 24)
        return static_cast<ZTFieldValueType>(code - 3);
    return ztUnknownField;
}

ValueType fromAutomationValueType(std::int32_t type)
{
    if (type >= ztInt8sField && type <= ztDateTimeField)
        return static_cast<ValueType>(type - 1);
    if (type >= ztBitmapField && type <= ztChartField)
        return static_cast<ValueType>(type + 3);
    return ValueType::unknown;
}

Variant valueToVariant(ValueType type, const void* bytes)
{
    if (!bytes)
        return {};
    switch (type) {
    case ValueType::int8: return Variant(static_cast<short>(readStored<std::int8_t>(bytes)));
    case ValueType::uint8: return byteVariant(readStored<std::uint8_t>(bytes));
    case ValueType::int16: return Variant(static_cast<short>(readStored<std::int16_t>(bytes)));
    case ValueType::uint16: return Variant(static_cast<int>(readStored<std::uint16_t>(bytes)));
    case ValueType::int32: return Variant(static_cast<int>(readStored<std::int32_t>(bytes)));
    case ValueType::uint32: {
        const auto value = readStored<std::uint32_t>(bytes);
        if (value <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            return Variant(static_cast<int>(value));
        return Variant(static_cast<double>(value));
    }
    case ValueType::number:
    case ValueType::currency: return Variant(readStored<double>(bytes) / numberScale);
    case ValueType::boolean: return booleanVariant(readStored<std::uint16_t>(bytes));
    case ValueType::date: return variantFromDate(readStored<DayNumber>(bytes));
    case ValueType::time: return variantFromTime(readStored<SecondOfDay>(bytes));
    case ValueType::dateTime: {
        const DayNumber day = readStored<DayNumber>(bytes);
        const SecondOfDay second = readStored<SecondOfDay>(static_cast<const std::byte*>(bytes) + sizeof(DayNumber));
        return variantFromDateTime(day, second);
    }
    case ValueType::string: return Variant(std::wstring_view(static_cast<const wchar_t*>(bytes)));
    default: return {};
    }
}

} // namespace zentyr
