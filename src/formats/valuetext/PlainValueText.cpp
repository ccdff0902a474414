#include "formats/valuetext/PlainValueText.h"

#include "fields/values/TypedValue.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/DateValueText.h"
#include "formats/valuetext/NumberValueText.h"
#include "support/strings/NumberText.h"
#include "support/strings/Strings.h"

#include <cmath>
#include <optional>

namespace zentyr {
namespace {

using Text = std::optional<std::wstring>;

const RDFieldFormat& defaultFormat(ValueType type)
{
    return *getDefaultFieldFormats().getFormatForValueType(type);
}

/// What the three conversions share. `convert` sees no strings, and gives nothing for a value that has no text.
template <class Convert>
bool convertValue(ValueType type, const void* bytes, std::wstring& text, Convert convert)
{
    Text result;
    if (!bytes || type == ValueType::string)
        result = left(valueAsText(bytes), maxStringLength);
    else if (fixedValueSize(type) != 0)
        result = convert();

    if (result)
        text = std::move(*result);
    return result.has_value();
}

std::wstring joinedNumberText(ValueType type, const void* bytes, const RDNumericFieldFormatInstance& format)
{
    ValueTextPieces pieces;
    formatNumericValue(pieces, type, bytes, format);
    return pieces.joinTexts();
}

/// A number or a Boolean in its default format.
Text displayText(ValueType type, const void* bytes, ValueTextOptions options)
{
    const RDFieldFormat& format = defaultFormat(type);
    std::wstring text;
    if (type == ValueType::boolean) {
        text = booleanWord(valueAsBoolean(bytes), format.boolean().outputType);
    } else if (options.noDecimals && !isIntegerType(type)) {
        RDNumericFieldFormatInstance whole = format.numeric(type);
        whole.setPrecision(0);
        text = joinedNumberText(type, bytes, whole);
    } else if (options.allDecimals && !isIntegerType(type)) {
        RDNumericFieldFormatInstance adjusted = format.numeric(type);
        adjustDecimalsToValue(adjusted, valueAs<double>(bytes));
        text = joinedNumberText(type, bytes, adjusted);
    } else {
        text = joinedNumberText(type, bytes, format.numeric(type));
    }
    std::ranges::replace(text, noBreakSpace, L' ');
    return text.empty() ? Text() : std::move(text);
}

/// A date or a time as a date-time, of which it leaves the other half out.
DateTime asDateTime(ValueType type, const void* bytes)
{
    switch (type) {
    case ValueType::date: return {.day = valueAs<DayNumber>(bytes)};
    case ValueType::time: return {.second = valueAs<SecondOfDay>(bytes)};
    default: return valueAs<DateTime>(bytes);
    }
}

Text dateTimeText(ValueType type, DateTime value, bool displayDates)
{
    const RDFieldFormat& format = defaultFormat(type);
    std::wstring text;
    if (type != ValueType::time) {
        if (value.day == invalidDay)
            text = L"0/0/0";
        else if (failed(displayDates ? formatDate(text, value.day, format.date()) : formatDateForText(text, value.day)))
            return {};
    }
    if (type == ValueType::date)
        return text;

    if (type == ValueType::dateTime)
        text += L' ';
    if (value.second != invalidTime)
        formatTime(text, value.second, format.time());
    else
        text += format.time().timeBase == TimeBase::twelveHour ? L"12:00:00 " + format.time().amString : L"0:00:00";
    return text;
}

Text plainDateTimeText(ValueType type, DateTime value)
{
    // In a date-time, zero too stands for a half that is not there.
    const bool isPair = type == ValueType::dateTime;
    std::wstring text;
    if (!(isPair && value.day == 0) && failed(formatDateForText(text, value.day)))
        return {};

    if (value.second != invalidTime && !(isPair && value.second == 0)) {
        if (isPair)
            text += L' ';
        formatTime(text, value.second, defaultFormat(type).time());
    }
    return text;
}

/// The three arguments of a date or time literal. The first has at least `firstWidth` digits.
std::wstring literalArguments(int first, unsigned firstWidth, int second, int third)
{
    return formatInteger(first, Padding::zeros, firstWidth) + L", " + formatInteger(second, Padding::zeros, 2) + L", " +
           formatInteger(third, Padding::zeros, 2);
}

std::wstring dateTimeLiteral(ValueType type, DateTime value, LiteralForm form)
{
    std::wstring date = L"0, 0, 0";
    std::wstring time = date;
    if (value.day != invalidDay) {
        const auto [year, month, day] = dayNumberToDate(value.day);
        date = literalArguments(year, 1, month, day);
    }
    if (value.second != invalidTime) {
        const auto [hour, minute, second] = secondOfDayToTime(value.second);
        time = literalArguments(hour, type == ValueType::time ? 1 : 2, minute, second);
    }

    const std::wstring prefix = form == LiteralForm::plain ? L"" : L"C";
    switch (type) {
    case ValueType::date: return prefix + L"Date (" + date + L")";
    case ValueType::time: return prefix + L"Time (" + time + L")";
    default: return prefix + L"DateTime (" + date + L", " + time + L")";
    }
}

/// The decimals of a number's text, without the zeros at their end.
std::size_t significantDecimals(std::wstring_view tenDecimalText)
{
    return tenDecimalText.find_last_not_of(L'0') - tenDecimalText.find(L'.');
}

/// Of the default format only the decimal places count: its symbols and its zero text would not compile.
Text numberLiteral(ValueType type, const void* bytes, LiteralForm form)
{
    const double hundredths = valueToNumber(type, bytes);
    if (!std::isfinite(hundredths))
        return {};

    std::wstring text = numberToTenDecimalText(hundredths);
    const std::size_t places =
        std::max<std::size_t>(significantDecimals(text), defaultFormat(type).numeric(type).decimalPlaces);
    text = left(text, text.find(L'.') + (places > 0 ? places + 1 : 0));

    if (type != ValueType::currency)
        return text;
    return form == LiteralForm::convertCurrency ? L"CCur (" + text + L")" : L'$' + text;
}

} // namespace

bool formatValueAsText(ValueType type, const void* bytes, std::wstring& text, ValueTextOptions options)
{
    return convertValue(type, bytes, text, [&] {
        return isDateOrTimeType(type) ? dateTimeText(type, asDateTime(type, bytes), options.displayDates)
                                      : displayText(type, bytes, options);
    });
}

bool formatValueAsPlainText(ValueType type, const void* bytes, std::wstring& text)
{
    return convertValue(type, bytes, text, [&] {
        return isDateOrTimeType(type) ? plainDateTimeText(type, asDateTime(type, bytes)) : displayText(type, bytes, {});
    });
}

bool formatValueAsFormulaLiteral(ValueType type, const void* bytes, LiteralForm form, std::wstring& text)
{
    return convertValue(type, bytes, text, [&]() -> Text {
        if (type == ValueType::boolean)
            return valueAsBoolean(bytes) ? L"True" : L"False";
        return isDateOrTimeType(type) ? dateTimeLiteral(type, asDateTime(type, bytes), form)
                                      : numberLiteral(type, bytes, form);
    });
}

void adjustDecimalsToValue(RDNumericFieldFormatInstance& format, double hundredths)
{
    if (std::isfinite(hundredths)) {
        const auto needed = static_cast<std::uint16_t>(significantDecimals(numberToTenDecimalText(hundredths)));
        format.setPrecision(std::max(needed, format.decimalPlaces));
    }
}

std::wstring numberToTenDecimalText(double hundredths)
{
    const double rounded = roundValue(hundredths, RoundingType::tenBillionth);
    bool negative = false;
    const std::wstring digits = formatFixed(rounded, negative, maxDecimalPlaces, NumberUnit::hundredths);
    return rounded < 0 ? L'-' + digits : digits;
}

} // namespace zentyr
