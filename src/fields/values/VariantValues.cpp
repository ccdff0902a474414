#include "fields/values/VariantValues.h"

#include "fields/values/TypedValue.h"
#include "formula/syntax/OleDates.h"
#include "interfaces/QueryEngineTypes.h"

namespace zentyr {
namespace {

/// A time alone falls on the first day of automation dates. Before that day, the fraction still counts from midnight.
Variant toDate(DateTime moment)
{
    if (moment.day == invalidDay && moment.second == invalidTime)
        return Variant::null();
    const double days = moment.day == invalidDay ? 0 : moment.day - qeAutomationEpochDay;
    const double fraction = moment.second == invalidTime ? 0 : static_cast<double>(moment.second) / secondsPerDay;
    return Variant::fromDate(days < 0 ? days - fraction : days + fraction);
}

void setMoment(ValueBytes& value, ValueType type, DateTime moment)
{
    if (type == ValueType::dateTime)
        value.set(moment);
    else
        value.set(type == ValueType::date ? moment.day : moment.second);
}

} // namespace

Variant typedValueToVariant(ValueType type, const void* bytes)
{
    if (!bytes)
        return Variant::null();
    if (isNumericType(type))
        return Variant(valueToNumber(type, bytes) / numberScale);
    if (isTextType(type))
        return Variant(valueAsText(bytes));

    switch (type) {
    case ValueType::boolean: return Variant(valueAsBoolean(bytes));
    case ValueType::date: return toDate({.day = valueAs<DayNumber>(bytes)});
    case ValueType::time: return toDate({.second = valueAs<SecondOfDay>(bytes)});
    case ValueType::dateTime: return toDate(valueAs<DateTime>(bytes));
    default: return Variant::null();
    }
}

ValueBytes variantToTypedValue(ValueType type, const VARIANT& variant)
{
    ValueBytes value;
    if (variant.vt == VT_EMPTY || variant.vt == VT_NULL)
        return value;

    if (isTextType(type)) {
        if (const std::optional<std::wstring> text = variantToString(variant))
            value.setText(*text);
    } else if (type == ValueType::boolean) {
        if (const std::optional<bool> truth = variantToBool(variant))
            value.set(std::uint16_t{*truth});
    } else if (isDateOrTimeType(type)) {
        const std::optional<DATE> date = variantToDate(variant);
        if (const std::optional<DateTime> moment = date ? fromOleDate(*date) : std::nullopt)
            setMoment(value, type, *moment);
    } else if (const std::optional<double> number = isNumericType(type) ? variantToDouble(variant) : std::nullopt) {
        if (!isIntegerType(type)) {
            value.set(QECell{.kind = QECellKind::real, .real = *number, .text = {}, .bytes = {}}.hundredths());
        } else {
            const std::int64_t integer = std::llround(*number);
            value.assign(&integer, fixedValueSize(type)); // its low bytes
        }
    }
    return value;
}

} // namespace zentyr
