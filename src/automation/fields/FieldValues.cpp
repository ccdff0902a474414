/*
 * Converts value types between the report's codes and the type library's by moving two number
 * ranges, with opposite shifts in the two directions.
 */
#include "automation/fields/FieldValues.h"

namespace zentyr {

ZTFieldValueType toAutomationValueType(ValueType type)
{
    const auto code = static_cast<std::int32_t>(type);
    if (code >= 0 && code <= 15)
        return static_cast<ZTFieldValueType>(code + 1);
    // Code 20 becomes 17; codes 16 to 19 have no counterpart.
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

} // namespace zentyr
