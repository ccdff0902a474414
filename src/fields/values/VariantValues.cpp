/*
 * Converts stored field values to VARIANTs and back. Going out, storedValueToVariant settles null
 * first, then picks a helper by the value's type, and the form decides how numbers, booleans,
 * dates and nulls appear. Coming back, variantToTypedValue uses no form: it coerces the VARIANT to
 * the kind that the field's type needs and leaves the result null when that fails. Amounts change
 * scale on the way, since they are stored in hundredths but travel as whole units.
 */
#include "fields/values/VariantValues.h"

#include "fields/values/TypedValue.h"
#include "formula/syntax/OleDates.h"
#include "interfaces/QueryEngineTypes.h"
#include "support/com/VariantArguments.h"

#include <limits>

namespace zentyr {
namespace {

Variant nullOf(const VariantForm& form)
{
    return form.null == VariantForm::Null::null ? Variant::null() : Variant();
}

/// A time alone falls on the first day of automation dates. Before that day, the fraction still counts from midnight.
Variant epochDate(DateTime moment)
{
    const double days = moment.day == invalidDay ? 0 : moment.day - qeAutomationEpochDay;
    const double fraction = moment.second == invalidTime ? 0 : static_cast<double>(moment.second) / secondsPerDay;
    // The whole part of an automation date carries the sign and the fraction is a distance from
    // midnight, so 6:00 on day -1 is -1.25, not -0.75.
    return Variant::fromDate(days < 0 ? days - fraction : days + fraction);
}

/// A date, a time or both, as the form has them.
Variant momentToVariant(ValueType type, const void* bytes, const VariantForm& form)
{
    DateTime moment;
    if (type == ValueType::dateTime)
        moment = valueAs<DateTime>(bytes);
    else if (type == ValueType::date)
        moment.day = valueAs<DayNumber>(bytes);
    else
        moment.second = valueAs<SecondOfDay>(bytes);

    if (form.dates == VariantForm::Dates::plainDays) {
        // A date with no day, a time with no second and a date-time with neither have no value.
        const bool noDay = moment.day == invalidDay, noTime = moment.second == invalidTime;
        // A date-time that lacks just one half still has a value: a lone day means midnight, and a
        // lone time falls on day 0.
        if ((type == ValueType::date && noDay) || (type == ValueType::time && noTime) || (noDay && noTime))
            return nullOf(form);
        const double days = noDay ? 0 : moment.day - static_cast<double>(qeAutomationEpochDay);
        const double fraction = noTime ? 0 : moment.second / static_cast<double>(secondsPerDay);
        // The part of a day counts away from day 0, before it as after it.
        return Variant::fromDate(days < 0 ? days - fraction : days + fraction);
    }
    if (moment.day == invalidDay && moment.second == invalidTime)
        return nullOf(form);
    if (form.dates == VariantForm::Dates::hostDays)
        return variantFromDateTime(moment.day, moment.second);
    return epochDate(moment);
}

/// An integer in a type of its width; unsigned ones keep their sign.
Variant integerToVariant(ValueType type, const void* bytes)
{
    // The caller lets only integer types through, so the default case is the unsigned 32-bit one.
    switch (type) {
    case ValueType::int8: return Variant(static_cast<short>(valueAs<std::int8_t>(bytes)));
    case ValueType::uint8: {
        Variant result;
        result.vt = VT_UI1;
        result.bVal = valueAs<std::uint8_t>(bytes);
        return result;
    }
    case ValueType::int16: return Variant(static_cast<short>(valueAs<std::int16_t>(bytes)));
    // Widening keeps large values positive: 65535 stays 65535, where a short would make it -1.
    case ValueType::uint16: return Variant(static_cast<int>(valueAs<std::uint16_t>(bytes)));
    case ValueType::int32: return Variant(static_cast<int>(valueAs<std::int32_t>(bytes)));
    default: {
        // Scripting hosts know no unsigned 32-bit type: a value beyond the signed range goes as a double.
        const auto value = valueAs<std::uint32_t>(bytes);
        // 2147483647 still goes as an int, and 2147483648 is the first value to go as a double,
        // which holds any 32-bit integer exactly.
        if (value <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            return Variant(static_cast<int>(value));
        return Variant(static_cast<double>(value));
    }
    }
}

Variant booleanToVariant(const void* bytes, const VariantForm& form)
{
    if (form.booleans == VariantForm::Booleans::trueOrFalse)
        return Variant(valueAsBoolean(bytes));
    Variant result;
    result.vt = VT_BOOL;
    // A stored 1 stays 1 here and does not become VARIANT_TRUE, which is -1.
    result.boolVal = static_cast<VARIANT_BOOL>(valueAs<std::uint16_t>(bytes));
    return result;
}

void setMoment(ValueBytes& value, ValueType type, DateTime moment)
{
    // A date field keeps just the day of the moment and a time field just the seconds, so the
    // stored size fits the field's type.
    if (type == ValueType::dateTime)
        value.set(moment);
    else
        value.set(type == ValueType::date ? moment.day : moment.second);
}

} // namespace

Variant storedValueToVariant(ValueType type, const void* bytes, const VariantForm& form)
{
    // The readers below copy straight from the pointer, so null has to be settled before any of
    // them runs.
    if (!bytes)
        return nullOf(form);
    // Integers are numeric too, so this test must precede the general one, which would turn them
    // into doubles.
    if (isIntegerType(type) && form.numbers == VariantForm::Numbers::keepWidth)
        return integerToVariant(type, bytes);
    // valueToNumber gives hundredths whatever the type: an integer 7 comes back as 700 and leaves
    // here as 7.0.
    if (isNumericType(type))
        return Variant(valueToNumber(type, bytes) / numberScale);
    if (type == ValueType::string || (isMemoType(type) && form.memosAsText))
        return Variant(valueAsText(bytes));
    if (type == ValueType::boolean)
        return booleanToVariant(bytes, form);
    if (isDateOrTimeType(type))
        return momentToVariant(type, bytes, form);
    return nullOf(form);
}

ValueBytes variantToTypedValue(ValueType type, const VARIANT& variant)
{
    // Starts as null, and each branch sets it only after its conversion has succeeded.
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
        // Both steps can fail: the variant may not be a date, and the date may have no DateTime.
        const std::optional<DATE> date = variantToDate(variant);
        if (const std::optional<DateTime> moment = date ? fromOleDate(*date) : std::nullopt)
            setMoment(value, type, *moment);
    } else if (const std::optional<double> number = isNumericType(type) ? variantToDouble(variant) : std::nullopt) {
        if (!isIntegerType(type)) {
            // Numbers and amounts go back to hundredths, so 12.5 is stored as 1250.
            value.set(QECell{.kind = QECellKind::real, .real = *number, .text = {}, .bytes = {}}.hundredths());
        } else {
            // Halves round away from zero, so -2.5 becomes -3. The platform is little-endian, so
            // the first bytes are the low ones: for a 16-bit field FD FF, which reads back as -3.
            const std::int64_t integer = std::llround(*number);
            value.assign(&integer, fixedValueSize(type)); // its low bytes
        }
    }
    return value;
}

} // namespace zentyr
