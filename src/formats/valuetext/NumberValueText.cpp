/*
 * Writes a number as digits with separate pieces around them for symbol, sign, prefix and suffix,
 * and a boolean as a word from the resources. formatNumericValue reads the bytes as a double in
 * hundredths, and that scale holds through rounding, the zero test and the writing of the digits.
 * The value is rounded first and cut to the visible decimals next, and its sign is judged last,
 * from what is left. The pieces are built from the digits outwards, so the order of the calls is
 * the order in the text.
 */
#include "formats/valuetext/NumberValueText.h"

#include "fields/values/TypedValue.h"
#include "formats/valuetext/ValueTextMessages.h"
#include "framework/ResourceStrings.h"
#include "support/strings/NumberText.h"

#include <charconv>
#include <cmath>

namespace zentyr {
namespace {

using Format = RDNumericFieldFormatInstance;

/// Numbers are held in hundredths.
constexpr int scaleDecimals = 2;
constexpr std::size_t digitsPerGroup = 3;
/// From here on, a number is written with an exponent.
constexpr double firstScientific = 1e17;
/// Whole numbers below this have no more digits than a double can be trusted with.
constexpr double firstInexactWhole = 1e15;

// Reaches 8 places either way, and shiftPoint does not check. Ten decimals on a number in
// hundredths are a shift of 10 - 2 = 8.
constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

/// Moves the decimal point to the right. Only the positive powers of ten are exact, so to the left it divides.
double shiftPoint(double value, int places)
{
    return places >= 0 ? value * powersOfTen[places] : value / powersOfTen[-places];
}

/// Keeps so many decimals. `bias` is a half to round, and 0 to cut.
double keepDecimals(double hundredths, int decimals, double bias)
{
    // At 15 digits, 1.005 is exactly half way again, whichever side of that its double fell on.
    const double steps = roundToSignificant(shiftPoint(std::fabs(hundredths), decimals - scaleDecimals));
    // A number this large has no digits to spare for the step below, so it is only rounded to its
    // significant digits.
    if (steps >= firstInexactWhole)
        return roundToSignificant(hundredths);
    // For two decimals, 1.005 is 100.5 steps: a bias of 0.5 gives 101 and so 1.01, while 0 gives
    // 100 and so 1.00. Working without the sign rounds halves away from zero, so -1.005 gives
    // -1.01. A small negative number ends as -0, which compares equal to zero.
    return std::copysign(shiftPoint(std::floor(steps + bias), scaleDecimals - decimals), hundredths);
}

/// `whole` and `fraction` are digits alone.
template <class Character>
void appendGrouped(std::wstring& text, std::basic_string_view<Character> whole,
                   std::basic_string_view<Character> fraction, const Format& format)
{
    // `left` counts the digits still to come. In 1234567 it is 6 after the 1 and 3 after the 4,
    // which gives 1,234,567; at 0 no symbol follows.
    for (std::size_t left = whole.size(); const Character digit : whole) {
        text += static_cast<wchar_t>(digit);
        if (--left > 0 && left % digitsPerGroup == 0 && format.thousandsSeparators)
            text += format.thousandSymbol;
    }
    if (!fraction.empty())
        text += format.decimalSymbol;
    for (const Character digit : fraction)
        text += static_cast<wchar_t>(digit);
}

/// For a number that has at most `decimals` decimals.
void appendFixed(std::wstring& text, double hundredths, int decimals, bool leadingZero, const Format& format)
{
    const auto append = [&]<class Character>(std::basic_string_view<Character> digits) {
        // The digits come without a point, the last `decimals` of them being the fraction. There
        // must be at least one more, or `whole` would have no front.
        auto whole = digits.substr(0, digits.size() - decimals);
        if (!leadingZero && whole.front() == '0')
            whole.remove_prefix(1);
        appendGrouped(text, whole, digits.substr(digits.size() - decimals), format);
    };

    // Nearly every number is a small enough count of its last place to be written without the heap.
    const double steps = shiftPoint(std::fabs(hundredths), decimals - scaleDecimals);
    // Below this limit the rounded count has at most 16 digits, which fit behind the zeros in the
    // buffer.
    if (steps < firstInexactWhole) {
        char buffer[maxDecimalPlaces + std::numeric_limits<std::int64_t>::digits10];
        char* const first = std::fill_n(buffer, maxDecimalPlaces, '0');
        const char* const end = std::to_chars(first, std::end(buffer), std::llround(steps)).ptr;
        // Reaches back into the zeros when the number is short. For 0.05 with two decimals only
        // "5" is written, and end - 3 makes it "005": whole "0", fraction "05". For 12.34 the
        // digits already start further left, and the start stays at `first`.
        append(std::string_view(std::min<const char*>(first, end - decimals - 1), end));
        return;
    }

    bool negative = false;
    std::wstring digits = formatFixed(hundredths, negative, decimals, NumberUnit::hundredths);
    // Without its point the text has the same layout as the buffer above. The sign that
    // formatFixed reports is not used, since addSign writes it.
    std::erase(digits, L'.');
    append(std::wstring_view(digits));
}

/// The places that the rounding leaves empty are zeros.
void appendScientific(std::wstring& text, double hundredths, int decimals, int zeros, const Format& format)
{
    bool negative = false;
    text = formatScientific(hundredths, negative, decimals, NumberUnit::hundredths);
    // Infinity and NaN stay as formatScientific wrote them.
    if (!std::isfinite(hundredths))
        return;
    // The zeros go before the exponent: two decimals and one zero turn 1.23e+17 into 1.230e+17.
    // The point is at index 1, after the single leading digit. Without decimals there is none to
    // replace, and appendDigits then asks for no zeros either.
    text.insert(text.find(L'e'), zeros, L'0');
    if (decimals > 0)
        text.replace(1, 1, format.decimalSymbol);
}

void appendDigits(std::wstring& text, double hundredths, bool isInteger, const Format& format)
{
    const int places = std::min<int>(format.decimalPlaces, maxDecimalPlaces);
    const int rounded = format.impliedDecimalPlaces();
    // Four places on a value rounded to two decimals show two real ones and two zeros: 1.25
    // becomes 1.2500. Rounding to whole numbers or coarser leaves all the places to appendFixed.
    const int shown = rounded > 0 ? std::min(rounded, places) : places;

    if (std::fabs(hundredths) < firstScientific * numberScale) {
        // Without any places the zero has to stay, or a value of 0 would print as nothing.
        const bool leadingZero = format.useLeadingZero || isInteger || places == 0;
        appendFixed(text, hundredths, shown, leadingZero, format);
        // Zeros are added only when `shown` is above 0, so the decimal symbol is already there.
        text.append(places - shown, L'0');
    } else {
        appendScientific(text, hundredths, shown, places - shown, format);
    }
}

/// Where the currency symbol goes.
ValueAffix& symbolAffix(ValueTextPieces& pieces, const Format& format)
{
    const bool isFixed = format.currencySymbolType == CurrencySymbolType::fixed;
    if (format.isCurrencySymbolLeading())
        return isFixed ? pieces.fixedLeading : pieces.floatingLeading;
    return isFixed ? pieces.fixedTrailing : pieces.floatingTrailing;
}

void addCurrencySymbol(ValueTextPieces& pieces, const Format& format, PageSymbol symbol)
{
    const bool isFixed = format.currencySymbolType == CurrencySymbolType::fixed;
    if (!isFixed && format.currencySymbolType != CurrencySymbolType::floating)
        return;

    // The symbol is handed over even when it is not to be shown, with a flag that says so.
    symbolAffix(pieces, format).append(format.currencySymbol, symbol == PageSymbol::show || !format.oneSymbolPerPage);
    if (isFixed) {
        // Only the fixed affixes have such a flag; in a floating one, the sign's place follows
        // from the order of the text.
        bool& inside =
            format.isCurrencySymbolLeading() ? pieces.fixedLeadingInsideSign : pieces.fixedTrailingInsideSign;
        inside = format.isCurrencySymbolInsideNegative();
    }
}

void addSign(ValueTextPieces& pieces, const Format& format, bool negative)
{
    // Brackets pass through both blocks, a minus through one. The symbol must have been added
    // already, because the sign is placed before or after it. A sign is handed over for positive
    // numbers too, with `negative` as its flag.
    const bool bracketed = format.negativeType == NegativeType::bracketed;
    if (bracketed || format.negativeType == NegativeType::leadingMinus) {
        const std::wstring_view sign = bracketed ? L"(" : L"-";
        if (format.currencyPosition == CurrencyPosition::leadingOutside)
            symbolAffix(pieces, format).prepend(sign, negative);
        else
            pieces.floatingLeading.append(sign, negative);
    }
    if (bracketed || format.negativeType == NegativeType::trailingMinus) {
        const std::wstring_view sign = bracketed ? L")" : L"-";
        if (format.currencyPosition == CurrencyPosition::trailingOutside)
            symbolAffix(pieces, format).append(sign, negative);
        else
            pieces.floatingTrailing.prepend(sign, negative);
    }
}

bool isUnsignedType(ValueType type)
{
    return type == ValueType::uint8 || type == ValueType::uint16 || type == ValueType::uint32;
}

} // namespace

double roundValue(double hundredths, RoundingType rounding)
{
    if (!std::isfinite(hundredths))
        return hundredths;
    if (rounding < RoundingType::tenBillionth || rounding > RoundingType::million)
        return roundToSignificant(hundredths);
    // Negative decimals round to the left of the point: with -1 decimals, 15 is 1500 hundredths or
    // 1.5 steps, which rounds to 2 and gives 20.
    return keepDecimals(hundredths, decimalsForRoundingType(rounding), 0.5);
}

void formatNumericValue(ValueTextPieces& pieces, ValueType type, const void* bytes, const Format& format,
                        PageSymbol symbol)
{
    pieces.clearTexts();
    const double exact = valueToNumber(type, bytes);
    double hundredths = roundValue(exact, format.roundingType);

    // An integer is judged before rounding: a 4 rounded to tens is not zero here, though its
    // digits are. Other numbers are judged after it, so 0.001 rounded to two decimals is zero.
    const bool isZero = (isIntegerType(type) ? exact : hundredths) == 0;
    const bool hasZeroText = isZero && format.zeroValueString != defaultZeroValueString;
    if (hasZeroText) {
        // The spaces keep the text under the units of its column.
        pieces.valueText.append(format.zeroValueString).append(format.decimalPlaces, L' ');
    } else {
        // Surplus decimals are cut, not rounded again: 1.2375 with two places shows 1.23. Without
        // this, appendFixed would round it to 1.24.
        if (format.impliedDecimalPlaces() > format.decimalPlaces && std::isfinite(hundredths))
            hundredths = keepDecimals(hundredths, format.decimalPlaces, 0);
        appendDigits(pieces.valueText, hundredths, isIntegerType(type), format);
    }

    addCurrencySymbol(pieces, format, symbol);
    // Judged on the value as shown, so a negative number that was rounded or cut to zero gets no
    // minus. With `displayReverseSign` the positive numbers carry the sign instead.
    if (hasZeroText || !isUnsignedType(type))
        addSign(pieces, format, format.displayReverseSign ? hundredths > 0 : hundredths < 0);
    // Prefix and suffix come last, which puts them outside the floating symbol and sign.
    if (!format.prefixText.empty())
        pieces.floatingLeading.prepend(format.prefixText);
    pieces.floatingTrailing.append(format.suffixText);
}

std::wstring_view booleanWord(bool value, BooleanOutputType outputType)
{
    static constexpr StringId words[][2] = {
        {ValueText::wordFalse, ValueText::wordTrue}, {ValueText::letterFalse, ValueText::letterTrue},
        {ValueText::wordNo, ValueText::wordYes},     {ValueText::letterNo, ValueText::letterYes},
        {ValueText::digitZero, ValueText::digitOne},
    };
    // The rows follow the numbering of BooleanOutputType, and `false` picks the first word of a
    // row. A type outside the table gives an empty text, which formatBytes reports as an error.
    const auto row = static_cast<std::size_t>(outputType);
    return row < std::size(words) ? resourceString(words[row][value]) : std::wstring_view();
}

} // namespace zentyr
